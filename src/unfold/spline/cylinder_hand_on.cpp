/*
 * Develops a cylindrical spline face by building a temporary cone from the recognised cylinder,
 * copying the face's content onto it and letting the cone's Unfold produce the flat. The start
 * corner of the parameter box gives the point and normal from which the requested measure side
 * becomes the cone's side. That corner is also the reference point unless the request brings its
 * own. The cone lives for this one call, while the flat face and mapped points are handed over in
 * out.
 */
#include "unfold/spline/cylinder_hand_on.h"

#include "unfold/spline/spline_development_setup.h"
#include "unfold/spline/stand_in_surface.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

constexpr double cylinder_reference_search_limit = 0.01;

// The cone face standing in for the spline face: same loops, bend lines,
// face, state and flags.
std::unique_ptr<GeConicalSurface> stand_in_cone(const GeSplineSurface& face, const RecognisedCylinder& c)
{
    auto cone = std::make_unique<GeConicalSurface>(c.centre, c.axis, c.major_axis, c.radius_ratio, c.angle_values);
    cone->SetFace(face.GetFace());
    cone->m_state = face.m_state;
    copy_face_content(face, *cone);
    return cone;
}

}  // namespace

bool develop_cylinder_shaped_spline(GeSplineSurface& face, const RecognisedCylinder& cylinder,
                                    const SplineDevelopmentRequest& request, SplineDevelopment& out, std::string& error)
{
    // Results of an earlier call are dropped first, so a failure further down leaves no old flat
    // face in out.
    out = SplineDevelopment{};
    GeSplineSurface::ParameterBox box;
    if (!face.GetParameterRange(box)) {
        error = unsupported_surface_message;
        return false;
    }
    GePointArray derivatives;
    GeVector3 normal;
    const GePoint4 corner = face.EvaluateAt(box.u_start, box.v_start, 1, derivatives, normal);
    int cone_side = 0;
    // The radius is taken from the length of major_axis, so that vector must arrive unnormalised;
    // the axis may have any length because it is made a unit vector here.
    if (!cylinder_measure_side(request.measure_side, corner, normal, cylinder.major_axis.Length(), cylinder.centre,
                               make_unit_vector(cylinder.axis), request.centre_tolerance, cone_side, error))
        return false;
    out.measure_side = cone_side;

    GePoint4 reference = corner;
    if (request.reference_given) {
        double u = 0.0, v = 0.0;
        GeVector3 n, du, dv;
        // The search is a test that the given point is on the face, with a limit of 0.01. Its
        // parameters and frame are dropped, and the caller's own point goes on to the cone.
        if (!face.GetFrameAtPoint(request.reference_point, u, v, n, du, dv, cylinder_reference_search_limit)) {
            error = face.GetErrorText();
            return false;
        }
        reference = request.reference_point;
    }

    const std::unique_ptr<GeConicalSurface> cone = stand_in_cone(face, cylinder);
    bool full_turn = false;
    double sweep = 0.0;
    out.flat =
        cone->Unfold(request.points_to_map, out.mapped_points, request.pair_to_map, out.mapped_pair, out.pair_direction,
                     request.compensation, request.thickness, cone_side, reference, false, full_turn, sweep, &error);
    return out.flat != nullptr;
}
