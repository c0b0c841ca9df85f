/*
 * Resolves a picked entity and a model position into a SnapReference, then builds the matching
 * snap point attribute from it. The search runs from the picked vertex, through an edge's or a
 * face's snap positions, to the display bodies of bend lines and reference dimensions. Each step
 * writes its result only on a match, so a failed step leaves the way open for the next one. Kernel
 * positions of edges and faces are carried through the owner body's transform before they are
 * compared with the pick.
 */
#include "sketch/snap_references.h"

#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

namespace {

constexpr int snap_code_start = 1;
constexpr int snap_code_middle = 2;
constexpr int snap_code_end = 4;
constexpr int snap_code_vertex = 64;
constexpr int snap_code_centre = 256;
constexpr int reference_dimension_body = 32768;

// Without a vertexmap nothing is written and false comes back, so callers can go on to the next
// candidate with an untouched reference.
bool take_vertex(const VERTEX* vertex, SnapReference& found)
{
    const vertexmap* map = find_vertexmap(vertex);
    if (map == nullptr)
        return false;
    found.vertex = map->get_VertexReference();
    found.side = map->get_Side3D();
    found.snap_type = snap_code_vertex;
    return true;
}

// The caller chooses the code, because the same edge reference serves both a centre (256) and a
// middle (2).
bool take_edge(const EDGE* edge, int snap_type, SnapReference& found)
{
    const edgemap* map = find_edgemap(edge);
    if (map == nullptr)
        return false;
    found.edge = map->get_EdgeReference();
    found.side = map->get_Side3D();
    found.snap_type = snap_type;
    return true;
}

// An edge on a circle or ellipse: its centre; any other: its ends and middle.
bool edge_snaps(EDGE* edge, const SPAposition& P, const SPAtransf& T, bool ends_too, SnapReference& found)
{
    // A circle or ellipse ends the search here even when the centre does not match: its ends and
    // middle are not tried.
    if (is_ELLIPSE(edge->geometry()))
        return is_equal(P, static_cast<const ELLIPSE*>(edge->geometry())->centre() * T) &&
               take_edge(edge, snap_code_centre, found);
    // A matching end whose vertex has no map falls through to the later tests instead of failing
    // the whole edge.
    if (ends_too && is_equal(P, edge->start_pos() * T) && take_vertex(edge->start(), found))
        return true;
    if (ends_too && is_equal(P, edge->end_pos() * T) && take_vertex(edge->end(), found))
        return true;
    return is_equal(P, edge->mid_pos() * T) && take_edge(edge, snap_code_middle, found);
}

// Vertices go before edges, so a corner wins over an edge's middle or centre at the same place.
// The edges are then asked without their ends, which the vertex pass has already tried. If the
// kernel fails to list one kind, that pass is skipped.
bool face_snaps(FACE* face, const SPAposition& P, const SPAtransf& T, SnapReference& found)
{
    ENTITY_LIST vertices;
    if (api_get_vertices(face, vertices).ok())
        for (ENTITY* v : vertices)
            if (is_equal(P, static_cast<VERTEX*>(v)->position() * T) && take_vertex(static_cast<VERTEX*>(v), found))
                return true;
    ENTITY_LIST edges;
    if (api_get_edges(face, edges).ok())
        for (ENTITY* e : edges)
            if (edge_snaps(static_cast<EDGE*>(e), P, T, false, found))
                return true;
    return false;
}

// 1 at the first end, 2 in the middle, 4 at the second end, 0 elsewhere.
int end_or_middle_code(const SPAposition& P, const SPAposition& first, const SPAposition& second)
{
    if (is_equal(P, first))
        return snap_code_start;
    // For ends at x = 0 and x = 10 the middle is 0 + 10 / 2 = 5, so a pick at 5 gives 2. When both
    // ends coincide, the start test above has already answered 1.
    if (is_equal(P, first + (second - first) / 2.0))
        return snap_code_middle;
    return is_equal(P, second) ? snap_code_end : 0;
}

// The edge of a bend line's or reference dimension's own display body.
void special_body_snaps(EDGE* edge, const SPAposition& P, SnapReference& found)
{
    const entity_type* kind = find_entity_type(edge);
    const entitymap* map = find_entitymap(edge);
    if (kind == nullptr || map == nullptr)
        return;
    ENTITY* source = map->get_EntityPointer();
    if (kind->get_TypeOfEntity() == entity_type_codes::bend_line_body) {
        if (!is_bend_line(source))
            return;
        auto* line = static_cast<bend_line*>(source);
        SPAposition first, second;
        // The ends are asked of the bend line itself rather than read from the picked edge, and a
        // failure leaves the reference unset.
        if (!line->get_EdgeEndPositions(first, second))
            return;
        const int code = end_or_middle_code(P, first, second);
        if (code == 0)
            return;
        const flat_object* flat = line->get_FlatObject();
        const ENTITY* plane = flat != nullptr ? flat->get_SketchPlane() : nullptr;
        found.line = line;
        // Side is 1 only when the flat lies on a sketch plane whose front side flag is off; no
        // flat, or another kind of plane, gives 0.
        found.side =
            plane != nullptr && is_sketch_plane(plane) && !static_cast<const sketch_plane*>(plane)->get_FrontSide() ? 1
                                                                                                                    : 0;
        found.snap_type = code;
        return;
    }
    if (kind->get_TypeOfEntity() == reference_dimension_body) {
        DimensionsNeighbour& dimensions = dimensions_neighbour();
        SPAposition first, second;
        if (!dimensions.is_reference_dimension(source) ||
            !dimensions.reference_dimension_end_positions(source, first, second))
            return;
        const int code = end_or_middle_code(P, first, second);
        if (code == 0)
            return;
        found.reference_dimension = source;
        found.side = 0;
        found.snap_type = code;
    }
}

}  // namespace

void find_snap_reference(ENTITY* picked, SPAposition position, SnapReference& found)
{
    if (picked == nullptr)
        return;
    // A mapped vertex is taken without comparing the position, since the pick itself already names
    // the point.
    if (is_VERTEX(picked) && take_vertex(static_cast<VERTEX*>(picked), found))
        return;
    const SPAtransf T = get_owner_body_transf(picked);
    if (is_EDGE(picked) && edge_snaps(static_cast<EDGE*>(picked), position, T, true, found))
        return;
    if (is_FACE(picked) && face_snaps(static_cast<FACE*>(picked), position, T, found))
        return;
    EDGE* edge = nullptr;
    // Reached when no mapped snap was found. A bare vertex stands for an edge only if exactly one
    // edge meets there; with several, the choice would be ambiguous.
    if (is_EDGE(picked))
        edge = static_cast<EDGE*>(picked);
    else if (is_VERTEX(picked) && static_cast<VERTEX*>(picked)->count_edges() == 1)
        edge = static_cast<VERTEX*>(picked)->edge();
    if (edge != nullptr)
        special_body_snaps(edge, position, found);
}

snap_point* make_snap_point(ENTITY* picked, SPAposition position, ENTITY* owner)
{
    if (owner == nullptr)
        return nullptr;
    snap_point* made = nullptr;
    // The search and the creation run in one API block, whose outcome decides whether the new
    // object is handed out.
    const outcome done = api_run([&] {
        SnapReference found;
        find_snap_reference(picked, position, found);
        // Side 0 becomes true and side 1 false; the plain position below passes true outright.
        const bool flag = found.side == 0;
        // The reference starts empty and the search stops at its first match, so at most one of
        // these branches has something to use.
        if (found.vertex.is_set())
            made = new snap_point_vertex(owner, nullptr, flag, found.vertex);
        else if (found.edge.is_set())
            made = new snap_point_edge(owner, nullptr, flag, found.edge, found.snap_type);
        else if (found.line != nullptr)
            made = new snap_point_bend_line_2d(owner, nullptr, flag, found.line, found.snap_type);
        else if (found.reference_dimension != nullptr)
            made = new snap_point_intersection_line_between_planes_3d(owner, nullptr, flag, found.reference_dimension,
                                                                      found.snap_type);
        else
            made = new snap_point_position(owner, nullptr, true, position);
    });
    // After a failed block the pointer is dropped, even if the constructor had already set it.
    return done.ok() ? made : nullptr;
}
