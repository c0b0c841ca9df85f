#pragma once
// The set-up of a ruled spline face's development: which layer of the sheet
// is developed, the rulings of the face, those rulings moved to that layer
// and the strip of them laid into the XY plane. What follows (boundary
// mapping) works on the three strips kept in step here.
//
// The sheet thickness given by the caller is never changed: it is the run's
// thickness and later faces need it whole.

#include <string>

#include "unfold/spline/boundary_development.h"
#include "unfold/spline/location_tolerances.h"
#include "unfold/geometry/ge_point_array.h"

class GeSplineSurface;

// Which skin of the sheet the face is: 1 the middle layer lies half a
// thickness along the surface normal, 2 against it, 3 the face is the
// middle layer, -1 none given (taken as 3).
struct SplineMeasure {
    int side = 3;
    double middle_offset = 0.0;  // distance along the normal to the middle layer
    double skin_distance = 0.0;  // signed distance from this skin to the opposite one
    double location_tolerance = 0.4;
    double largest_location_tolerance = 10.0;
};

// Never fails; an unknown side develops the face itself. The location
// tolerances scale with the distance between the skins; without one the
// saved ones apply.
SplineMeasure resolve_spline_measure(int measure_side, double thickness, const LocationTolerances& saved = {});

// The side a cylinder-shaped spline face has as a cone face: 1 when its
// middle layer lies towards the axis, 2 away from it. corner and normal are
// the face's first corner and unit normal there; radius, axis_point and axis
// the recognised cylinder. False, with a message, when no side was given.
bool cylinder_measure_side(int measure_side, const GePoint4& corner, const GeVector3& normal, double radius,
                           const GePoint4& axis_point, const GeVector3& axis, double centre_tolerance, int& cone_side,
                           std::string& error);

// The rulings of the face on the face, on the middle layer and laid flat.
struct SplineRulingStrip {
    DevelopmentStrips strips;
    bool closed = false;
    bool along_u = false;
    bool along_v = false;
    bool planar = false;
    bool outline = false;  // a flat face without rulings of its own, enclosed
};

inline constexpr const char* unsupported_surface_message = "Error: Unsupported surface type.";

// Whether the face closes on itself in u and in v: the surface says it is
// closed and its first corner meets the far one. False without a surface.
bool find_closed_directions(const GeSplineSurface& face, bool& closed_u, bool& closed_v);

// Finds, offsets and develops the ruling strip. A face closed across its
// rulings is swept once round from reference (a point on the face). False,
// with a message, for a face that is not developable (doubly curved, closed
// both ways, with a collapsed boundary) or whose strip cannot be laid flat.
bool set_up_ruling_strip(GeSplineSurface& face, const SplineMeasure& measure, const GePoint4& reference,
                         SplineRulingStrip& out, std::string& error);
