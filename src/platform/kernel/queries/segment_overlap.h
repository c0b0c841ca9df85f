#pragma once

// Whether straight edges of two faces (or bodies) lie along each other: the
// test behind "do these faces share a straight edge" and the profile checks.

#include "platform/kernel/math/spa_position.h"

#include <vector>

class ENTITY;

// True when the segments lie on one line (directions parallel or opposite
// within tol radians, B's ends within tol of A's line) and share more than a
// point. Segments shorter than 1e-8 never overlap; segments that only touch
// end to end do not.
bool segments_overlap(SPAposition a0, SPAposition a1, SPAposition b0, SPAposition b1, double tol);

// The straight edges of the entity in model space: entry i of starts and
// ends is one edge. Closed edges and curved ones are left out; a spline edge
// counts as straight within spline_tol (at least 1e-8) when check_splines is
// set. Both lists are emptied first.
void collect_straight_edge_ends(ENTITY* entity, double spline_tol, bool check_splines, std::vector<SPAposition>& starts,
                                std::vector<SPAposition>& ends);

// True when a segment of list A and one of list B run along one line within
// connection_tol (at least 1e-8; radians for the directions, length for the
// distance of B from A's line) and overlap. False for lists of unequal or
// zero length.
bool edge_lists_overlap(const std::vector<SPAposition>& starts_a, const std::vector<SPAposition>& ends_a,
                        const std::vector<SPAposition>& starts_b, const std::vector<SPAposition>& ends_b,
                        double connection_tol);
