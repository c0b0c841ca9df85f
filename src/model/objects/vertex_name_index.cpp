#include "model/objects/vertex_name_index.h"

#include "model/objects/mapping_attribs.h"
#include "platform/kernel/entity/entity_lost_observers.h"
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

// The indexes of the open scope. An index whose body or one of whose
// vertices ends is dropped before the entity is deleted, so that no lookup
// reads an entity that is gone (its address may even serve a new one); the
// body is listed afresh at its next lookup.
struct OpenIndexes {
    // By the body, kept as a key only.
    std::unordered_map<const ENTITY*, BodyIndex> bodies;
    // The body each indexed vertex was listed in.
    std::unordered_map<const ENTITY*, const ENTITY*> listed_in;
    entity_lost_listener lost{[this](const ENTITY* e) { forget(e); }};  // last: told while the rest lives

    void forget(const ENTITY* e)
    {
        if (bodies.erase(e) > 0)
            return;
        if (const auto it = listed_in.find(e); it != listed_in.end()) {
            bodies.erase(it->second);
            listed_in.erase(it);
        }
    }
};

// The index of the open scope; null when none is open.
std::unique_ptr<OpenIndexes> open_indexes;

VertexName name_of(const ENTITY* e)
{
    const vertexmap* map = find_vertexmap(e);
    return map != nullptr ? VertexName{map->get_Vertex1D(), map->get_GenerationCounter()} : VertexName{};
}

BodyIndex build_index(BODY* body, OpenIndexes& open)
{
    BodyIndex index;
    ENTITY_LIST vertices;
    get_vertices(body, vertices);
    for (ENTITY* e : vertices) {
        const VertexName name = name_of(e);
        if (name.outline_vertex == nullptr)
            continue;
        open.listed_in[e] = body;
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
// The vertex the index names, while it still stands in the body so named;
// null otherwise.
VERTEX* standing(const BodyIndex& index, BODY* body, const VERTEX* outline_vertex, int generation)
{
    const auto found = index.find(VertexName{outline_vertex, generation});
    VERTEX* vertex = found != index.end() ? found->second : nullptr;
    if (vertex == nullptr || vertex->is_lost() || !carries_vertex_name(vertex, outline_vertex, generation) ||
        get_owner(vertex) != body)
        return nullptr;
    return vertex;
}

// The indexed vertex when the index may answer for the name; null to search
// plainly. A body changed in place since it was listed (a cut taken out of
// a plate's face) is listed again once, when a vertex its index names has
// left it, rather than searched plainly at every later lookup.
VERTEX* indexed(BODY* body, const VERTEX* outline_vertex, int generation)
{
    OpenIndexes& open = *open_indexes;
    auto [at, added] = open.bodies.try_emplace(body);
    if (added)
        at->second = build_index(body, open);
    if (VERTEX* vertex = standing(at->second, body, outline_vertex, generation))
        return vertex;
    const auto found = at->second.find(VertexName{outline_vertex, generation});
    if (added || found == at->second.end() || found->second == nullptr)
        return nullptr;
    BodyIndex fresh = build_index(body, open);
    VERTEX* vertex = standing(fresh, body, outline_vertex, generation);
    open.bodies[body] = std::move(fresh);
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
