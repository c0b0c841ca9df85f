#include "platform/kernel/modeling/face_split_between.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double same_parameter = 1e-6;
constexpr double parallel_normals = 0.0001;  // radian
constexpr double sheet_reach = 0.01;         // model units to either side of the face

int face_count(ENTITY* body)
{
    ENTITY_LIST faces;
    return api_get_faces(body, faces).ok() ? faces.iteration_count() : 0;
}

// A double-sided rectangle through start and end reaching sheet_reach to
// either side along d.
outcome make_cutting_sheet(const SPAposition& start, const SPAposition& end, const SPAvector& d, BODY*& sheet)
{
    const SPAvector reach = d * sheet_reach;
    const SPAposition corners[] = {start + reach, end + reach, end - reach, start - reach};
    EDGE* edges[4] = {};
    for (int i = 0; i < 4; ++i) {
        const outcome made = api_mk_ed_line(corners[i], corners[(i + 1) % 4], edges[i]);
        if (!made.ok()) {
            for (EDGE* e : edges)
                if (e != nullptr)
                    api_del_entity(e);
            return made;
        }
    }
    outcome result = api_make_ewire(4, edges, sheet);
    if (!result.ok()) {
        for (EDGE* e : edges)
            api_del_entity(e);
        return result;
    }
    ENTITY_LIST covered;
    result = api_cover_wires(sheet, nullptr, covered);
    if (result.ok())
        result = api_body_to_2d(sheet);
    return result;
}

outcome split_by_sheet(FACE* face, BODY* body, const SPAposition& start, const SPAposition& end,
                       const SPAunit_vector& normal, AcisOptions& options)
{
    BODY* sheet = nullptr;
    outcome result = make_cutting_sheet(start, end, normal, sheet);
    if (result.ok()) {
        ENTITY_LIST sheet_faces;
        result = api_get_faces(sheet, sheet_faces);
        ENTITY_LIST blank_faces;
        blank_faces.add(face);
        if (result.ok())
            result = api_selectively_imprint(sheet, sheet_faces, body, blank_faces, true, nullptr, &options);
    }
    if (sheet != nullptr)
        api_del_entity(sheet);
    return result;
}

// How far apart two parameters of one direction are, the period taken
// into account: on a closed face the seam is both the start and the end of
// the period, and a point on it may come back as either.
double parameter_gap(double a, double b, double period)
{
    return period > 0 ? std::fabs(std::remainder(a - b, period)) : std::fabs(a - b);
}

// The parameter of the seam of a face closed round a periodic direction:
// its vertices all lie on the seam. False for a face that is not closed
// that way (its vertices spread over the direction, or none at all).
bool seam_parameter(FACE* face, const surface& s, bool along_u, double period, double& seam)
{
    ENTITY_LIST vertices;
    if (period <= 0 || !api_get_vertices(face, vertices).ok() || vertices.iteration_count() == 0)
        return false;
    bool first = true;
    for (ENTITY* v : vertices) {
        const SPApar_pos uv = s.param(static_cast<VERTEX*>(v)->position());
        const double t = along_u ? uv.u : uv.v;
        if (first)
            seam = t;
        else if (parameter_gap(t, seam, period) > same_parameter)
            return false;
        first = false;
    }
    return true;
}

// Splits along the parameter line at t. A line on the seam of a face closed
// round that direction is already the face's boundary there, and a split
// along it would change nothing: the face is split half a turn away
// instead, which leaves the seam as the edge between the two halves, so the
// line the user chose still divides two faces.
outcome split_along_parameter(FACE* face, const surface& s, bool along_u, double t, AcisOptions& options)
{
    const double period = along_u ? s.param_period_u() : s.param_period_v();
    double seam = 0.0;
    if (seam_parameter(face, s, along_u, period, seam) && parameter_gap(t, seam, period) < same_parameter)
        t = seam + period / 2.0;
    return api_split_face(face, along_u, false, t, &options);
}

}  // namespace

outcome split_face_between_points(FACE* face, const SPAposition& start, const SPAposition& end)
{
    if (face == nullptr || face->geometry() == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no face to split");
    ENTITY* owner = nullptr;
    if (!api_get_owner(face, owner).ok() || owner == nullptr || !is_BODY(owner))
        return make_failure(KERN_BAD_ARGUMENT, "the face has no body");
    auto* body = static_cast<BODY*>(owner);
    const surface& s = face->geometry()->equation();
    const SPAtransf t = get_owner_body_transf(body);
    const SPAtransf to_body = t.inverse();
    const SPApar_pos at_start = s.param(start * to_body);
    const SPApar_pos at_end = s.param(end * to_body);
    const SPAunit_vector normal_start = s.eval_normal(at_start) * t;
    const SPAunit_vector normal_end = s.eval_normal(at_end) * t;
    // The kernel behaviour the cut was made for.
    AcisOptions options(AcisVersion(7, 0, 0));

    const bool plane = is_PLANE(face->geometry());
    if (!plane && parameter_gap(at_start.u, at_end.u, s.param_period_u()) < same_parameter)
        return split_along_parameter(face, s, true, at_start.u, options);
    if (!plane && parameter_gap(at_start.v, at_end.v, s.param_period_v()) < same_parameter)
        return split_along_parameter(face, s, false, at_start.v, options);

    const double turn = std::acos(std::clamp(normal_start % normal_end, -1.0, 1.0));
    if (!(turn < parallel_normals))
        return make_failure(KERN_BAD_ARGUMENT, "the face turns between the two points");
    const int faces_before = face_count(body);
    const outcome result = split_by_sheet(face, body, start, end, normal_start, options);
    if (result.ok() && face_count(body) <= faces_before)
        return make_failure(KERN_BAD_ARGUMENT, "the line between the points does not cross the face");
    return result;
}
