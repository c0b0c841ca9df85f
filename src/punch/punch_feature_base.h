#pragma once

#include "features/feature_dimension_rows.h"
#include "features/feature_menu_items.h"
#include "model/design/feature.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "punch/punch_tool.h"
#include "punch/punch_tool_kind.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class BODY;
class flat_object;
class VERTEX;
class sketch_plane;
class snap_point;

// The base of every punch of a part's history: a hole or formed shape on a
// sketch plane, placed by two distances (along the plane's x and y axes)
// from a measure origin, a snap point the feature owns. It owns the outline
// flat (a cut flat whose outline the kind builds, punch_outline_builders.h)
// and keeps it in step with its parameters at every regeneration: the part's
// flat stage then subtracts the outline from every plate of the earlier
// features. The kinds add their sizes, their outline and their display
// shape through the virtual operations below.
//
// Three frames: plane coordinates (the sketch plane's own axes), sketch
// coordinates (the frame of the part's flats and snap points: the plane's
// coordinate transform takes plane to sketch coordinates) and model
// coordinates (the placement transform). Without a sketch plane all three
// are one.
//
// Record after feature's: punch cache (always a null link: caches are not
// saved), measure origin snap point, Distance 1, Distance 2, outline flat,
// sketch plane, outline bodies and formed bodies (a count, then that many
// links each; the plain kinds hold none), dimension display (131).
//
// Display and commands (punch_feature_display.cpp): the punch display
// object, two Origin widgets that drag the punch (one per view type), the
// Distance 1 and Distance 2 dimensions of both view types (kept as rows,
// drawn through the dimensions' seam) and the context menu: the pattern
// commands, the "Feature" popup and the outline flat's items.
class punch_feature_ver2 : public feature {
    KERNEL_ENTITY_DECL(punch_feature_ver2, feature)
public:
    static constexpr int display_capacity = 25;
    using PointArray = std::array<SPAposition, display_capacity>;
    // The outline arrays (0 lower 3D contour, 1 upper 3D contour, 2 the 2D
    // outline) and the measure-origin marker rings (3..8).
    static constexpr int lower_outline = 0;
    static constexpr int upper_outline = 1;
    static constexpr int flat_outline = 2;
    // The measure-origin marker: outer and inner ring on the plane's normal
    // side (3, 5) and on the other side (4, 6) in the model, outer and inner
    // ring in the flat pattern (7, 8).
    static constexpr int model_outer_ring = 3;
    static constexpr int model_outer_ring_below = 4;
    static constexpr int model_inner_ring = 5;
    static constexpr int model_inner_ring_below = 6;
    static constexpr int flat_outer_ring = 7;
    static constexpr int flat_inner_ring = 8;

    punch_feature_ver2();
    punch_feature_ver2(smpart* part, std::string name);

    flat_object* get_OutlineFlat() const { return outline_flat_; }
    void set_OutlineFlat(flat_object* flat) { set_field(outline_flat_, flat); }
    snap_point* get_MeasureOriginSnapPoint() const { return measure_origin_; }
    // Stores the snap point and, unless a model file is being read or
    // written, refreshes the measure origin from it (its answer).
    bool set_MeasureOriginSnapPoint(snap_point* point);
    // The measure origin from the snap point's local position; false
    // without a snap point or a position.
    bool update_MeasureOrigin();
    sketch_plane* get_SketchPlaneEntity() const { return sketch_plane_; }
    ENTITY* get_SketchPlane() override;
    void set_SketchPlane(sketch_plane* plane) { set_field(sketch_plane_, plane); }
    double get_Distance1() const { return distance1_; }
    double get_Distance2() const { return distance2_; }
    void set_Distance1(double value) { set_field(distance1_, value); }
    void set_Distance2(double value) { set_field(distance2_, value); }
    void set_Distances(double d1, double d2);
    bool get_DimensionDisplay() const { return dimension_display_; }
    // The Distance dimensions follow at once when the display objects are on.
    void set_DimensionDisplay(bool on);

    SPAposition get_MeasureOriginPosition() const { return measure_origin_position_; }
    // Whether the feature has a measure origin whose position was found
    // (at its setting or the last regeneration).
    bool has_MeasureOriginPosition() const;
    SPAposition get_OffsetPosition() const { return {distance1_, distance2_, 0.0}; }
    SPAtransf get_SketchPlaneTransform() const;
    SPAtransf get_InverseSketchPlaneTransform() const;
    SPAtransf get_SketchPlanePlacementTransform() const;
    SPAtransf get_InverseSketchPlanePlacementTransform() const;
    SPAtransf get_SketchToModelTransform() const;
    SPAtransf get_ModelToSketchTransform() const;
    // The measure origin in plane coordinates as a translation, and back.
    SPAtransf get_MeasureOriginTransform() const;
    SPAtransf get_InverseMeasureOriginTransform() const;
    // The punch position: plane, sketch and model coordinates.
    SPAposition get_PlaneCenter() const;
    SPAposition get_CenterPosition() const;
    SPAposition get_PlacedCenterPosition() const;
    SPAposition get_MeasureOriginModelPosition() const;
    // The plane's axes in sketch and in model coordinates, unit length.
    void get_Axes(SPAvector& x, SPAvector& y, SPAvector& z) const;
    void get_PlacedAxes(SPAvector& x, SPAvector& y, SPAvector& z) const;

    // The distances that put the punch position at the point (sketch
    // coordinates), rounded to the general length precision; with snap set
    // the point first snaps on the sketch plane.
    bool set_PositionFromPoint(const SPAposition& point, bool snap, int mask);
    bool set_PositionFromModelPoint(const SPAposition& point, bool snap, int mask);
    // A new measure origin: the snap point the sketch plane finds at the
    // point (a copy in this feature's chain). False without snapping, a
    // plane or a snap point there; true without change when it is the
    // measure origin already.
    bool set_MeasureOriginFromPoint(const SPAposition& point, bool snap, int mask);
    bool set_MeasureOriginFromModelPoint(const SPAposition& point, bool snap, int mask);
    // Takes the other punch's distances, plane, dimension display and a
    // copy of its measure origin.
    void copy_Position_from(const punch_feature_ver2& other);

    // What each kind answers.
    // The significant points of the outline in sketch coordinates (room for
    // display_capacity) and their count.
    virtual int get_Extent(SPAposition* positions) const;
    // The display outline at the centre and axes: A the lower contour, B
    // the upper one (B = A + lift by the thickness).
    virtual bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                             double thickness, PointArray& a, PointArray& b, int& count) const;
    // The round kinds' display circle of a diameter: 24 points 360/23
    // degrees apart in A, the last on the first, and B through the sheet
    // from A (towards the plane's normal when the punch lies on the back of
    // its sketch plane).
    void build_Circle(double diameter, const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                      const SPAvector& z, double thickness, PointArray& a, PointArray& b) const;
    static constexpr int circle_display_points = 24;
    // Builds the outline flat from the parameters when there is none yet
    // (one transaction: on failure nothing is left and the feature keeps no
    // outline), then regenerates the part and clears the plane's snap
    // points, so that they are made again with the new outline.
    outcome update_Outline();
    // The kind's part of it: the outline flat made and owned by this
    // feature, without the regeneration (a caller that places many punches
    // regenerates once at the end).
    virtual outcome build_Outline();
    virtual SPAposition get_Center() const { return get_CenterPosition(); }
    virtual SPAposition get_PlacedCenter() const { return get_PlacedCenterPosition(); }
    virtual void get_Size(double& x, double& y) const;
    virtual void get_SizeAtAngle(double degrees, double& x, double& y) const;
    virtual int get_ToolKind() const { return -1; }
    // A formed kind's values in its tool's member order (the values that
    // choose its tool and formed body); none for the plain kinds.
    virtual punch::PunchToolValues get_ToolValues() const { return {}; }
    // False for the plain kinds: the outline region is cut out of the sheet.
    virtual bool keeps_OutlineMaterial() const { return true; }
    virtual void load_Defaults() {}
    virtual void save_Defaults() const {}
    virtual double get_WidgetLength() const { return 0.0; }
    // The text a display object set up with the parameter shows: "Distance
    // 1 (12.5)" (the distances without their sign), the kinds' sizes with
    // their values, any other parameter its name alone.
    virtual std::string get_ParameterText(int id) const;

    // The display point arrays, refilled by rebuild_DisplayObjects.
    const PointArray& get_PointArray(int index) const { return arrays_[static_cast<std::size_t>(index)]; }
    int get_PointCount() const { return point_count_; }
    // Whether the outline arrays hold a shape: the punch is drawn only then.
    bool get_ShapeBuilt() const { return shape_built_; }
    // Refills the outline arrays (2D in sketch, 3D in model coordinates)
    // and shows the punch display object.
    bool rebuild_DisplayObjects();
    // Refills the marker rings about the measure origin for a view of that
    // extent and a text size.
    void update_MarkerRings(double view_extent, int text_size);
    // While the display objects are on: the Origin widgets at the punch
    // centre, the Distance dimensions from the measure origin (when the
    // dimension display is on) and the marker rings for the active view's
    // zoom and the Designer's text size, in both view types.
    void update_display() override;
    // 25 points 15 degrees apart about P in the plane of x and y, lifted
    // along n by 5% of the outer radius; the outer radius follows the view
    // extent and text size: extent × text size × 0.125 × 0.004.
    static void compute_MarkerRings(const SPAposition& p, const SPAvector& x, const SPAvector& y, const SPAvector& n,
                                    double view_extent, int text_size, PointArray& outer, PointArray& inner);

    // The Distance 1 and Distance 2 dimensions of both view types and the
    // kind's own, as the last update_display placed them.
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }
    // Where a dimension's own Hide reaches the feature.
    void hide_Dimension(int view_type, ParameterId parameter);
    // True from the press on an Origin widget to the end of its drag.
    bool get_OriginDragging() const { return origin_dragging_; }
    // The pattern that copies this punch, or none.
    feature* find_PatternFeature() const;
    // The pattern commands the context menu offers: "Edit Pattern..." for a
    // patterned punch, else "Circular Pattern" and "Rectangular Pattern".
    std::vector<FeatureMenuItem> get_MenuItems() const;
    // Only a punch with its outline has a menu: the pattern commands, the
    // "Feature" popup, then the outline flat's (its sketch plane's) items.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    // An Origin widget shows "Origin"; other objects the feature's default.
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    // The punch panel shows the feature (through the panels' seam).
    bool edit(int flag) override;
    // A drag begins: on an Origin widget the punch is marked as dragged and
    // its display objects are shown.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    // Every move of the drag: the widgets and marker follow the punch.
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The drag ends: the mark is cleared and the part regenerated.
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    // The punch display object is shown with the display objects, and for a
    // suppressed punch always, so that its outline stays visible; the Origin
    // widgets with the display objects, the Distance dimensions when the
    // dimension display is on as well.
    bool set_ShowDisplayObjects(bool on) override;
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
    SPAvector get_VectorParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void get_Objects(ENTITY_LIST& list) override;
    bool includes_AllObjects() override { return keeps_OutlineMaterial(); }
    // The outline flats' bodies as every feature's, then a copy of each
    // formed body.
    void collect_Bodies3D(ENTITY_LIST& list) override;

    // The formed bodies the last regeneration placed (model coordinates);
    // none for the plain kinds. They are made again at every regeneration
    // and so are not saved.
    const std::vector<BODY*>& get_FormedBodies() const { return formed_bodies_; }
    // A copy owns nothing of this feature's: it starts without formed
    // bodies (each body has one owner, which ends it; the copy's own
    // regeneration places bodies of its own) and with its own copy of the
    // measure origin, which it erases when it goes. Backups keep the list
    // and the origin as they are, so that a rollback gives the feature back
    // the very bodies it had.
    void fixup_copy(ENTITY* copy) const override;

    // ParameterIds of the punches.
    static constexpr int distance1_id = 16;
    static constexpr int distance2_id = 17;
    static constexpr int distance1_unrounded_id = 18;
    static constexpr int distance2_unrounded_id = 19;
    static constexpr int diameter_id = 20;
    static constexpr int size_x_id = 21;
    static constexpr int size_y_id = 22;
    static constexpr int angle_id = 23;
    static constexpr int insertion_point_id = 24;
    static constexpr int origin_id = 25;
    static constexpr int dimension_display_id = 56;
    static constexpr int suppressed_id = 58;
    static constexpr int polygon_edges_id = 84;
    static constexpr int polygon_inside_id = 85;
    static constexpr int both_distances_id = 117;

    // Commands of the context menu.
    static constexpr int cmd_circular_pattern = 33008;
    static constexpr int cmd_rectangular_pattern = 33009;
    static constexpr int cmd_edit_pattern = 33010;
    static constexpr int cmd_show_all = 33013;
    // The main frame's punch panel.
    static constexpr int punch_panel = 14;

protected:
    // A kind's own dimensions (its diameter, sizes, angles) in both view
    // types, placed by update_display after the Distance dimensions with
    // the same offset from the contour; none for a kind without them.
    virtual void place_KindDimensions(double /*offset*/) {}
    // A kind's own point arrays beside the outline's, refilled by
    // rebuild_DisplayObjects after the outline arrays.
    virtual void rebuild_KindArrays() {}
    // A dimension of the kind's parameter: linear from `from` to `to`, or an
    // angle between two legs. The rows of the parameter are made on first
    // use, so that the user's Hide and "Show All" reach them as any other.
    void place_KindDimension(int view_type, ParameterId parameter, const SPAposition& from, const SPAposition& to,
                             const SPAvector& offset_direction, const SPAvector& plane_normal, double offset);
    void place_KindAngle(int view_type, ParameterId parameter, const DimensionLeg& first, const DimensionLeg& second,
                         const SPAposition& reference_position, const SPAvector& in_plane_direction,
                         const SPAvector& plane_normal, double offset);

    // The formed kinds' alignment stage: the earlier formed bodies go, then
    // a copy of the body that the active document's library tool of these
    // values built for the part's sheet thickness is placed at the punch:
    // in_plane (insertion offset and rotation, form frame) first, then to
    // the punch centre, one thickness up when the punch lies on the back of
    // its sketch plane, and onto the plane; popped up it is first mirrored
    // through the middle of the sheet. Missing input without a library, a
    // tool or a body; geometry failed (no body kept) when the copy or the
    // placement fails.
    regen_status place_FormedBody(punch::PunchToolKind kind, std::span<const double> values, bool pop_down,
                                  const SPAtransf& in_plane);
    // Ends every formed body (backed up, so an undo brings them back).
    void delete_Bodies();
    // The outline flat's own placement, run before a kind moves the outline
    // onto its extent: the flat first follows its references (the plane's
    // anchors), so that the outline the kind then places is not carried off
    // by that move once more when the flat's turn in the pass comes. Done
    // without an outline flat; the flat's status when it is not done.
    regen_status place_OutlineFlat();
    // A kind's new outline flat becomes this feature's when it was made.
    outcome adopt_Outline(const outcome& built, flat_object* made);
    // Moves the outline's i-th listed vertex to the position (outline
    // coordinates) unless it is there already; false when it cannot.
    bool move_OutlineVertex(int index, const SPAposition& position);
    // The outline's listed vertices in order; empty without an outline.
    std::vector<VERTEX*> outline_vertices() const;
    // The common placement of the kinds that move vertex i onto extent
    // point i (stretched and polygon kinds).
    regen_status place_Vertices();
    // The same with the positions given: vertex i onto corners[i].
    // The corners hang on the measure origin: a caller refreshes it
    // (update_MeasureOrigin) before it computes them.
    regen_status place_Corners(std::span<const SPAposition> corners);
    // The common placement of the round kinds: the outline's one circle
    // refitted to the centre (extent point 0) and the rim (extent point 1).
    regen_status place_OutlineCircle();
    // The round kinds' outline: one full circle of the diameter about the
    // punch centre, on the sketch plane's references.
    outcome build_OutlineCircle(double diameter);
    // A distance rounded to the owning plane's snap spacing when snapping
    // applies (the flag set, the Designer's snap on, an outline flat on a
    // plane with snapping on).
    double snapped_Distance(double value, bool along_x, int flag) const;
    // A value that changes goes in through set_field; the same value is no
    // change of the model.
    template <class T>
    void keep_value(T& member, const T& value)
    {
        if (member != value)
            set_field(member, value);
    }

private:
    // The start every kind's outline placement shares: the measure origin
    // refreshed (missing input without one), done at once without an
    // outline flat, else the flat's own placement; then the kind's move of
    // the outline.
    regen_status place_Outline(const std::function<regen_status()>& move_outline);
    // Vertex i onto corners[i], a refused move taken again at the end.
    regen_status move_Corners(std::span<const SPAposition> corners);
    // "Show All": every dimension and widget of the punch visible again,
    // then the display objects switched off.
    void show_All();
    // Pattern commands: the dependent features of the punch patterned
    // through the patterns' seam (PatternsNeighbour); "not available" while
    // none is installed.
    bool make_Pattern(int command);
    // The Distance dimensions drawn while the display objects are on, the
    // dimension display too, and the punch neither invalid nor suppressed.
    void publish_Dimensions();
    // Nothing of the punch stays in the views (erase, undo of its creation).
    void hide_DisplayObjects();
    // The commands of the punch and of its "Feature" popup; none for a
    // command of neither.
    std::optional<bool> run_OwnCommand(IVMDisplayObject* object, int command);
    void save_BodyLists(ENTITY_LIST& list) const;
    void restore_BodyLists(int version);

    snap_point* measure_origin_ = nullptr;
    double distance1_ = 0.0;
    double distance2_ = 0.0;
    flat_object* outline_flat_ = nullptr;
    sketch_plane* sketch_plane_ = nullptr;
    bool dimension_display_ = true;
    // Owned; made at every regeneration, not saved.
    std::vector<BODY*> formed_bodies_;

    // Computed; not saved.
    SPAposition measure_origin_position_{123456789.0, 123456789.0, 123456789.0};
    std::array<PointArray, 9> arrays_{};
    int point_count_ = 0;
    bool shape_built_ = false;
    bool origin_dragging_ = false;
    FeatureDimensionRows dimension_rows_{{distance1_id, distance2_id}};

    static auto own_links();
    static auto own_fields();
};

bool is_punch_feature_ver2(const ENTITY* e);
