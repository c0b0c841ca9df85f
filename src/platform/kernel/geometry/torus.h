#pragma once

#include "platform/kernel/geometry/surface.h"

// P(u, v) = centre + r sin u * normal + (major + r cos u)(cos v * uv_oridir + sin v * R)
// with r = |minor_radius|, R = normal x uv_oridir (negated by reverse_v); u runs
// round the minor circle (0 on the outer equator), v round the axis. A
// negative minor radius makes the normal point into the tube. When the major
// radius is not larger than r (apple, lemon) only the outer part is used:
// u is limited to where major + r cos u >= 0 and is not periodic.
class torus : public surface {
public:
    torus() = default;
    torus(const SPAposition& centre, const SPAunit_vector& normal, double major_radius, double minor_radius);
    torus(const SPAposition& centre, const SPAunit_vector& normal, double major_radius, double minor_radius,
          const SPAunit_vector& uv_oridir, bool reverse_v = false);

    int type() const override { return torus_type; }
    const char* type_name() const override { return "torus"; }
    surface* make_copy() const override { return new torus(*this); }

    void eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first = nullptr,
              SPAvector* second = nullptr) const override;
    SPAunit_vector eval_normal(const SPApar_pos& uv) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const override;

    SPAinterval param_range_u() const override;
    SPAinterval param_range_v() const override;
    bool closed_u() const override { return is_doughnut(); }
    bool closed_v() const override { return true; }
    bool periodic_u() const override { return is_doughnut(); }
    bool periodic_v() const override { return true; }

    void negate() override { minor_radius = -minor_radius; }
    [[nodiscard]] bool transform(const SPAtransf& t) override;
    bool operator==(const surface& other) const override;

    // The tube does not reach the axis.
    bool is_doughnut() const;

    SPAposition centre;
    SPAunit_vector normal = SPAunit_vector(0.0, 0.0, 1.0);
    double major_radius = 2.0;
    double minor_radius = 1.0;
    SPAunit_vector uv_oridir = SPAunit_vector(1.0, 0.0, 0.0);
    bool reverse_v = false;

private:
    SPAvector third_axis() const;
};
