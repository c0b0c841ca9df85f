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

}  // namespace pipes
