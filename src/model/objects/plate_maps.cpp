#include "model/objects/plate_maps.h"

#include "model/objects/mapping_attribs.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct sided_vertex {
    VERTEX* outline = nullptr;
    int side = 0;
};

bool same_point(const SPAposition& a, const SPAposition& b)
{
    return std::fabs(a.x() - b.x()) < SPAresabs && std::fabs(a.y() - b.y()) < SPAresabs &&
           std::fabs(a.z() - b.z()) < SPAresabs;
}

// The outline vertex the plate vertex was made from, and the side it lies on.
sided_vertex outline_vertex_of(const SPAposition& p, const ENTITY_LIST& outline_vertices, double thickness,
                               const plate_placement& place)
{
    for (ENTITY* e : outline_vertices) {
        const SPAposition q = static_cast<VERTEX*>(e)->position();
        const SPAposition top(q.x(), q.y(), 0.0);
        const SPAposition bottom(q.x(), q.y(), -thickness);
        if (same_point(p, place ? place(top) : top))
            return {static_cast<VERTEX*>(e), 0};
        if (same_point(p, place ? place(bottom) : bottom))
            return {static_cast<VERTEX*>(e), 1};
    }
    return {};
}

// A plate vertex that stands on no outline vertex is a corner a feature made
// in the swept face (the ends of a rounded or cut corner): it takes the map
// of the face's vertex it was swept from, generation included, on its side.
struct face_vertex {
    SPAposition top;
    SPAposition bottom;
    VERTEX* outline = nullptr;
    int generation = 0;
};

// The swept face's mapped vertices where they lie in the straight plate,
// in order of x (a vertex a thickness below lies at the same x), so that a
// part with many corners is not searched corner by corner. A placed plate
// is not searched.
std::vector<face_vertex> face_vertices_of(BODY* face, double thickness, const plate_placement& place)
{
    std::vector<face_vertex> found;
    if (face == nullptr || place)
        return found;
    ENTITY_LIST vertices;
    get_vertices(face, vertices);
    for (ENTITY* e : vertices) {
        const vertexmap* map = find_vertexmap(e);
        if (map == nullptr || map->get_Vertex1D() == nullptr)
            continue;
        const SPAposition q = static_cast<VERTEX*>(e)->position();
        const SPAposition top(q.x(), q.y(), 0.0);
        const SPAposition bottom(q.x(), q.y(), -thickness);
        found.push_back({top, bottom, map->get_Vertex1D(), map->get_GenerationCounter()});
    }
    std::sort(found.begin(), found.end(),
              [](const face_vertex& a, const face_vertex& b) { return a.top.x() < b.top.x(); });
    return found;
}

sided_vertex face_vertex_of(const SPAposition& p, const std::vector<face_vertex>& face_vertices, int& generation)
{
    generation = 0;
    const auto first = std::lower_bound(
        face_vertices.begin(), face_vertices.end(), p.x() - 2.0 * SPAresabs,
        [](const face_vertex& v, double x) { return v.top.x() < x; });
    for (auto v = first; v != face_vertices.end() && v->top.x() <= p.x() + 2.0 * SPAresabs; ++v) {
        generation = v->generation;
        if (same_point(p, v->top))
            return {v->outline, 0};
        if (same_point(p, v->bottom))
            return {v->outline, 1};
    }
    generation = 0;
    return {};
}

EDGE* outline_edge_between(VERTEX* a, VERTEX* b, const ENTITY_LIST& outline_edges)
{
    for (ENTITY* e : outline_edges) {
        auto* edge = static_cast<EDGE*>(e);
        if ((edge->start() == a && edge->end() == b) || (edge->start() == b && edge->end() == a))
            return edge;
    }
    return nullptr;
}

// The edges of the far sheet face that no outline edge names (the corners
// a feature rounded or cut in the 2D body) are copies of the near face's
// edges a thickness down: they take the marks the near edges carry (the
// feature that made them), as a copy does, so that either face leads a pick
// to that feature.
bool lies_under(const EDGE* far, const EDGE* near, const SPAvector& down)
{
    return same_point(far->start()->position(), near->start()->position() + down) &&
           same_point(far->end()->position(), near->end()->position() + down);
}

void carry_marks_to_far_face(const ENTITY_LIST& edges, double thickness, const plate_placement& place)
{
    if (place)
        return;
    const SPAvector down(0.0, 0.0, -thickness);
    std::vector<EDGE*> near, far;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        if (find_edgemap(edge) != nullptr || find_entity_type(edge) != nullptr)
            continue;
        const double z = edge->start()->position().z();
        if (std::fabs(z) < SPAresabs)
            near.push_back(edge);
        else if (std::fabs(z + thickness) < SPAresabs)
            far.push_back(edge);
    }
    for (EDGE* f : far)
        for (EDGE* n : near)
            if (n->attrib() != nullptr && lies_under(f, n, down)) {
                copy_attrib(n, f);
                break;
            }
}

// Maps that came along with copied or swept topology say nothing about the
// new plate: they go before it is mapped afresh.
template <class A>
void drop_all(ENTITY* e, A* (*find)(const ENTITY*))
{
    while (A* a = find(e))
        a->lose();
}

}  // namespace

void map_plate_to_outline(BODY* plate, BODY* outline, ENTITY* flat, double thickness, const plate_placement& place)
{
    map_plate_to_outlines(plate, std::vector<BODY*>{outline}, flat, thickness, place);
}

std::vector<BODY*> outlines_mapped_in(BODY* body2d, BODY* own_outline)
{
    std::vector<BODY*> outlines{own_outline};
    ENTITY_LIST edges;
    get_edges(body2d, edges);
    for (ENTITY* e : edges) {
        const edgemap* map = find_edgemap(e);
        ENTITY* owner = map != nullptr && map->get_Edge1D() != nullptr ? get_owner(map->get_Edge1D()) : nullptr;
        if (!is_BODY(owner))
            continue;
        auto* outline = static_cast<BODY*>(owner);
        if (std::find(outlines.begin(), outlines.end(), outline) == outlines.end())
            outlines.push_back(outline);
    }
    return outlines;
}

std::vector<VERTEX*> map_plate_to_outlines(BODY* plate, const std::vector<BODY*>& outlines, ENTITY* flat,
                                           double thickness, const plate_placement& place, BODY* swept_face)
{
    std::vector<VERTEX*> mapped;
    ENTITY_LIST outline_vertices;
    ENTITY_LIST outline_edges;
    for (BODY* outline : outlines) {
        get_vertices(outline, outline_vertices);
        get_edges(outline, outline_edges);
    }
    ENTITY_LIST vertices;
    ENTITY_LIST edges;
    get_vertices(plate, vertices);
    get_edges(plate, edges);

    for (ENTITY* e : vertices)
        drop_all(e, find_vertexmap);
    for (ENTITY* e : edges) {
        drop_all(e, find_edgemap);
        drop_all(e, find_entity_type);
    }
    drop_all(plate, find_entitymap);

    const std::vector<face_vertex> face_vertices = face_vertices_of(swept_face, thickness, place);
    for (ENTITY* e : vertices) {
        const SPAposition at = static_cast<VERTEX*>(e)->position();
        int generation = 0;
        sided_vertex found = outline_vertex_of(at, outline_vertices, thickness, place);
        if (found.outline == nullptr)
            found = face_vertex_of(at, face_vertices, generation);
        if (found.outline != nullptr) {
            new vertexmap(e, found.outline, generation, found.side);
            mapped.push_back(found.outline);
        }
    }
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        const vertexmap* start = find_vertexmap(edge->start());
        const vertexmap* end = find_vertexmap(edge->end());
        if (start == nullptr || end == nullptr)
            continue;
        if (start->get_Side3D() != end->get_Side3D()) {
            new entity_type(edge, entity_type_codes::thickness_edge);
            continue;
        }
        if (EDGE* outline_edge = outline_edge_between(start->get_Vertex1D(), end->get_Vertex1D(), outline_edges))
            new edgemap(edge, outline_edge, 0, start->get_Side3D());
    }
    carry_marks_to_far_face(edges, thickness, place);
    new entitymap(plate, flat);
    std::sort(mapped.begin(), mapped.end());
    mapped.erase(std::unique(mapped.begin(), mapped.end()), mapped.end());
    return mapped;
}

void mark_plate_faces(BODY* body, bool straight)
{
    ENTITY_LIST faces;
    get_faces(body, faces);
    for (ENTITY* e : faces) {
        drop_all(e, find_entity_type);
        const SURFACE* surface = static_cast<FACE*>(e)->geometry();
        // The cylinders of a straight plate are its sides (rounded corners,
        // holes), not bend faces.
        bool main = !straight && dynamic_cast<const CONE*>(surface) != nullptr;
        if (const auto* plane = dynamic_cast<const PLANE*>(surface); plane != nullptr && straight)
            main = std::fabs(std::fabs(plane->normal().z()) - 1.0) < SPAresnor;
        new entity_type(e, main ? entity_type_codes::main_face : entity_type_codes::side_face);
    }
}
