#pragma once

// The points of an edge a user can snap a cut or a placement to: its ends,
// its middle, a circle's centre and quarter points, and equal divisions.

#include "platform/kernel/math/spa_position.h"

#include <vector>

class ENTITY;

// Kind bits, both asked for and handed back with each point.
namespace edge_point_kind {
constexpr int end = 1;
constexpr int middle = 2;
constexpr int quarter = 4;
constexpr int division = 8;
constexpr int centre = 32;
}  // namespace edge_point_kind

// Appends the asked kinds of points of the edge, in model space (under its
// owner body's transform), with each point's kind at the same index of
// point_kinds. Per curve, in this order:
// - straight: ends (start, end), middle, b divisions (b > 1) end to end;
// - circle or ellipse: ends (the start only when closed), middle, centre,
//   the curve points every 2 pi / a of its parameter from the start of its
//   range that lie on the edge (a a multiple of 4 above 3), b divisions
//   (b > 1; a closed edge's b points round it, skipping one already listed);
// - spline: ends, middle, b divisions (b > 1; b round a closed edge).
// Nothing for null or a non-edge.
void collect_edge_reference_points(const ENTITY* entity, int kinds, int quarter_count, int division_count,
                                   std::vector<SPAposition>& points, std::vector<int>& point_kinds);
