#pragma once

// The circle or ellipse of an edge as a radius or diameter dimension needs
// it, in model coordinates.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class ENTITY;

namespace dimensions {

struct ArcEdgeGeometry {
    SPAposition centre;
    double major_radius = 0.0;
    double radius_ratio = 1.0;
    SPAunit_vector major_direction;
    SPAunit_vector minor_direction;  // unit(normal x major), so the arc turns from major to minor
    double start_angle = 0.0;        // from the major direction about the edge's normal
    double end_angle = 0.0;
};

// True with the geometry written when the entity is an edge on an ellipse.
// The normal follows the edge's sense. A circular arc gets the angles of its
// ends (a start at 2*pi reads 0, an end at 0 reads 2*pi, so the angles
// always run forward); a full circle and every non-circular ellipse get 0
// and 2*pi. False, output untouched, for anything else.
bool get_arc_edge_geometry(ENTITY* entity, ArcEdgeGeometry& geometry);

}  // namespace dimensions
