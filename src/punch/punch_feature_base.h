#pragma once

#include "model/design/feature.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <string>
#include <vector>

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
    void set_DimensionDisplay(bool on) { set_field(dimension_display_, on); }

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
    // While the display objects are on, the marker rings follow the active
    // view's zoom and the Designer's text size.
    void update_display() override;
    // 25 points 15 degrees apart about P in the plane of x and y, lifted
    // along n by 5% of the outer radius; the outer radius follows the view
    // extent and text size: extent × text size × 0.125 × 0.004.
    static void compute_MarkerRings(const SPAposition& p, const SPAvector& x, const SPAvector& y, const SPAvector& n,
                                    double view_extent, int text_size, PointArray& outer, PointArray& inner);

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    // The punch display object is shown with the display objects, and for a
    // suppressed punch always, so that its outline stays visible.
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

protected:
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
    void delete_Bodies();
    void save_BodyLists(ENTITY_LIST& list) const;
    void restore_BodyLists(int version);

    snap_point* measure_origin_ = nullptr;
    double distance1_ = 0.0;
    double distance2_ = 0.0;
    flat_object* outline_flat_ = nullptr;
    sketch_plane* sketch_plane_ = nullptr;
    bool dimension_display_ = true;

    // Computed; not saved.
    SPAposition measure_origin_position_{123456789.0, 123456789.0, 123456789.0};
    std::array<PointArray, 9> arrays_{};
    int point_count_ = 0;
    bool shape_built_ = false;

    static auto own_links();
    static auto own_fields();
};

bool is_punch_feature_ver2(const ENTITY* e);
