#pragma once

#include "punch/punch_feature_stretched.h"

// A slot: the Size X × Size Y rectangle with a half circle of diameter Size
// Y on each short side, so the hole is X + Y long and Y wide (Size X is the
// distance between the centres of the round ends). The placement moves the
// four corners and re-makes both half circles over their new chords.
// Nothing of its own follows the stretched record.
class punch_feature_obround : public punch_feature_stretched {
    KERNEL_ENTITY_DECL(punch_feature_obround, punch_feature_stretched)
public:
    punch_feature_obround() = default;
    punch_feature_obround(smpart* part, std::string name);

    bool keeps_OutlineMaterial() const override { return false; }
    // 25 points: a corner, the +X half circle, a corner, the −X half
    // circle, the first point again (steps of 360/23 degrees).
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    // X + Y long and Y wide.
    void get_Size(double& x, double& y) const override;
    void get_SizeAtAngle(double degrees, double& x, double& y) const override;
    int get_ToolKind() const override { return 2; }
};

bool is_punch_feature_obround(const ENTITY* e);
