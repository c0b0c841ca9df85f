/*
 * Builds, combines, applies and inverts 4x4 transforms for row vectors. The builders start from
 * the identity and fill in only the entries they need, so the last column stays (0, 0, 0, 1) and
 * transform_point needs no divide for them. Products run left to right: the left matrix acts
 * first. Points take the translation in row 3 and the divide by w, while vectors take only the
 * upper 3x3 part.
 */
#include "platform/vm/math/mat4.h"

#include <cmath>

vm_mat4 vm_mat4::translation(const vm_vec3& t)
{
    vm_mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

vm_mat4 vm_mat4::scaling(double s)
{
    vm_mat4 r;
    // m[3][3] stays 1; if it were s as well, the divide by w would cancel the scaling.
    r.m[0][0] = r.m[1][1] = r.m[2][2] = s;
    return r;
}

vm_mat4 vm_mat4::rotation(const vm_vec3& axis, double angle)
{
    // The axis may have any length but must not be zero: a zero axis stays zero and leaves just
    // cos(angle) on the diagonal, which is no rotation.
    const vm_vec3 a = normalized(axis);
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    vm_mat4 r;
    // Column-vector rotation matrix, written transposed for row vectors.
    const double col[3][3] = {{t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
                              {t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x},
                              {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c}};
    // A quarter turn about z gives col[1][0] = 1, stored as m[0][1], so (1, 0, 0) maps to (0, 1,
    // 0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = col[j][i];
    return r;
}

vm_mat4 vm_mat4::operator*(const vm_mat4& b) const
{
    // The product is gathered in a separate matrix, so a = a * b reads unchanged operands. Order
    // matters: translation by (1, 0, 0) times scaling(2) takes the origin to x = 2, the reverse
    // order to x = 1.
    vm_mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

vm_vec3 vm_mat4::transform_homogeneous(const vm_vec3& p, double* w) const
{
    const vm_vec3 r{p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                    p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                    p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
    *w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    return r;
}

vm_vec3 vm_mat4::transform_point(const vm_vec3& p) const
{
    double w = 1;
    const vm_vec3 r = transform_homogeneous(p, &w);
    // A w of 0 has no finite point, so the undivided coordinates are returned. With w = 2, (4, 6,
    // 8) becomes (2, 3, 4).
    return w != 0 && w != 1 ? r / w : r;
}

vm_vec3 vm_mat4::transform_vector(const vm_vec3& v) const
{
    // Suits directions and differences of points; surface normals need the inverse transpose
    // instead when the scaling is uneven.
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

vm_mat4 vm_mat4::inverse() const
{
    // The matrix is read as 16 values in a row, m[i][j] being a[4 * i + j]; a[12] is thus the x
    // translation. inv uses the same numbering and holds the cofactors already transposed, before
    // the division by the determinant.
    const double* a = &m[0][0];
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Expands along the first row, reusing cofactors already computed. For scaling(2), inv[0] is 4
    // and det is 8, giving 0.5 on the diagonal.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    vm_mat4 r;
    // The threshold is absolute and keeps the division below from blowing up; r is still the
    // identity here, so callers cannot tell a singular matrix from an identity by the result.
    if (std::fabs(det) < 1e-300)
        return r;
    for (int i = 0; i < 16; ++i)
        (&r.m[0][0])[i] = inv[i] / det;
    return r;
}
