#pragma once

// An edge's stretch of its curve's parameters, and the division samples the
// model's helpers take along an edge (reference points, axis extents, face
// parameter extents). Positions are in the curve's coordinates: callers
// apply the owner transform themselves.

#include "platform/kernel/math/spa_position.h"

#include <vector>

class EDGE;
class ENTITY;

// What get_edge_param_range hands out, in curve parameters.
struct EdgeParamRange {
    double start = 0.0;
    double end = 0.0;
    // Signed: negative where the edge runs against its curve (an elliptical
    // arc or a closed spline of a reversed edge).
    double length = 0.0;
    // Set for a closed edge whose vertex is not at its curve's parameter
    // origin (the curve's start must be walked past the vertex).
    bool origin_off_vertex = false;
};

// The part of the curve's parameter range the edge covers:
// - straight: the curve parameters of its ends, in increasing order;
// - circular arc: angles of its ends from the major axis about the normal
//   (turned with a reversed edge) and the arc's turn, each in [0, 2 pi);
// - closed circle or ellipse: [-pi, pi];
// - elliptical arc: the curve parameters of its ends and the signed turn
//   from the first to the second;
// - spline: the vertices' parameters (in curve order), or the curve's whole
//   range for a closed edge, reversed with the edge.
// False (range untouched) for null, an edge without curve or another curve.
bool get_edge_param_range(const EDGE* edge, EdgeParamRange& range);

// Points dividing the edge into n steps; the points equal to its vertices
// are exactly their positions:
// - straight: n points, in the direction of its curve;
// - open arc or elliptical arc: n points from its start to its end (start,
//   middle and end when it turns by nothing);
// - closed circle or ellipse: n points a turn of 2 pi / n apart, then the
//   first once more (n + 1);
// - spline: n + 1 points at equal parameter steps over its range, with the
//   vertex added where a closed edge's vertex lies between two of them.
// The array is left as it is (not even emptied) for n < 2, null, non-edges
// and edges without a curve; otherwise it is emptied first.
void sample_edge_divisions(const ENTITY* entity, int n, std::vector<SPAposition>& points);

// The angle from a to b turned about axis, in [0, 2 pi); both are first put
// into the plane at right angles to the axis. 0 when either has no
// component there.
double angle_about_axis(const SPAvector& a, const SPAvector& b, const SPAvector& axis);
