// The face kinds the unfold workflow tells apart, from the face's surface.

#include <cmath>

#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/string_table.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold_workflow/unfold_service.h"

namespace unfold_workflow {

namespace {

constexpr double tolerance = 1e-8;

// Cylinders and cones share one surface type, so the parameters decide. A second angle value of
// magnitude 1, of either sign, means a cylinder; a radius ratio other than 1, such as 0.5, means
// an elliptical section. If the parameters cannot be read, the kind is other.
int cone_kind(const FACE* face)
{
    ConeParameters cone;
    if (!get_cone_parameters(const_cast<FACE*>(face), cone))
        return face_kind_other;
    const bool cylinder = std::fabs(std::fabs(cone.angle_values.y()) - 1.0) < tolerance;
    const bool elliptical = std::fabs(cone.radius_ratio - 1.0) >= tolerance;
    if (cylinder)
        return elliptical ? face_kind_elliptical_cylinder : face_kind_cylinder;
    return elliptical ? face_kind_elliptical_cone : face_kind_cone;
}

}  // namespace

int GetFaceKind(const FACE* face)
{
    // A missing face and a face without a surface are kept apart: the first gives none, the second
    // other.
    if (face == nullptr)
        return face_kind_none;
    const SURFACE* geometry = face->geometry();
    if (geometry == nullptr)
        return face_kind_other;
    if (is_PLANE(geometry))
        return face_kind_plane;
    if (is_CONE(geometry))
        return cone_kind(face);
    if (is_SPLINE(geometry))
        return face_kind_spline;
    return face_kind_other;
}

// Names come from the string table, one id per kind; none, other and unknown values give an empty
// string.
std::string GetFaceKindName(int kind)
{
    switch (kind) {
    case face_kind_plane:
        return services::load_string(41506);
    case face_kind_cylinder:
        return services::load_string(41507);
    case face_kind_cone:
        return services::load_string(41508);
    case face_kind_elliptical_cylinder:
        return services::load_string(41509);
    case face_kind_elliptical_cone:
        return services::load_string(41510);
    case face_kind_spline:
        return services::load_string(41511);
    default:
        return {};
    }
}

}  // namespace unfold_workflow
