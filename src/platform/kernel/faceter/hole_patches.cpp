/*
 * Spares planar faces that only gained holes from being meshed afresh, in two steps.
 * find_hole_patches pairs each changed plane with an earlier face whose loops it still has, and
 * keeps the pair only if the faces beyond the new loops are to be meshed by the engine. Once those
 * meshes exist and their points are in the output, apply_hole_patches reads the loops' points from
 * them, joins them into closed polylines and has insert_holes cut them into the earlier facets.
 * The order matters, because the hole's points come from the neighbours.
 */
#include "platform/kernel/faceter/hole_patches.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/faceter/hole_insertion.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"

#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The face on the other side of a coedge's edge, or null where the edge
// has not exactly two coedges.
const FACE* face_beyond(const COEDGE* c)
{
    const COEDGE* other = c->partner();
    // Going to the partner and back must return to the start; a ring of three or more coedges, or
    // a lone one, fails this.
    if (other == nullptr || other == c || other->partner() != c || other->loop() == nullptr)
        return nullptr;
    return other->loop()->face();
}

std::vector<const LOOP*> loops_of(const FACE* face)
{
    std::vector<const LOOP*> loops;
    for_each_in_ring(face->loop(), [&](LOOP* l) { loops.push_back(l); });
    return loops;
}

bool same_point(const SPAposition& a, const SPAposition& b) { return (a - b).len() <= 1e-9; }

// Joins the polylines of a loop's edges, end to end, into one closed
// polyline whose first point is not repeated at its end.
bool join_closed(std::vector<std::vector<SPAposition>> polylines, std::vector<SPAposition>& loop)
{
    loop.clear();
    if (polylines.empty() || polylines.front().size() < 2)
        return false;
    loop = std::move(polylines.front());
    polylines.erase(polylines.begin());
    while (!polylines.empty()) {
        // Looks for any polyline touching the open end, so the order of the input does not matter.
        // Points come along each edge's curve rather than along the loop, so a piece may arrive
        // backwards and is then reversed.
        auto next = std::find_if(polylines.begin(), polylines.end(), [&](const auto& p) {
            return p.size() >= 2 && (same_point(p.front(), loop.back()) || same_point(p.back(), loop.back()));
        });
        if (next == polylines.end())
            return false;
        if (!same_point(next->front(), loop.back()))
            std::reverse(next->begin(), next->end());
        // The first point is skipped because it is the loop's current last one.
        loop.insert(loop.end(), next->begin() + 1, next->end());
        polylines.erase(next);
    }
    // Before the repeated end point is dropped, the smallest real polygon, a triangle, has four
    // points. A single closed edge passes through here without any joining.
    if (loop.size() < 4 || !same_point(loop.front(), loop.back()))
        return false;
    loop.pop_back();
    return true;
}

// Where the engine's meshes of the faces beyond the loops are found.
class engine_meshes {
public:
    // Keeps references to shape and out, so both must outlive this object, and out.faces must not
    // be reordered or resized while it is in use.
    engine_meshes(const occ_shape& shape, const body_facets& out) : shape_(shape), out_(out)
    {
        TopExp::MapShapes(occ_native(shape), TopAbs_FACE, faces_);
        TopExp::MapShapes(occ_native(shape), TopAbs_EDGE, edges_);
        for (std::size_t k = 0; k < out.faces.size(); ++k)
            position_.emplace(out.faces[k].face, k);
    }

    // The points of the edge as the mesh of the face beyond the coedge
    // has them, from the edge's start along its curve.
    bool edge_points(const COEDGE* c, std::vector<SPAposition>& points) const
    {
        const FACE* beyond = face_beyond(c);
        const int f = shape_.index_of(beyond), e = shape_.index_of(c->edge());
        const auto k = position_.find(beyond);
        if (f <= 0 || e <= 0 || k == position_.end())
            return false;
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(faces_(f)), loc);
        if (tri.IsNull())
            return false;
        const Handle(Poly_PolygonOnTriangulation) polygon =
            BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(edges_(e)), tri, loc);
        // Coordinates are taken from the output, not from the triangulation, so the hole gets
        // exactly the neighbour's points and loc need not be applied. This relies on the output
        // listing its points in node order.
        const std::vector<SPAposition>& mesh_points = out_.faces[k->second].points;
        if (polygon.IsNull() || polygon->NbNodes() < 2)
            return false;
        points.clear();
        for (int i = 1; i <= polygon->NbNodes(); ++i) {
            const int node = polygon->Node(i);
            if (node < 1 || static_cast<std::size_t>(node) > mesh_points.size())
                return false;
            // Nodes count from 1 and the points from 0: node 5 is mesh_points[4].
            points.push_back(mesh_points[static_cast<std::size_t>(node - 1)]);
        }
        return true;
    }

private:
    const occ_shape& shape_;
    const body_facets& out_;
    TopTools_IndexedMapOfShape faces_, edges_;
    std::unordered_map<const FACE*, std::size_t> position_;
};

}  // namespace

// now runs parallel to faces, and earlier to earlier_facets; changed holds positions in the first
// pair. The patches refer to faces by these positions, so the lists must keep their order until
// the patches are applied.
std::vector<hole_patch> find_hole_patches(const std::vector<face_signature>& now,
                                          const std::vector<face_signature>& earlier,
                                          const std::vector<face_facets>& earlier_facets,
                                          const std::vector<face_facets>& faces,
                                          const std::vector<std::size_t>& changed)
{
    std::vector<hole_patch> patches;
    std::unordered_multimap<std::uint64_t, std::size_t> planes;
    bool planes_listed = false;
    for (std::size_t k : changed)
        if (now[k].is_plane()) {
            // The earlier planes are indexed only when the first changed plane turns up. Those
            // without triangles are left out, since there would be no mesh to cut into.
            if (!planes_listed)
                for (std::size_t j = 0; j < earlier.size(); ++j)
                    if (earlier[j].is_plane() && !earlier_facets[j].triangles.empty())
                        planes.emplace(earlier[j].surface_hash(), j);
            planes_listed = true;
            auto [from, to] = planes.equal_range(now[k].surface_hash());
            std::vector<std::size_t> added;
            // The hash covers only surface type and sense, so planes lying elsewhere turn up here
            // too; holds_loops_of compares the actual surface. The first match is taken.
            for (auto it = from; it != to; ++it)
                if (now[k].holds_loops_of(earlier[it->second], added) && !added.empty()) {
                    // The positions in added follow the ring order in which the signature was
                    // built, and loops_of walks the same ring, so they index it directly.
                    const std::vector<const LOOP*> loops = loops_of(faces[k].face);
                    hole_patch patch{k, it->second, {}};
                    for (std::size_t i : added)
                        patch.added.push_back(loops[i]);
                    patches.push_back(std::move(patch));
                    break;
                }
        }
    // Each added loop must be bounded by changed faces the engine meshes.
    std::unordered_set<const FACE*> meshed;
    for (std::size_t k : changed)
        meshed.insert(faces[k].face);
    // A patched face gets no engine mesh to read points from. Two candidates that meet along a
    // loop new to both therefore rule each other out, and both are meshed afresh.
    for (const hole_patch& p : patches)
        meshed.erase(faces[p.face].face);
    std::erase_if(patches, [&](const hole_patch& p) {
        bool bounded = true;
        for (const LOOP* l : p.added)
            for_each_in_ring(l->start(), [&](COEDGE* c) { bounded = bounded && meshed.count(face_beyond(c)) > 0; });
        return !bounded;
    });
    return patches;
}

// Stops at the first patch that fails. Faces patched before it keep their new facets, so after
// false the output is only partly done.
bool apply_hole_patches(const std::vector<hole_patch>& patches, const occ_shape& shape,
                        const std::vector<face_facets>& earlier_facets, body_facets& out)
{
    const engine_meshes meshes(shape, out);
    for (const hole_patch& p : patches) {
        std::vector<std::vector<SPAposition>> holes;
        for (const LOOP* l : p.added) {
            std::vector<std::vector<SPAposition>> polylines;
            bool found = true;
            for_each_in_ring(l->start(), [&](COEDGE* c) {
                polylines.emplace_back();
                // The ring walk cannot be cut short, but once a coedge fails, found stays false
                // and no further points are fetched.
                found = found && meshes.edge_points(c, polylines.back());
            });
            holes.emplace_back();
            if (!found || !join_closed(std::move(polylines), holes.back()))
                return false;
        }
        // insert_holes copies the face pointer from the earlier facets, which belong to the face
        // as it was before; the present one is saved here and put back afterwards.
        FACE* face = out.faces[p.face].face;
        if (!insert_holes(earlier_facets[p.earlier], holes, out.faces[p.face]))
            return false;
        out.faces[p.face].face = face;
    }
    return true;
}
