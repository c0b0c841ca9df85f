#pragma once
// Where a stretched kind's formed body goes in the punch's plane: a tool's
// body is built centred and unturned, so it is first moved by the
// insertion offset, then turned by the rotation, as the outline is.

#include "punch/punch_shape_geometry.h"

#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <numbers>

namespace punch {

inline SPAtransf stretched_form_placement(int insertion, double size_x, double size_y, double rotation_degrees)
{
    const PlaneOffset o = insertion_offset(insertion, size_x, size_y);
    return translate_transf(SPAvector(o.u, o.v, 0.0)) *
           rotate_transf(rotation_degrees * std::numbers::pi / 180.0, SPAvector(0.0, 0.0, 1.0));
}

}  // namespace punch
