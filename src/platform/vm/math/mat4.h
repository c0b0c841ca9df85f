#pragma once

#include "platform/vm/math/vec3.h"

// A 4x4 affine or projective transform for row vectors: a point p maps to
// p * M, the translation lives in row 3, and a * b applies a first. Stored
// row by row, which is also the column-major layout OpenGL reads.
struct vm_mat4 {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static vm_mat4 identity() { return {}; }
    static vm_mat4 translation(const vm_vec3& t);
    static vm_mat4 scaling(double s);
    // Rotation by angle (radians) about an axis through the origin, counter-
    // clockwise seen from the axis tip.
    static vm_mat4 rotation(const vm_vec3& axis, double angle);

    vm_mat4 operator*(const vm_mat4& b) const;
    bool operator==(const vm_mat4&) const = default;

    vm_vec3 transform_point(const vm_vec3& p) const;   // with perspective divide
    vm_vec3 transform_vector(const vm_vec3& v) const;  // no translation
    // (x, y, z, 1) * M without the divide: w out in *w.
    vm_vec3 transform_homogeneous(const vm_vec3& p, double* w) const;

    bool is_identity() const { return *this == vm_mat4{}; }
    // Inverse by cofactors; the identity when the matrix is singular.
    vm_mat4 inverse() const;
};
