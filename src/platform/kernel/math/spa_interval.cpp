/*
 * Implements closed intervals and the axis-aligned boxes made of three of them. An interval
 * carries an explicit empty flag beside its two ends, and unbounded ends are stored as infinities,
 * so that min, max and comparisons work on them without special cases. The box operations apply
 * the interval ones axis by axis, and a box counts as empty as soon as one range is. Union and
 * intersection therefore deal with emptiness explicitly, and the free operators are built on the
 * compound assignments.
 */
#include "platform/kernel/math/spa_interval.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// The empty interval keeps its ends reversed, +infinity to -infinity, but emptiness is decided by
// the flag.
SPAinterval::SPAinterval() : lo_(kInf), hi_(-kInf), empty_(true) {}

SPAinterval::SPAinterval(double v) : lo_(v), hi_(v), empty_(false) {}

SPAinterval::SPAinterval(double a, double b) : lo_(std::min(a, b)), hi_(std::max(a, b)), empty_(false) {}

// Starts as the empty interval through the delegated constructor, which is what interval_unknown
// leaves in place.
SPAinterval::SPAinterval(interval_type type, double start, double end) : SPAinterval()
{
    switch (type) {
    case interval_finite:
        *this = SPAinterval(start, end);
        break;
    case interval_finite_below:
        lo_ = start, hi_ = kInf, empty_ = false;
        break;
    case interval_finite_above:
        lo_ = -kInf, hi_ = end, empty_ = false;
        break;
    case interval_infinite:
        lo_ = -kInf, hi_ = kInf, empty_ = false;
        break;
    case interval_unknown:
        break;
    }
}

bool SPAinterval::bounded_below() const { return !empty_ && std::isfinite(lo_); }
bool SPAinterval::bounded_above() const { return !empty_ && std::isfinite(hi_); }
// Unbounded at both ends; a half-bounded interval is neither finite nor infinite.
bool SPAinterval::infinite() const { return !empty_ && !bounded_below() && !bounded_above(); }

interval_type SPAinterval::type() const
{
    if (empty_)
        return interval_unknown;
    if (finite())
        return interval_finite;
    if (bounded_below())
        return interval_finite_below;
    if (bounded_above())
        return interval_finite_above;
    return interval_infinite;
}

double SPAinterval::length() const
{
    // The stored ends of an empty interval would give -infinity.
    if (empty_)
        return 0.0;
    return hi_ - lo_;
}

double SPAinterval::mid_pt() const
{
    // The cases run from finite to unbounded because averaging an infinite end would give an
    // infinity or NaN.
    if (finite())
        return 0.5 * (lo_ + hi_);
    if (bounded_below())
        return lo_;
    if (bounded_above())
        return hi_;
    return 0.0;
}

bool SPAinterval::operator>>(double v) const { return !empty_ && v >= lo_ && v <= hi_; }

bool SPAinterval::operator>>(const SPAinterval& other) const
{
    // The empty interval lies in every interval, the empty one included.
    if (other.empty_)
        return true;
    return !empty_ && other.lo_ >= lo_ && other.hi_ <= hi_;
}

bool SPAinterval::contains(double v, double tol) const { return !empty_ && v >= lo_ - tol && v <= hi_ + tol; }

SPAinterval& SPAinterval::operator|=(const SPAinterval& other)
{
    if (other.empty_)
        return *this;
    // Both ends are taken over together with the flag; widening the ends alone would leave this
    // interval marked empty.
    if (empty_)
        return *this = other;
    // The gap between separate intervals is filled: [0, 1] and [3, 4] give [0, 4].
    lo_ = std::min(lo_, other.lo_);
    hi_ = std::max(hi_, other.hi_);
    return *this;
}

SPAinterval& SPAinterval::operator|=(double v) { return *this |= SPAinterval(v); }

SPAinterval& SPAinterval::operator&=(const SPAinterval& other)
{
    // Disjoint intervals must be caught before the ends are combined, or lo_ would end up above
    // hi_ with the flag still clear. The comparisons are strict, so [0, 1] and [1, 2] meet in the
    // single value 1.
    if (empty_ || other.empty_ || other.lo_ > hi_ || other.hi_ < lo_)
        return *this = SPAinterval();
    lo_ = std::max(lo_, other.lo_);
    hi_ = std::min(hi_, other.hi_);
    return *this;
}

SPAinterval& SPAinterval::operator+=(double shift)
{
    if (!empty_) {
        lo_ += shift;
        hi_ += shift;
    }
    return *this;
}

bool SPAinterval::operator==(const SPAinterval& other) const
{
    // Two empty intervals are equal, and an empty one differs from any other.
    if (empty_ || other.empty_)
        return empty_ == other.empty_;
    return lo_ == other.lo_ && hi_ == other.hi_;
}

SPAinterval operator|(SPAinterval a, const SPAinterval& b) { return a |= b; }
SPAinterval operator|(SPAinterval a, double v) { return a |= v; }
SPAinterval operator&(SPAinterval a, const SPAinterval& b) { return a &= b; }
SPAinterval operator+(SPAinterval a, double shift) { return a += shift; }
SPAinterval operator-(SPAinterval a, double shift) { return a -= shift; }

SPAinterval operator*(const SPAinterval& a, double factor)
{
    if (a.empty())
        return a;
    // Zero times an infinite end would be NaN, so the result is set to the single value 0
    // directly.
    if (factor == 0.0)
        return SPAinterval(0.0);
    // A negative factor turns the ends round: [1, 3] times -2 gives -2 and -6, stored as [-6, -2].
    const double lo = a.start_pt() * factor;
    const double hi = a.end_pt() * factor;
    return SPAinterval(std::min(lo, hi), std::max(lo, hi));
}

SPAinterval operator-(const SPAinterval& a) { return a * -1.0; }

bool operator&&(const SPAinterval& a, const SPAinterval& b) { return !(a & b).empty(); }

bool is_equal(const SPAinterval& a, const SPAinterval& b, double tol)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty();
    // Infinite ends must match exactly, since the difference of two equal infinities is NaN and
    // would fail the tolerance test.
    auto same_end = [tol](double p, double q) {
        if (!std::isfinite(p) || !std::isfinite(q))
            return p == q;
        return std::fabs(p - q) <= tol;
    };
    return same_end(a.start_pt(), b.start_pt()) && same_end(a.end_pt(), b.end_pt());
}

// ---------------------------------------------------------------------------

SPAbox::SPAbox(const SPAposition& p) : x_(p.x()), y_(p.y()), z_(p.z()) {}

SPAbox::SPAbox(const SPAposition& a, const SPAposition& b) : x_(a.x(), b.x()), y_(a.y(), b.y()), z_(a.z(), b.z()) {}

SPAbox::SPAbox(const SPAinterval& x, const SPAinterval& y, const SPAinterval& z) : x_(x), y_(y), z_(z) {}

bool SPAbox::empty() const { return x_.empty() || y_.empty() || z_.empty(); }
bool SPAbox::finite() const { return x_.finite() && y_.finite() && z_.finite(); }
// Unlike the interval test of the same name, this holds as soon as a single end of a single range
// is unbounded.
bool SPAbox::infinite() const { return !empty() && !finite(); }

SPAposition SPAbox::low() const { return {x_.start_pt(), y_.start_pt(), z_.start_pt()}; }
SPAposition SPAbox::high() const { return {x_.end_pt(), y_.end_pt(), z_.end_pt()}; }
// Follows mid_pt on each axis, so an unbounded range gives its bounded end or 0, and a default box
// gives the origin.
SPAposition SPAbox::mid() const { return {x_.mid_pt(), y_.mid_pt(), z_.mid_pt()}; }

// Needs no test for an empty box, since an empty range contains no value.
bool SPAbox::operator>>(const SPAposition& p) const { return (x_ >> p.x()) && (y_ >> p.y()) && (z_ >> p.z()); }

bool SPAbox::operator>>(const SPAbox& other) const
{
    if (other.empty())
        return true;
    return (x_ >> other.x_) && (y_ >> other.y_) && (z_ >> other.z_);
}

bool SPAbox::contains(const SPAposition& p, double tol) const
{
    return x_.contains(p.x(), tol) && y_.contains(p.y(), tol) && z_.contains(p.z(), tol);
}

SPAbox& SPAbox::operator|=(const SPAbox& other)
{
    // An empty box adds nothing; its non-empty ranges must not leak into the union.
    if (other.empty())
        return *this;
    if (empty())
        return *this = other;
    x_ |= other.x_;
    y_ |= other.y_;
    z_ |= other.z_;
    return *this;
}

SPAbox& SPAbox::operator|=(const SPAposition& p) { return *this |= SPAbox(p); }

SPAbox& SPAbox::operator&=(const SPAbox& other)
{
    x_ &= other.x_;
    y_ &= other.y_;
    z_ &= other.z_;
    // One axis without overlap empties the whole box, so the other two ranges are cleared as well.
    if (empty())
        *this = SPAbox();
    return *this;
}

SPAbox& SPAbox::operator+=(const SPAvector& shift)
{
    x_ += shift.x();
    y_ += shift.y();
    z_ += shift.z();
    return *this;
}

SPAbox& SPAbox::enlarge(double d)
{
    if (empty())
        return *this;
    // Shrinking by more than half the width must give an empty range. [0, 10] with d = -6 gives 6
    // and 4, which the two-value constructor would put in order as [4, 6].
    auto grow = [d](const SPAinterval& r) {
        const double lo = r.start_pt() - d;
        const double hi = r.end_pt() + d;
        return lo > hi ? SPAinterval() : SPAinterval(lo, hi);
    };
    x_ = grow(x_);
    y_ = grow(y_);
    z_ = grow(z_);
    if (empty())
        *this = SPAbox();
    return *this;
}

bool SPAbox::operator==(const SPAbox& other) const
{
    if (empty() || other.empty())
        return empty() == other.empty();
    return x_ == other.x_ && y_ == other.y_ && z_ == other.z_;
}

SPAbox operator|(SPAbox a, const SPAbox& b) { return a |= b; }
SPAbox operator|(SPAbox a, const SPAposition& p) { return a |= p; }
SPAbox operator&(SPAbox a, const SPAbox& b) { return a &= b; }
SPAbox operator+(SPAbox a, const SPAvector& shift) { return a += shift; }

// Since the intervals are closed, boxes that share just a face, an edge or a corner pass.
bool operator&&(const SPAbox& a, const SPAbox& b) { return !(a & b).empty(); }

// The answer of growing a by tol and intersecting it with b, worked out axis
// by axis without building the boxes: a part's cuts test every earlier
// plate's box, so this runs hundreds of thousands of times on a long part.
bool overlap(const SPAbox& a, const SPAbox& b, double tol)
{
    // Each axis can only rule the overlap out, so the first one that fails ends the test. Only a
    // is grown: with tol 0.5, the range [0, 1] becomes [-0.5, 1.5] and still meets [1.5, 2].
    if (a.empty())
        return false;
    const SPAinterval* grown_ranges[3] = {&a.x_range(), &a.y_range(), &a.z_range()};
    const SPAinterval* other_ranges[3] = {&b.x_range(), &b.y_range(), &b.z_range()};
    for (int axis = 0; axis < 3; ++axis) {
        const double lo = grown_ranges[axis]->start_pt() - tol;
        const double hi = grown_ranges[axis]->end_pt() + tol;
        if (lo > hi)
            return false;  // grown to nothing
        // As SPAinterval(lo, hi) orders them.
        const double start = std::min(lo, hi), end = std::max(lo, hi);
        const SPAinterval& other = *other_ranges[axis];
        if (other.empty() || other.start_pt() > end || other.end_pt() < start)
            return false;
    }
    return true;
}
