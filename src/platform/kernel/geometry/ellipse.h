#pragma once

#include "platform/kernel/geometry/curve.h"

// P(t) = centre + M cos t + N sin t with M = major_axis and
// N = radius_ratio * (normal x M): counter-clockwise about the normal,
// period 2 pi, principal range [-pi, pi]. A circle has radius_ratio 1.
class ellipse : public curve {
public:
    ellipse() = default;
    ellipse(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major_axis,
            double radius_ratio = 1.0);

    int type() const override { return ellipse_type; }
    const char* type_name() const override { return "ellipse"; }
    curve* make_copy() const override { return new ellipse(*this); }

    void eval(double t, SPAposition& pos, SPAvector* first = nullptr, SPAvector* second = nullptr) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, double& t) const override;
    SPAinterval param_range() const override;
    bool closed() const override { return true; }
    bool periodic() const override { return true; }
    double length(double t0, double t1) const override;

    void negate() override;
    ellipse& operator*=(const SPAtransf& t) override;
    bool operator==(const curve& other) const override;

    bool is_circle() const;
    SPAvector minor_axis() const { return radius_ratio * (normal * major_axis); }
    double major_radius() const { return major_axis.len(); }

    SPAposition centre;
    SPAunit_vector normal = SPAunit_vector(0.0, 0.0, 1.0);
    SPAvector major_axis = SPAvector(1.0, 0.0, 0.0);
    double radius_ratio = 1.0;
};
