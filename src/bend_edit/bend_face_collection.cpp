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

#include <algorithm>
#include <cmath>

namespace {

constexpr double exact_tol = 1e-8;
constexpr double pi = 3.141592653589793;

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
    if (angle >= parallel_tol && pi - angle >= parallel_tol)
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

}  // namespace

int BendFaceSet::bend_index(const ENTITY* face) const
{
    const auto it = std::find(bend_faces.begin(), bend_faces.end(), face);
    return it == bend_faces.end() ? -1 : static_cast<int>(it - bend_faces.begin());
}

bool get_cylinder_data(const ENTITY* entity, CylinderData& data)
{
    const FACE* face = as_face(entity);
    if (face == nullptr || face->geometry() == nullptr || face->geometry()->equation().type() != cone_type)
        return false;
    const cone& c = static_cast<const cone&>(face->geometry()->equation());
    if (!c.cylinder() || std::fabs(c.base.radius_ratio - 1.0) >= exact_tol ||
        std::fabs(std::fabs(c.cosine_angle) - 1.0) >= exact_tol)
        return false;
    const SPAtransf owner = get_owner_body_transf(face);
    data.root = c.base.centre * owner;
    data.axis = c.base.normal * owner;
    data.major_axis = c.base.major_axis * owner;
    return true;
}

double get_cylinder_bend_angle(FACE* face, const CylinderData& data)
{
    std::vector<SPAvector> radial;
    for (ENTITY* e : list_of(face, api_get_edges)) {
        auto* edge = static_cast<EDGE*>(e);
        if (!is_edge_straight(edge, unfolder_options().GetSplineCurveTol(), true))
            continue;
        const SPAtransf owner = get_owner_body_transf(face);
        const SPAposition start = edge->start_pos() * owner;
        const SPAposition end = edge->end_pos() * owner;
        const SPAvector along = end - start;
        if (along.len() < exact_tol || std::fabs(std::fabs(normalise(along) % data.axis) - 1.0) > 1e-6)
            continue;
        const SPAvector d = start - data.root;
        radial.push_back(d - (d % data.axis) * data.axis);
    }
    if (radial.size() != 2 || radial[0].len() < exact_tol || radial[1].len() < exact_tol)
        return 0.0;
    const double cosine = (radial[0] % radial[1]) / (radial[0].len() * radial[1].len());
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

void collect_bend_faces(const std::vector<BODY*>& bodies, BendFaceSet& set)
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
            } else if (get_cylinder_data(face, data)) {
                angle = get_cylinder_bend_angle(face, data);
                if (angle <= exact_tol || pi - angle < exact_tol)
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
        if (std::fabs(data.radius() - picked.radius()) < exact_tol)
            continue;
        if (coaxial(picked, data, concentric_tol, parallel_tol) && joined_through_side_face(face, candidate)) {
            other = candidate;
            return true;
        }
    }
    return false;
}

namespace {

// The flats of the part that border a face of a bend side: faces with
// straight edges, on neither side of the bend, sharing an overlapping
// straight edge with it.
std::vector<FACE*> neighbouring_flats(FACE* face, const BendFaceSet& set, const CollectedBend& bend)
{
    std::vector<FACE*> flats;
    for (std::size_t i = 0; i < set.all_faces.size(); ++i) {
        FACE* candidate = set.all_faces[i];
        if (i >= set.straight_edges.size() || set.straight_edges[i].empty())
            continue;
        const auto on = [&](const std::vector<FACE*>& side) {
            return std::find(side.begin(), side.end(), candidate) != side.end();
        };
        if (on(bend.same_side) || on(bend.other_side))
            continue;
        if (share_straight_edge(face, candidate))
            flats.push_back(candidate);
    }
    return flats;
}

// Keeps the first face of a side and every further face that borders at
// least two of the first face's flats: a split piece of this bend borders
// the same flats, a coaxial bend of another flange of the same edge does
// not.
void keep_faces_of_this_bend(std::vector<FACE*>& side, const BendFaceSet& set, const CollectedBend& bend)
{
    if (side.size() < 2)
        return;
    const std::vector<FACE*> first_flats = neighbouring_flats(side.front(), set, bend);
    std::vector<FACE*> kept{side.front()};
    for (std::size_t k = 1; k < side.size(); ++k) {
        const std::vector<FACE*> flats = neighbouring_flats(side[k], set, bend);
        const auto shared = std::count_if(first_flats.begin(), first_flats.end(), [&](FACE* f) {
            return std::find(flats.begin(), flats.end(), f) != flats.end();
        });
        if (shared >= 2)
            kept.push_back(side[k]);
    }
    side = std::move(kept);
}

}  // namespace

bool collect_bend(FACE* face, const BendFaceSet& set, CollectedBend& bend)
{
    const int index = set.bend_index(face);
    if (face == nullptr || index < 0 || set.bend_angles.size() != set.bend_faces.size())
        return false;
    const COptionsUnfolder& options = unfolder_options();
    const double concentric_tol = options.GetSearchConcentricTol();
    const double parallel_tol = options.GetSearchParallelTol();
    const double angle_tol = options.GetSearchBendAngleTol();
    const double radius_tol = options.GetSearchRadiusTol();

    CylinderData picked;
    if (!get_cylinder_data(face, picked))
        return false;
    const double angle = set.bend_angles[static_cast<std::size_t>(index)];
    const double r1 = picked.radius();
    const auto angle_of = [&](FACE* f, const CylinderData& data) {
        const int i = set.bend_index(f);
        return i >= 0 ? set.bend_angles[static_cast<std::size_t>(i)] : get_cylinder_bend_angle(f, data);
    };

    FACE* opposite = nullptr;
    CylinderData opposite_data;
    bool two_sides = find_opposite_bend_face(face, opposite, concentric_tol, parallel_tol) &&
                     get_cylinder_data(opposite, opposite_data) &&
                     std::fabs(angle_of(opposite, opposite_data) - angle) < angle_tol;
    const double r2 = two_sides ? opposite_data.radius() : 0.0;

    bend = CollectedBend{};
    bend.same_side.push_back(face);
    if (two_sides)
        bend.other_side.push_back(opposite);
    const ENTITY* body = get_owner(face);
    for (FACE* f : set.bend_faces) {
        if (f == face || (two_sides && f == opposite))
            continue;
        if (two_sides && get_owner(f) != body)
            continue;
        CylinderData data;
        if (!get_cylinder_data(f, data) || !coaxial(picked, data, concentric_tol, parallel_tol))
            continue;
        if (std::fabs(angle_of(f, data) - angle) >= angle_tol)
            continue;
        if (std::fabs(data.radius() - r1) < radius_tol)
            bend.same_side.push_back(f);
        else if (two_sides && std::fabs(data.radius() - r2) < radius_tol)
            bend.other_side.push_back(f);
    }
    // Both sides are measured against the faces found so far, so reduce
    // copies and assign afterwards.
    std::vector<FACE*> same_side = bend.same_side;
    std::vector<FACE*> other_side = bend.other_side;
    keep_faces_of_this_bend(same_side, set, bend);
    keep_faces_of_this_bend(other_side, set, bend);
    bend.same_side = std::move(same_side);
    bend.other_side = std::move(other_side);
    bend.angle = angle;
    bend.inner_radius = two_sides ? std::min(r1, r2) : r1;
    bend.thickness = two_sides ? std::fabs(r1 - r2) : 0.0;
    return true;
}
