#include "platform/kernel/math/spa_vector.h"

#include <algorithm>
#include <cmath>

double SPAvector::len() const
{
    // hypot-style scaling is not needed at model sizes; sqrt of the sum is
    // exact enough and three times cheaper.
    return std::sqrt(len_sq());
}

namespace {

SPAvector unit_or_zero(double x, double y, double z)
{
    // Dividing by the largest component first keeps the squares from
    // underflowing for tiny vectors and overflowing for huge ones.
    const double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (!(largest > 0.0) || !std::isfinite(largest))
        return SPAvector();
    x /= largest, y /= largest, z /= largest;
    const double length = std::sqrt(x * x + y * y + z * z);
    return SPAvector(x / length, y / length, z / length);
}

// Sine of the angle between a and b, or a negative value when either is zero.
double sine_between(const SPAvector& a, const SPAvector& b)
{
    const double lengths = a.len() * b.len();
    if (!(lengths > 0.0))
        return -1.0;
    return (a * b).len() / lengths;
}

}  // namespace

SPAunit_vector::SPAunit_vector(double x, double y, double z) : SPAvector(unit_or_zero(x, y, z)) {}

SPAunit_vector::SPAunit_vector(const SPAvector& v) : SPAvector(unit_or_zero(v.x(), v.y(), v.z())) {}

SPAunit_vector normalise(const SPAvector& v) { return SPAunit_vector(v); }

bool is_zero(const SPAvector& v, double tol) { return v.len_sq() <= tol * tol; }

bool is_equal(const SPAvector& a, const SPAvector& b, double tol) { return is_zero(a - b, tol); }

bool biparallel(const SPAvector& a, const SPAvector& b, double tol)
{
    const double sine = sine_between(a, b);
    return sine >= 0.0 && sine <= tol;
}

bool parallel(const SPAvector& a, const SPAvector& b, double tol) { return biparallel(a, b, tol) && (a % b) > 0.0; }

bool antiparallel(const SPAvector& a, const SPAvector& b, double tol) { return biparallel(a, b, tol) && (a % b) < 0.0; }

bool perpendicular(const SPAvector& a, const SPAvector& b, double tol)
{
    const double lengths = a.len() * b.len();
    if (!(lengths > 0.0))
        return false;
    return std::fabs(a % b) / lengths <= tol;
}

SPAunit_vector perpendicular_direction(const SPAvector& v)
{
    // Cross with the axis least aligned with v, so the result never degenerates.
    const double ax = std::fabs(v.x()), ay = std::fabs(v.y()), az = std::fabs(v.z());
    SPAvector axis(0.0, 0.0, 1.0);
    if (ax <= ay && ax <= az)
        axis = SPAvector(1.0, 0.0, 0.0);
    else if (ay <= az)
        axis = SPAvector(0.0, 1.0, 0.0);
    return normalise(v * axis);
}
