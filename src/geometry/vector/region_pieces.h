#pragma once

// What is left of a planar region in the xy plane once a cut is taken out
// of it: how many pieces, how much of a line stands over none of it, and
// which stretches of a line have some of it beside them. A plate's outline
// with its holes and the notches earlier cuts made, less the cut a new
// relief would make, must stay one piece, and the line a bend stands on
// must have plate beside it along its whole length; both are judged here
// on the outlines alone, before the kernel cuts anything.
//
// Loops are polygons whose edges may be exact circular arcs (a bulge per
// edge), so a round hole, a half-round slot end or an arc side is judged as
// drawn, at any radius, not by chords.
//
// The plate's loops and those given back count by the even-odd rule (a hole
// inside an outline is outside); the cut's loops are cuts of their own,
// which may overlap, and a point inside any of them is cut. A loop with a
// corner or bulge that is no finite number is left out of its group. What is left: inside the plate or inside what is
// given back, and not inside the cut. "Given back" is a cut about to be
// replaced: the plate as it stands has it taken out already, and the new
// cut is judged against the plate without it.
//
// Tolerances follow the region's size (the larger side of the box round the
// plate and what is given back), so a part drawn 100 times larger or
// smaller gets the same answers:
// - a neck no wider than 1e-8 of the size joins nothing, and a sliver no
//   wider anywhere is no piece, whichever way either runs: where the edge of
//   what is left comes that close to itself, it is worn back by half that
//   width before the pieces are counted (a piece no larger than a tenth of
//   that width, once worn, is none);
// - curves and points closer than 1e-10 of the size are one: a cut's side
//   traced along the plate's edge, or an edge the plate and what is given
//   back share, parts nothing and leaves no sliver; an arc that only touches
//   a line or another arc parts what it pinches.
//
// How it is done, file by file: README.md beside this header.

#include "platform/kernel/math/spa_position.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace region_pieces {

// A closed loop: its corners in order, each edge running from a corner to
// the next (the last back to the first). An edge is straight unless
// `bulges` gives it one: tan(sweep / 4) of the circular arc it follows,
// positive when the arc turns counter-clockwise (seen from +z) on its way,
// so a half circle is 1 or -1 and a round hole two half circles. Corners
// past the end of `bulges` start straight edges, so a loop of corners
// alone is the polygon it always was.
struct Loop : std::vector<SPAposition> {
    using std::vector<SPAposition>::vector;
    Loop() = default;
    Loop(std::vector<SPAposition> corners) : std::vector<SPAposition>(std::move(corners)) {}

    std::vector<double> bulges;

    // The bulge of the edge from corner i to the next.
    double bulge(std::size_t i) const { return i < bulges.size() ? bulges[i] : 0.0; }
    // Adds a corner whose edge to the next corner bulges so.
    void add(const SPAposition& corner, double bulge = 0.0);
};

// The bulge of an arc turning through `sweep` radians (counter-clockwise
// positive, below a whole turn either way).
double bulge_of_sweep(double sweep);

struct Region {
    std::vector<Loop> plate;
    std::vector<Loop> given_back;
    std::vector<Loop> cut;
};

struct Tolerances {
    double neck = 0.0;        // a neck or sliver no wider joins nothing and is no piece
    double same_place = 0.0;  // curves and points closer are one
};

// The larger side of the box round the plate and what is given back.
double size_of(const Region& region);
// The tolerances for the region's size; those for a neck of the width given.
Tolerances tolerances_of(const Region& region);
Tolerances tolerances_for_neck(double neck);

// Whether the point is in what is left (on a side counts either way).
bool is_left(const Region& region, const SPAposition& point);

// The number of pieces left, with the tolerances for the region's size.
int count_pieces(const Region& region);
// The same with a neck of the width given: no wider joins nothing, and a
// sliver no wider anywhere is no piece (curves closer than a hundredth of
// it are one).
int count_pieces(const Region& region, double neck);

// How much of the segment from a to b stands over nothing that is left.
double length_off(const Region& region, const SPAposition& a, const SPAposition& b);

// A stretch of a segment, as distances from its start a.
struct Run {
    double from = 0.0;
    double to = 0.0;
};

// The stretches of the segment from a to b that have something left just
// beside them on their left (seen from +z, walking from a to b), in order:
// the plate under a bend's line, the line run so the plate lies to its
// left. A segment along the plate's edge counts the plate beside it; gaps
// and stretches no longer than the neck tolerance are bridged and dropped.
std::vector<Run> runs_with_region_on_left(const Region& region, const SPAposition& a, const SPAposition& b);

}  // namespace region_pieces
