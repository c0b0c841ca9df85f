/*
 * Answers which vertex or edge of a plate's solid carries a given outline entity, generation and
 * side. A lookup first gets the plate's listing, made or renewed on demand, then finds the name in
 * it and checks the remembered entity against the solid as it is now. An empty optional sends the
 * caller to a plain search, while an optional holding null is a definite answer that nothing has
 * the name. Listings are dropped by forget, by a rollback and by a change of body pointer.
 */
#include "model/objects/solid_entity_index.h"

#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <climits>
#include <functional>
#include <type_traits>

namespace {

// The generation an edge is filed under in edges_of_any_generation.
constexpr int any_edge_generation = INT_MIN;

// With any_edge_generation the generation is not compared, so the check made on an answer also
// works for keys filed without one.
template <class Map>
bool map_names(const Map* map, int generation, int side)
{
    return map != nullptr && map->get_Side3D() == side &&
           (generation == any_edge_generation || map->get_GenerationCounter() == generation);
}

bool vertex_mapped_as(const ENTITY* e, const ENTITY* outline, int generation, int side)
{
    const vertexmap* map = find_vertexmap(e);
    return map_names(map, generation, side) && map->get_Vertex1D() == outline;
}

bool edge_mapped_as(const ENTITY* e, const ENTITY* outline, int generation, int side)
{
    const edgemap* map = find_edgemap(e);
    return map_names(map, generation, side) && map->get_Edge1D() == outline;
}

}  // namespace

std::size_t solid_entity_index::name_hash::operator()(const name& n) const
{
    // The different multipliers keep swapped numbers apart: generation 1 on side 0 and generation
    // 0 on side 1 would otherwise tend to share a hash.
    std::size_t h = std::hash<const ENTITY*>()(n.outline);
    h ^= std::hash<int>()(n.generation) * 0x9e3779b97f4a7c15ULL;
    h ^= std::hash<int>()(n.side) * 0xc2b2ae3d27d4eb4fULL;
    return h;
}

solid_entity_index::solid_entity_index() : rollbacks_seen_(bb_rollback_count()) {}

void solid_entity_index::forget(const flat_object* plate) { solids_.erase(plate); }

solid_entity_index::solid solid_entity_index::list(BODY* body)
{
    solid listed;
    listed.body = body;
    auto file = [](by_name& map, const name& key, ENTITY* e) {
        // The first entity is set once and the last is overwritten each time, so edges A, B, C of
        // one name leave A and C. This relies on filing in the order of the kernel's list.
        first_and_last& at = map[key];
        if (at.first == nullptr)
            at.first = e;
        at.last = e;
    };
    ENTITY_LIST vertices;
    get_vertices(body, vertices);
    for (ENTITY* e : vertices)
        if (const vertexmap* map = find_vertexmap(e))
            file(listed.vertices, {map->get_Vertex1D(), map->get_GenerationCounter(), map->get_Side3D()}, e);
    ENTITY_LIST edges;
    get_edges(body, edges);
    for (ENTITY* e : edges)
        if (const edgemap* map = find_edgemap(e)) {
            file(listed.edges, {map->get_Edge1D(), map->get_GenerationCounter(), map->get_Side3D()}, e);
            // Filed a second time because the entries by generation do not tell which of two
            // generations came last in the list.
            file(listed.edges_of_any_generation, {map->get_Edge1D(), any_edge_generation, map->get_Side3D()}, e);
        }
    return listed;
}

const solid_entity_index::solid* solid_entity_index::listed(const flat_object* plate)
{
    if (plate == nullptr)
        return nullptr;
    // Checked before any listing is used, since a rollback may have put back other solids for all
    // plates, not just this one.
    if (bb_rollback_count() != rollbacks_seen_) {
        solids_.clear();
        rollbacks_seen_ = bb_rollback_count();
    }
    BODY* body = plate->get_Body3D();
    // A solid the flat did not map itself may have been changed in place.
    if (body == nullptr || plate->known_SolidMaps() == nullptr)
        return nullptr;
    // A fresh entry is empty and must be filled; an old one is kept while the body pointer is the
    // same. A change behind the same pointer is not seen here, so it has to be told through
    // forget.
    auto [at, added] = solids_.try_emplace(plate);
    if (added || at->second.body != body)
        at->second = list(body);
    // The pointer stays good while other plates are added, but not after this plate's entry is
    // erased.
    return &at->second;
}

template <class Entity>
std::optional<Entity*> solid_entity_index::answer(const by_name& map, const name& key, bool last, const solid& in)
{
    const auto found = map.find(key);
    // The listing covers the whole body, so a missing name means that no entity has it.
    if (found == map.end())
        return static_cast<Entity*>(nullptr);
    ENTITY* e = last ? found->second.last : found->second.first;
    if (e == nullptr || e->is_lost() || get_owner(e) != in.body)
        return std::nullopt;
    constexpr bool is_vertex = std::is_same_v<Entity, VERTEX>;
    const bool still_named = is_vertex ? vertex_mapped_as(e, key.outline, key.generation, key.side)
                                       : edge_mapped_as(e, key.outline, key.generation, key.side);
    // A renamed entity gives no answer rather than null, because another entity may still carry
    // the name.
    if (!still_named)
        return std::nullopt;
    return static_cast<Entity*>(e);
}

std::optional<VERTEX*> solid_entity_index::vertex(const flat_object* plate, const VERTEX* outline, int generation,
                                                  int side)
{
    const solid* in = listed(plate);
    if (in == nullptr)
        return std::nullopt;
    return answer<VERTEX>(in->vertices, {outline, generation, side}, false, *in);
}

std::optional<EDGE*> solid_entity_index::edge(const flat_object* plate, const EDGE* outline, int generation, int side,
                                              bool last)
{
    const solid* in = listed(plate);
    if (in == nullptr)
        return std::nullopt;
    return answer<EDGE>(in->edges, {outline, generation, side}, last, *in);
}

std::optional<EDGE*> solid_entity_index::last_edge_of_any_generation(const flat_object* plate, const EDGE* outline,
                                                                     int side)
{
    const solid* in = listed(plate);
    if (in == nullptr)
        return std::nullopt;
    return answer<EDGE>(in->edges_of_any_generation, {outline, any_edge_generation, side}, true, *in);
}
