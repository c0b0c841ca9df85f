#pragma once

// The builders of the transition pieces and the spiral flight: each turns
// its dialog's values (lengths in the document's units, angles in degrees)
// into thickened pipes in the active document with their reference
// dimensions, in one kernel transaction. False, with the model unchanged,
// when the active view does not show the 3D model, a value is not finite or
// below the dialog's limits, or the geometry cannot be made. The builders
// show no message: the dialog says "Can't create pipe with these values".
//
// Measure choice: 0 the sizes are outside ones (the metal lies inside
// them), 1 middle ones, 2 inside ones.

#include "pipes/builder_frame.h"

#include <array>

namespace pipes {

// The split marks of a rectangular section, in the order corner 0, side 0,
// corner 1, side 1, corner 2, side 2, corner 3, side 3.
using RectangleSplitFlags = std::array<bool, 8>;

// The spiral flight: a helicoid strip about the z axis, right-handed, from
// z = 0 on the +x side up to `total_height`, rising `pitch` per turn,
// bounded by the cones (or cylinders) through the inner and through the
// outer diameters at the bottom and at the top. Each turn becomes a piece
// of its own; a flight of one turn is one piece. The inner diameters must
// lie below the outer ones at both ends.
bool CreatePipeObjectSpiral(double bottom_inner, double bottom_outer, double top_inner, double top_outer,
                            double pitch, double thickness, double total_height);

// No10, the rectangle-to-slanted-round transition: from the rectangle
// `length` × `width` (along x and y, centred on the origin in z = 0) with
// corners rounded by `corner_radius` up to the circle of `top_diameter`
// centred at (dx, dy, height), its plane turned in plan by `rotation` and
// then sloped by `slope` about its turned y axis. Four flat sides, each
// touching the circle at one point, and four conical corners. The corner
// radius must lie below the top radius (after the measure's growth) and
// not above half the shorter side.
bool CreatePipeObject10(double length, double width, double corner_radius, double top_diameter, double dx, double dy,
                        double height, double rotation, double slope, double t, const RectangleSplitFlags& splits,
                        int measure);

// The saddle's smallest side angle: in the section across the main pipe
// (diameter D) through the saddle's axis, the line from the rim of the top
// opening (diameter d, |H| above the main axis) that touches the pipe.
// `touch_height` is the height of the top above that touching point and
// `smallest_angle` (radians) the line's lean from the vertical, negative
// when the touching point lies below the main axis. False when |H| is not
// above D/2.
bool ComputeSaddleMinAngle(double main_diameter, double top_diameter, double height, double* touch_height,
                           double* smallest_angle);

// No12, the saddle: a main pipe of `main_diameter` along the x axis from
// x = -left to `length` - left, and a conical saddle from its top opening
// of `top_diameter` at `height` above the main axis down onto it, its
// sides leaning `angle` degrees from the vertical (not below the smallest
// angle). The main pipe is opened under the saddle. Two pipes; the splits
// are marks at 0, 90, 180 and 270 degrees about the saddle's axis, 90 and
// 270 together also splitting the main pipe along its bottom line. The
// saddle must stand clear of both ends of the main pipe, above its axis.
bool CreatePipeObject12(double main_diameter, double length, double top_diameter, double height, double left,
                        double angle, double t, const RoundSplitFlags& splits, int measure);

}  // namespace pipes
