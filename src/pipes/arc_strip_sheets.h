#pragma once

// Strips between two arcs: the band that joins a rounded corner of one duct
// end to the matching corner of the other, or the flat ring between two
// arcs of one plane. Each returns a new sheet or none, having lost whatever
// it made; neither opens a transaction of its own beyond the kernel calls'.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class BODY;

namespace pipes {

// The sheet bounded by the arc P1 -> M1 -> P2, the line P2 -> Q2, the arc
// Q2 -> M2 -> Q1 and the line Q1 -> P1: planar when all six points share a
// plane, otherwise ruled between the two arcs (the lines its end rulings).
// When the sheet is made and the first arc has a circle, `normal_to_centre`
// tells whether the face normal at P1 points towards that circle's centre
// (at most a right angle away); otherwise it is left as it was. None for collinear or coincident arc
// points or zero-length lines.
BODY* make_arc_strip_sheet_3pt(const SPAposition& p1, const SPAposition& m1, const SPAposition& p2,
                               const SPAposition& q1, const SPAposition& m2, const SPAposition& q2,
                               bool& normal_to_centre);

// The same strip given by two arcs about centres: the arc about `centre_a`
// from `start_a` to `end_a`, turning about `axis_a` (its radius is the
// distance to the start), and likewise the arc about `centre_b`. The
// middle of each arc is found by halving its angle about the axis. None for
// a zero start or end direction, a zero axis, an arc end along the axis, or
// whatever the three-point form refuses.
BODY* make_arc_strip_sheet(const SPAposition& centre_a, const SPAposition& start_a, const SPAposition& end_a,
                           const SPAvector& axis_a, const SPAposition& centre_b, const SPAposition& start_b,
                           const SPAposition& end_b, const SPAvector& axis_b, bool& normal_to_centre);

}  // namespace pipes
