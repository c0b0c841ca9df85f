/*
 * Keeps the table that ties the numbered faces, edges and vertices of a native shape to kernel
 * entities, and answers questions about the shape's own sub-shapes. set_native swaps the shape and
 * drops what was derived from the old one; reset_maps then sizes the tables before the map calls
 * fill them, since a number beyond the size is ignored. Numbers start at 1, and 0 or null means no
 * match.
 */
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"

#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

void occ_shape::set_native(std::shared_ptr<const void> shape)
{
    native_ = std::move(shape);
    sub_shape_maps_.reset();
    healed_faces_ = 0;
    reset_maps(0, 0, 0);
}

void occ_shape::reset_maps(int faces, int edges, int vertices)
{
    // Slot 0 stays null because numbering starts at 1: 6 faces take 7 slots, and at() accepts 1 to
    // 6.
    faces_.assign(static_cast<std::size_t>(faces) + 1, nullptr);
    edges_.assign(static_cast<std::size_t>(edges) + 1, nullptr);
    vertices_.assign(static_cast<std::size_t>(vertices) + 1, nullptr);
    index_.clear();
}

namespace {

template <class T>
T* at(const std::vector<T*>& v, int i)
{
    return i > 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : nullptr;
}

template <class T>
void put(std::vector<T*>& v, std::unordered_map<const ENTITY*, int>& index, int i, T* e)
{
    if (i <= 0 || i >= static_cast<int>(v.size()))
        return;
    v[static_cast<std::size_t>(i)] = e;
    const ENTITY* key = e;
    // One index serves all three kinds, so index_of gives a number without its kind: 3 may be face
    // 3 or edge 3.
    index[key] = i;
}

}  // namespace

FACE* occ_shape::face(int i) const { return at(faces_, i); }
EDGE* occ_shape::edge(int i) const { return at(edges_, i); }
VERTEX* occ_shape::vertex(int i) const { return at(vertices_, i); }

int occ_shape::index_of(const ENTITY* e) const
{
    auto it = index_.find(e);
    return it == index_.end() ? 0 : it->second;
}

void occ_shape::map_face(int i, FACE* f) { put(faces_, index_, i, f); }
void occ_shape::map_edge(int i, EDGE* e) { put(edges_, index_, i, e); }
void occ_shape::map_vertex(int i, VERTEX* v) { put(vertices_, index_, i, v); }

namespace {

struct held_sub_shape_maps {
    TopTools_IndexedMapOfShape faces, edges, vertices;

    const TopTools_IndexedMapOfShape& of(occ_sub_kind kind) const
    {
        switch (kind) {
        case occ_sub_kind::face:
            return faces;
        case occ_sub_kind::edge:
            return edges;
        default:
            return vertices;
        }
    }
};

const held_sub_shape_maps& sub_shape_maps_of(const occ_shape& s)
{
    // Built on the first question and kept with the shape until set_native resets it. An empty
    // shape gets empty maps, so its counts are 0.
    if (!s.sub_shape_maps()) {
        auto maps = std::make_shared<held_sub_shape_maps>();
        if (!s.empty()) {
            TopExp::MapShapes(occ_native(s), TopAbs_FACE, maps->faces);
            TopExp::MapShapes(occ_native(s), TopAbs_EDGE, maps->edges);
            TopExp::MapShapes(occ_native(s), TopAbs_VERTEX, maps->vertices);
        }
        s.keep_sub_shape_maps(std::move(maps));
    }
    return *static_cast<const held_sub_shape_maps*>(s.sub_shape_maps().get());
}

}  // namespace

int occ_sub_count(const occ_shape& s, occ_sub_kind kind) { return sub_shape_maps_of(s).of(kind).Extent(); }

int occ_sub_index(const occ_shape& s, occ_sub_kind kind, const TopoDS_Shape& sub)
{
    // FindIndex gives 0 for a shape that is not in the map; orientation does not matter to the
    // comparison.
    return sub_shape_maps_of(s).of(kind).FindIndex(sub);
}

// The number must lie in 1 to occ_sub_count of the same kind.
const TopoDS_Shape& occ_sub_shape(const occ_shape& s, occ_sub_kind kind, int i) { return sub_shape_maps_of(s).of(kind)(i); }
