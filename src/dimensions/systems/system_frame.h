#pragma once

// The frame of a coordinate or dimension system: three right-handed axes
// and an origin, built from the direction of a major axis and a second,
// minor direction, and the coordinates of a model point in that frame.
// Kept free of entities so that the placement of a part and the measuring
// of a dimension system share one construction.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

namespace dimensions {

struct system_axes {
    SPAunit_vector x{1.0, 0.0, 0.0};
    SPAunit_vector y{0.0, 1.0, 0.0};
    SPAunit_vector z{0.0, 0.0, 1.0};
};

// The axes with the major axis (0 X, 1 Y, 2 Z) along `major` and the part of
// `minor` perpendicular to it along the positive axis the minor side names:
// for major X, side 1 gives Y and any other side Z; for major Y, side 0
// gives X and any other Z; for major Z, side 0 gives X and any other Y.
// Parallel or antiparallel directions, or an unknown major axis, leave
// `previous` unchanged, so a system keeps the last frame it could build.
system_axes build_system_axes(int major_axis, int minor_side, const SPAunit_vector& major,
                              const SPAunit_vector& minor, const system_axes& previous);

// Local to model: the origin and the x and y axes.
SPAtransf system_frame_transform(const SPAposition& origin, const system_axes& axes);

// A frame whose affine part has a determinant below this cannot be inverted
// reliably; the point is then measured in model coordinates.
inline constexpr double singular_frame_determinant = 1e-6;

struct local_coordinates {
    SPAvector value;
    // The frame was singular and `value` holds model coordinates.
    bool singular_frame = false;
};

// The point in the frame's coordinates; components within the kernel's
// resolution of zero read exactly 0.0, so a point on an axis line measures
// no stray sign.
local_coordinates measure_in_frame(const SPAtransf& frame, const SPAposition& point);

}  // namespace dimensions
