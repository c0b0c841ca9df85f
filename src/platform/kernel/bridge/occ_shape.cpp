#include "platform/kernel/bridge/occ_bridge.h"

#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

void occ_shape::set_native(std::shared_ptr<const void> shape)
{
    native_ = std::move(shape);
    healed_faces_ = 0;
    reset_maps(0, 0, 0);
}

void occ_shape::reset_maps(int faces, int edges, int vertices)
{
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
