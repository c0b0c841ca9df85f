#pragma once

// The sketch library's planes and construction lines as the display objects
// read them. Those entities live on a floor below the display and cannot
// derive from the display's source interfaces, so the display reads them
// through these small readers instead, made for one call over the owner.

#include <optional>

#include "display/owner_sources.h"

class ENTITY;
class sketch_plane;
class construction_line;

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

// The owner's own interface when it has one, else a reader over a sketch
// plane (kept in reader); null for any other owner.
const SketchPlaneSource* sketch_plane_source(const ENTITY* owner, std::optional<SketchPlaneReader>& reader);
const ConstructionLineSource* construction_line_source(const ENTITY* owner,
                                                       std::optional<ConstructionLineReader>& reader);

}  // namespace display
