#pragma once

#include "features/feature_dimension_rows.h"
#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "punch/older_punch_geometry.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

class flat_object;
class sketch_plane;
class snap_point;

// The older punch of a part's history: a circular, rectangular or obround
// hole on a sketch plane, placed by "Distance 1" and "Distance 2" (along the
// plane's x and y) from a measure-origin snap point and cut through the
// sheet by its outline flat. Parts built from an unfold result make these
// for the holes they find; the punch tool makes the newer kinds
// (punch_feature_base.h).
//
// Frames as the newer punches: plane coordinates, sketch coordinates (the
// plane's coordinate transform) and model coordinates (its placement).
//
// Record after feature's: kind; for a circular punch its diameter, else
// size X, size Y, rotation and insertion; measure origin, Distance 1,
// Distance 2, outline flat, sketch plane. Fields the record does not hold
// keep the constructor's values. Restore takes the sizes, rotation and
// insertion through the setters' limits, so a damaged file cannot place
// the rectangle off its insertion grid.
class punch_feature : public feature {
    KERNEL_ENTITY_DECL(punch_feature, feature)
public:
    using Kind = older_punch::PunchFeatureKind;

    punch_feature();
    punch_feature(smpart* part, std::string name);

    Kind get_Kind() const { return kind_; }
    void set_Kind(Kind kind) { keep_value(kind_, kind); }
    double get_Diameter() const { return diameter_; }
    double get_SizeX() const { return size_x_; }
    double get_SizeY() const { return size_y_; }
    double get_Rotation() const { return rotation_; }
    int get_Insertion() const { return insertion_; }
    double get_Distance1() const { return distance1_; }
    double get_Distance2() const { return distance2_; }
    // Through the same limits as the typed parameters; the value stored.
    double set_Diameter(double value);
    double set_SizeX(double value);
    double set_SizeY(double value);
    double set_Rotation(double degrees);
    int set_Insertion(int value);
    void set_Distances(double d1, double d2);
    older_punch::Shape get_Shape() const;

    flat_object* get_OutlineObject() const { return outline_; }
    sketch_plane* get_SketchPlaneEntity() const { return sketch_plane_; }
    ENTITY* get_SketchPlane() override;
    void set_SketchPlane(sketch_plane* plane) { keep_value(sketch_plane_, plane); }
    snap_point* get_MeasureOriginSnapPoint() const { return measure_origin_; }
    // Stores the snap point and, unless a model file is being read or
    // written, refreshes the cached measure origin (its answer).
    bool set_MeasureOriginSnapPoint(snap_point* point);
    // The snap point's local position becomes the cached measure origin;
    // false without a snap point or a position.
    bool refresh_MeasureOrigin();
    SPAposition get_MeasureOrigin() const { return measure_origin_position_; }
    SPAposition get_ModelMeasureOrigin() const;

    // Placement (sketch plane's coordinates unless said otherwise).
    SPAposition get_PlaneMeasureOrigin() const;
    SPAposition get_PlanePosition() const;
    SPAposition get_Position() const;
    SPAposition get_PlacedPosition() const;
    SPAtransf get_OriginTranslation() const;
    SPAtransf get_InverseOriginTranslation() const;
    // The plane's axes in sketch coordinates, unit length.
    void get_Axes(SPAvector& x, SPAvector& y, SPAvector& z) const;
    VERTEX_REFERENCE get_SketchPlaneOriginReference() const;
    VERTEX_REFERENCE get_SketchPlaneAxisDirectionReference() const;

    // The distances that put the insertion point at the position (sketch
    // coordinates, z dropped), rounded to the length precision; with snap
    // set a snap point found there becomes the pending measure origin.
    bool set_Position(const SPAposition& position, bool snap);
    bool set_PlanePosition(const SPAposition& position, bool snap);
    bool set_ModelPosition(const SPAposition& position, bool snap);
    snap_point* get_PendingMeasureOrigin() const { return pending_origin_; }

    // Outline control points in sketch coordinates: circular the insertion
    // point and the rim point, the stretched kinds their four corners.
    int get_OutlinePoints(std::array<SPAposition, 4>& points) const;
    // How far the punch reaches along x and y when turned by `degrees` more.
    void get_Extent(double degrees, double& along_x, double& along_y) const;
    int get_PreviewOutline(const SPAposition& insertion, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                           double thickness, older_punch::PreviewRow& on_plane,
                           older_punch::PreviewRow& offset) const;
    // Names the punch after its kind and makes its outline flat on the
    // sketch plane, then regenerates the part and clears the plane's snap
    // points. One transaction for the flat: on failure the punch keeps no
    // outline and the outcome says why. A caller that makes many punches
    // and regenerates the part once after them passes regenerate false: a
    // regeneration per punch would grow with the square of the punches.
    outcome build_Outline(bool regenerate = true);

    // ---- what the user does with it (older_punch_interaction.cpp) ----
    // The pattern (duplicate, circular or rectangular) that repeats this
    // punch, walking the features after it; none when none does.
    feature* find_Pattern() const;
    // Only a punch with its outline has a menu: "Edit Pattern..." for a
    // repeated punch, else "Circular Pattern" and "Rectangular Pattern";
    // then the "Feature" popup and the outline flat's (its plane's) items.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    // The punch's and the "Feature" popup's commands come before the
    // outline flat's: the flat hands its commands to its sketch plane,
    // which would take "Suppress Feature" or "Show All" for itself.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::older_punch; }
    // A dimension's text: its parameter's name, with the value when it is
    // not zero for the distances, sizes and angle.
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    std::string get_ParameterText(int id) const;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The Punch Variables panel shows the punch (through the panels' seam).
    bool edit(int flag) override;
    // A drag begins: the panel shows the punch; on the position handle the
    // plane's snap points are made again from the features up to it.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    // After the user changed one of the punch's values: a measure origin
    // the position handle snapped to becomes the punch's own (its copy, in
    // the caller's undo group), the part is regenerated and the sizes
    // become the Designer's start values for the next punch. The handle
    // records its move as a position change (parameter 25) before: redone,
    // that places the punch first and the new origin then keeps it there.
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The snapped measure origin taken as the punch's own; false (and
    // nothing recorded) without one.
    bool commit_PendingMeasureOrigin();

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    void lose() override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* point, int flag) override;
    bool set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                               int extra) override;
    bool set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                          int extra) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    SPAposition get_PositionParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    bool needs_FullRegeneration() override { return true; }
    void get_Objects(ENTITY_LIST& list) override;
    // Its outline only cuts: the part's 2D bodies never take it.
    bool includes_AllObjects() override { return false; }
    // A copy owns its own copy of the measure origin, which it erases when
    // it goes.
    void fixup_copy(ENTITY* copy) const override;

    bool get_DimensionDisplay() const { return dimension_display_; }

    // ---- display (punch_feature_older_display.cpp) ----
    // What its punch display object draws, as update_display last left it:
    // the outline on the sheet's two faces in model space and on the flat
    // pattern (count points each), and the measure-origin marker: in the
    // model an outer and an inner ring on each side of the sheet face
    // (outer, outer on the other side, inner, inner on the other side), in
    // the flat pattern an outer and an inner ring.
    struct DisplayRows {
        int count = 0;
        older_punch::PreviewRow model_on_plane{};
        older_punch::PreviewRow model_offset{};
        older_punch::PreviewRow flat{};
        std::array<older_punch::PreviewRow, 4> model_rings{};
        std::array<older_punch::PreviewRow, 2> flat_rings{};
    };
    const DisplayRows& get_DisplayRows() const { return display_rows_; }
    // Set once update_display has filled the rows.
    bool get_PreviewMade() const { return preview_made_; }
    // The marker rings about the centre for the Designer's arrow size.
    void get_MeasureOriginMarker(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                                 older_punch::PreviewRow& outer, older_punch::PreviewRow& inner) const;
    // Distance 1 and 2 from the measure origin, the diameter or the sizes
    // and the rotation, in both view types (see update_display). The model
    // view shows a rectangle's or obround's Size X and Size Y once more on
    // the sheet's other face (copy 1 of those rows).
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }
    // The handles of a view type (its coordinate-system objects before the
    // Origin widget): the 1st at the end of Distance 1, the 2nd at the end
    // of Distance 2; the 3rd on the rim (Diameter) or at the middle of the
    // side Size X ends on, the 4th at the middle of the opposite side (Size
    // X), the 5th and 6th at the middles of the sides Size Y runs between
    // (Size Y). The 7th is not used, nor are the 4th to 6th of a circle.
    // Each stands along the punch's own axes, as update_display last placed
    // it.
    struct Handle {
        int parameter = 0;
        bool placed = false;
        SPAposition position;
        SPAvector x{1.0, 0.0, 0.0};
        SPAvector y{0.0, 1.0, 0.0};
    };
    static constexpr int handle_count = 7;
    using Handles = std::array<Handle, handle_count>;
    // Flat-pattern view (2) or model (3); the model's for any other value.
    const Handles& get_Handles(int view_type) const;
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    // "Show All": none of its dimensions and objects stays hidden by the user.
    void show_AllDisplayObjects();
    // The user's Hide of one of its dimensions: a model size goes from both
    // faces.
    void hide_Dimension(int view_type, ParameterId parameter);

    static constexpr int distance1_id = 16;
    static constexpr int distance2_id = 17;
    static constexpr int distance1_unrounded_id = 18;
    static constexpr int distance2_unrounded_id = 19;
    static constexpr int diameter_id = 20;
    static constexpr int size_x_id = 21;
    static constexpr int size_y_id = 22;
    static constexpr int angle_id = 23;
    static constexpr int insertion_id = 24;
    static constexpr int origin_id = 25;
    static constexpr int dimension_display_id = 56;
    static constexpr int suppressed_id = 58;
    // The kind as an integer parameter, so that a change of kind is undone.
    static constexpr int kind_id = 76;

private:
    double snapped_Distance(double value, bool along_x, int flag) const;
    std::optional<bool> run_OwnCommand(IVMDisplayObject* object, int command);
    void save_DesignerDefaults() const;
    void debug_fields(FILE* fp) const;
    void save_Sizes(ENTITY_LIST& list) const;
    void restore_Sizes(int version);
    template <class T>
    void keep_value(T& member, const T& value)
    {
        if (member != value)
            set_field(member, value);
    }

    Kind kind_ = Kind::circular;
    snap_point* measure_origin_ = nullptr;
    double distance1_ = 0.0;
    double distance2_ = 0.0;
    flat_object* outline_ = nullptr;
    sketch_plane* sketch_plane_ = nullptr;
    double diameter_ = 5.0;
    double size_x_ = 10.0;
    double size_y_ = 5.0;
    double rotation_ = 0.0;
    int insertion_ = 4;

    // Not saved.
    snap_point* pending_origin_ = nullptr;
    bool dimension_display_ = true;
    SPAposition measure_origin_position_{0.0, 0.0, 0.0};
    FeatureDimensionRows dimension_rows_{{distance1_id, distance2_id}};
    DisplayRows display_rows_;
    std::array<Handles, 2> handles_{};
    bool preview_made_ = false;

    static auto own_links();
    static auto own_fields();
    // The sizes the record writes by kind and the computed members: backups
    // and copies take them all, whatever the kind.
    void copy_fields(const punch_feature& from);

    struct DisplayFrame;
    DisplayFrame display_Frame(int view_type) const;
    void place_Dimensions(const DisplayFrame& frame, double offset);
    void place_Handles(const DisplayFrame& frame);
    // From the outline on the sketch plane to the sheet's other face.
    SPAvector through_Sheet(const SPAvector& z) const;
    void fill_DisplayRows();
    void publish_Dimensions();
    void hide_DisplayObjects();
};

bool is_punch_feature(const ENTITY* e);
