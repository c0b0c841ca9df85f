#pragma once

// Where the three pipes of a Y-branch meet: a main cylinder standing on the
// base plane and two branch cones leaving its top to -x and +x, all three
// touching the sphere of the main's radius about the junction J, so that
// each pair meets along a plane curve. The three cut planes share the
// triple line, the line along y through X0 where the seam traces cross.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <optional>

namespace pipes {

// One branch cone, from its end circle towards the junction.
struct YBranchCone {
    SPAposition end_centre;
    SPAunit_vector x_axis;  // in the symmetry plane, square to the axis, on the outer lower side
    SPAunit_vector y_axis;
    SPAunit_vector axis;  // from the junction towards the end
    double end_diameter = 0.0;
    double half_angle = 0.0;         // positive when the cone widens towards the junction
    double tangency_distance = 0.0;  // axial distance of the circle touching the sphere from the end
    double tangency_diameter = 0.0;
    SPAposition outer_rim;      // Q1, end rim point on the outer side
    SPAposition inner_rim;      // Q2
    SPAvector outer_generator;  // from Q1 towards the junction
    SPAvector inner_generator;  // from Q2 towards the junction
};

struct YBranchCutPlane {
    SPAposition point;
    SPAunit_vector normal;
};

struct YBranchLayout {
    double main_radius = 0.0;
    SPAposition junction;
    YBranchCone left;
    YBranchCone right;
    SPAposition main_left_point;   // P_ML: the left outer generator on the main's -x silhouette
    SPAposition main_right_point;  // P_MR
    SPAposition branches_point;    // P_LR: where the inner generators meet
    SPAposition triple_centre;     // X0
    SPAposition triple_minus;      // Y-: where all three meet, on the -y side
    SPAposition triple_plus;       // Y+
    YBranchCutPlane main_left;
    YBranchCutPlane main_right;
    YBranchCutPlane branches;
};

// The layout of the dialog's values, or none when an end centre lies inside
// the junction sphere, a seam point cannot be found, a trace finds no hit on
// its cone, the traces do not meet or the triple line misses the main pipe.
// Makes and loses trial sheets (for the traces): call inside a transaction.
std::optional<YBranchLayout> lay_out_y_branch(double diameter_bottom, double height_centre, double diameter_left,
                                              double height_left, double distance_left, double diameter_right,
                                              double height_right, double distance_right);

}  // namespace pipes
