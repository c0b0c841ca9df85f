#pragma once

#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/surface.h"

// Cones and cylinders over a base ellipse (circular or not), with the sine
// and cosine of the half angle; a cylinder has sine 0. With V(v) the base
// ellipse at v minus its centre, R the major radius and (s, c) = (sine,
// cosine) when cosine > 0, else (-sine, -cosine):
//   P(u, v) = centre + (1 + s u S / R) V(v) + c u S axis,
// S = u_param_scale (negated by reverse_u), axis = base normal. u = 0 on the
// base ellipse, v runs round it in [-pi, pi]. The normal points away from
// the axis when cosine > 0 and towards it when cosine < 0.
class cone : public surface {
public:
    cone() = default;
    // A u_scale of 0 takes the base major radius.
    cone(const ellipse& base, double sine, double cosine, double u_scale = 0.0, bool reverse_u = false);

    int type() const override { return cone_type; }
    const char* type_name() const override { return "cone"; }
    surface* make_copy() const override { return new cone(*this); }

    void eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first = nullptr,
              SPAvector* second = nullptr) const override;
    SPAunit_vector eval_normal(const SPApar_pos& uv) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const override;

    // Unbounded for a cylinder; a cone stops at its apex.
    SPAinterval param_range_u() const override;
    SPAinterval param_range_v() const override;
    bool closed_u() const override { return false; }
    bool closed_v() const override { return true; }
    bool periodic_u() const override { return false; }
    bool periodic_v() const override { return true; }

    void negate() override;
    [[nodiscard]] bool transform(const SPAtransf& t) override;
    bool operator==(const surface& other) const override;

    bool cylinder() const { return sine_angle == 0.0; }
    bool circular() const { return base.is_circle(); }
    // The apex, for a cone (a cylinder gives the base centre).
    SPAposition apex() const;

    ellipse base;
    double sine_angle = 0.0;
    double cosine_angle = 1.0;
    double u_param_scale = 1.0;
    bool reverse_u = false;

private:
    // The signed factors of the evaluation formula.
    double radial_rate() const;  // s S / R
    double axial_rate() const;   // c S
};
