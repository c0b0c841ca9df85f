/*
 * Does the arithmetic of 4 x 4 transforms and builds translations, rotations and axis frames. The
 * inverse and the determinant both rest on the signed 3 x 3 minors from Cofactor. Rotations are
 * products of simple matrices in which the leftmost factor acts first, and a rotation about an
 * arbitrary axis is wrapped in two translations. The Set methods overwrite the whole matrix
 * instead of adding to it.
 */
#include "unfold/geometry/ge_matrix4.h"

#include <cmath>

#include "unfold/geometry/ge_constants.h"

namespace {

// Below this the determinant of a transform counts as zero: the model's
// matrices are rotations, translations and frames of modest scale.
constexpr double singular_determinant = 1e-14;

// Returns the matrix by value so that it can stand inside a chain of products.
GeMatrix4 translation(const GeVector3& v)
{
    GeMatrix4 t;
    t.SetTranslation(v);
    return t;
}

}  // namespace

GeMatrix4::GeMatrix4() { SetIdentity(); }

GeMatrix4::GeMatrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
                     double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{}

void GeMatrix4::SetIdentity()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

GeMatrix4 GeMatrix4::Multiply(const GeMatrix4& other) const
{
    // Collected in a separate matrix, so a matrix can be multiplied by itself.
    GeMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += m[i][k] * other.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

GePoint4 GeMatrix4::TransformPoint4(const GePoint4& p) const
{
    double in[4] = {p.x, p.y, p.z, p.w};
    double out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3] * in[3];
    return {out[0], out[1], out[2], out[3]};
}

GeVector3 GeMatrix4::TransformPosition(const GeVector3& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3],
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3],
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]};
}

// Copies the nine entries outside the given row and column into s and signs their determinant like
// a chessboard, so Cofactor(0, 1) is the negated minor. Both indices must be 0 to 3; otherwise
// nothing is skipped and s overflows.
double GeMatrix4::Cofactor(int row, int column) const
{
    double s[3][3];
    int si = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == row)
            continue;
        int sj = 0;
        for (int j = 0; j < 4; ++j) {
            if (j == column)
                continue;
            s[si][sj++] = m[i][j];
        }
        ++si;
    }
    const double minor = s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
                         s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
                         s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
    return (row + column) % 2 == 0 ? minor : -minor;
}

double GeMatrix4::Determinant() const
{
    double d = 0.0;
    for (int i = 0; i < 4; ++i)
        d += m[0][i] * Cofactor(0, i);
    return d;
}

bool GeMatrix4::Inverse(GeMatrix4& result) const
{
    const double det = Determinant();
    // Written as a negated comparison so that a NaN determinant fails as well.
    if (!(std::fabs(det) >= singular_determinant) || !std::isfinite(det))
        return false;
    const double f = 1.0 / det;
    GeMatrix4 r;
    // The indices are swapped because the inverse uses the transposed cofactors. For diag(2, 1, 1,
    // 1) the determinant is 2 and Cofactor(0, 0) is 1, which gives 0.5.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = Cofactor(j, i) * f;
    // Assigned last, so result may be this very matrix.
    result = r;
    return true;
}

GeMatrix4 GeMatrix4::Transposed() const
{
    GeMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

int GeMatrix4::SetTranslation(const GeVector3& v)
{
    SetIdentity();
    m[3][0] = v.x;
    m[3][1] = v.y;
    m[3][2] = v.z;
    return 1;
}

// Needs a unit direction. A quarter turn about (0, 0, 1) takes the row vector (1, 0, 0) to (0, -1,
// 0).
GeMatrix4 GeMatrix4::RotationAboutDirection(double angle, const GeVector3& direction)
{
    // Rx and Ry carry the axis onto -z, Rz turns about it, and the transposes
    // carry it back; so a positive angle turns clockwise seen from the tip.
    const double dx = direction.x;
    const double d = std::sqrt(direction.y * direction.y + direction.z * direction.z);
    double c = 1.0;
    double s = 0.0;
    // An axis along x has no y or z part to divide by; rx then stays the identity and ry alone
    // turns the axis.
    if (d != 0.0) {
        c = direction.z / d;
        s = direction.y / d;
    }
    const GeMatrix4 rx(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    const GeMatrix4 ry(-d, 0, -dx, 0, 0, 1, 0, 0, dx, 0, -d, 0, 0, 0, 0, 1);
    const double ct = std::cos(angle);
    const double st = std::sin(angle);
    const GeMatrix4 rz(ct, st, 0, 0, -st, ct, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return rx.Multiply(ry).Multiply(rz).Multiply(ry.Transposed()).Multiply(rx.Transposed());
}

int GeMatrix4::SetRotationAboutAxis(double angle, const GeVector3& direction, const GePoint4& point)
{
    // The point is moved to the origin, the rotation applied there and the point moved back, so
    // points on the axis stay put.
    const GeVector3 p = point.AsVector();
    *this = translation(p.Negated()).Multiply(RotationAboutDirection(angle, direction)).Multiply(translation(p));
    return 1;
}

int GeMatrix4::SetCoordinateSystem(const GePoint4& origin, const GeVector3& x_axis, const GeVector3& y_axis)
{
    if (x_axis.Length() < ge::zero_length || y_axis.Length() < ge::zero_length ||
        std::fabs(x_axis.GetAngle(y_axis, ge::zero_length) - ge::half_pi) >= ge::zero_length)
        return 0;
    // Only Z is made unit length; X and Y keep theirs. X = (2, 0, 0) and Y = (0, 3, 0) give the
    // rows as they are, with Z = (0, 0, 1).
    const GeVector3 z = x_axis.Cross(y_axis).Normalized();
    *this = GeMatrix4(x_axis.x, x_axis.y, x_axis.z, 0, y_axis.x, y_axis.y, y_axis.z, 0, z.x, z.y, z.z, 0, origin.x,
                      origin.y, origin.z, 1);
    return 1;
}
