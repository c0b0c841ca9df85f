/*
 * Finds what hangs on a sketch's outline by comparing entity pointers: the vertices that dependent
 * features refer to against the outline's own, and the source edges of projected lines against a
 * given edge. The refusal tests share one candidate list from dependent_features and differ in
 * which feature kinds they read and how closely a feature must match the side or corner. Nothing
 * in the model is changed, so the tests can be asked in any order before an edit.
 */
#include "sketch/sketch_edit_refusals.h"

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/constraint_marks.h"
#include "sketch/construction_entity.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

namespace {

// A sketch that is null or not yet in a model falls back to the active model, which may itself be
// null, so callers test the result.
smpart_manager* model_of(const sketch_feature* sketch)
{
    if (sketch != nullptr && sketch->get_SMPart() != nullptr && sketch->get_SMPart()->get_SMPartManager() != nullptr)
        return sketch->get_SMPart()->get_SMPartManager();
    return get_active_smpart_manager();
}

// The features that may stand on the sketch's outline. The dependency walk
// finds a feature through the picked-feature marks of the bodies, which a
// feature made on the outline since the last regeneration does not have
// yet; the features of the sketch's part are read as well, and each test
// below asks for the outline's own vertex entities, so no feature of
// another sketch can answer for this one.
ENTITY_LIST dependent_features(sketch_feature* sketch)
{
    smpart_manager* root = model_of(sketch);
    if (root == nullptr)
        return {};
    ENTITY_LIST features = root->get_DependentFeatures(sketch, 0);
    if (smpart* part = sketch->get_SMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            features.add(f);
    return features;
}

// Gives null for a missing object, as axis_of does; the tests below still check the object first,
// so that a null corner cannot match a feature without one.
const VERTEX* origin_of(const flat_object* object)
{
    return object != nullptr ? object->get_OriginReference().get_Vertex() : nullptr;
}

const VERTEX* axis_of(const flat_object* object)
{
    return object != nullptr ? object->get_AxisDirectionReference().get_Vertex() : nullptr;
}

// The cast is unchecked: call this only after is_flange_bend_feature has answered true.
// relief_object_of needs is_relief_feature in the same way.
const flat_object* bend_object_of(const ENTITY* f)
{
    return static_cast<const flat_object*>(static_cast<const flange_bend_feature*>(f)->get_BendObject());
}

const flat_object* relief_object_of(const ENTITY* f)
{
    return static_cast<const relief_feature*>(f)->get_ReliefObject();
}

// Either corner may be null, as in the removal test, which passes only one: a chamfer corner
// without a vertex is skipped before the comparison, so null never matches null.
bool chamfer_touches(const ENTITY* f, const VERTEX* a, const VERTEX* b)
{
    for (const ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(f); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c)) {
        const VERTEX* corner = c->get_CornerReference().get_Vertex();
        if (corner != nullptr && (corner == a || corner == b))
            return true;
    }
    return false;
}

bool fillet_touches(const ENTITY* f, const VERTEX* v)
{
    for (const ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(f); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        if (v != nullptr && c->get_CornerReference().get_Vertex() == v)
            return true;
    return false;
}

}  // namespace

// Walks each part's sketch planes across the whole model, since an edge may be projected onto a
// plane of another part. Matches are added to whatever the list already holds, and the count
// covers this call only. A null edge or no model gives 0.
int find_projected_edges(const sketch_feature* sketch, const EDGE* edge, ENTITY_LIST& found)
{
    smpart_manager* root = model_of(sketch);
    if (root == nullptr || edge == nullptr)
        return 0;
    int count = 0;
    for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            if (!is_sketch_plane(f))
                continue;
            for (construction_entity* e : static_cast<sketch_plane*>(f)->get_ConstructionEntities()) {
                auto* projected = dynamic_cast<projected_edge*>(e);
                if (projected != nullptr && projected->get_SourceEdge() == edge) {
                    found.add(projected);
                    ++count;
                }
            }
        }
    return count;
}

bool projected_edges_follow(const sketch_feature* sketch, const EDGE* edge)
{
    ENTITY_LIST found;
    return find_projected_edges(sketch, edge, found) > 0;
}

// The cast also accepts classes derived from constraint_dimension2d; other attributes on the
// vertex are passed over.
bool carries_constraint_mark(const VERTEX* vertex)
{
    if (vertex == nullptr)
        return false;
    for (ATTRIB* a = vertex->attrib(); a != nullptr; a = a->next())
        if (dynamic_cast<const constraint_dimension2d*>(a) != nullptr)
            return true;
    return false;
}

// A flange bend or relief hangs on a side from its origin to its axis
// direction: an arc there would take its bend line away.
bool dependents_refuse_arc(sketch_feature* sketch, const VERTEX* start, const VERTEX* end)
{
    for (ENTITY* f : dependent_features(sketch)) {
        const flat_object* object = is_flange_bend_feature(f) ? bend_object_of(f)
                                    : is_relief_feature(f)    ? relief_object_of(f)
                                                              : nullptr;
        // One shared corner is enough, but only in its own role. For a side V1 to V2, a bend from
        // V1 to V5 refuses the arc, while one from V2 to V1 does not.
        if (object != nullptr && (origin_of(object) == start || axis_of(object) == end))
            return true;
        // A chamfer on either end of the side refuses as well; fillets are not asked in this test.
        if (is_chamfer_feature(f) && chamfer_touches(f, start, end))
            return true;
    }
    return false;
}

// Only a bend or relief made on exactly this side (a bend's own first
// generation) stands on it whole.
bool dependents_refuse_split(sketch_feature* sketch, const VERTEX* start, const VERTEX* end)
{
    for (ENTITY* f : dependent_features(sketch)) {
        if (is_flange_bend_feature(f)) {
            const flat_object* object = bend_object_of(f);
            // Both corners must match, and both generation counts must be 0. For a side V1 to V2,
            // a bend from V1 to V5 lets the split through, and so does one from V1 to V2 whose
            // axis count is 1.
            if (object != nullptr && origin_of(object) == start && axis_of(object) == end &&
                object->get_OriginReference().get_GenerationCount() == 0 &&
                object->get_AxisDirectionReference().get_GenerationCount() == 0)
                return true;
        } else if (is_relief_feature(f)) {
            const flat_object* object = relief_object_of(f);
            // A relief needs the same two corners, but its generation counts are not asked.
            if (object != nullptr && origin_of(object) == start && axis_of(object) == end)
                return true;
        }
    }
    return false;
}

bool dependents_refuse_removal(sketch_feature* sketch, const VERTEX* vertex)
{
    for (ENTITY* f : dependent_features(sketch)) {
        // The sketch can be in its own candidate list, because its part's features are added
        // there; its own flat object must not block the removal.
        if (f == sketch)
            continue;
        if (is_flange_bend_feature(f)) {
            const flat_object* object = bend_object_of(f);
            // The origin corner counts at any generation, the axis corner only at generation 0.
            // With a bend from V1 to V2 and an axis count of 1, removing V1 is refused, while
            // removing V2 is not refused by this bend.
            if (object != nullptr &&
                (origin_of(object) == vertex ||
                 (axis_of(object) == vertex && object->get_AxisDirectionReference().get_GenerationCount() == 0)))
                return true;
        } else if (is_relief_feature(f) || is_sketch_feature(f)) {
            // For reliefs and other sketches placed on this outline, either corner refuses,
            // whatever its generation count.
            const flat_object* object =
                is_relief_feature(f) ? relief_object_of(f) : static_cast<const sketch_feature*>(f)->get_FlatObject();
            if (object != nullptr && (origin_of(object) == vertex || axis_of(object) == vertex))
                return true;
        } else if (is_chamfer_feature(f) && chamfer_touches(f, vertex, nullptr)) {
            return true;
        } else if (is_fillet_feature(f) && fillet_touches(f, vertex)) {
            return true;
        }
    }
    return false;
}

std::vector<FlangeOnSide> flanges_on_sides(sketch_feature* sketch)
{
    std::vector<FlangeOnSide> found;
    // Must come before dependent_features, which reads the sketch's part.
    if (sketch == nullptr)
        return found;
    // Gives a vertex's place in the outline, or -1 for null and for a vertex of something else.
    const auto index_of = [sketch](const VERTEX* v) {
        for (int i = 0; v != nullptr && i < sketch->get_VertexCount(); ++i)
            if (sketch->get_VertexEntity(i) == v)
                return i;
        return -1;
    };
    for (ENTITY* f : dependent_features(sketch)) {
        if (!is_flange_bend_feature(f))
            continue;
        const flat_object* object = bend_object_of(f);
        const int from = index_of(origin_of(object));
        const int to = index_of(axis_of(object));
        // The corners need not be neighbours, and the direction is kept: on a four-corner outline
        // a bend from vertex 3 to vertex 0 is reported as 3, 0. The indices hold only until
        // vertices are inserted or removed.
        if (from >= 0 && to >= 0 && from != to)
            found.push_back({static_cast<const flange_bend_feature*>(f), from, to});
    }
    return found;
}
