/*
 * Carries out the point operations that need the kernel position or the matrix class. Rotation is
 * built on Transform, and the two calls that can fail leave their output untouched when they do.
 */
#include "unfold/geometry/ge_point4.h"

#include <cmath>

#include "platform/kernel/math/spa_position.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_matrix4.h"

GePoint4::GePoint4(const SPAposition& p) : x(p.x()), y(p.y()), z(p.z()), w(0.0) {}

SPAposition GePoint4::ToPosition() const { return SPAposition(x, y, z); }

bool GePoint4::Divided(double s, GePoint4& result) const
{
    // The second test also refuses a divisor so small that its reciprocal overflows, such as
    // 1e-310.
    if (s == 0.0 || !std::isfinite(1.0 / s))
        return false;
    result = {x / s, y / s, z / s, w / s};
    return true;
}

GePoint4 GePoint4::Transform(const GeMatrix4& m) const
{
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
            x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2], 0.0};
}

void GePoint4::RotateAboutAxis(double angle, const GeVector3& direction, const GePoint4& axis_point)
{
    // A direction that is nearly the x axis turns like the x axis itself.
    GeVector3 d = direction;
    if (std::sqrt(d.y * d.y + d.z * d.z) < ge::zero_length)
        d = {d.x, 0.0, 0.0};
    // The axis is shifted to the origin for the turn and back afterwards; the weight ends as 0.
    const GePoint4 local = SubtractVector(axis_point.AsVector());
    *this = local.Transform(GeMatrix4::RotationAboutDirection(angle, d)).AddVector(axis_point.AsVector());
}

bool GePoint4::DistanceToLine(const GeVector3& direction, const GePoint4& point, double& distance) const
{
    const double len = direction.Length();
    if (len < ge::zero_length)
        return false;
    const GeVector3 q = Subtract(point);
    // Dividing by the length twice allows a direction of any usable length. With direction (2, 0,
    // 0) and q = (3, 4, 0), the factor is 6 / 2 / 2 = 1.5, along is (3, 0, 0) and the distance is
    // 4.
    const GeVector3 along = direction.Scaled(q.Dot(direction) / len / len);
    distance = q.Subtract(along).Length();
    return true;
}
