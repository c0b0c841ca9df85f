#pragma once

#include "features/feature_dimension_rows.h"
#include "features/feature_menu_items.h"
#include "features/flange_outline.h"
#include "model/design/feature.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <vector>

class bend_object;
class flat_object;

// The older flange: one feature owning up to three sheet bodies laid side
// by side on an edge of the sheet (a first flat, a bend zone, a second
// flat) whose outlines it reshapes from fourteen values. No tool makes one
// any more: it comes from files (or as a copy), then regenerates, is edited
// through its handles, dimensions and undo, and is saved like any feature.
// The numbers are in flange_outline.h.
//
// Record after feature's: first flat start and end extension, width; inner
// radius, angle, bend start and end extension, bend side mode, bend start
// and end side; second flat start and end extension, length, side mode,
// start and end side; the three use flags; the three objects (pointers);
// handle mode; dimensions-in-use flag; thirteen dimension flags. No field
// depends on the model version.
class flange_feature : public feature {
    KERNEL_ENTITY_DECL(flange_feature, feature)
public:
    flange_feature() = default;
    flange_feature(smpart* part, std::string name);

    flat_object* get_Flat1Object() const { return flat1_; }
    bend_object* get_RadiusObject() const { return bend_; }
    flat_object* get_Flat2Object() const { return flat2_; }
    // Takes the objects a file or a copy brings (the restore path fills
    // them itself); each becomes owned by this feature.
    void set_Objects(flat_object* flat1, bend_object* bend, flat_object* flat2);
    void set_UseFlags(bool flat1, bool bend, bool flat2);
    void set_SideModes(int bend_side_mode, int flat2_side_mode);
    void set_HandleMode(int mode) { set_field(handle_mode_, mode); }
    int get_HandleMode() const { return handle_mode_; }

    flange_outline::Values get_Values() const;
    // Parameter 4 as it applies: the own radius when positive, else the
    // part's default, else 2.0 without a part.
    double get_InnerRadius() const;
    int get_BendSideMode() const { return bend_side_mode_; }
    int get_Flat2SideMode() const { return flat2_side_mode_; }

    // What the last successful update computed (not saved).
    bool has_Outline() const { return outline_valid_; }
    const flange_outline::EdgeFrame& get_EdgeFrame() const { return frame_; }
    const flange_outline::Outline& get_Outline() const { return outline_; }
    double get_ThicknessCache() const { return thickness_; }
    // The bend zone's width in the flat pattern; 4.0 without a bend zone
    // (false then).
    bool get_BendAllowance(double& allowance) const;

    // One drag handle: row 0 in the 3D views, row 1 in the flat pattern;
    // parameter 0 while the part of the flange it belongs to is not in use.
    struct Handle {
        int parameter = 0;
        int view_type = 3;
        bool angle = false;
        SPAposition position;
        SPAvector direction;
    };
    static constexpr int handles_per_row = 9;
    const std::array<Handle, 2 * handles_per_row>& get_Handles() const { return handles_; }
    bool get_HandlesPlaced() const { return handles_placed_; }

    // Dimension i (0 .. 12) shows a parameter in the 3D views; indices 6,
    // 7, 11 and 12 show none.
    static int dimension_parameter(int index);
    void show_Dimension(int index, bool on);
    bool get_DimensionShown(int index) const;
    bool get_DimensionsInUse() const { return dimensions_in_use_ != 0; }
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    // The edge frame, then (when it could be computed) the outline.
    void update_from_references() override;
    // Frame and outline, then the handles, the objects' own displays and
    // the dimensions; nothing when the frame cannot be computed.
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // Highlights the bend zone, then "Flip Radius" and "Edit" before the
    // "Feature" popup.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    std::vector<FeatureMenuItem> get_MenuItems() const;
    qvl_cursor get_Cursor() override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    // While a handle moves: the display follows the value.
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    // A drag ended: the part follows.
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    // Parameters 1 to 14 (refused, false, while their part of the flange
    // is not in use; NaN is refused too).
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    // The bend zone turned round (undo and redo of "Flip Radius").
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void get_Objects(ENTITY_LIST& list) override;

    static constexpr int cmd_flip_radius = 32800;
    static constexpr int cmd_edit = 32974;
    static constexpr int cmd_show_all = 33013;
    static constexpr int param_flip = 54;
    static constexpr int dimension_count = 13;

private:
    // Shapes one object: its own placement, its four outline corners
    // moved where the values put them, its own flat stage.
    regen_status shape_Object(flat_object* object, double start_extension, double end_extension, double width,
                              double start_side, double end_side, bool angles);
    bool compute_Frame();
    void compute_Outline();
    void place_Handles();
    void place_Dimensions();
    void flip_Radius();
    void limit_Read(int version);
    void copy_fields(const flange_feature& from);

    double flat1_start_extension_ = -5.0;
    double flat1_end_extension_ = -5.0;
    double flat1_width_ = -4.0;
    double inner_radius_ = -1.0;
    double angle_ = 90.0;
    double bend_start_extension_ = 0.0;
    double bend_end_extension_ = 0.0;
    int bend_side_mode_ = 0;
    double bend_start_side_ = 0.0;
    double bend_end_side_ = 0.0;
    double flat2_start_extension_ = 0.0;
    double flat2_end_extension_ = 0.0;
    double flat2_length_ = 20.0;
    int flat2_side_mode_ = 0;
    double flat2_start_side_ = 0.0;
    double flat2_end_side_ = 0.0;
    bool use_flat1_ = false;
    bool use_bend_ = true;
    bool use_flat2_ = false;
    flat_object* flat1_ = nullptr;
    bend_object* bend_ = nullptr;
    flat_object* flat2_ = nullptr;
    int handle_mode_ = 1;
    bool dimensions_in_use_ = false;
    std::array<int, dimension_count> dimension_flags_{};

    // Computed; not saved.
    bool outline_valid_ = false;
    double thickness_ = 0.0;
    flange_outline::EdgeFrame frame_;
    flange_outline::Outline outline_;
    std::array<Handle, 2 * handles_per_row> handles_{};
    bool handles_placed_ = false;
    FeatureDimensionRows dimension_rows_{{flange_outline::flat1_width, flange_outline::flat1_start_extension,
                                          flange_outline::flat1_end_extension, flange_outline::bend_start_extension,
                                          flange_outline::bend_end_extension, flange_outline::flat2_length,
                                          flange_outline::flat2_start_extension,
                                          flange_outline::flat2_end_extension}};

    static auto own_links();
    static auto own_fields();
};

bool is_flange_feature(const ENTITY* e);
