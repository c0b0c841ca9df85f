/*
 * Follows the map attributes between kernel topology and the model's objects. Going up, an entity
 * leads to its outline piece or its owner body, that body's map names a flat, and the flat names
 * its feature. Going down, a map yields a stored reference, which is asked for the edge or vertex
 * that is current now. The searches by position take the body to look in from plate_cut_batch,
 * because cuts may still be queued on the plate.
 */
#include "model/operations/model_queries.h"

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/plate_cut_batch.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/transform.h"

#include <vector>

namespace {

ENTITY* owner_of(ENTITY* entity)
{
    ENTITY* owner = nullptr;
    if (entity == nullptr || !api_get_owner(entity, owner).ok())
        return nullptr;
    return owner;
}

// The entity the body's map names, when the owner is a mapped body.
ENTITY* mapped_entity_of(ENTITY* owner)
{
    if (!is_BODY(owner))
        return nullptr;
    const entitymap* map = find_entitymap(owner);
    return map != nullptr ? map->get_EntityPointer() : nullptr;
}

flat_object* as_flat(ENTITY* e) { return is_flat_object(e) ? static_cast<flat_object*>(e) : nullptr; }

feature* feature_of(const flat_object* flat) { return flat != nullptr ? flat->get_OwningFeature() : nullptr; }

// The list argument picks what is gathered, edges or vertices. A null entity or a failed listing
// gives an empty vector, so callers loop without a check of their own.
std::vector<ENTITY*> listed(ENTITY* entity, outcome (*list)(ENTITY*, ENTITY_LIST&))
{
    std::vector<ENTITY*> found;
    ENTITY_LIST entities;
    if (entity != nullptr && list(entity, entities).ok())
        for (ENTITY* e : entities)
            found.push_back(e);
    return found;
}

}  // namespace

SPAposition get_vertex_position(const VERTEX* vertex) { return vertex->position(); }

SPAposition get_vertex_model_position(VERTEX* vertex)
{
    // The stored point is in body coordinates; the owner body's transform carries it into model
    // space.
    return get_vertex_position(vertex) * get_owner_body_transf(vertex);
}

// Tries the entity itself, then the body of its outline piece, then its own body. The outline
// comes before the entity's own body, so for a mapped edge or vertex a flat with a feature found
// there wins.
flat_object* find_flat_object(ENTITY* entity)
{
    if (entity == nullptr)
        return nullptr;
    if (flat_object* flat = as_flat(entity))
        return flat;
    // A flat found through the outline but without a feature is the answer
    // only when the entity's own body names no flat.
    flat_object* featureless = nullptr;
    ENTITY* outline_piece = nullptr;
    if (is_EDGE(entity)) {
        if (const edgemap* map = find_edgemap(entity))
            outline_piece = map->get_Edge1D();
    } else if (is_VERTEX(entity)) {
        if (const vertexmap* map = find_vertexmap(entity))
            outline_piece = map->get_Vertex1D();
    }
    if (outline_piece != nullptr) {
        ENTITY* owner = owner_of(outline_piece);
        // An outline piece without an owner ends the search; the entity's own body is not tried
        // then.
        if (owner == nullptr)
            return nullptr;
        if (flat_object* flat = as_flat(mapped_entity_of(owner))) {
            if (flat->get_OwningFeature() != nullptr)
                return flat;
            featureless = flat;
        }
    }
    // If the outline led to flat A without a feature and the entity's body is mapped to flat B, B
    // is returned; A is returned only when the body names no flat.
    if (flat_object* flat = as_flat(mapped_entity_of(owner_of(entity))))
        return flat;
    return featureless;
}

feature* find_owner_feature(ENTITY* entity) { return feature_of(find_flat_object(entity)); }

// Skips the entity itself and its outline, so for an edge or vertex the answer can differ from
// find_flat_object.
flat_object* find_body_flat_object(ENTITY* entity) { return as_flat(mapped_entity_of(owner_of(entity))); }

// Starts the lookup at the owner instead of the entity, so an edge's or vertex's own outline map
// plays no part.
feature* find_owner_body_feature(ENTITY* entity)
{
    ENTITY* owner = owner_of(entity);
    return owner != nullptr ? feature_of(find_flat_object(owner)) : nullptr;
}

// Settles main faces, bodies and bend-line edges directly; other entities are judged by the
// features their edges lead to.
ENTITY* find_picked_feature(ENTITY* entity)
{
    if (entity == nullptr)
        return nullptr;
    // A main face is answered here for good: without a feature on its body the result is null, and
    // its edges are not consulted.
    if (is_FACE(entity) && get_entity_type_code(entity) == entity_type_codes::main_face)
        return find_owner_body_feature(entity);
    if (is_BODY(entity))
        return mapped_entity_of(entity);
    if (is_EDGE(entity))
        if (const entitymap* map = find_entitymap(entity); map != nullptr && is_bend_line(map->get_EntityPointer()))
            return feature_of(static_cast<bend_line*>(map->get_EntityPointer())->get_FlatObject());

    FeatureKindsNeighbour& kinds = feature_kinds_neighbour();
    ENTITY* candidate = nullptr;
    ENTITY* last_flat_feature = nullptr;
    // Later edges overwrite earlier ones, and on one edge the attribute's feature overrides the
    // flat's. If the first edge gives A of a picked kind and the second gives B of another kind,
    // candidate stays A while last_flat_feature becomes B, and A is returned.
    for (ENTITY* edge : listed(entity, api_get_edges)) {
        if (feature* f = find_owner_feature(edge)) {
            last_flat_feature = f;
            if (kinds.is_picked_feature_kind(f))
                candidate = f;
        }
        if (ENTITY* by_attribute = kinds.feature_of_edge_attribute(edge))
            candidate = by_attribute;
    }
    if (candidate != nullptr)
        return candidate;
    if (last_flat_feature != nullptr)
        return last_flat_feature;
    // Reached when no edge led to a feature: the entity the owner body is mapped to answers,
    // unless it is a pipe.
    ENTITY* mapped = mapped_entity_of(owner_of(entity));
    return mapped != nullptr && !kinds.is_pipe(mapped) ? mapped : nullptr;
}

VERTEX* find_vertex_1d(const VERTEX* vertex)
{
    const vertexmap* map = find_vertexmap(vertex);
    return map != nullptr ? map->get_Vertex1D() : nullptr;
}

// Goes by way of the outline: the reference is read from the outline vertex's map, not from the
// map of the vertex passed in.
VERTEX* find_current_model_vertex(const VERTEX* vertex)
{
    const vertexmap* outline_map = find_vertexmap(find_vertex_1d(vertex));
    VERTEX* found = nullptr;
    if (outline_map == nullptr || !outline_map->get_VertexReference().find_current_vertex(found))
        return nullptr;
    return found;
}

EDGE* find_current_model_edge(EDGE* edge)
{
    if (edge == nullptr)
        return nullptr;
    const edgemap* map = find_edgemap(edge);
    const flat_object* flat = find_flat_object(edge);
    // A flat whose get_Operation() is false counts as a cut here. The edge map's reference is used
    // for a cut's edge, or for another edge only if the map names an outline edge.
    const bool cut = flat != nullptr && !flat->get_Operation();
    if (map != nullptr && (cut || map->get_Edge1D() != nullptr))
        if (EDGE* found = map->get_EdgeReference().find_current_edge())
            return found;
    // Only a cut's edge with no map goes on to the search by vertices; a map whose reference finds
    // no current edge ends in null.
    if (!cut || map != nullptr)
        return nullptr;
    // A cut's edge without a map: the edge joining the current vertices of
    // its ends, the last one in the start vertex's list.
    VERTEX* start = find_current_model_vertex(edge->start());
    VERTEX* end = find_current_model_vertex(edge->end());
    if (start == nullptr || end == nullptr)
        return nullptr;
    const std::vector<ENTITY*> end_edges = listed(end, api_get_edges);
    EDGE* found = nullptr;
    for (ENTITY* e : listed(start, api_get_edges))
        for (ENTITY* other : end_edges)
            if (e == other)
                found = static_cast<EDGE*>(e);
    return found;
}

// Both references must name the same flat, since only that flat's 2D body is searched.
EDGE_REFERENCE find_edge_reference_between(VERTEX_REFERENCE first, VERTEX_REFERENCE second)
{
    const flat_object* flat = first.get_FlatObject();
    if (flat == nullptr || flat != second.get_FlatObject())
        return {};
    for (ENTITY* e : listed(flat->get_Body2D(), api_get_edges)) {
        auto* edge = static_cast<EDGE*>(e);
        VERTEX_REFERENCE start;
        VERTEX_REFERENCE end;
        // An edge with an unmapped end cannot be compared, so it is passed over and the search
        // goes on.
        if (!get_edge_vertex_references(edge, start, end))
            continue;
        if ((start.is_equal(first) && end.is_equal(second)) || (start.is_equal(second) && end.is_equal(first))) {
            const edgemap* map = find_edgemap(edge);
            // The first edge that joins the two vertices ends the search, even when it has no map
            // and the result is the empty reference.
            return map != nullptr ? map->get_EdgeReference() : EDGE_REFERENCE();
        }
    }
    return {};
}

namespace {

bool vertex_reference_in(BODY* body, const SPAposition& position, VERTEX_REFERENCE& reference, VERTEX*& vertex)
{
    for (ENTITY* e : listed(body, api_get_vertices)) {
        auto* v = static_cast<VERTEX*>(e);
        // A vertex matches only when nearer than SPAresabs; a distance of exactly that value is
        // passed over.
        if (distance_to_point(get_vertex_position(v), position) >= SPAresabs)
            continue;
        const vertexmap* map = find_vertexmap(v);
        // The first vertex within reach decides: if it has no map, the search fails without trying
        // the others, and both outputs keep their values.
        if (map == nullptr)
            return false;
        reference = map->get_VertexReference();
        vertex = v;
        return true;
    }
    return false;
}

}  // namespace

// Cuts still queued on the plate are taken out only where they may change
// what lies at the position.
bool find_vertex_reference_at(const flat_object* flat, const SPAposition& position, VERTEX_REFERENCE& reference,
                              VERTEX*& vertex)
{
    if (flat == nullptr)
        return false;
    // False is passed because the vertex itself is handed out here, whereas the overload without
    // it passes true.
    return vertex_reference_in(plate_cut_batch::face_to_search_at(flat, position, false), position, reference,
                               vertex);
}

bool find_vertex_reference_at(const flat_object* flat, const SPAposition& position, VERTEX_REFERENCE& reference)
{
    if (flat == nullptr)
        return false;
    // The vertex found is dropped, as it may belong to a queued cut and not to the plate.
    VERTEX* vertex = nullptr;
    return vertex_reference_in(plate_cut_batch::face_to_search_at(flat, position, true), position, reference,
                               vertex);
}

// When only the end lacks a map, start has already been overwritten, so both outputs are
// meaningful only after true.
bool get_edge_vertex_references(const EDGE* edge, VERTEX_REFERENCE& start, VERTEX_REFERENCE& end)
{
    const vertexmap* start_map = find_vertexmap(edge->start());
    if (start_map == nullptr)
        return false;
    start = start_map->get_VertexReference();
    const vertexmap* end_map = find_vertexmap(edge->end());
    if (end_map == nullptr)
        return false;
    end = end_map->get_VertexReference();
    return true;
}

// is_start is written only when the result is true. On a closed edge, where one vertex is both
// ends, it is set to true.
bool is_edge_start_vertex(const EDGE* edge, const VERTEX* vertex, bool& is_start)
{
    if (edge == nullptr)
        return false;
    if (edge->start() == vertex) {
        is_start = true;
        return true;
    }
    if (edge->end() == vertex) {
        is_start = false;
        return true;
    }
    return false;
}
