#pragma once

// The pipe swept along a polyline of reference points: a round tube of one
// diameter whose legs run from point to point, each point given as an
// offset from an earlier point (its reference). Lengths are in the
// document's units; the measure choice is that of the round pipes (0 the
// diameter is an outside one, 1 a middle one, 2 an inside one).

#include <array>
#include <optional>
#include <vector>

class SPAposition;

namespace pipes {

// The points are held in arrays of this size, so no pipe has more.
inline constexpr int most_reference_points = 50;

struct ReferencePointRows {
    int count = 0;
    // For each point, the index of the point its offset is measured from;
    // itself or a later point means the origin.
    std::array<int, most_reference_points> references{};
    // The offsets: [0] X, [1] Y, [2] Z of each point.
    std::array<std::array<double, most_reference_points>, 3> coordinates{};
};

// The first point (0-based) whose reference lies outside 0..count-1, or
// none; a count outside 2..50 has no point to blame and is left to the
// caller's own count check.
std::optional<int> first_point_with_missing_reference(const ReferencePointRows& rows);

// Whether the rows can be built at all: 2 to 50 points, every reference
// one of them.
bool reference_rows_usable(const ReferencePointRows& rows);

// The absolute points, in order: each is its offset added to its
// reference point when that comes earlier, to the origin otherwise. Empty
// when the rows are not usable.
std::vector<SPAposition> absolute_reference_points(const ReferencePointRows& rows);

// The profile radius of the sheet, which lies on the tube's outer surface
// and is thickened towards the axis: D/2, (D + t)/2 or D/2 + t for the
// measures 0, 1 and 2.
double reference_pipe_outer_radius(double d, double t, int measure);

// The tube of radius reference_pipe_outer_radius along the polyline, its
// wall grown towards the axis, as one pipe; no reference dimensions. Two
// points give the circle swept along the one leg, thickened whole; more
// give straight legs meeting in mitres on the planes that halve each turn,
// each leg a lump of the pipe's one body. Legs so short or turns so sharp
// that neighbouring mitres would cross inside the tube are refused. False, with the model
// unchanged, when the active view does not show the 3D model, the rows are
// not usable, two consecutive points coincide, a value is not finite, the
// diameter is below the dialogs' smallest size, the thickness is negative
// or leaves no room inside, or the kernel cannot make the tube. A
// thickness of 0 leaves the swept sheet as the pipe's body.
bool CreatePipeObject13(const ReferencePointRows& rows, double d, double t, int measure);

}  // namespace pipes
