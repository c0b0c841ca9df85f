// The origin and axis-direction vertex references of sketch flats and bend
// objects after a vertex went into or out of a sketch profile.

#include "model/design/feature.h"
#include "model/framework/interface_types.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/operations/sketch_topology_edits.h"
#include "model/part/smpart.h"
#include "platform/kernel/topology/edge.h"

namespace {

// Goes from the vertex to its body's flat object, then to the owning feature and its part. A null
// flat or owner gives null, on which both updates return 0 and change nothing.
smpart* part_of_profile_vertex(VERTEX* vertex)
{
    flat_object* flat = find_body_flat_object(vertex);
    feature* owner = flat != nullptr ? flat->get_OwningFeature() : nullptr;
    return owner != nullptr ? owner->get_SMPart() : nullptr;
}

// The first object of the feature that is a flat (or bend) object.
flat_object* first_flat_object(feature* f)
{
    ENTITY_LIST objects;
    f->get_Objects(objects);
    for (ENTITY* object : objects)
        if (is_flat_object(object))
            return static_cast<flat_object*>(object);
    return nullptr;
}

// Takes the first match in the order get_Objects lists them. The bend object is handed back as a
// flat_object, so callers read and set its references just as they do a flat's.
flat_object* first_bend_object(feature* f)
{
    ENTITY_LIST objects;
    f->get_Objects(objects);
    for (ENTITY* object : objects)
        if (is_bend_object(object))
            return static_cast<flat_object*>(object);
    return nullptr;
}

// Only the vertex and count change; the side is carried over from the old reference. `from` is the
// caller's copy taken before the set, so the event still records the old vertex and count.
void change_origin(flat_object* object, const VERTEX_REFERENCE& from, VERTEX* vertex, int generation)
{
    object->set_OriginReference(VERTEX_REFERENCE(vertex, generation, from.get_Side()));
    record_update_vertex_reference_event(object, PARAMETER_ORIGIN_REFERENCE, from.get_Vertex(),
                                         from.get_GenerationCount(), vertex, generation);
}

void change_axis(flat_object* object, const VERTEX_REFERENCE& from, VERTEX* vertex, int generation)
{
    object->set_AxisDirectionReference(VERTEX_REFERENCE(vertex, generation, from.get_Side()));
    record_update_vertex_reference_event(object, PARAMETER_AXIS_DIRECTION_REFERENCE, from.get_Vertex(),
                                         from.get_GenerationCount(), vertex, generation);
}

}  // namespace

// Runs inside the insertion's transaction, once the two new edges hang on their vertices.
int update_references_after_insert(VERTEX* old_end, VERTEX* new_vertex)
{
    smpart* part = old_end != nullptr ? part_of_profile_vertex(old_end) : nullptr;
    if (part == nullptr)
        return 0;
    FeatureKindsNeighbour& kinds = feature_kinds_neighbour();
    int changed = 0;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        flat_object* object = nullptr;
        if (kinds.is_sketch_feature(f))
            object = first_flat_object(f);
        else if (kinds.is_flange_bend_feature(f))
            object = first_bend_object(f);
        if (object == nullptr)
            continue;
        const VERTEX_REFERENCE origin = object->get_OriginReference();
        // With the origin at old_end, count 2, and the axis at old_end, count 1, the origin
        // becomes old_end, count 1, the axis becomes new_vertex, count 1, and `changed` rises by
        // 2. References with other counts or vertices stay.
        if (origin.get_Vertex() == old_end && origin.get_GenerationCount() == 2) {
            change_origin(object, origin, old_end, 1);
            ++changed;
        }
        const VERTEX_REFERENCE axis = object->get_AxisDirectionReference();
        if (axis.get_Vertex() == old_end && (axis.get_GenerationCount() == 1 || axis.get_GenerationCount() == 2)) {
            change_axis(object, axis, new_vertex, 1);
            ++changed;
        }
    }
    return changed;
}

// Must run while the removed vertex still belongs to the body, because the part is found through
// it.
int update_references_after_remove(VERTEX* removed, VERTEX* far_end)
{
    smpart* part = removed != nullptr ? part_of_profile_vertex(removed) : nullptr;
    if (part == nullptr)
        return 0;
    FeatureKindsNeighbour& kinds = feature_kinds_neighbour();
    // Both flags last across features, so the outcome depends on the order of the part's feature
    // list.
    bool origin_seen_at_far_end = false;
    bool axis_moved = false;
    int changed = 0;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!kinds.is_flange_bend_feature(f))
            continue;
        flat_object* object = first_bend_object(f);
        if (object == nullptr)
            continue;
        const VERTEX_REFERENCE axis = object->get_AxisDirectionReference();
        const VERTEX_REFERENCE origin = object->get_OriginReference();
        if (axis.get_Vertex() == removed) {
            if (axis.get_GenerationCount() == 1) {
                // If an earlier bend has its origin at far_end, count 1, this axis becomes
                // far_end, count 2, and that origin stays. If this axis comes first, it takes
                // count 1 and the later origin goes from 1 to 2, so the two references differ
                // either way.
                change_axis(object, axis, far_end, origin_seen_at_far_end ? 2 : 1);
                axis_moved = true;
                ++changed;
            }
        } else if (origin.get_Vertex() == far_end) {
            origin_seen_at_far_end = true;
            if (axis_moved) {
                change_origin(object, origin, far_end, origin.get_GenerationCount() + 1);
                ++changed;
            }
        }
    }
    return changed;
}
