#pragma once

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/tolerances.h"

// Which ends of an interval are bounded; interval_unknown is the empty interval.
enum interval_type {
    interval_finite,
    interval_finite_below,
    interval_finite_above,
    interval_infinite,
    interval_unknown
};

// A closed range of reals, possibly unbounded at either end, or empty.
// Unbounded ends read as -infinity / +infinity.
class SPAinterval {
public:
    // The empty interval.
    SPAinterval();
    // The single value v.
    explicit SPAinterval(double v);
    // The range between a and b; the bounds are put in order, so a reversed
    // pair (a > b) still covers the same values instead of becoming empty.
    SPAinterval(double a, double b);
    // The bounds a finite type needs: both for interval_finite, start for
    // interval_finite_below, end for interval_finite_above; others unused.
    SPAinterval(interval_type type, double start = 0.0, double end = 0.0);

    interval_type type() const;
    double start_pt() const { return lo_; }
    double end_pt() const { return hi_; }
    // Zero for an empty interval, infinity for an unbounded one.
    double length() const;
    // The middle of a finite interval; the bounded end of a half-bounded one,
    // 0 for the infinite and the empty interval.
    double mid_pt() const;
    // The value at fraction t from start to end (finite intervals).
    double interpolate(double t) const { return lo_ + t * (hi_ - lo_); }

    bool empty() const { return empty_; }
    bool finite() const { return bounded_below() && bounded_above(); }
    bool infinite() const;
    bool bounded_below() const;
    bool bounded_above() const;
    bool unbounded_below() const { return !empty_ && !bounded_below(); }
    bool unbounded_above() const { return !empty_ && !bounded_above(); }

    // Exact containment (closed).
    bool operator>>(double v) const;
    bool operator>>(const SPAinterval& other) const;
    // Containment allowing tol beyond either end.
    bool contains(double v, double tol = SPAresabs) const;

    SPAinterval& operator|=(const SPAinterval& other);
    SPAinterval& operator|=(double v);
    SPAinterval& operator&=(const SPAinterval& other);
    // Shifts both ends.
    SPAinterval& operator+=(double shift);
    SPAinterval& operator-=(double shift) { return *this += -shift; }

    bool operator==(const SPAinterval& other) const;

private:
    double lo_;
    double hi_;
    bool empty_;
};

// Union (the smallest interval holding both) and intersection.
SPAinterval operator|(SPAinterval a, const SPAinterval& b);
SPAinterval operator|(SPAinterval a, double v);
SPAinterval operator&(SPAinterval a, const SPAinterval& b);
SPAinterval operator+(SPAinterval a, double shift);
SPAinterval operator-(SPAinterval a, double shift);
// Scales both ends; a negative factor swaps them.
SPAinterval operator*(const SPAinterval& a, double factor);
SPAinterval operator-(const SPAinterval& a);
// True when the intervals share at least one value.
bool operator&&(const SPAinterval& a, const SPAinterval& b);
bool is_equal(const SPAinterval& a, const SPAinterval& b, double tol = SPAresabs);

// An axis-aligned box; empty by default.
class SPAbox {
public:
    SPAbox() = default;
    explicit SPAbox(const SPAposition& p);
    // The box spanned by two opposite corners, in any order.
    SPAbox(const SPAposition& a, const SPAposition& b);
    SPAbox(const SPAinterval& x, const SPAinterval& y, const SPAinterval& z);

    // Any empty range makes the whole box empty.
    bool empty() const;
    bool finite() const;
    bool infinite() const;
    SPAposition low() const;
    SPAposition high() const;
    SPAposition mid() const;
    const SPAinterval& x_range() const { return x_; }
    const SPAinterval& y_range() const { return y_; }
    const SPAinterval& z_range() const { return z_; }

    // Exact containment.
    bool operator>>(const SPAposition& p) const;
    bool operator>>(const SPAbox& other) const;
    // Containment allowing tol beyond each face.
    bool contains(const SPAposition& p, double tol = SPAresabs) const;

    SPAbox& operator|=(const SPAbox& other);
    SPAbox& operator|=(const SPAposition& p);
    SPAbox& operator&=(const SPAbox& other);
    SPAbox& operator+=(const SPAvector& shift);
    // Grows every face outwards by d (shrinks for negative d).
    SPAbox& enlarge(double d);

    bool operator==(const SPAbox& other) const;

private:
    SPAinterval x_;
    SPAinterval y_;
    SPAinterval z_;
};

SPAbox operator|(SPAbox a, const SPAbox& b);
SPAbox operator|(SPAbox a, const SPAposition& p);
SPAbox operator&(SPAbox a, const SPAbox& b);
SPAbox operator+(SPAbox a, const SPAvector& shift);
// True when the boxes share at least one point (touching counts).
bool operator&&(const SPAbox& a, const SPAbox& b);
// True when the boxes overlap once each is enlarged by tol.
bool overlap(const SPAbox& a, const SPAbox& b, double tol = SPAresabs);
