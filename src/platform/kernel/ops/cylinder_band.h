#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class BODY;

// A plane that cuts a cylinder all round: a point of it and its normal.
struct CylinderCut {
    SPAposition point;
    SPAunit_vector normal;
};

// A sheet of one face on the circular cylinder of the axis through
// axis_point along axis, radius `radius`, between two planes that cut it
// all round: `low` below, `high` above (along the axis). The face keeps the
// cylinder itself as its surface; its rims are the exact ellipses (circles
// where a plane is square to the axis) and its seam is the ruling towards
// seam_direction (square to the axis). Its normal points away from the
// axis. Made directly, without a cut or boolean; refused when a plane runs
// along the axis or the planes meet inside the tube.
outcome api_cylinder_sheet_between_planes(const SPAposition& axis_point, const SPAunit_vector& axis, double radius,
                                          const CylinderCut& low, const CylinderCut& high,
                                          const SPAunit_vector& seam_direction, BODY*& sheet);
