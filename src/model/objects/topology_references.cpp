#include "model/objects/topology_references.h"

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/flat_roster.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/plate_cut_batch.h"
#include "model/objects/solid_entity_index.h"
#include "model/objects/vertex_name_index.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/transform.h"

#include <functional>
#include <optional>

namespace {

// The flat whose outline holds the entity: the outline body's entitymap.
flat_object* flat_of_outline(ENTITY* outline_entity)
{
    if (outline_entity == nullptr)
        return nullptr;
    ENTITY* body = nullptr;
    if (!api_get_owner(outline_entity, body).ok())
        return nullptr;
    const entitymap* map = find_entitymap(body);
    ENTITY* owner = map != nullptr ? map->get_EntityPointer() : nullptr;
    return is_flat_object(owner) ? static_cast<flat_object*>(owner) : nullptr;
}

// Calls visit with the plates of the features before the flat's own,
// nearest first, until it answers true; answers whether one did. A search
// mostly ends at a near neighbour, so the plates further back are not
// listed at all.
template <class Visit>
bool find_in_earlier_plates(const flat_object* flat, Visit&& visit)
{
    const feature* own = flat->get_OwningFeature();
    if (const flat_roster* roster = flat_roster::open_for(own))
        return roster->find_before_nearest_first(own, [&](const flat_object* plate) {
            return plate->get_Operation() && visit(plate);
        });
    ENTITY_LIST objects;
    for (feature* f = own != nullptr ? own->get_PreviousFeature() : nullptr; f != nullptr;
         f = f->get_PreviousFeature()) {
        objects.clear();
        f->get_Objects(objects);
        for (ENTITY* e : objects)
            if (is_flat_object(e) && static_cast<flat_object*>(e)->get_Operation() &&
                visit(static_cast<const flat_object*>(e)))
                return true;
    }
    return false;
}

// find_in_earlier_plates for the plates whose solid may hold a vertex
// mapped to the outline vertex; the others are passed over unvisited (the
// pass's roster knows them without asking each).
template <class Visit>
bool find_in_earlier_plates_mapping(const flat_object* flat, const VERTEX* outline_vertex, Visit&& visit)
{
    auto mapping = [&](const flat_object* plate) {
        return plate->get_Operation() && plate->may_map_OutlineVertex(outline_vertex) && visit(plate);
    };
    const feature* own = flat->get_OwningFeature();
    if (const flat_roster* roster = flat_roster::open_for(own))
        return roster->find_mapping_before_nearest_first(own, outline_vertex, mapping);
    return find_in_earlier_plates(flat, mapping);
}

// The first (or last) entity of the body's list that matches.
template <class T>
T* search(BODY* body, void (*list_of)(ENTITY*, ENTITY_LIST&), const std::function<bool(ENTITY*)>& matches,
          bool last = false)
{
    if (body == nullptr)
        return nullptr;
    ENTITY_LIST list;
    list_of(body, list);
    T* found = nullptr;
    for (ENTITY* e : list)
        if (matches(e)) {
            found = static_cast<T*>(e);
            if (!last)
                break;
        }
    return found;
}

// The index of the pass's roster that lists the plate's feature; none
// outside a pass.
solid_entity_index* pass_solid_index_of(const flat_object* plate)
{
    const flat_roster* roster = flat_roster::open_for(plate->get_OwningFeature());
    return roster != nullptr ? &roster->solid_entities() : nullptr;
}

// The first vertex of the plate's solid with the map, through the pass's
// index where it answers, else by listing the solid.
VERTEX* mapped_solid_vertex(const flat_object* plate, const VERTEX* outline, int generation, int side,
                     const std::function<bool(ENTITY*)>& same_vertex)
{
    if (solid_entity_index* index = pass_solid_index_of(plate))
        if (const std::optional<VERTEX*> found = index->vertex(plate, outline, generation, side))
            return *found;
    return search<VERTEX>(plate->get_Body3D(), get_vertices, same_vertex);
}

// The first (or last) edge of the plate's solid with the map, as
// solid_vertex finds a vertex.
EDGE* mapped_solid_edge(const flat_object* plate, const EDGE* outline, int generation, int side, bool last,
                 const std::function<bool(ENTITY*)>& same_edge)
{
    if (solid_entity_index* index = pass_solid_index_of(plate))
        if (const std::optional<EDGE*> found = index->edge(plate, outline, generation, side, last))
            return *found;
    return search<EDGE>(plate->get_Body3D(), get_edges, same_edge, last);
}

SPAbox piece_box(ENTITY* e)
{
    ENTITY_LIST list;
    list.add(e);
    SPAposition low, high;
    if (!api_get_entity_box(list, low, high).ok())
        return SPAbox();
    return SPAbox(low, high);
}

// A plate's face with cuts still queued (plate_cut_batch.h) is searched as
// it stands for an outline's own piece (generation 0) that no queued cut
// reaches: the cuts can neither remove, split nor move it, so it is what
// the face will hold. Anything else is looked for once the cuts are out,
// by search_cut_face when given. A search_cut_face answers as the plain
// search for the first match does (a search by name through an index): it
// looks through the face before its cuts as well.
template <class T>
T* search_face(const flat_object* flat, int generation, void (*list_of)(ENTITY*, ENTITY_LIST&),
               const std::function<bool(ENTITY*)>& matches, bool last = false,
               const std::function<T*(BODY*)>& search_cut_face = nullptr)
{
    if (generation == 0 && plate_cut_batch::queued_reach(flat, SPAbox())) {
        BODY* before = flat->get_Body2DBeforeQueuedCuts();
        T* found = search_cut_face && !last ? search_cut_face(before) : search<T>(before, list_of, matches, last);
        if (found != nullptr && !plate_cut_batch::queued_reach(flat, piece_box(found)))
            return found;
    }
    if (search_cut_face)
        return search_cut_face(flat->get_Body2D());
    return search<T>(flat->get_Body2D(), list_of, matches, last);
}

}  // namespace

// ---- VERTEX_REFERENCE -----------------------------------------------------------------------------

flat_object* VERTEX_REFERENCE::get_FlatObject() const { return flat_of_outline(vertex_); }

feature* VERTEX_REFERENCE::get_Feature() const
{
    const flat_object* flat = get_FlatObject();
    return flat != nullptr ? flat->get_OwningFeature() : nullptr;
}

void VERTEX_REFERENCE::add_feature_to(ENTITY_LIST& list) const
{
    if (feature* f = is_set() ? get_Feature() : nullptr)
        list.add(f);
}

int VERTEX_REFERENCE::find_vertex(VERTEX*& found) const
{
    found = nullptr;
    if (!is_set())
        return not_found;
    auto same_piece = [this](ENTITY* v) { return carries_vertex_name(v, vertex_, generation_); };
    // By name, through the index of an open VertexNameIndexScope.
    auto named_in = [this](BODY* body) { return find_named_vertex(body, vertex_, generation_); };
    const flat_object* flat = get_FlatObject();
    if (flat != nullptr) {
        found = search_face<VERTEX>(flat, generation_, get_vertices, same_piece, false, named_in);
        if (found == nullptr && generation_ != 0)
            find_in_earlier_plates(
                flat, [&](const flat_object* plate) { return (found = named_in(plate->get_Body2D())) != nullptr; });
        if (found != nullptr)
            return found_in_2d;
    }
    found = vertex_;
    return found_in_outline;
}

int VERTEX_REFERENCE::get_Position(SPAposition& position) const
{
    position = SPAposition(0.0, 0.0, 0.0);
    VERTEX* found = nullptr;
    const int result = find_vertex(found);
    if (found != nullptr)
        position = found->position();
    return result;
}

bool VERTEX_REFERENCE::is_valid() const
{
    VERTEX* found = nullptr;
    if (find_vertex(found) != found_in_2d || found == nullptr || found->is_lost())
        return false;
    const APOINT* point = found->geometry();
    return point != nullptr && !point->is_lost();
}

bool VERTEX_REFERENCE::touches_any(const ENTITY_LIST& list) const
{
    VERTEX* found = nullptr;
    if (!is_set() || find_vertex(found) == not_found || found == nullptr)
        return false;
    for (int i = 0; i < found->count_edges(); ++i)
        if (ENTITY* owner = find_picked_feature(found->edge(i)); owner != nullptr && list.contains(owner))
            return true;
    return false;
}

bool VERTEX_REFERENCE::find_current_vertex(VERTEX*& found) const
{
    found = nullptr;
    const flat_object* flat = is_set() ? get_FlatObject() : nullptr;
    if (flat == nullptr)
        return false;
    auto same_vertex = [this](ENTITY* v) {
        const vertexmap* map = find_vertexmap(v);
        return map != nullptr && map->get_Vertex1D() == vertex_ && map->get_GenerationCounter() == generation_ &&
               map->get_Side3D() == side_;
    };
    // Solids known to hold no vertex mapped to the outline vertex are passed
    // over unlisted: the answer is the same, in the same order.
    if (find_in_earlier_plates_mapping(flat, vertex_, [&](const flat_object* plate) {
            return (found = mapped_solid_vertex(plate, vertex_, generation_, side_, same_vertex)) != nullptr;
        }))
        return true;
    if (flat->may_map_OutlineVertex(vertex_))
        found = mapped_solid_vertex(flat, vertex_, generation_, side_, same_vertex);
    return found != nullptr;
}

bool VERTEX_REFERENCE::get_ModelPosition(SPAposition& position) const
{
    VERTEX* found = nullptr;
    if (find_current_vertex(found)) {
        position = found->position() * get_owner_body_transf(found);
        return true;
    }
    // A cut may have taken the vertex out of the solid (a relief along the
    // whole edge): an outline vertex of the plate itself still stands where
    // the plate's outline puts it, and moves with the outline, so that what
    // is measured from it follows the plate. A split-off piece has no such
    // place of its own.
    const flat_object* flat = get_FlatObject();
    if (generation_ != 0 || flat == nullptr || !flat->get_Operation() || flat->get_Body3D() == nullptr)
        return false;
    SPAposition p;
    if (get_Position(p) == not_found)
        return false;
    // The plate is swept from its outline's plane down by the thickness.
    if (side_ == 1)
        p = p + SPAvector(0.0, 0.0, -flat->get_Thickness());
    position = p * get_owner_body_transf(flat->get_Body3D());
    return true;
}

// ---- EDGE_REFERENCE -------------------------------------------------------------------------------

flat_object* EDGE_REFERENCE::get_FlatObject() const { return flat_of_outline(edge_); }

// An arc a fillet made belongs to the fillet, not to the flat it rounds:
// what hangs on the arc must follow the fillet.
feature* EDGE_REFERENCE::get_Feature() const
{
    FeatureKindsNeighbour& kinds = feature_kinds_neighbour();
    if (EDGE* edge = find_edge(); edge != nullptr)
        if (ENTITY* marked = kinds.feature_of_edge_attribute(edge); marked != nullptr && kinds.is_fillet_feature(marked))
            return static_cast<feature*>(marked);
    const flat_object* flat = get_FlatObject();
    return flat != nullptr ? flat->get_OwningFeature() : nullptr;
}

EDGE* EDGE_REFERENCE::find_edge() const
{
    const flat_object* flat = is_set() ? get_FlatObject() : nullptr;
    if (flat == nullptr)
        return nullptr;
    auto same_piece = [this](ENTITY* e) {
        const edgemap* map = find_edgemap(e);
        return map != nullptr && map->get_Edge1D() == edge_ && map->get_GenerationCounter() == generation_;
    };
    if (EDGE* found = search_face<EDGE>(flat, generation_, get_edges, same_piece, true))
        return found;
    EDGE* found = nullptr;
    if (generation_ != 0)
        find_in_earlier_plates(flat, [&](const flat_object* plate) {
            return (found = search<EDGE>(plate->get_Body2D(), get_edges, same_piece)) != nullptr;
        });
    return found;
}

EDGE* EDGE_REFERENCE::find_current_edge() const
{
    const flat_object* flat = is_set() ? get_FlatObject() : nullptr;
    if (flat == nullptr)
        return nullptr;
    auto same_edge = [this](ENTITY* e) {
        const edgemap* map = find_edgemap(e);
        return map != nullptr && map->get_Edge1D() == edge_ && map->get_GenerationCounter() == generation_ &&
               map->get_Side3D() == side_;
    };
    EDGE* found_earlier = nullptr;
    // A cut's edge stands on the plates the cut reached; the others (most
    // of a part's plates) are passed over by their boxes, so that a pass
    // that looks up every cut's edges costs in proportion to the cuts.
    if (!flat->get_Operation()) {
        const SPAbox reach = flat->get_Body2DBox();
        if (find_in_earlier_plates(flat, [&](const flat_object* plate) {
                return plate->may_Reach(reach) &&
                       (found_earlier = mapped_solid_edge(plate, edge_, generation_, side_, false, same_edge)) != nullptr;
            }))
            return found_earlier;
    }
    if (EDGE* found = mapped_solid_edge(flat, edge_, generation_, side_, true, same_edge))
        return found;
    auto same_side = [this](ENTITY* e) {
        const edgemap* map = find_edgemap(e);
        return map != nullptr && map->get_Edge1D() == edge_ && map->get_Side3D() == side_;
    };
    if (solid_entity_index* index = pass_solid_index_of(flat))
        if (const std::optional<EDGE*> found = index->last_edge_of_any_generation(flat, edge_, side_))
            return *found;
    return search<EDGE>(flat->get_Body3D(), get_edges, same_side, true);
}
