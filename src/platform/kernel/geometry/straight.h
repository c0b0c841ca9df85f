/*
 * Represents an unbounded line whose speed is held apart from its unit direction, so that a
 * transform can stretch the parameterisation without losing the direction.
 */
#pragma once

#include "platform/kernel/geometry/curve.h"

// An infinite straight line: P(t) = root_point + t * param_scale * direction.
class straight : public curve {
public:
    straight() = default;
    straight(const SPAposition& root, const SPAunit_vector& dir, double scale = 1.0);

    int type() const override { return straight_type; }
    const char* type_name() const override { return "straight"; }
    curve* make_copy() const override { return new straight(*this); }

    void eval(double t, SPAposition& pos, SPAvector* first = nullptr, SPAvector* second = nullptr) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, double& t) const override;
    SPAinterval param_range() const override { return SPAinterval(interval_infinite); }
    bool closed() const override { return false; }
    bool periodic() const override { return false; }
    // Signed by the order of the ends: t0 = 3, t1 = 1 with param_scale -2 gives -4.
    double length(double t0, double t1) const override;

    // Turns only the direction, so the point that was at t is afterwards at -t.
    void negate() override;
    straight& operator*=(const SPAtransf& t) override;
    // Compares direction times param_scale, so (1, 0, 0) with scale -1 matches (-1, 0, 0) with
    // scale 1.
    bool operator==(const curve& other) const override;

    SPAposition root_point;
    SPAunit_vector direction = SPAunit_vector(1.0, 0.0, 0.0);
    // Distance travelled per unit of parameter.
    double param_scale = 1.0;
};
