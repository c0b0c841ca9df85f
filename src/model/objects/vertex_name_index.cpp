#include "model/objects/vertex_name_index.h"

#include "model/objects/mapping_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

namespace {

struct VertexName {
    const VERTEX* outline_vertex = nullptr;
    int generation = 0;
    bool operator==(const VertexName&) const = default;
};

struct VertexNameHash {
    std::size_t operator()(const VertexName& name) const
    {
        return std::hash<const VERTEX*>()(name.outline_vertex) ^
               (std::hash<int>()(name.generation) * 0x9e3779b97f4a7c15ULL);
    }
};

// A body's vertices by name, as listed when the index was built; a name
// that several vertices carried maps to null and is never answered here.
using BodyIndex = std::unordered_map<VertexName, VERTEX*, VertexNameHash>;

struct OpenIndexes {
    std::unordered_map<const BODY*, BodyIndex> bodies;
};

// The index of the open scope; null when none is open.
std::unique_ptr<OpenIndexes> open_indexes;

VertexName name_of(const ENTITY* e)
{
    const vertexmap* map = find_vertexmap(e);
    return map != nullptr ? VertexName{map->get_Vertex1D(), map->get_GenerationCounter()} : VertexName{};
}

BodyIndex build_index(BODY* body)
{
    BodyIndex index;
    ENTITY_LIST vertices;
    get_vertices(body, vertices);
    for (ENTITY* e : vertices) {
        const VertexName name = name_of(e);
        if (name.outline_vertex == nullptr)
            continue;
        const auto [at, added] = index.try_emplace(name, static_cast<VERTEX*>(e));
        if (!added)
            at->second = nullptr;
    }
    return index;
}

VERTEX* search_plainly(BODY* body, const VERTEX* outline_vertex, int generation)
{
    ENTITY_LIST vertices;
    get_vertices(body, vertices);
    for (ENTITY* e : vertices)
        if (carries_vertex_name(e, outline_vertex, generation))
            return static_cast<VERTEX*>(e);
    return nullptr;
}

// The indexed vertex when the index may answer for the name; null to search
// plainly.
VERTEX* indexed(BODY* body, const VERTEX* outline_vertex, int generation)
{
    auto [at, added] = open_indexes->bodies.try_emplace(body);
    if (added)
        at->second = build_index(body);
    const auto found = at->second.find(VertexName{outline_vertex, generation});
    VERTEX* vertex = found != at->second.end() ? found->second : nullptr;
    if (vertex == nullptr || vertex->is_lost() || !carries_vertex_name(vertex, outline_vertex, generation) ||
        get_owner(vertex) != body)
        return nullptr;
    return vertex;
}

}  // namespace

bool carries_vertex_name(const ENTITY* e, const VERTEX* outline_vertex, int generation)
{
    const vertexmap* map = find_vertexmap(e);
    return map != nullptr && map->get_Vertex1D() == outline_vertex && map->get_GenerationCounter() == generation;
}

VERTEX* find_named_vertex(BODY* body, const VERTEX* outline_vertex, int generation)
{
    if (body == nullptr)
        return nullptr;
    if (open_indexes)
        if (VERTEX* vertex = indexed(body, outline_vertex, generation))
            return vertex;
    return search_plainly(body, outline_vertex, generation);
}

VertexNameIndexScope::VertexNameIndexScope() : outermost_(open_indexes == nullptr)
{
    if (outermost_)
        open_indexes = std::make_unique<OpenIndexes>();
}

VertexNameIndexScope::~VertexNameIndexScope()
{
    if (outermost_)
        open_indexes.reset();
}
