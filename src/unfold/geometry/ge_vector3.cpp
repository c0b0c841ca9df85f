/*
 * Implements the vector arithmetic of the unfold model: conversions to and from the kernel types,
 * normalising, transforming, comparing and measuring angles. The angle methods build on the dot
 * and cross products, and return exact values such as zero, a quarter or a half turn when the
 * result is within tolerance. Degenerate input is answered with a fixed result, such as false, 0
 * or the unchanged vector, so callers must allow for it.
 */
#include "unfold/geometry/ge_vector3.h"

#include <cmath>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_matrix4.h"
#include "unfold/geometry/ge_point4.h"

namespace {

// Snaps a cosine to 1, -1 or 0 when it lies within tol of them.
double snap_cosine(double c, double tol)
{
    // The tolerance applies to the cosine, not the angle. Near 1 the cosine is flat, so a tol of
    // 1e-6 already swallows angles up to about 0.0014 radians.
    if (std::fabs(c - 1.0) < tol)
        return 1.0;
    if (std::fabs(c + 1.0) < tol)
        return -1.0;
    if (std::fabs(c) < tol)
        return 0.0;
    return c;
}

// acos of a cosine that rounding may have pushed just outside [-1, 1].
double safe_acos(double c) { return std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c)); }

}  // namespace

GeVector3::GeVector3(const SPAvector& v) : x(v.x()), y(v.y()), z(v.z()) {}

GeVector3::GeVector3(const SPAposition& p) : x(p.x()), y(p.y()), z(p.z()) {}

double GeVector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void GeVector3::Normalize()
{
    const double len = Length();
    if (len < ge::zero_length)
        return;
    x /= len;
    y /= len;
    z /= len;
}

GeVector3 GeVector3::Normalized() const
{
    GeVector3 v = *this;
    v.Normalize();
    return v;
}

SPAunit_vector GeVector3::ToUnitVector() const { return SPAunit_vector(x, y, z); }

SPAvector GeVector3::ToSpaVector() const { return SPAvector(x, y, z); }

GePoint4 GeVector3::ToPoint() const { return {x, y, z, 0.0}; }

bool GeVector3::Divided(double s, GeVector3& result) const
{
    // The second test catches divisors whose reciprocal overflows, such as 1e-310, and also a
    // divisor that is not a number.
    if (s == 0.0 || !std::isfinite(1.0 / s))
        return false;
    result = {x / s, y / s, z / s};
    return true;
}

GeVector3 GeVector3::TransformDirection(const GeMatrix4& m) const
{
    // The vector is a row on the left, so the matrix's fourth row, where such a layout keeps the
    // translation, is not read.
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0], x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2]};
}

bool GeVector3::IsEqual(const GeVector3& o, double tol) const
{
    return std::fabs(x - o.x) < tol && std::fabs(y - o.y) < tol && std::fabs(z - o.z) < tol;
}

bool GeVector3::IsEqual(const GePoint4& o, double tol) const { return IsEqual(o.AsVector(), tol); }

bool GeVector3::IsParallel(const GeVector3& o, double tol) const
{
    // GetAngle gives 0 for a vector too short to measure, which would otherwise pass as parallel.
    if (Length() < ge::zero_length || o.Length() < ge::zero_length)
        return false;
    // The tiny tolerance keeps GetAngle's cosine snapping from widening the match; the caller's
    // tol is then applied to the angle itself.
    const double a = GetAngle(o, ge::zero_length);
    return std::fabs(a) < tol || std::fabs(a - ge::pi) < tol;
}

double GeVector3::GetAngle(const GeVector3& o, double tol) const
{
    const double lv = Length();
    const double lo = o.Length();
    // Here tol is a length limit, while below it is a cosine limit: with 0.01, a vector of length
    // 0.005 gives angle 0.
    if (lv < tol || lo < tol)
        return 0.0;
    const double c = Dot(o) / lv / lo;
    if (std::fabs(c - 1.0) < tol)
        return 0.0;
    if (std::fabs(c) < tol)
        return ge::half_pi;
    if (std::fabs(c + 1.0) < tol)
        return ge::pi;
    return safe_acos(c);
}

double GeVector3::GetSignedAngle(const GeVector3& o, const GeVector3& axis, double tol) const
{
    const double lv = Length();
    const double lo = o.Length();
    if (lv < ge::zero_length || lo < ge::zero_length || axis.Length() < ge::zero_length)
        return 0.0;
    if (IsEqual(o.Negated(), tol))
        return ge::pi;
    if (IsEqual(o, tol))
        return 0.0;
    const double a = safe_acos(snap_cosine(Dot(o) / (lv * lo), tol));
    // For an axis square to this vector, r points a quarter turn counter-clockwise from it and
    // tells on which side o lies, which the unsigned angle a cannot. The equality shortcuts
    // compare coordinates, so vectors of different lengths pass on to the cosines.
    const GeVector3 r = axis.Cross(*this);
    if (o.IsEqual(Cross(axis), tol))
        return ge::three_half_pi;
    if (o.IsEqual(r, tol))
        return ge::half_pi;
    double a2 = safe_acos(snap_cosine(r.Dot(o) / (lo * r.Length()), tol));
    // Without this snap, rounding could push an o lying along this vector onto the far side and
    // turn a into a full turn minus a.
    if (std::fabs(a2 - ge::half_pi) < tol)
        a2 = ge::half_pi;
    // With this vector (1,0,0), axis (0,0,1) and o (0,-2,0), r is (0,1,0), a is a quarter turn and
    // a2 a half turn, so b becomes three quarters.
    double b = a2 > ge::half_pi ? ge::two_pi - a : a;
    // A full turn counts as none, so directions just either side of this vector both give 0.
    if (std::fabs(b - ge::two_pi) < tol)
        b = 0.0;
    if (std::fabs(b) < ge::zero_length)
        return 0.0;
    if (std::fabs(b - ge::half_pi) < tol)
        return ge::half_pi;
    if (std::fabs(b - ge::pi) < tol)
        return ge::pi;
    if (std::fabs(b - ge::three_half_pi) < tol)
        return ge::three_half_pi;
    return b;
}

void GeVector3::Rotate(double angle, const GeVector3& axis)
{
    *this = TransformDirection(GeMatrix4::RotationAboutDirection(angle, axis));
}
