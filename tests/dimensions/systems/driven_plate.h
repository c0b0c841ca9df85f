#pragma once

// A plate whose length is the one value a dimension system drives, and a
// snap point on its far corner at (length, 0, 0): measured in a frame turned
// by an angle about z, the corner's x is a linear relation of the length.

#include "model/design/feature.h"
#include "sketch/snap_point.h"

#include <numbers>
#include <string>

namespace dimensions_test {

inline constexpr ParameterId plate_length = 18;
// A frame turned 60° about z measures x as half the plate's length.
inline constexpr double sixty_degrees = std::numbers::pi / 3.0;

class test_plate_feature : public feature {
    KERNEL_ENTITY_DECL(test_plate_feature, feature)
public:
    test_plate_feature() = default;
    test_plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    double length = 100.0;
    int changes = 0;
    double get_DoubleParameter(ParameterId id) const override { return id == plate_length ? length : 0.0; }
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int) override
    {
        if (id != plate_length) return false;
        length = value;
        taken = value;
        ++changes;
        return true;
    }
};

// The corner of a plate, or a fixed position when there is no plate; it
// lies on `plane` when one is given (the sketch plane a solve regenerates
// the part of first).
class test_plate_corner : public snap_point {
    KERNEL_ENTITY_DECL(test_plate_corner, snap_point)
public:
    test_plate_corner() = default;
    test_plate_corner(ENTITY* owner, const test_plate_feature* plate, sketch_plane* plane = nullptr)
        : snap_point(owner, nullptr, false), plate_(plate), plane_(plane)
    {}
    bool get_ModelPosition(SPAposition& p) const override
    {
        p = SPAposition(plate_ != nullptr ? plate_->length : 0.0, 0.0, 0.0);
        return true;
    }
    sketch_plane* get_SourceSketchPlane() const override { return plane_; }

private:
    const test_plate_feature* plate_ = nullptr;
    sketch_plane* plane_ = nullptr;
};

}  // namespace dimensions_test
