#pragma once
// The flat curves of a developed cone face seen in polar terms about the
// developed apex: their ends, their marks while the loop is put together,
// and the curves that touch neither edge of the cut (holes, inner outlines),
// which go with the part of the face nearest to them.

#include <vector>

#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_point_array.h"

namespace cone_loop {

// Marks of the flat curves while the loop is put together.
enum Mark {
    unassigned = 0,
    start_chain = 1,  // joined to a curve ending on the start edge (polar angle 0)
    far_chain = 2,    // joined to a curve ending on the far edge (the sector angle)
    far_inner = 3,    // touches neither edge, goes with the far-edge chains
    start_inner = 4,  // touches neither edge, goes with the start-edge chains
};

struct Ends {
    GePoint4 a;
    GePoint4 b;
};
Ends ends_of(const GeCurve& c);
bool same_point(const GePoint4& p, const GePoint4& q);
bool shares_end(const Ends& e, const Ends& f);
// Polar angle in [0, 2pi), snapped to the quarter turns.
double polar_angle(const GePoint4& p);
std::vector<GeCurve*> curves_of(const GeBoundedCurve& loop);

// Ends where four or more curve ends meet (outlines touching at a point).
GePointArray junction_points(const std::vector<GeCurve*>& curves);

// Gives each unassigned curve, and the curves joined to it, the mark of the
// side (start or far chains) whose chain curve lies at the least angle from
// it at the same distance from the apex: start_inner or far_inner, or
// unassigned when no chain curve reaches that distance.
void mark_inner_curves(const std::vector<GeCurve*>& curves, double sector_angle);

}  // namespace cone_loop
