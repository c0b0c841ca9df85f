#include "bend_edit/bend_face_collection.h"

#include "bend_edit/stored_bend_data.h"

#include "model/objects/bend_info_attribs.h"
#include "model/operations/face_splitting.h"
#include "options/options_holder.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/spline_face_recognition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double bend_exact_tol = 1e-8;

std::vector<ENTITY*> list_of(ENTITY* owner, outcome (*lister)(ENTITY*, ENTITY_LIST&))
{
    ENTITY_LIST list;
    std::vector<ENTITY*> found;
    if (!lister(owner, list).ok())
        return found;
    for (ENTITY* e : list)
        found.push_back(e);
    return found;
}

std::vector<ENTITY*> straight_edges_of(FACE* face, double tol)
{
    std::vector<ENTITY*> straight;
    for (ENTITY* e : list_of(face, api_get_edges))
        if (is_edge_straight(static_cast<EDGE*>(e), tol, true))
            straight.push_back(e);
    return straight;
}

// The faces on either side of an edge, through its coedge ring.
std::vector<FACE*> edge_faces(const EDGE* edge)
{
    std::vector<FACE*> faces;
    if (edge == nullptr || edge->coedge() == nullptr)
        return faces;
    const COEDGE* c = edge->coedge();
    do {
        if (c->loop() != nullptr && c->loop()->face() != nullptr)
            faces.push_back(c->loop()->face());
        c = c->partner();
    } while (c != nullptr && c != edge->coedge());
    return faces;
}

double distance_from_axis(const SPAposition& p, const CylinderData& axis)
{
    const SPAvector d = p - axis.root;
    return (d - (d % axis.axis) * axis.axis).len();
}

bool coaxial(const CylinderData& a, const CylinderData& b, double concentric_tol, double parallel_tol)
{
    const double cosine = std::clamp(a.axis % b.axis, -1.0, 1.0);
    const double angle = std::acos(cosine);
    if (angle >= parallel_tol && std::numbers::pi - angle >= parallel_tol)
        return false;
    return distance_from_axis(b.root, a) < concentric_tol;
}

// Two faces meet one common third face across one edge each.
bool joined_through_side_face(FACE* a, FACE* b)
{
    for (ENTITY* ea : list_of(a, api_get_edges))
        for (FACE* n : edge_faces(static_cast<EDGE*>(ea))) {
            if (n == a || n == b)
                continue;
            for (ENTITY* eb : list_of(b, api_get_edges)) {
                const std::vector<FACE*> around = edge_faces(static_cast<EDGE*>(eb));
                if (std::find(around.begin(), around.end(), n) != around.end())
                    return true;
            }
        }
    return false;
}

const FACE* as_face(const ENTITY* e) { return dynamic_cast<const FACE*>(e); }

// The user's Unfolder options, or their defaults before any are loaded.
const COptionsUnfolder& unfolder_options()
{
    static const COptionsUnfolder defaults;
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder() : defaults;
}

// The directions from the axis to the face's straight edges that run along
// the axis (its rulings), perpendicular to the axis.
std::vector<SPAvector> radial_directions_of_rulings(FACE* face, const CylinderData& data)
{
    std::vector<SPAvector> radial;
    const SPAtransf owner = get_owner_body_transf(face);
    for (ENTITY* e : list_of(face, api_get_edges)) {
        auto* edge = static_cast<EDGE*>(e);
        if (!is_edge_straight(edge, unfolder_options().GetSplineCurveTol(), true))
            continue;
        const SPAposition start = edge->start_pos() * owner;
        const SPAposition end = edge->end_pos() * owner;
        const SPAvector along = end - start;
        if (along.len() < bend_exact_tol || std::fabs(std::fabs(normalise(along) % data.axis) - 1.0) > 1e-6)
            continue;
        const SPAvector d = start - data.root;
        radial.push_back(d - (d % data.axis) * data.axis);
    }
    return radial;
}

}  // namespace

int BendFaceSet::bend_index(const ENTITY* face) const
{
    const auto it = std::find(bend_faces.begin(), bend_faces.end(), face);
    return it == bend_faces.end() ? -1 : static_cast<int>(it - bend_faces.begin());
}

namespace {

// A spline face whose rulings fit a circular cylinder, in the body's own
// coordinates.
bool spline_cylinder_data(const FACE* face, CylinderData& data)
{
    if (!is_SPLINE(face->geometry()))
        return false;
    ConeParameters cone_data;
    if (!get_cone_parameters(const_cast<FACE*>(face), cone_data))
        return false;
    data.root = cone_data.centre;
    data.axis = cone_data.axis;
    data.major_axis = cone_data.major_axis;
    return true;
}

}  // namespace

bool get_cylinder_data(const ENTITY* entity, CylinderData& data)
{
    const FACE* face = as_face(entity);
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    if (face->geometry()->equation().type() == cone_type) {
        const cone& c = static_cast<const cone&>(face->geometry()->equation());
        if (!c.cylinder() || std::fabs(c.base.radius_ratio - 1.0) >= bend_exact_tol ||
            std::fabs(std::fabs(c.cosine_angle) - 1.0) >= bend_exact_tol)
            return false;
        data.root = c.base.centre;
        data.axis = c.base.normal;
        data.major_axis = c.base.major_axis;
    } else if (!spline_cylinder_data(face, data)) {
        return false;
    }
    const SPAtransf owner = get_owner_body_transf(face);
    data.root = data.root * owner;
    data.axis = data.axis * owner;
    data.major_axis = data.major_axis * owner;
    return true;
}

double get_cylinder_bend_angle(FACE* face, const CylinderData& data)
{
    const std::vector<SPAvector> radial = radial_directions_of_rulings(face, data);
    if (radial.size() != 2 || radial[0].len() < bend_exact_tol || radial[1].len() < bend_exact_tol)
        return 0.0;
    const double cosine = (radial[0] % radial[1]) / (radial[0].len() * radial[1].len());
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

void collect_bend_faces(const std::vector<BODY*>& bodies, BendFaceSet& set, bool convert_splines)
{
    set = BendFaceSet{};
    const double straight_tol = unfolder_options().GetSplineCurveTol();
    for (BODY* body : bodies) {
        for (ENTITY* e : list_of(body, api_get_faces)) {
            auto* face = static_cast<FACE*>(e);
            std::vector<ENTITY*> straight = straight_edges_of(face, straight_tol);
            set.all_faces.push_back(face);
            set.straight_edges.push_back(straight);

            double angle = 0.0;
            bool stored = false;
            CylinderData data;
            if (has_enabled_bend_data(face)) {
                angle = find_bendinfo(face)->get_InternalBendAngle();
                stored = true;
            } else if ((convert_splines || !is_SPLINE(face->geometry())) && get_cylinder_data(face, data)) {
                angle = get_cylinder_bend_angle(face, data);
                if (angle <= bend_exact_tol)
                    angle = get_bend_angle_by_unfold(face, data);
                if (angle <= bend_exact_tol || std::numbers::pi - angle < bend_exact_tol)
                    continue;
            } else {
                continue;
            }
            set.bend_faces.push_back(face);
            set.bend_straight_edges.push_back(std::move(straight));
            set.bend_angles.push_back(angle);
            if (stored)
                set.stored_faces.push_back(face);
        }
    }
}

bool find_opposite_bend_face(FACE* face, FACE*& other, double concentric_tol, double parallel_tol)
{
    other = nullptr;
    CylinderData picked;
    if (!get_cylinder_data(face, picked))
        return false;
    BODY* body = dynamic_cast<BODY*>(get_owner(face));
    if (body == nullptr)
        return false;
    for (ENTITY* e : list_of(body, api_get_faces)) {
        auto* candidate = static_cast<FACE*>(e);
        CylinderData data;
        if (candidate == face || !get_cylinder_data(candidate, data))
            continue;
        if (std::fabs(data.radius() - picked.radius()) < bend_exact_tol)
            continue;
        if (coaxial(picked, data, concentric_tol, parallel_tol) && joined_through_side_face(face, candidate)) {
            other = candidate;
            return true;
        }
    }
    return false;
}

namespace {

struct BendSearchTolerances {
    double concentric = 0.0;
    double parallel = 0.0;
    double angle = 0.0;
    double radius = 0.0;
};

bool in_faces(const std::vector<FACE*>& faces, const FACE* face)
{
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Two faces of one side that meet across an edge: the pieces of a face the
// user or an import split, across the sheet's width or along a ruling.
bool share_an_edge(FACE* a, FACE* b)
{
    for (ENTITY* e : list_of(a, api_get_edges)) {
        const std::vector<FACE*> around = edge_faces(static_cast<EDGE*>(e));
        if (in_faces(around, b))
            return true;
    }
    return false;
}

// The flats a bend side borders: faces of the part with straight edges that
// are no piece of a bend about the same axis and share an overlapping
// straight edge with a face of the side.
std::vector<FACE*> flats_bordering(const std::vector<FACE*>& side, const BendFaceSet& set, const CylinderData& axis,
                                   const BendSearchTolerances& tol)
{
    std::vector<FACE*> flats;
    for (std::size_t i = 0; i < set.all_faces.size() && i < set.straight_edges.size(); ++i) {
        FACE* candidate = set.all_faces[i];
        CylinderData data;
        if (set.straight_edges[i].empty() || in_faces(side, candidate))
            continue;
        if (get_cylinder_data(candidate, data) && coaxial(axis, data, tol.concentric, tol.parallel))
            continue;
        for (FACE* face : side)
            if (share_straight_edge(face, candidate)) {
                flats.push_back(candidate);
                break;
            }
    }
    return flats;
}

// One side of a bend grown from one face: every coaxial bend face of the
// side's radius in the same body that meets a face already on the side
// across an edge, or borders two of the flats the side borders (a bend
// interrupted by a cut-out). A coaxial bend of another flange of the same
// edge meets neither: it borders one of the side's flats at most.
std::vector<FACE*> grow_bend_side(FACE* seed, const CylinderData& axis, double radius, const BendFaceSet& set,
                                  const BendSearchTolerances& tol)
{
    std::vector<FACE*> side{seed};
    const ENTITY* body = get_owner(seed);
    std::vector<FACE*> candidates;
    for (FACE* f : set.bend_faces) {
        CylinderData data;
        if (f == seed || (body != nullptr && get_owner(f) != body) || !get_cylinder_data(f, data))
            continue;
        if (coaxial(axis, data, tol.concentric, tol.parallel) && std::fabs(data.radius() - radius) < tol.radius)
            candidates.push_back(f);
    }
    const auto take = [&](std::vector<FACE*>::iterator it) {
        side.push_back(*it);
        return candidates.erase(it);
    };
    for (bool grown = true; grown && !candidates.empty();) {
        grown = false;
        // Pieces meeting the side across an edge first: the usual split, and
        // cheap to find.
        for (auto it = candidates.begin(); it != candidates.end();) {
            if (std::any_of(side.begin(), side.end(), [&](FACE* f) { return share_an_edge(*it, f); })) {
                it = take(it);
                grown = true;
            } else {
                ++it;
            }
        }
        if (grown || candidates.empty())
            continue;
        const std::vector<FACE*> side_flats = flats_bordering(side, set, axis, tol);
        for (auto it = candidates.begin(); it != candidates.end();) {
            const std::vector<FACE*> flats = flats_bordering({*it}, set, axis, tol);
            const auto shared =
                std::count_if(flats.begin(), flats.end(), [&](FACE* f) { return in_faces(side_flats, f); });
            if (shared >= 2) {
                it = take(it);
                grown = true;
            } else {
                ++it;
            }
        }
    }
    return side;
}

// The turn of a whole side: a piece split along a ruling turns through part
// of the bend only, so the side turns from its first ruling to its last.
// A side whose rulings span no more than its first face keeps that face's
// angle (stored data included).
double side_angle(const std::vector<FACE*>& side, const BendFaceSet& set, const BendSearchTolerances& tol)
{
    FACE* first = side.front();
    CylinderData data;
    const int index = set.bend_index(first);
    if (!get_cylinder_data(first, data))
        return index >= 0 ? set.bend_angles[static_cast<std::size_t>(index)] : 0.0;
    const double own =
        index >= 0 ? set.bend_angles[static_cast<std::size_t>(index)] : get_cylinder_bend_angle(first, data);
    if (side.size() < 2)
        return own;
    std::vector<SPAvector> radial;
    for (FACE* f : side) {
        const std::vector<SPAvector> of_face = radial_directions_of_rulings(f, data);
        radial.insert(radial.end(), of_face.begin(), of_face.end());
    }
    if (radial.empty() || radial.front().len() < bend_exact_tol)
        return own;
    const SPAunit_vector across = normalise(radial.front());
    const SPAvector turned = data.axis * across;
    double low = 0.0, high = 0.0;
    for (const SPAvector& r : radial) {
        const double at = std::atan2(r % turned, r % across);
        low = std::min(low, at);
        high = std::max(high, at);
    }
    const double span = high - low;
    return span > get_cylinder_bend_angle(first, data) + tol.angle ? span : own;
}

}  // namespace

bool collect_bend(FACE* face, const BendFaceSet& set, CollectedBend& bend)
{
    const int index = set.bend_index(face);
    if (face == nullptr || index < 0 || set.bend_angles.size() != set.bend_faces.size())
        return false;
    const COptionsUnfolder& options = unfolder_options();
    BendSearchTolerances tol;
    tol.concentric = options.GetSearchConcentricTol();
    tol.parallel = options.GetSearchParallelTol();
    tol.angle = options.GetSearchBendAngleTol();
    tol.radius = options.GetSearchRadiusTol();

    CylinderData picked;
    if (!get_cylinder_data(face, picked))
        return false;
    const double r1 = picked.radius();
    std::vector<FACE*> same_side = grow_bend_side(face, picked, r1, set, tol);
    const double angle = side_angle(same_side, set, tol);

    // The other side of the sheet meets some piece of this side through a
    // side face; a piece in the middle of a split bend meets none.
    FACE* opposite = nullptr;
    for (FACE* f : same_side)
        if (find_opposite_bend_face(f, opposite, tol.concentric, tol.parallel))
            break;
    std::vector<FACE*> other_side;
    CylinderData opposite_data;
    if (opposite != nullptr && get_cylinder_data(opposite, opposite_data)) {
        other_side = grow_bend_side(opposite, picked, opposite_data.radius(), set, tol);
        // The opposite face may be no bend face of the set (when it turns
        // half a turn or more); then it stands alone.
        if (std::fabs(side_angle(other_side, set, tol) - angle) >= tol.angle)
            other_side.clear();
    }
    const bool two_sides = !other_side.empty();
    const double r2 = two_sides ? opposite_data.radius() : 0.0;

    bend = CollectedBend{};
    bend.same_side = std::move(same_side);
    bend.other_side = std::move(other_side);
    bend.angle = angle;
    bend.inner_radius = two_sides ? std::min(r1, r2) : r1;
    bend.thickness = two_sides ? std::fabs(r1 - r2) : 0.0;
    return true;
}
