/*
 * Turns a half-section in the plane y = 0 into a solid of revolution about the z axis.
 * revolve_profile places each edge in space, joins the edges into a wire, covers it with a face
 * and sweeps that face through a full turn. Until the wire exists, a failure deletes the edges one
 * by one; afterwards deleting the wire body is enough.
 */
#include "punch/forms/revolved_profile.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <cmath>
#include <numbers>

namespace punch::forms {

double length(ProfilePoint v) { return std::hypot(v.x, v.z); }

// A zero vector has no direction and comes back as zero, which avoids dividing by its length.
ProfilePoint unit(ProfilePoint v)
{
    const double l = length(v);
    return l > 0.0 ? ProfilePoint{v.x / l, v.z / l} : ProfilePoint{};
}

// Solves for s by cross products. With p = (0, 0), dp = (1, 0), q = (3, -2), dq = (0, 1): cross =
// 1, s = 3, crossing (3, 0).
ProfilePoint line_crossing(ProfilePoint p, ProfilePoint dp, ProfilePoint q, ProfilePoint dq)
{
    const double cross = dp.x * dq.z - dp.z * dq.x;
    const ProfilePoint w = q - p;
    const double s = (w.x * dq.z - w.z * dq.x) / cross;
    return p + s * dp;
}

ProfileEdge profile_line(ProfilePoint start, ProfilePoint end) { return {false, {}, start, end}; }

ProfileEdge profile_arc(ProfilePoint centre, ProfilePoint start, ProfilePoint end)
{
    return {true, centre, start, end};
}

namespace {

// The mirror swaps the sheet's two faces: with t = 2, z = 0 goes to -2 and z = -5 to 3.
SPAposition frame_position(ProfilePoint p, double thickness, bool pop_down)
{
    return SPAposition(p.x, 0.0, pop_down ? p.z : -thickness - p.z);
}

EDGE* make_profile_edge(const ProfileEdge& edge, double thickness, bool pop_down)
{
    const SPAposition start = frame_position(edge.start, thickness, pop_down);
    const SPAposition end = frame_position(edge.end, thickness, pop_down);
    EDGE* made = nullptr;
    const outcome result = edge.arc ? api_curve_arc_center_edge(frame_position(edge.centre, thickness, pop_down), start,
                                                                end, nullptr, made)
                                    : api_mk_ed_line(start, end, made);
    return result.ok() ? made : nullptr;
}

void delete_edges(std::vector<EDGE*>& edges)
{
    for (EDGE* edge : edges)
        (void)api_delent(edge);
    edges.clear();
}

}  // namespace

BODY* revolve_profile(const RevolvedProfile& profile, double thickness, bool pop_down)
{
    // A failed edge would leave a gap that no wire closes: stop at once.
    std::vector<EDGE*> edges;
    edges.reserve(profile.size());
    for (const ProfileEdge& edge : profile) {
        EDGE* made = make_profile_edge(edge, thickness, pop_down);
        if (made == nullptr) {
            delete_edges(edges);
            return nullptr;
        }
        edges.push_back(made);
    }
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok() || wire == nullptr) {
        delete_edges(edges);
        return nullptr;
    }
    ENTITY_LIST faces;
    // The order matters: the face is read only once the cover has yielded one. The axis needs no
    // mirroring, since the mirror plane is square to it.
    const bool swept = api_cover_wires(wire, nullptr, faces).ok() && faces.count() > 0 && api_body_to_2d(wire).ok() &&
                       api_sw_face_axis(static_cast<FACE*>(faces[0]), 1, SPAposition(0.0, 0.0, 0.0),
                                        SPAvector(0.0, 0.0, 1.0), 2.0 * std::numbers::pi, 0, 0.0, 2)
                           .ok();
    if (!swept) {
        (void)api_delent(wire);
        return nullptr;
    }
    // The sweep grows the wire's own body into the solid, so the same pointer is returned.
    return wire;
}

}  // namespace punch::forms
