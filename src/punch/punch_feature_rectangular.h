#pragma once

#include "punch/punch_feature_stretched.h"

// A rectangular hole of Size X by Size Y: the four extent corners joined by
// straight lines. Nothing of its own follows the stretched record.
class punch_feature_rectangular : public punch_feature_stretched {
    KERNEL_ENTITY_DECL(punch_feature_rectangular, punch_feature_stretched)
public:
    punch_feature_rectangular() = default;
    punch_feature_rectangular(smpart* part, std::string name);

    bool keeps_OutlineMaterial() const override { return false; }
    // The four corners and the first again: five points.
    bool build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y, const SPAvector& z,
                     double thickness, PointArray& a, PointArray& b, int& count) const override;
    outcome build_Outline() override;
    int get_ToolKind() const override { return 1; }
};

bool is_punch_feature_rectangular(const ENTITY* e);
