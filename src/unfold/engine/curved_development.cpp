/*
 * Passes a cone or spline face to its surface's own Unfold and gathers the outcome in one
 * CurvedDevelopment. The conical road hands its arguments straight on, while the spline road fills
 * a request, adding the centre tolerance from the options and, where one is recognised, the
 * cylinder the face really is. Failure shows as a null flat; a null surface gives that too, but
 * with an empty error text.
 */
#include "unfold/engine/curved_development.h"

#include <optional>

#include "compensation/compensation_table.h"
#include "options/options_unfolder.h"
#include "platform/kernel/math/spa_transf.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold/faces/unfolder_settings.h"

namespace {

// The circular cylinder a spline face is, in the surface's coordinates, when
// the options ask for the test and the face's rulings fit one.
std::optional<RecognisedCylinder> recognised_cylinder(const GeSplineSurface& surface)
{
    // The tests run from cheap to costly: the cone parameters are worked out only for an existing
    // face and with the option switched on.
    FACE* face = surface.GetFace();
    ConeParameters c;
    if (face == nullptr || !unfolder_settings().m_blnCheckIsSplineACylinder || !get_cone_parameters(face, c))
        return std::nullopt;
    // The parameters are found on the kernel face, so centre and axes are carried through the
    // surface's transform; the ratio and the angle values are taken over as they are.
    const SPAtransf t = surface.GetTransform();
    RecognisedCylinder cylinder;
    cylinder.centre = GePoint4(c.centre * t);
    cylinder.axis = GeVector3(SPAvector(c.axis * t));
    cylinder.major_axis = GeVector3(c.major_axis * t);
    cylinder.radius_ratio = c.radius_ratio;
    cylinder.angle_values = GeVector3(c.angle_values);
    return cylinder;
}

}  // namespace

CurvedDevelopment develop_conical_surface(const ConicalDevelopmentInput& input)
{
    CurvedDevelopment result;
    if (input.surface == nullptr)
        return result;
    // Unfold reports these two through references; they are not handed on to the caller.
    bool full_turn = false;
    double sweep = 0.0;
    result.flat =
        input.surface->Unfold(input.points, result.developed_points, input.reference_line, result.reference_line,
                              result.developed_direction, input.compensation, input.thickness, input.measure_side,
                              input.reference_point, false, full_turn, sweep, &result.error);
    return result;
}

CurvedDevelopment develop_spline_surface(const SplineDevelopmentInput& input, int& measure_side)
{
    CurvedDevelopment result;
    // Set before any early return, so the caller gets its own side back when nothing is developed.
    measure_side = input.measure_side;
    if (input.surface == nullptr)
        return result;
    SplineDevelopmentRequest request;
    request.points_to_map = input.points;
    request.pair_to_map = input.reference_line;
    request.thickness = input.thickness;
    request.measure_side = input.measure_side;
    request.reference_given = true;
    request.reference_point = input.reference_point;
    request.compensation = input.compensation;
    request.centre_tolerance = unfolder_settings().GetCylCenterTolerance();
    request.cylinder = recognised_cylinder(*input.surface);
    SplineDevelopment developed;
    if (!input.surface->Unfold(request, developed)) {
        result.error = input.surface->GetErrorText();
        return result;
    }
    // Reached only after success; a failed development leaves every result field but the error
    // empty.
    result.flat = std::move(developed.flat);
    result.developed_points = std::move(developed.mapped_points);
    result.reference_line = std::move(developed.mapped_pair);
    result.developed_direction = developed.pair_direction;
    measure_side = developed.measure_side;
    return result;
}
