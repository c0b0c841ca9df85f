#pragma once

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"

// Type codes returned by surface::type().
constexpr int plane_type = 1;
constexpr int cone_type = 2;
constexpr int sphere_type = 3;
constexpr int torus_type = 4;
constexpr int spline_type = 5;

// The equation of a surface, independent of any face using it. The normal
// is the surface's own; a face's sense is applied by the face.
class surface {
public:
    virtual ~surface() = default;

    virtual int type() const = 0;
    virtual const char* type_name() const = 0;
    virtual surface* make_copy() const = 0;

    // Position at uv and, when asked for, the first derivatives
    // first[0] = Su, first[1] = Sv and second derivatives second[0] = Suu,
    // second[1] = Suv, second[2] = Svv.
    virtual void eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first = nullptr,
                      SPAvector* second = nullptr) const = 0;
    SPAposition eval_position(const SPApar_pos& uv) const;
    // The unit normal; the zero vector at a degenerate point (apex, pole).
    virtual SPAunit_vector eval_normal(const SPApar_pos& uv) const;

    // The nearest point of the surface to p and its parameters, without a
    // starting guess; periodic directions answer within the principal range.
    virtual void point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const = 0;
    SPApar_pos param(const SPAposition& p) const;
    bool test_point_tol(const SPAposition& p, double tol = SPAresabs, SPApar_pos* param_actual = nullptr) const;

    virtual SPAinterval param_range_u() const = 0;
    virtual SPAinterval param_range_v() const = 0;
    virtual bool closed_u() const = 0;
    virtual bool closed_v() const = 0;
    virtual bool periodic_u() const = 0;
    virtual bool periodic_v() const = 0;
    // The period in u or v, 0 when not periodic in that direction.
    double param_period_u() const;
    double param_period_v() const;

    // Reverses the surface normal, keeping every point at its parameters.
    virtual void negate() = 0;
    // Applies t so that the point at (u, v) moves to its image. Returns false,
    // leaving the surface unchanged, when the result is not a surface of this
    // kind (a shear applied to a cone, sphere or torus).
    [[nodiscard]] virtual bool transform(const SPAtransf& t) = 0;

    virtual bool operator==(const surface& other) const = 0;
    bool operator!=(const surface& other) const { return !(*this == other); }

protected:
    surface() = default;
    surface(const surface&) = default;
    surface& operator=(const surface&) = default;
};
