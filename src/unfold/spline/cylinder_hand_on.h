#pragma once
// A spline face that is really a circular cylinder (imported bends often
// are) is developed by the cone and cylinder developer, which lays it flat
// exactly instead of through a strip of chords. The face's loops, bend lines
// and flags travel on a temporary cone face; the measure side is turned into
// the cone's sense of outer and inner skin.

#include <memory>
#include <optional>
#include <string>

#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

namespace compensation {
class CompensationTable;
}
class GePlaneSurface;
class GeSplineSurface;

// The cylinder recognised in the face (as the cone developer takes it).
struct RecognisedCylinder {
    GePoint4 centre;
    GeVector3 axis;
    GeVector3 major_axis;  // its length is the radius
    double radius_ratio = 1.0;
    GeVector3 angle_values;
};

struct SplineDevelopmentRequest {
    GePointArray points_to_map;
    GePointArray pair_to_map;
    double thickness = 0.0;
    int measure_side = -1;
    bool reference_given = false;
    GePoint4 reference_point;
    const compensation::CompensationTable* compensation = nullptr;
    double centre_tolerance = 0.01;  // the Unfolder option for cylinder centres
    // The circular cylinder the face is, when the caller recognised one (the
    // recognition works on the kernel face, above this library).
    std::optional<RecognisedCylinder> cylinder;
};

struct SplineDevelopment {
    std::unique_ptr<GePlaneSurface> flat;
    GePointArray mapped_points;
    GePointArray mapped_pair;
    GeVector3 pair_direction;
    int measure_side = -1;  // as handed to the cone developer
};

// The flat face, or false with a message (the cone developer's own, a
// missing measure side, or a reference point not on the face).
bool develop_cylinder_shaped_spline(GeSplineSurface& face, const RecognisedCylinder& cylinder,
                                    const SplineDevelopmentRequest& request, SplineDevelopment& out,
                                    std::string& error);
