#pragma once

// What the display objects read from owners that other subsystems build
// (features, sketches, construction lines, punches): one small read-only
// interface per owner kind. An owner entity derives from its interface; the
// display object finds it by cast, so an owner of another kind draws
// nothing. Sketch planes, construction lines, punch features and older
// flanges sit below the display and are read through the readers of
// display/sketch_owner_sources.h, display/punch_owner_source.h and
// display/flange_owner_source.h instead.
// Counts are whatever the owner says: the objects bound every index by the
// arrays they are given.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/vm/math/mat4.h"
#include "platform/vm/math/vec3.h"

class ENTITY;

namespace display {

// A construction line of a sketch plane.
class ConstructionLineSource {
public:
    virtual ~ConstructionLineSource() = default;
    virtual vm_vec3 start_position() const = 0;  // flat pattern
    virtual vm_vec3 end_position() const = 0;
    virtual vm_vec3 visible_start() const = 0;  // model, clipped to the plane
    virtual vm_vec3 visible_end() const = 0;
    // The sketch plane whose part decides whether a view shows the line.
    virtual ENTITY* sketch_plane() const = 0;
    // Offset and angular lines have the dynamic colour.
    virtual bool is_dynamic() const = 0;
};

// One snap point of a sketch plane.
struct SnapPointView {
    unsigned snap_type = 0;
    bool highlighted = false;   // its "Display objects" switch
    bool has_position = false;  // get_LocalPosition answered true
    vm_vec3 local_position;     // flat-pattern coordinates
};

// A feature that labels the value a drag handle is changing.
class ParameterLabelSource {
public:
    virtual ~ParameterLabelSource() = default;
    // False when the parameter has no label.
    virtual bool parameter_label(int parameter_id, vm_vec3& position, std::string& text) const = 0;
};

// A sketch plane: its transforms, grid and snap points.
class SketchPlaneSource {
public:
    virtual ~SketchPlaneSource() = default;
    virtual vm_mat4 placement_transform() const = 0;   // plane → model
    virtual vm_mat4 coordinate_transform() const = 0;  // plane → flat pattern
    virtual bool grid_on() const = 0;
    // The display box in plane coordinates (already enlarged by the plane size).
    virtual void display_box(double& x_start, double& x_end, double& y_start, double& y_end) const = 0;
    virtual double grid_spacing_x() const = 0;
    virtual double grid_spacing_y() const = 0;
    virtual std::vector<SnapPointView> snap_points() const = 0;
};

// One vertex of a sketch outline.
struct SketchVertexView {
    double radius = 0;  // 0 for a sharp vertex, whose outline has one point
};

// A sketch feature's outline.
class SketchSource {
public:
    virtual ~SketchSource() = default;
    virtual std::span<const vm_vec3> flat_outline() const = 0;
    virtual std::span<const vm_vec3> model_outline() const = 0;
    virtual std::span<const SketchVertexView> vertices() const = 0;
    virtual bool hide_vertex_marks() const = 0;
    virtual vm_mat4 reference_to_model() const = 0;
};

// A sketch vertex whose dimensions are shown.
class SketchVertexSource {
public:
    virtual ~SketchVertexSource() = default;
    virtual bool shown() const = 0;
    // Rows: x, y, z axes of the model frame and of the flat frame.
    virtual std::array<vm_vec3, 3> model_frame() const = 0;
    virtual std::array<vm_vec3, 3> flat_frame() const = 0;
    virtual vm_mat4 reference_to_model() const = 0;
};

// A chamfer's cut in the flat pattern and its face in the model.
class ChamferSource {
public:
    virtual ~ChamferSource() = default;
    virtual vm_vec3 cut_start() const = 0;
    virtual vm_vec3 cut_end() const = 0;
    // Corners 1 and 2 on one sheet side, 3 and 4 on the other.
    virtual std::array<vm_vec3, 4> face_corners() const = 0;
};

// A fillet corner: three arcs of 25 points.
class FilletSource {
public:
    virtual ~FilletSource() = default;
    virtual std::span<const vm_vec3> flat_arc() const = 0;
    virtual std::span<const vm_vec3> model_arc1() const = 0;
    virtual std::span<const vm_vec3> model_arc2() const = 0;
};

// A flange feature's preview.
class FlangeSource {
public:
    virtual ~FlangeSource() = default;
    virtual bool preview() const = 0;
    virtual bool bend_zone() const = 0;
    virtual bool plate() const = 0;
    virtual bool reversed_normals() const = 0;
    virtual std::array<vm_vec3, 4> q1() const = 0;
    virtual std::array<vm_vec3, 4> q2() const = 0;
    virtual std::array<vm_vec3, 8> plate_corners() const = 0;
    virtual std::array<std::array<vm_vec3, 4>, 3> flat_outlines() const = 0;
    virtual double bend_angle_degrees() const = 0;
    virtual double inner_radius() const = 0;
    virtual double thickness() const = 0;
    virtual vm_vec3 bend_plane_direction() const = 0;  // v
    virtual vm_vec3 bend_axis_direction() const = 0;   // w
    virtual int end_mode() const = 0;
    virtual double end_value1() const = 0;
    virtual double end_value2() const = 0;
    // False when the flange has no bend object.
    virtual bool bend_allowance(double& allowance) const = 0;
};

// The copies a pattern feature makes of a punch.
class PatternSource {
public:
    virtual ~PatternSource() = default;
    virtual bool suppressed() const = 0;
    virtual int copy_count() const = 0;
    virtual int points_per_outline() const = 0;
    // Blocks of 25 positions per copy; a model array may be empty.
    virtual std::span<const vm_vec3> model_top() const = 0;
    virtual std::span<const vm_vec3> model_bottom() const = 0;
    virtual std::span<const vm_vec3> flat() const = 0;
};

inline constexpr int punch_outline_capacity = 25;
inline constexpr int punch_ring_points = 25;
inline constexpr int punch_polygon_points = 23;

// A punch feature (either generation).
class PunchSource {
public:
    virtual ~PunchSource() = default;
    virtual bool preview() const = 0;
    // The newer feature kind: suppression, countersink, polygon, patterns.
    virtual bool is_second_generation() const = 0;
    virtual bool suppressed() const = 0;
    virtual int outline_count() const = 0;
    virtual std::span<const vm_vec3> model_top() const = 0;
    virtual std::span<const vm_vec3> model_bottom() const = 0;
    virtual std::span<const vm_vec3> flat() const = 0;
    virtual bool is_countersink() const = 0;
    virtual std::span<const vm_vec3> countersink_top() const = 0;
    virtual std::span<const vm_vec3> countersink_bottom() const = 0;
    virtual std::span<const vm_vec3> countersink_flat() const = 0;
    virtual bool is_polygon() const = 0;
    virtual std::span<const vm_vec3> polygon_model() const = 0;
    virtual std::span<const vm_vec3> polygon_flat() const = 0;
    // Outer top, outer bottom, inner top, inner bottom; flat outer, inner.
    virtual std::array<std::span<const vm_vec3>, 4> model_rings() const = 0;
    virtual std::array<std::span<const vm_vec3>, 2> flat_rings() const = 0;
    virtual std::vector<const PatternSource*> patterns() const = 0;
};

}  // namespace display
