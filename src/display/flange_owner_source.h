#pragma once

// The older flange as the flange display object reads it. The feature lives
// on a floor below the display and cannot derive from its source interface,
// so the display reads it through this reader, made for one draw over the
// owner: it copies the flange's model-space outline as last computed (the
// bend zone's first and last lines, the second flat's corners, the three
// outlines in the flat pattern) and its bend values once.

#include <array>
#include <optional>

#include "display/owner_sources.h"

class ENTITY;
class flange_feature;

namespace display {

class FlangeReader final : public FlangeSource {
public:
    explicit FlangeReader(const flange_feature& flange);
    bool preview() const override { return preview_; }
    bool bend_zone() const override { return bend_zone_; }
    bool plate() const override { return plate_; }
    bool reversed_normals() const override { return reversed_; }
    std::array<vm_vec3, 4> q1() const override { return q1_; }
    std::array<vm_vec3, 4> q2() const override { return q2_; }
    std::array<vm_vec3, 8> plate_corners() const override { return plate_corners_; }
    std::array<std::array<vm_vec3, 4>, 3> flat_outlines() const override { return flat_outlines_; }
    double bend_angle_degrees() const override { return angle_; }
    double inner_radius() const override { return radius_; }
    double thickness() const override { return thickness_; }
    vm_vec3 bend_plane_direction() const override { return v_; }
    vm_vec3 bend_axis_direction() const override { return w_; }
    int end_mode() const override { return end_mode_; }
    double end_value1() const override { return end_value1_; }
    double end_value2() const override { return end_value2_; }
    bool bend_allowance(double& allowance) const override;

private:
    bool preview_ = false;
    bool bend_zone_ = false;
    bool plate_ = false;
    bool reversed_ = false;
    std::array<vm_vec3, 4> q1_{}, q2_{};
    std::array<vm_vec3, 8> plate_corners_{};
    std::array<std::array<vm_vec3, 4>, 3> flat_outlines_{};
    double angle_ = 0.0, radius_ = 0.0, thickness_ = 0.0;
    vm_vec3 v_, w_;
    int end_mode_ = 0;
    double end_value1_ = 0.0, end_value2_ = 0.0;
    bool has_bend_object_ = false;
    double allowance_ = 4.0;
};

// The owner's own interface when it has one, else a reader over an older
// flange (kept in reader); null for any other owner.
const FlangeSource* flange_source(const ENTITY* owner, std::optional<FlangeReader>& reader);

}  // namespace display
