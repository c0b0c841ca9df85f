#pragma once
// Imported sheet-metal parts often carry planes and cylinders as B-spline
// faces. These tests tell whether such a face can be developed at all
// (singly curved), whether it is in fact planar and whether it is in fact a
// circular cylinder. They work on the face's surface in the body's own
// coordinates; callers carry the results into the world. A null face, or a
// face of a kind not named, gives false with the outputs untouched.

#include <cstdint>
#include <unordered_map>

#include "platform/kernel/math/spa_par_pos.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class FACE;
class spline;

// The surface points the tests below evaluate on one spline, kept while one
// face is being recognised: the cylinder test and the single-curvature test
// both read the first rows of samples in u and in v, and on an imported
// face with many control points those evaluations are most of the work. A
// point is found again only by its exact parameters, so a kept point is the
// one evaluating afresh gives. Asked about another spline, it starts afresh.
class SplineFacePoints {
public:
    SPAposition position(const spline& s, const SPApar_pos& uv);

private:
    struct ParameterHash {
        std::size_t operator()(const SPApar_pos& uv) const;
    };
    struct SameParameters {
        bool operator()(const SPApar_pos& a, const SPApar_pos& b) const;
    };
    const spline* spline_ = nullptr;
    std::unordered_map<SPApar_pos, SPAposition, ParameterHash, SameParameters> points_{512};
};

// Planes and cones are; a spline is when the first row of samples that is
// not collapsed to a point lies on a line in u or in v.
// points, when given, shares the evaluated samples with other tests of the
// same face.
bool is_face_single_curved(FACE* face, SplineFacePoints* points = nullptr);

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
bool get_cone_parameters(FACE* face, ConeParameters& cone, SplineFacePoints* points = nullptr);
