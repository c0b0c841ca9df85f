#pragma once
// Tests on kernel edges and segments that the face conversion shares.

#include "platform/kernel/math/spa_position.h"

class EDGE;
class ENTITY;

// A straight edge, or (with the Unfolder's check of spline edges for lines
// on) an interpolated edge whose 24 samples lie on one line within tol.
bool is_edge_straight(EDGE* edge, double tol);

// The edge's ends in the direction of its curve: start and end position,
// exchanged for an edge reversed on its curve.
void get_edge_curve_ends(const EDGE* edge, SPAposition& first, SPAposition& second);

// Segments A-B and F-H lie on one line (directions within tol radians, F and
// H within tol of the line A-B) and share more than a point, or have both
// ends in common within tol. False when either has zero length.
bool are_segments_overlapping(const SPAposition& A, const SPAposition& B, const SPAposition& F, const SPAposition& H,
                              double tol);
