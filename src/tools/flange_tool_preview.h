#pragma once
// Where the flange tool's preview lies, as plain geometry: the new flat's
// two outlines (the face the sheet's reference face becomes and the face a
// thickness away) and the measured points of the three dimensions, from the
// picked edge's frame and the settings' values. The same numbers that Apply
// builds from, so that the preview's far corners are the built flat's.

#include <array>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

namespace flange_preview {

// The picked edge in model space.
struct EdgeFrame {
    SPAposition start;          // the edge's start on the flat's reference face
    SPAvector edge;             // end minus start
    SPAunit_vector normal;      // the flat's normal; its material lies below
    SPAunit_vector in_plane;    // in the flat's plane, square to the edge, away from the flat
    double thickness = 0.0;
};

struct Values {
    double angle_radians = 0.0;
    bool flipped = false;
    double inner_radius = 0.0;
    int position_mode = 3;  // as the settings' GetPositionMode
    double first = 0.0;
    double second = 0.0;
    double flat_length = 0.0;       // the length of the flat beyond the bend
    double typed_length = 0.0;      // the flange length as typed
    int length_method = 2;          // 0 horizontal, 1 vertical, 2 along
    int end_reference = 1;          // the length ends on 0 the bent face, 1 the other
    double setback = 0.0;           // how far the relief sets the bend back
    // The length measured from a point the user picked: without one picked
    // yet the length dimension is not shown.
    bool user_origin = false;
    bool has_origin = false;
    SPAposition origin{0.0, 0.0, 0.0};  // model space
};

struct Dimension {
    bool shown = false;
    SPAposition from;
    SPAposition to;
};

struct Preview {
    std::array<SPAposition, 4> outline;         // S, E, E + Lf D, S + Lf D (then set back)
    std::array<SPAposition, 4> offset_outline;  // the same a thickness along the new flat's normal
    SPAunit_vector flange_direction;            // D
    SPAunit_vector flange_normal;               // N2
    // Position dimensions along the edge line and the flange length.
    Dimension first;
    Dimension second;
    Dimension length;
    // The user's origin is marked while the length is measured from it.
    bool origin_marked = false;
    SPAposition origin{0.0, 0.0, 0.0};
};

// Angles within 1e-8 of a multiple of a quarter turn are taken as that
// multiple exactly.
double snapped_angle(double radians);

// Whether the length dimension is shown: not for a horizontal length at a
// quarter turn or three, nor for a vertical one at a half turn or none.
bool length_dimension_shown(int length_method, double angle_radians);

Preview compute(const EdgeFrame& frame, const Values& values);

// A point's offsets from the edge start in the plane square to the edge:
// x along the in-plane direction, y along the flat's normal, z 0. These are
// the coordinates the flange's profile is worked out in, so a user origin
// handed over this way measures the same length the build does.
SPAposition origin_offsets(const EdgeFrame& frame, const SPAposition& point);

}  // namespace flange_preview
