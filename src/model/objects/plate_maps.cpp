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
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct sided_vertex {
    VERTEX* outline = nullptr;
    int side = 0;
    int generation = 0;
};

bool same_point(const SPAposition& a, const SPAposition& b)
{
    return std::fabs(a.x() - b.x()) < SPAresabs && std::fabs(a.y() - b.y()) < SPAresabs &&
           std::fabs(a.z() - b.z()) < SPAresabs;
}

// Things found by where they stand, kept in order of x so that a look-up
// reads only those within the tolerance in x: mapping a plate with many
// corners stays N log N instead of matching each vertex against each.
template <class T>
class by_position {
public:
    void add(const SPAposition& at, T item) { entries_.push_back({at, std::move(item), entries_.size()}); }
    void sort()
    {
        std::sort(entries_.begin(), entries_.end(),
                  [](const entry& a, const entry& b) { return a.at.x() < b.at.x(); });
    }
    // The item standing at p that the test accepts and was added first (as
    // a walk through the list would find it), else nullptr.
    template <class Accept>
    const T* find(const SPAposition& p, Accept&& accept) const
    {
        const auto first = std::lower_bound(entries_.begin(), entries_.end(), p.x() - 2.0 * SPAresabs,
                                            [](const entry& e, double x) { return e.at.x() < x; });
        const entry* found = nullptr;
        for (auto e = first; e != entries_.end() && e->at.x() <= p.x() + 2.0 * SPAresabs; ++e)
            if ((found == nullptr || e->order < found->order) && same_point(p, e->at) && accept(e->item))
                found = &*e;
        return found != nullptr ? &found->item : nullptr;
    }
    const T* find(const SPAposition& p) const
    {
        return find(p, [](const T&) { return true; });
    }

private:
    struct entry {
        SPAposition at;
        T item;
        std::size_t order = 0;
    };
    std::vector<entry> entries_;
};

// The outline vertices where their plate vertices stand: an outline vertex
// at (x, y, 0) on side 0 at place(x, y, 0) and on side 1 at
// place(x, y, -thickness).
by_position<sided_vertex> outline_vertices_by_position(const ENTITY_LIST& outline_vertices, double thickness,
                                                        const plate_placement& place)
{
    by_position<sided_vertex> index;
    for (ENTITY* e : outline_vertices) {
        const SPAposition q = static_cast<VERTEX*>(e)->position();
        const SPAposition top(q.x(), q.y(), 0.0);
        const SPAposition bottom(q.x(), q.y(), -thickness);
        index.add(place ? place(top) : top, {static_cast<VERTEX*>(e), 0});
        index.add(place ? place(bottom) : bottom, {static_cast<VERTEX*>(e), 1});
    }
    index.sort();
    return index;
}

// A plate vertex that stands on no outline vertex is a corner a feature made
// in the swept face (the ends of a rounded or cut corner): it takes the map
// of the face's vertex it was swept from, generation included, on its side.
// A placed plate is not searched.
by_position<sided_vertex> face_vertices_by_position(BODY* face, double thickness, const plate_placement& place)
{
    by_position<sided_vertex> index;
    if (face == nullptr || place)
        return index;
    ENTITY_LIST vertices;
    get_vertices(face, vertices);
    for (ENTITY* e : vertices) {
        const vertexmap* map = find_vertexmap(e);
        if (map == nullptr || map->get_Vertex1D() == nullptr)
            continue;
        const SPAposition q = static_cast<VERTEX*>(e)->position();
        index.add(SPAposition(q.x(), q.y(), 0.0), {map->get_Vertex1D(), 0, map->get_GenerationCounter()});
        index.add(SPAposition(q.x(), q.y(), -thickness), {map->get_Vertex1D(), 1, map->get_GenerationCounter()});
    }
    index.sort();
    return index;
}

// The outline edges by their two end vertices, either way round.
class outline_edges_by_ends {
public:
    explicit outline_edges_by_ends(const ENTITY_LIST& outline_edges)
    {
        for (ENTITY* e : outline_edges) {
            auto* edge = static_cast<EDGE*>(e);
            edges_.emplace(key(edge->start(), edge->end()), edge);
        }
    }
    EDGE* between(VERTEX* a, VERTEX* b) const
    {
        const auto found = edges_.find(key(a, b));
        return found != edges_.end() ? found->second : nullptr;
    }

private:
    using ends = std::pair<const VERTEX*, const VERTEX*>;
    struct ends_hash {
        std::size_t operator()(const ends& e) const
        {
            return std::hash<const VERTEX*>()(e.first) * 31u ^ std::hash<const VERTEX*>()(e.second);
        }
    };
    static ends key(const VERTEX* a, const VERTEX* b)
    {
        return std::less<const VERTEX*>()(a, b) ? ends{a, b} : ends{b, a};
    }
    std::unordered_map<ends, EDGE*, ends_hash> edges_;
};

// The edges of the far sheet face that no outline edge names (the corners
// a feature rounded or cut in the 2D body) are copies of the near face's
// edges a thickness down: they take the marks the near edges carry (the
// feature that made them), as a copy does, so that either face leads a pick
// to that feature.
void carry_marks_to_far_face(const ENTITY_LIST& edges, double thickness, const plate_placement& place)
{
    if (place)
        return;
    const SPAvector down(0.0, 0.0, -thickness);
    by_position<EDGE*> near_by_start_below;
    std::vector<EDGE*> far;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        if (find_edgemap(edge) != nullptr || find_entity_type(edge) != nullptr)
            continue;
        const double z = edge->start()->position().z();
        if (std::fabs(z) < SPAresabs && edge->attrib() != nullptr)
            near_by_start_below.add(edge->start()->position() + down, edge);
        else if (std::fabs(z + thickness) < SPAresabs)
            far.push_back(edge);
    }
    near_by_start_below.sort();
    for (EDGE* f : far) {
        const SPAposition far_end = f->end()->position();
        EDGE* const* near = near_by_start_below.find(f->start()->position(), [&](EDGE* n) {
            return same_point(far_end, n->end()->position() + down);
        });
        if (near != nullptr)
            copy_attrib(*near, f);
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

    const by_position<sided_vertex> outline_index = outline_vertices_by_position(outline_vertices, thickness, place);
    const by_position<sided_vertex> face_index = face_vertices_by_position(swept_face, thickness, place);
    for (ENTITY* e : vertices) {
        const SPAposition at = static_cast<VERTEX*>(e)->position();
        const sided_vertex* found = outline_index.find(at);
        if (found == nullptr)
            found = face_index.find(at);
        if (found != nullptr) {
            new vertexmap(e, found->outline, found->generation, found->side);
            mapped.push_back(found->outline);
        }
    }
    const outline_edges_by_ends outline_edge_index(outline_edges);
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
        if (EDGE* outline_edge = outline_edge_index.between(start->get_Vertex1D(), end->get_Vertex1D()))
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
