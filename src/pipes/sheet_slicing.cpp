/*
 * Cuts, splits, offsets and takes apart sheet bodies for pipe building, choosing what to keep or
 * split by a point in model space. The face-based operations find their face through
 * first_face_holding, which needs the point both near the surface and within the face's boundary,
 * while keep_pieces_holding tests each detached piece as a body. Surfaces, edges and slice planes
 * are handled in the body's own space, so points pass through the inverse of the owner transform
 * first. Operations that detach faces delete the body they came from, so a caller must go on with
 * the body handed back.
 */
#include "pipes/sheet_slicing.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/modeling/thicken.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pipes {

namespace {

// The behaviour version the sheet operations of the pipes were made for.
AcisOptions version_seven_options() { return AcisOptions(AcisVersion(7, 0, 0)); }

// An empty result stands for a null body and a failed listing as well as for a body without faces,
// so callers need no null check before calling.
std::vector<FACE*> faces_of(BODY* body)
{
    std::vector<FACE*> found;
    ENTITY_LIST faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return found;
    for (ENTITY* e : faces)
        if (auto* face = dynamic_cast<FACE*>(e))
            found.push_back(face);
    return found;
}

// Within this of the face's surface a point counts as on it: the points the
// builders pass are computed on the surfaces, which the skins approximate.
constexpr double on_surface_tolerance = 1e-3;

bool face_holds(FACE* face, const SPAtransf& owner, const SPAposition& point)
{
    // The containment test projects a point onto the surface first: one
    // off the sheet must not count as held by the face it projects into.
    if (!face->geometry()->equation().test_point_tol(point * owner.inverse(), on_surface_tolerance))
        return false;
    point_face_containment where = point_unknown_face;
    if (!api_point_in_face(point, face, owner, where).ok())
        return false;
    return where == point_inside_face || where == point_boundary_face;
}

// The body must not be null; both callers test it first. Faces without geometry are passed over
// because face_holds dereferences the surface unchecked.
FACE* first_face_holding(BODY* body, const SPAposition& point)
{
    const SPAtransf owner = get_owner_body_transf(body);
    for (FACE* face : faces_of(body))
        if (face->geometry() != nullptr && face_holds(face, owner, point))
            return face;
    return nullptr;
}

// Unlike api_point_in_face, which is handed the owner transform, the body test gets the point
// already brought into the piece's own space.
bool body_holds(BODY* piece, const SPAposition& point)
{
    point_containment where = point_unknown;
    const SPAposition own = point * get_owner_body_transf(piece).inverse();
    if (!api_point_in_body(own, piece, where).ok())
        return false;
    return where == point_inside || where == point_boundary;
}

// Starts inside out, so that the first sample sets all four bounds. If no edge is sampled it stays
// that way, with low above high, and parameter_line_straight then refuses it.
struct ParameterBox {
    double u_low = std::numeric_limits<double>::max();
    double u_high = std::numeric_limits<double>::lowest();
    double v_low = std::numeric_limits<double>::max();
    double v_high = std::numeric_limits<double>::lowest();
};

// The parameters the face's boundary reaches, sampled along its edges: the
// stretch of the surface a parameter line crosses inside the face.
ParameterBox boundary_parameter_box(FACE* face, const surface& s)
{
    ParameterBox box;
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok())
        return box;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        // Twelve steps give thirteen points with both ends included: an edge with the range 0 to 6
        // is sampled at 0, 0.5, 1 and so on up to 6.
        const int samples = 12;
        for (int i = 0; i <= samples; ++i) {
            const SPAinterval range = edge->param_range();
            const SPAposition p = edge->eval_position(range.start_pt() + range.length() * i / samples);
            const SPApar_pos uv = s.param(p);
            box.u_low = std::min(box.u_low, uv.u);
            box.u_high = std::max(box.u_high, uv.u);
            box.v_low = std::min(box.v_low, uv.v);
            box.v_high = std::max(box.v_high, uv.v);
        }
    }
    return box;
}

// Whether the parameter line through `at` (along u when `along_u`) runs
// straight within tol across [low, high]: 25 samples against the chord of
// its ends. A line that closes on itself is not straight.
bool parameter_line_straight(const surface& s, const SPApar_pos& at, bool along_u, double low, double high, double tol)
{
    // Written as a negation so that a NaN bound is refused along with an empty or inside-out
    // range.
    if (!(high > low))
        return false;
    const int samples = 25;
    auto point = [&](int i) {
        // The 25 samples span 24 steps, so i = 0 falls on `low`, i = 12 on the middle and i = 24
        // on `high`.
        const double w = low + (high - low) * i / (samples - 1);
        return s.eval_position(along_u ? SPApar_pos(w, at.v) : SPApar_pos(at.u, w));
    };
    const SPAposition first = point(0);
    const SPAposition last = point(samples - 1);
    const SPAvector chord = last - first;
    if (chord.len() <= tol)
        return false;
    const SPAunit_vector d = normalise(chord);
    for (int i = 1; i < samples - 1; ++i) {
        const SPAvector off = point(i) - first;
        // Taking away the part of `off` along the chord leaves the distance from it. A quarter arc
        // of radius 10 strays 10 * (1 - cos 45°), about 2.93, at its middle sample and fails a
        // tolerance of 0.05, while a cylinder's ruling stays at zero.
        if ((off - (off % d) * d).len() > tol)
            return false;
    }
    return true;
}

}  // namespace

int face_count(BODY* body) { return static_cast<int>(faces_of(body).size()); }

BODY* offset_sheet_face(BODY* sheet, double distance)
{
    const std::vector<FACE*> faces = faces_of(sheet);
    if (faces.size() != 1)
        return nullptr;
    AcisOptions options = version_seven_options();
    FACE* moved = nullptr;
    if (!api_offset_face(faces[0], distance, moved, &options).ok() || moved == nullptr)
        return nullptr;
    FACE* list[] = {moved};
    BODY* made = nullptr;
    // The outcome is held until the moved face is deleted, so that the face is lost on success and
    // failure alike.
    const outcome result = api_mk_by_faces(nullptr, 1, list, made);
    (void)api_del_entity(moved);
    if (!result.ok())
        return nullptr;
    // The offset face lies in the sheet's own space; without the sheet's transform the new body
    // would be out of place whenever the sheet has been moved.
    if (made != nullptr && sheet->transform() != nullptr)
        (void)api_apply_transf(made, get_owner_body_transf(sheet));
    return made;
}

bool slice_sheet_keep_face(BODY*& body, const SPAposition& plane_point, const SPAunit_vector& plane_normal,
                           const SPAposition& keep)
{
    if (body == nullptr)
        return false;
    const SPAtransf inverse = get_owner_body_transf(body).inverse();
    BODY* wire = nullptr;
    if (!api_planar_slice(body, plane_point * inverse, plane_normal * inverse, wire).ok() || wire == nullptr)
        return false;
    // The wire serves only to mark the cut, so it is deleted before the outcome is looked at and
    // no return path leaves it behind.
    const outcome imprinted = api_imprint(wire, body);
    (void)api_del_entity(wire);
    if (!imprinted.ok())
        return false;
    // The faces are listed after the imprint, so the two sides of the cut are separate candidates
    // where it divided a face. When `keep` lies on the cut itself, the first face listed wins.
    FACE* kept = first_face_holding(body, keep);
    if (kept == nullptr)
        return true;
    BODY* piece = nullptr;
    // A failure here returns false with the cut already imprinted on the body, and `body` still
    // points to it.
    if (!api_unhook_face(kept, piece).ok() || piece == nullptr)
        return false;
    (void)api_del_entity(body);
    body = piece;
    return true;
}

bool split_face_along_ruling(BODY* body, const SPAposition& point)
{
    if (body == nullptr)
        return false;
    FACE* face = first_face_holding(body, point);
    if (face == nullptr)
        return false;
    const surface& s = face->geometry()->equation();
    // The surface equation knows nothing of the body's transform, so the point is brought into the
    // body's space before its parameters are taken.
    const SPApar_pos at = s.param(point * get_owner_body_transf(body).inverse());
    // Straightness is judged only over the stretch the face covers, since the surface itself may
    // reach further.
    const ParameterBox box = boundary_parameter_box(face, s);
    const double tol = 0.05;
    const bool u_lines_straight = parameter_line_straight(s, at, true, box.u_low, box.u_high, tol);
    const bool v_lines_straight = parameter_line_straight(s, at, false, box.v_low, box.v_high, tol);
    // Exactly one direction must be straight to name the ruling: a flat face can pass in both and
    // a doubly curved one in neither.
    if (u_lines_straight == v_lines_straight)
        return false;
    AcisOptions options = version_seven_options();
    // Straight v-lines run at constant u: the split is at the point's u.
    if (v_lines_straight)
        return api_split_face(face, true, false, at.u, &options).ok();
    return api_split_face(face, false, false, at.v, &options).ok();
}

std::vector<BODY*> keep_pieces_holding(BODY* sheet, const SPAposition& point)
{
    std::vector<BODY*> kept;
    const std::vector<FACE*> faces = faces_of(sheet);
    // Zero faces also end up here. The body returned is then the given sheet itself, not a new
    // one, so the caller must not delete the sheet separately.
    if (faces.size() <= 1) {
        if (sheet != nullptr && body_holds(sheet, point))
            kept.push_back(sheet);
        else if (sheet != nullptr)
            (void)api_del_entity(sheet);
        return kept;
    }
    for (FACE* face : faces) {
        BODY* piece = nullptr;
        // A face that cannot be detached stays in the sheet and is lost with it below, without any
        // sign to the caller.
        if (!api_unhook_face(face, piece).ok() || piece == nullptr)
            continue;
        // A point on an edge shared by two faces is on the boundary of both pieces, so both are
        // kept; slice_sheet_keep_face would keep just the first.
        if (body_holds(piece, point))
            kept.push_back(piece);
        else
            (void)api_del_entity(piece);
    }
    (void)api_del_entity(sheet);
    return kept;
}

}  // namespace pipes
