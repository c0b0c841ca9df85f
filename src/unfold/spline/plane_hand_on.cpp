/*
 * Lays out a flat spline face by giving a temporary plane the face's normal and content and
 * calling its Unfold. The flatness test and the normal come from one helper, which must succeed
 * before the plane is set up.
 */
#include "unfold/spline/plane_hand_on.h"

#include <cmath>

#include "unfold/spline/spline_probes.h"
#include "unfold/spline/stand_in_surface.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

bool get_flat_spline_plane(const GeSplineSurface& face, GePoint4& point, GeVector3& normal)
{
    GeSplineSurface::ParameterBox box;
    if (!face.GetParameterRange(box) || !is_planar(face, flat_face_angle))
        return false;
    GeVector3 du, dv, n;
    GePoint4 p;
    // The frame is taken mid-box, away from the edges: a u range starting at 2 with length 6 is
    // read at 5. The caller's point and normal are written only once this has succeeded.
    if (!face.GetFrameAtParameter(box.u_start + box.u_length / 2.0, box.v_start + box.v_length / 2.0, p, n, du, dv))
        return false;
    point = p;
    normal = make_unit_vector(n);
    return true;
}

bool develop_plane_shaped_spline(const GeSplineSurface& face, const SplineDevelopmentRequest& request,
                                 SplineDevelopment& out, std::string& error)
{
    out = SplineDevelopment{};
    GePoint4 point;
    GeVector3 normal;
    // Leaves error untouched, so a face that is not flat can be told from a failed development.
    if (!get_flat_spline_plane(face, point, normal))
        return false;
    // The stand-in plane gets no kernel face: the plane developer works on
    // the loops alone.
    GePlaneSurface plane;
    plane.SetNormal(normal);
    copy_face_content(face, plane);
    // The side is passed back exactly as requested, without the conversion the cylinder route
    // makes.
    out.measure_side = request.measure_side;
    out.flat = plane.Unfold(request.points_to_map, out.mapped_points, std::fabs(request.thickness), &error);
    return out.flat != nullptr;
}
