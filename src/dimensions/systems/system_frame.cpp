/*
 * Turns two directions into a right-handed orthonormal frame, and a model point into that frame's
 * coordinates. build_system_axes fixes the axes, system_frame_transform joins them with an origin
 * into a local-to-model transform, and measure_in_frame applies the inverse of such a transform.
 * The functions keep no state: the caller holds the last usable axes and passes them back in as
 * the fallback.
 */
#include "dimensions/systems/system_frame.h"

#include "platform/kernel/math/tolerances.h"

#include <cmath>

namespace dimensions {

namespace {

SPAunit_vector unit_cross(const SPAvector& a, const SPAvector& b) { return normalise(a * b); }

double exact_zero(double v) { return is_equal(v, 0.0) ? 0.0 : v; }

}  // namespace

system_axes build_system_axes(int major_axis, int minor_side, const SPAunit_vector& major,
                              const SPAunit_vector& minor, const system_axes& previous)
{
    // For unit vectors the dot product is the cosine of their angle; at 1 or -1 the cross products
    // below would have no direction to normalise.
    const double along = major % minor;
    if (is_equal(along, 1.0) || is_equal(along, -1.0)) return previous;
    // A zero direction (coinciding ends never given a direction) cannot span a frame either.
    if (is_zero(major) || is_zero(minor)) return previous;

    system_axes axes;
    const SPAvector& N = minor;
    // In each case the first cross product discards the part of the minor direction along the
    // major axis, and the second completes the right-handed set. Major X (1,0,0) with minor
    // (0.6,0.8,0) on side 1 gives z (0,0,1), then y (0,1,0).
    switch (major_axis) {
    case 0:
        axes.x = major;
        if (minor_side == 1) {
            axes.z = unit_cross(axes.x, N);
            axes.y = unit_cross(axes.z, axes.x);
        } else {
            axes.y = unit_cross(N, axes.x);
            axes.z = unit_cross(axes.x, axes.y);
        }
        break;
    case 1:
        axes.y = major;
        if (minor_side == 0) {
            axes.z = unit_cross(N, axes.y);
            axes.x = unit_cross(axes.y, axes.z);
        } else {
            axes.x = unit_cross(axes.y, N);
            axes.z = unit_cross(axes.x, axes.y);
        }
        break;
    case 2:
        axes.z = major;
        if (minor_side == 0) {
            axes.y = unit_cross(axes.z, N);
            axes.x = unit_cross(axes.y, axes.z);
        } else {
            axes.x = unit_cross(N, axes.z);
            axes.y = unit_cross(axes.z, axes.x);
        }
        break;
    default:
        return previous;
    }
    return axes;
}

SPAtransf system_frame_transform(const SPAposition& origin, const system_axes& axes)
{
    return coordinate_transf(origin, axes.x, axes.y);
}

local_coordinates measure_in_frame(const SPAtransf& frame, const SPAposition& point)
{
    local_coordinates result;
    SPAposition local = point;
    if (std::fabs(frame.affine().determinant()) >= singular_frame_determinant && frame.invertible()) {
        // With the origin at (10,0,0) and the default axes, the model point (12,3,0) measures
        // (2,3,0).
        local = point * frame.inverse();
    } else {
        result.singular_frame = true;
    }
    result.value = SPAvector(exact_zero(local.x()), exact_zero(local.y()), exact_zero(local.z()));
    return result;
}

}  // namespace dimensions
