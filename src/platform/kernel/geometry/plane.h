/*
 * Describes an unbounded plane by a root point, a unit normal and a u vector, and derives the v
 * vector from them on demand for evaluation, projection and comparison, so the frame holds no
 * second copy to keep in step.
 */
#pragma once

#include "platform/kernel/geometry/surface.h"

// P(u, v) = root_point + u * u_deriv + v * v_deriv(), where
// v_deriv() = normal x u_deriv, negated when reverse_v is set.
class plane : public surface {
public:
    plane() = default;
    // Some u direction perpendicular to the normal is chosen.
    plane(const SPAposition& root, const SPAunit_vector& normal);
    // u_deriv is kept as given, its length being the distance travelled per unit of u. It must be
    // perpendicular to normal for point_perp to give the true foot.
    plane(const SPAposition& root, const SPAunit_vector& normal, const SPAvector& u_deriv, bool reverse_v = false);

    int type() const override { return plane_type; }
    const char* type_name() const override { return "plane"; }
    surface* make_copy() const override { return new plane(*this); }

    void eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first = nullptr,
              SPAvector* second = nullptr) const override;
    SPAunit_vector eval_normal(const SPApar_pos&) const override { return normal; }
    void point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const override;

    SPAinterval param_range_u() const override { return SPAinterval(interval_infinite); }
    SPAinterval param_range_v() const override { return SPAinterval(interval_infinite); }
    bool closed_u() const override { return false; }
    bool closed_v() const override { return false; }
    bool periodic_u() const override { return false; }
    bool periodic_v() const override { return false; }

    void negate() override;
    [[nodiscard]] bool transform(const SPAtransf& t) override;
    bool operator==(const surface& other) const override;

    // With normal (0, 0, 1) and u_deriv (2, 0, 0) this gives (0, 2, 0), or (0, -2, 0) when
    // reverse_v is set.
    SPAvector v_deriv() const;

    SPAposition root_point;
    SPAunit_vector normal = SPAunit_vector(0.0, 0.0, 1.0);
    SPAvector u_deriv = SPAvector(1.0, 0.0, 0.0);
    bool reverse_v = false;
};
