#pragma once
// Imported sheet-metal parts often carry planes and cylinders as B-spline
// faces. These tests tell whether such a face can be developed at all
// (singly curved), whether it is in fact planar and whether it is in fact a
// circular cylinder. They work on the face's surface in the body's own
// coordinates; callers carry the results into the world. A null face, or a
// face of a kind not named, gives false with the outputs untouched.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class FACE;

// Planes and cones are; a spline is when the first row of samples that is
// not collapsed to a point lies on a line in u or in v.
bool is_face_single_curved(FACE* face);

// A plane's normal (turned with the face sense) and root point; for a
// spline, the normal and point at its parameter origin when every sample
// lies in that plane with the same normal (the face sense not applied).
bool is_face_planar(FACE* face, SPAunit_vector& normal, SPAposition& point);
// The same, and the face's area when the profile asks for areas.
bool get_planar_face_normal_and_area(FACE* face, SPAunit_vector& normal, SPAposition& point, double& area);

// The cone of the face as the conical surface takes it: base centre, axis,
// major axis (its length the radius), radius ratio and (sine, cosine, 0) of
// the half angle. A spline face counts only when its rulings fit a circular
// cylinder; outputs may be partly written when that fails.
struct ConeParameters {
    SPAposition centre;
    SPAunit_vector axis;
    SPAvector major_axis;
    double radius_ratio = 1.0;
    SPAvector angle_values;
};
bool get_cone_parameters(FACE* face, ConeParameters& cone);
