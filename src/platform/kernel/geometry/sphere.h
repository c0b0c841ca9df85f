#pragma once

#include "platform/kernel/geometry/surface.h"

// P(u, v) = centre + r sin u * pole_dir + r cos u (cos v * uv_oridir + sin v * R)
// with r = |radius|, R = pole_dir x uv_oridir (negated by reverse_v); u is the
// latitude in [-pi/2, pi/2], v the longitude in [-pi, pi]. A negative radius
// makes the normal point inwards (material outside).
class sphere : public surface {
public:
    sphere() = default;
    sphere(const SPAposition& centre, double radius);
    sphere(const SPAposition& centre, double radius, const SPAunit_vector& uv_oridir, const SPAunit_vector& pole_dir,
           bool reverse_v = false);

    int type() const override { return sphere_type; }
    const char* type_name() const override { return "sphere"; }
    surface* make_copy() const override { return new sphere(*this); }

    void eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first = nullptr,
              SPAvector* second = nullptr) const override;
    SPAunit_vector eval_normal(const SPApar_pos& uv) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const override;

    SPAinterval param_range_u() const override;
    SPAinterval param_range_v() const override;
    bool closed_u() const override { return false; }
    bool closed_v() const override { return true; }
    bool periodic_u() const override { return false; }
    bool periodic_v() const override { return true; }

    void negate() override { radius = -radius; }
    [[nodiscard]] bool transform(const SPAtransf& t) override;
    bool operator==(const surface& other) const override;

    SPAposition centre;
    double radius = 1.0;
    SPAunit_vector uv_oridir = SPAunit_vector(1.0, 0.0, 0.0);
    SPAunit_vector pole_dir = SPAunit_vector(0.0, 0.0, 1.0);
    bool reverse_v = false;

private:
    SPAvector third_axis() const;
};
