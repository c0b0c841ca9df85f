#pragma once

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/vm/math/mat4.h"

// Conversions between the kernel's value types and the drawing layer's.
inline vm_vec3 vm_from_spa(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }
inline vm_vec3 vm_from_spa(const SPAvector& v) { return {v.x(), v.y(), v.z()}; }
inline SPAposition vm_to_position(const vm_vec3& v) { return {v.x, v.y, v.z}; }
inline SPAvector vm_to_vector(const vm_vec3& v) { return {v.x, v.y, v.z}; }

// Both act on row vectors with the translation last, so the linear part and
// the translation go over as they are.
inline vm_mat4 vm_from_spa(const SPAtransf& t)
{
    vm_mat4 m;
    const SPAmatrix linear = t.linear();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = linear.element(i, j);
    m.m[3][0] = t.translation().x();
    m.m[3][1] = t.translation().y();
    m.m[3][2] = t.translation().z();
    return m;
}
