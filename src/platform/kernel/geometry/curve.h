#pragma once

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"

// Type codes returned by curve::type().
constexpr int straight_type = 1;
constexpr int ellipse_type = 2;
constexpr int intcurve_type = 11;

// The equation of a curve, independent of any entity holding it. Each
// subclass is a small value class; a CURVE entity owns one and hands it out.
class curve {
public:
    virtual ~curve() = default;

    virtual int type() const = 0;
    virtual const char* type_name() const = 0;
    virtual curve* make_copy() const = 0;

    // Position and, when asked for, first and second derivatives at t.
    virtual void eval(double t, SPAposition& pos, SPAvector* first = nullptr, SPAvector* second = nullptr) const = 0;
    SPAposition eval_position(double t) const;
    SPAvector eval_deriv(double t) const;
    SPAunit_vector eval_direction(double t) const;

    // The nearest point of the curve to p and its parameter, found without a
    // starting guess. Periodic curves answer within their principal range.
    virtual void point_perp(const SPAposition& p, SPAposition& foot, double& t) const = 0;
    double param(const SPAposition& p) const;
    // True when p lies within tol of the curve; its parameter goes to
    // *param_actual when given.
    bool test_point_tol(const SPAposition& p, double tol = SPAresabs, double* param_actual = nullptr) const;

    // The curve's natural parameter range; unbounded for a straight.
    virtual SPAinterval param_range() const = 0;
    virtual bool closed() const = 0;
    virtual bool periodic() const = 0;
    // The period of a periodic curve, 0 otherwise.
    double param_period() const;

    // Arc length from t0 to t1; negative when t1 < t0.
    virtual double length(double t0, double t1) const;

    // Reverses the direction of travel: the point at t moves to -t.
    virtual void negate() = 0;
    virtual curve& operator*=(const SPAtransf& t) = 0;

    // Same shape and parameterisation within SPAresabs (positions) and
    // SPAresnor (directions).
    virtual bool operator==(const curve& other) const = 0;
    bool operator!=(const curve& other) const { return !(*this == other); }

protected:
    curve() = default;
    curve(const curve&) = default;
    curve& operator=(const curve&) = default;
};
