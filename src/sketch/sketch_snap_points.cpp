/*
 * Builds snap points and hands each one to the sketch plane through adopt_SnapPoint, keeping no
 * pointer to it here. The mask is tested bit by bit, so one call can ask for several kinds at
 * once. Points of a flat come from walking its 2D outline, and each is given a reference taken
 * from the map attribute on the outline's vertex or edge, not coordinates. Rounded corners are
 * passed over in that walk and get their centre from add_ArcSnapPoint.
 */
#include "sketch/sketch_snap_points.h"

#include "features/fillet_attributes.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"

void create_flat_snap_points(flat_object* flat, sketch_plane* plane, int mask)
{
    BODY* outline = flat != nullptr ? flat->get_Body2D() : nullptr;
    if (outline == nullptr || plane == nullptr)
        return;
    const bool side = plane->get_FrontSide();
    if ((mask & snap_vertex) != 0) {
        ENTITY_LIST vertices;
        get_vertices(outline, vertices);
        // An outline closed by a single circular edge has one vertex, where the edge starts and
        // ends, and gets no vertex point for it.
        if (vertices.count() > 2) {
            for (ENTITY* v : vertices) {
                const vertexmap* map = find_vertexmap(v);
                if (map != nullptr && map->get_Vertex1D() != nullptr)
                    plane->adopt_SnapPoint(
                        new snap_point_vertex(nullptr, nullptr, side,
                                              VERTEX_REFERENCE(map->get_Vertex1D(), map->get_GenerationCounter(), 0)));
            }
        }
    }
    constexpr int circle_codes[] = {snap_quadrant_0, snap_quadrant_90, snap_quadrant_180, snap_quadrant_270};
    ENTITY_LIST edges;
    get_edges(outline, edges);
    for (ENTITY* e : edges) {
        const edgemap* map = find_edgemap(e);
        // An edge without a 1D counterpart has nothing to build a reference from.
        if (map == nullptr || map->get_Edge1D() == nullptr || find_fillet_attribute(e) != nullptr)
            continue;
        const EDGE_REFERENCE reference(map->get_Edge1D(), map->get_GenerationCounter(), 0);
        const auto* edge = static_cast<const EDGE*>(e);
        if (is_STRAIGHT(edge->geometry())) {
            if ((mask & snap_mid_point) != 0)
                plane->adopt_SnapPoint(new snap_point_edge(nullptr, nullptr, side, reference, snap_mid_point));
        } else if (is_ELLIPSE(edge->geometry())) {
            if ((mask & snap_centre) != 0)
                plane->adopt_SnapPoint(new snap_point_edge(nullptr, nullptr, side, reference, snap_centre));
            // A closed edge starts and ends at the same point, within SPAresabs. A half circle of
            // radius 5 has ends 10 apart, so it offers its centre but no quadrants.
            const bool full_circle = distance_to_point(edge->start_pos(), edge->end_pos()) < SPAresabs;
            for (int code : circle_codes)
                if (full_circle && (mask & code) != 0)
                    plane->adopt_SnapPoint(new snap_point_edge(nullptr, nullptr, side, reference, code));
        }
    }
}

void add_ArcSnapPoint(ATTRIB_FILLETDATA* corner, sketch_plane* plane, int mask)
{
    if (corner == nullptr || plane == nullptr || (mask & snap_centre) == 0)
        return;
    feature* first = corner->get_Feature1();
    // The reference is unset until the corner has an arc.
    if (first == nullptr || first->get_SketchPlane() != plane || !corner->get_ArcEdgeReference().is_set())
        return;
    plane->adopt_SnapPoint(
        new snap_point_edge(nullptr, nullptr, plane->get_FrontSide(), corner->get_ArcEdgeReference(), snap_centre));
}
