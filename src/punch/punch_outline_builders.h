#pragma once
// The outline flats of punches: a cut flat (Operation 0) on the punch's
// sketch plane whose Body 1D is the closed punch outline, each outline edge
// marked with its punch_attribute side code in the order the kernel lists
// the outline's edges. Points are in the coordinates of the flat's outline
// plane (z = 0). Each builder is one transaction: on failure nothing it made
// is left behind, out stays null and the outcome says why.
//
// Degenerate input (a radius or size that is not above the kernel's
// absolute tolerance, fewer than three polygon points, coincident corners)
// is refused: an outline with no area would cut nothing and leave the
// feature without a region to regenerate.

#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

#include <array>
#include <vector>

class BODY;
class ENTITY;
class feature;
class flat_object;

// Side codes of the outline edges, in the kernel's listing order.
inline constexpr std::array<int, 4> punch_rectangle_side_codes = {1, 0, 3, 2};
inline constexpr int punch_circle_side_code = 4;
inline constexpr int punch_polygon_side_code = 0;

// Lines P0→P1, P1→P2, P2→P3, P3→P0.
outcome create_punch_outline_rectangle(feature* owner, ENTITY* sketch_plane, const std::array<SPAposition, 4>& corners,
                                       const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                       flat_object*& out);
// One full circle about the centre.
outcome create_punch_outline_circle(feature* owner, ENTITY* sketch_plane, const SPAposition& centre, double radius,
                                    const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                    int axis_to_align, flat_object*& out);
// Lines Qi→Qi+1 and the closing line Qn-1→Q0.
outcome create_punch_outline_polygon(feature* owner, ENTITY* sketch_plane, const std::vector<SPAposition>& points,
                                     const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                     int axis_to_align, flat_object*& out);
// Straight sides P0→P1 and P2→P3, half circles P1→P2 and P3→P0 of radius
// |P3 − P0| / 2 bulging outwards beyond the corners.
outcome create_punch_outline_obround(feature* owner, ENTITY* sketch_plane, const std::array<SPAposition, 4>& corners,
                                     const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                     flat_object*& out);

// Gives an existing rectangle or obround outline flat the other shape over
// the same corners (an obround dimple whose ends were switched): one
// transaction, the sides marked as the builders mark them; on failure the
// old outline stays.
outcome rebuild_punch_outline_stretched(flat_object* flat, const std::array<SPAposition, 4>& corners, bool rounded);

// Moves the one circle of a circular outline body (Body 1D of the flat)
// onto the centre and the rim point, unless it runs there already. False
// when the body is null, holds no edge, or the circle cannot be moved.
bool refit_punch_outline_circle(BODY* outline, const SPAposition& centre, const SPAposition& rim);

// Gives an existing polygon outline flat a new outline of these points (an
// edge count that changed after the outline was made): one transaction,
// every new edge marked with the polygon code; on failure the old outline
// stays.
outcome rebuild_punch_outline_polygon(flat_object* flat, const std::vector<SPAposition>& points);
