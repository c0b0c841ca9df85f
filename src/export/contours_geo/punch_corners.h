#pragma once
// The characteristic points of a punch outline in the export frame. The
// outline-point step lists them in the export's point list and the outline
// step draws through them; both take them from here, so every lookup of an
// outline's point finds exactly the point that was listed.

#include <vector>

#include "geometry/loop_shape/ge_loop_shape.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

// The punch's own axes: X and Y turned about +Z by the record's angle.
struct PunchAxes {
    SPAvector u;
    SPAvector v;
};
PunchAxes punch_axes(const GeLoopShape& record);
// An axis turned about +Z by the given angle in degrees.
SPAvector turned_about_z(const SPAvector& axis, double degrees);

// The four corners P0..P3 of a box outline, counter-clockwise from the
// lower-left corner in the punch's axes, and for outlines with rounded or
// cut ends the two centres (or base points) K1 at the P1-P2 end and K2 at
// the P3-P0 end.
struct PunchCorners {
    SPAposition p[4];
    SPAposition k1;
    SPAposition k2;
};

// "Rectangular" and "Obround": the L x W box; K1, K2 the middles of its ends.
PunchCorners box_corners(const GeLoopShape& record);
// "Emboss Oval": the straight sides' ends; K1, K2 the arc centres.
PunchCorners oval_corners(const GeLoopShape& record);
// "Louver Closed End": base P0-P1, top P2-P3; K1, K2 the base points below
// the top corners (the arc centres).
PunchCorners closed_louver_corners(const GeLoopShape& record);
// "Louver Open End": the trapezoid, base shortened by W tan(extra1) at each end.
PunchCorners open_louver_corners(const GeLoopShape& record);
// How far the open louver's base is shortened at each end: W tan(extra1).
double open_louver_inset(const GeLoopShape& record);

// One side of a regular polygon.
struct PolygonSide {
    SPAposition start;
    SPAposition end;
};
// The sides from corner k to corner k + 1, k = 0 .. sideCount - 1; the
// corner circle is the diameter across corners, or across flats widened by
// 1 / cos(half the step). Empty for fewer than one side.
std::vector<PolygonSide> polygon_sides(const GeLoopShape& record);
// The circumscribed radius the sides lie on.
double polygon_corner_radius(const GeLoopShape& record);
