#pragma once

// The builders of the round pipes made of straight pieces meeting at mitre
// joints. Each piece becomes a pipe of its own, so each unfolds on its own;
// all of a build's pipes are made in one kernel transaction, so a piece
// that cannot be made takes the pieces before it back with it. False, with
// the model unchanged, when the active view does not show the 3D model, a
// value is not finite or below the dialog's limits, the pieces would run
// through each other, or the geometry cannot be made. The builders show no
// message: the dialog says "Can't create pipe with these values".
//
// Lengths are in the document's units, angles in degrees. Measure choice:
// 0 the diameter is the outside one (the metal lies inside it), 1 the
// middle one, 2 the inside one. Every piece's wall is grown from the sheet
// on its outer surface towards the axis.

#include "pipes/builder_frame.h"

namespace pipes {

// No06, the offset pipe: a vertical bottom piece of axis length
// `height_down` from the origin, a vertical top piece of axis length
// `height_up` ending at (dx, dy, height), and the oblique middle piece
// between them. Refused when dx and dy are both 0, when the two vertical
// pieces together are longer than the total height (the middle piece would
// run downwards through them; equal lengths give a level middle piece), or
// when a joint would reach a free end.
bool CreatePipeObject06(double d, double dx, double dy, double height, double height_down, double height_up, double t,
                        const RoundSplitFlags& splits, int measure);

// No07, the segmented elbow: `pieces` straight pieces bend the pipe by
// `angle` about the y axis at centre-line radius `radius`, starting at
// (radius, 0, 0) along +z, with straight extensions `height_down` below and
// `height_up` past the bend on the end pieces. Neighbouring pieces have
// their seams turned by 180 degrees. Refused for fewer than three pieces,
// a half step angle / (2 pieces - 2) of 90 degrees or more, or a bend
// radius that does not clear the pipe's sheet radius (the joints would
// cross at the bend axis).
bool CreatePipeObject07(double d, double height_down, double height_up, double radius, double angle, int pieces,
                        double t, const RoundSplitFlags& splits, int measure);

}  // namespace pipes
