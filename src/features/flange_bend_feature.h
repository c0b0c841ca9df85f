#pragma once

#include "features/feature_dimension_rows.h"
#include "features/feature_menu_items.h"
#include "features/flange_bend_placement.h"
#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"

#include <array>

class bend_object;
class flat_object;
class relief_feature;

// The bend of a flange: a bend zone lying along part of a straight edge of
// a flat, placed by five dimensions in one of four modes (see
// flange_bend_placement.h). The zone's own geometry (radius, angle, the
// bent solid) is the bend object's; the feature keeps the zone's outline in
// step with the edge, its dimensions and the reliefs cut beside it.
//
// Record after feature's: bend object (pointer); dimension mode; distance
// 1, distance 2, width, relief 1, relief 2; relief at start, relief at end
// (pointers, 133).
class flange_bend_feature : public feature {
    KERNEL_ENTITY_DECL(flange_bend_feature, feature)
public:
    flange_bend_feature() = default;
    flange_bend_feature(smpart* part, std::string name);

    bend_object* get_BendObject() const { return object_; }
    int get_DimensionMode() const { return mode_; }
    // Outside 0..3 the default mode (two distances) is taken.
    void set_DimensionMode(int mode);
    flange_placement::Dimensions get_Dimensions() const;
    // Takes the dimensions as they are (the mode checked, a NaN value
    // refused): what the flange tool sets before create_on_edge, while there
    // is no edge to repair them against.
    void set_Dimensions(const flange_placement::Dimensions& dims);
    relief_feature* get_ReliefAtStart() const { return relief_at_start_; }
    relief_feature* get_ReliefAtEnd() const { return relief_at_end_; }
    void set_ReliefAtStart(relief_feature* relief) { set_field(relief_at_start_, relief); }
    void set_ReliefAtEnd(relief_feature* relief) { set_field(relief_at_end_, relief); }

    // Makes the bend zone on the edge start -> end of the carrying flat
    // (the outline's own direction, so the zone lies outside the flat),
    // with the dimensions as they stand, its bend line, and regenerates the
    // part. far_corners receives the references of the zone's corners c0,
    // c3, c1 and c2; the last two are where the flange's flat hangs.
    // Everything is made in one transaction: a failure (an edge end not on
    // the flat, far corners not found) leaves the model as it was. A
    // caller that builds a whole part and regenerates it at the end passes
    // whole_part false: only the new bend and what depends on it are
    // regenerated, or each bend would rebuild every plate before it.
    outcome create_on_edge(flat_object* carrying_flat, ENTITY* sketch_plane, double inner_radius, double angle_degrees,
                           bool flip, const VERTEX_REFERENCE& start, const VERTEX_REFERENCE& end,
                           std::array<VERTEX_REFERENCE, 4>& far_corners, bool whole_part = true);

    // The edge ends after the insets and the outline corners, in the
    // carrying flat's frame, as last computed.
    SPAposition get_StartPosition() const { return edge_.start; }
    SPAposition get_EndPosition() const { return edge_.end; }
    const std::array<SPAposition, 4>& get_Corners() const { return corners_; }
    // Whether the bend keeps its dimensions once the side it stands on (from
    // its origin corner to its axis corner) is side_length long, with the
    // insets its reliefs take as they stand: where it would not, its
    // placement would fall back to the whole edge or drop its reliefs.
    bool fits_SideLength(double side_length) const
    {
        return flange_placement::fits_edge(get_Dimensions(), side_length - start_inset_ - end_inset_);
    }
    // The ten dimension display objects (distance 1, distance 2, width,
    // relief 1, relief 2 in the flat-pattern and the 3D views), as the last
    // update_display placed them.
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }
    // Where a dimension's own Hide reaches the feature.
    void hide_Dimension(int view_type, ParameterId parameter)
    {
        dimension_rows_.set_hidden(view_type, parameter, true);
    }

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    void update_from_references() override;
    // Highlights the bend zone's bodies while the feature's display objects
    // are shown (through the shell), then stores the flag.
    bool set_ShowDisplayObjects(bool on) override;
    // While the display objects are shown: the dimensions of the current
    // mode placed again in both views, the others taken away.
    void update_display() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // "Edit Dimension", the "Dimension" popup with the current mode checked,
    // the bend zone's own items, then the "Feature" popup.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override;
    // Shows the feature in its panel (through the panels seam) unless it is
    // suppressed; true when the feature may be edited.
    bool edit(int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // A dimension dragged: the part follows.
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The text a dimension display object of the parameter shows; false
    // for a parameter without one.
    static bool get_DimensionText(ParameterId parameter, std::string& text);
    // What the feature's context menu offers, the current choices checked.
    std::vector<FeatureMenuItem> get_MenuItems() const;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    SPAposition get_PositionParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void get_Objects(ENTITY_LIST& list) override;
    ENTITY* get_SketchPlane() override;

    // Commands of the context menu.
    static constexpr int cmd_flip_radius = 32800;
    static constexpr int cmd_edit_dimension = 32962;
    static constexpr int cmd_two_distances = 32987;
    static constexpr int cmd_width = 32988;
    static constexpr int cmd_distance_and_width = 32989;
    static constexpr int cmd_width_and_distance = 32990;
    static constexpr int cmd_show_all = 33013;

private:
    // S and E from the zone's references, pulled in by the insets; the
    // cached edge stays when a reference is not valid.
    void refresh_Edge();
    // The insets at each end of the edge that trim the bend to the run of
    // its line with plate beside it (plate_picture.h).
    void compute_Insets();
    // The bend line's ends set at the middles of the zone's ends once the
    // zone has moved in its pass (the end stage).
    void keep_BendLineOnZone();
    void store_Dimensions(const flange_placement::Dimensions& dims);
    double bend_Allowance() const;
    // Sets the mode as an undoable step and regenerates.
    bool change_Mode(int mode);
    // Asks for a new angle as an undoable step; one the part cannot be
    // rebuilt with is taken back and told.
    bool edit_Angle();

    bend_object* object_ = nullptr;
    int mode_ = flange_placement::two_distances;
    double distance1_ = 10.0;
    double distance2_ = 10.0;
    double width_ = 10.0;
    double relief1_ = 0.0;
    double relief2_ = 0.0;
    relief_feature* relief_at_start_ = nullptr;
    relief_feature* relief_at_end_ = nullptr;

    // Computed in every placement; not saved.
    double start_inset_ = 0.0;
    double end_inset_ = 0.0;
    flange_placement::EdgeFrame edge_;
    std::array<SPAposition, 4> corners_{};
    FeatureDimensionRows dimension_rows_{{flange_placement::distance1_id, flange_placement::distance2_id,
                                          flange_placement::width_id, flange_placement::relief1_id,
                                          flange_placement::relief2_id}};

    static auto own_links();
    static auto own_fields();
    void restore_Mode(int version);
    void copy_fields(const flange_bend_feature& from);
};

bool is_flange_bend_feature(const ENTITY* e);
