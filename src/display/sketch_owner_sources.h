#pragma once

// The sketch library's planes and construction lines as the display objects
// read them. Those entities live on a floor below the display and cannot
// derive from the display's source interfaces, so the display reads them
// through these small readers instead, made for one call over the owner.

#include <optional>
#include <vector>

#include "display/owner_sources.h"

class ENTITY;
class sketch_plane;
class construction_line;
class sketch_feature;
class sketch_vertex_dimensions;

namespace display {

class SketchPlaneReader final : public SketchPlaneSource {
public:
    explicit SketchPlaneReader(const sketch_plane& plane) : plane_(plane) {}
    vm_mat4 placement_transform() const override;
    vm_mat4 coordinate_transform() const override;
    bool grid_on() const override;
    void display_box(double& x_start, double& x_end, double& y_start, double& y_end) const override;
    double grid_spacing_x() const override;
    double grid_spacing_y() const override;
    std::vector<SnapPointView> snap_points() const override;

private:
    const sketch_plane& plane_;
};

class ConstructionLineReader final : public ConstructionLineSource {
public:
    explicit ConstructionLineReader(const construction_line& line) : line_(line) {}
    vm_vec3 start_position() const override;
    vm_vec3 end_position() const override;
    vm_vec3 visible_start() const override;
    vm_vec3 visible_end() const override;
    ENTITY* sketch_plane() const override;
    bool is_dynamic() const override;

private:
    const construction_line& line_;
};

// A sketch feature's profile as drawn: its display polyline (one point for
// a straight segment, 24 for an arc) in flat and in model coordinates, read
// once when the reader is made.
class SketchFeatureReader final : public SketchSource {
public:
    explicit SketchFeatureReader(const sketch_feature& sketch);
    std::span<const vm_vec3> flat_outline() const override { return flat_; }
    std::span<const vm_vec3> model_outline() const override { return model_; }
    std::span<const SketchVertexView> vertices() const override { return vertices_; }
    bool hide_vertex_marks() const override { return false; }
    vm_mat4 reference_to_model() const override { return reference_to_model_; }

private:
    std::vector<vm_vec3> flat_;
    std::vector<vm_vec3> model_;
    std::vector<SketchVertexView> vertices_;
    vm_mat4 reference_to_model_;
};

// One vertex's dimensions: shown while selected, in the frames of the
// sketch's flat.
class SketchVertexReader final : public SketchVertexSource {
public:
    explicit SketchVertexReader(const sketch_vertex_dimensions& dimensions) : dimensions_(dimensions) {}
    bool shown() const override;
    std::array<vm_vec3, 3> model_frame() const override;
    std::array<vm_vec3, 3> flat_frame() const override;
    vm_mat4 reference_to_model() const override;

private:
    const sketch_vertex_dimensions& dimensions_;
};

// The owner's own interface when it has one, else a reader over a sketch
// plane (kept in reader); null for any other owner.
const SketchPlaneSource* sketch_plane_source(const ENTITY* owner, std::optional<SketchPlaneReader>& reader);
const ConstructionLineSource* construction_line_source(const ENTITY* owner,
                                                       std::optional<ConstructionLineReader>& reader);

const SketchSource* sketch_source(const ENTITY* owner, std::optional<SketchFeatureReader>& reader);
const SketchVertexSource* sketch_vertex_source(const ENTITY* owner, std::optional<SketchVertexReader>& reader);

}  // namespace display
