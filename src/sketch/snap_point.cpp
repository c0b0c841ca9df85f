/*
 * Keeps a snap point in two chains at once, its owner's attributes and its feature's snap points,
 * and moves the owner to the point's position. Erasing, detaching and losing a point first tell a
 * sketch plane that owns it, then leave the feature's chain, and only then call the base class.
 * Detaching also notes the point's neighbour in a table shared by all snap points, which attaching
 * uses to restore the order.
 */
#include "sketch/snap_point.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

#include <unordered_map>
#include <unordered_set>

KERNEL_ENTITY_DEF_RECORD(snap_point, "snap_point")

bool is_snap_point(const ENTITY* e) { return is_type<snap_point>(e); }

snap_point* as_snap_point(ATTRIB* a) { return is_snap_point(a) ? static_cast<snap_point*>(a) : nullptr; }

namespace {

// The arc of a sketch edge follows the snap point with its centre; an edge
// of anything else has nothing to follow, which is no failure.
bool move_arc_edge_centre(const snap_point& point, EDGE* edge, const SPAposition& centre)
{
    // The point's own feature comes first; the feature owning the edge is only the fallback.
    feature* owner = point.get_Feature() != nullptr ? point.get_Feature() : find_owner_feature(edge);
    if (!is_sketch_feature(owner))
        return true;
    auto* sketch = static_cast<sketch_feature*>(owner);
    if (sketch->move_ArcCenter_of_Edge(edge, centre, false, false))
        (void)sketch->apply_to_Body();
    return true;
}

// The snap point before each detached one in its feature's chain (none when
// it was the first). Not saved; only compared, never read.
std::unordered_map<const snap_point*, const ATTRIB*>& chain_places()
{
    static std::unordered_map<const snap_point*, const ATTRIB*> places;
    return places;
}

// Links s into its feature's chain straight after previous when previous is
// still in that chain, at the head otherwise.
void rejoin_feature_chain(snap_point* s, feature* in_feature, const ATTRIB* previous)
{
    feature_snap_point* before = nullptr;
    std::unordered_set<const ATTRIB*> seen;
    // Without a previous point the walk is skipped and s goes to the head. The seen set ends the
    // walk should the chain loop back on itself.
    for (ATTRIB* a = in_feature->get_SnapPoint(); previous != nullptr && a != nullptr && seen.insert(a).second;) {
        feature_snap_point* member = as_feature_snap_point(a);
        if (member == nullptr)
            break;
        if (a == previous) {
            before = member;
            break;
        }
        a = member->get_NextSnapPoint();
    }
    if (before == nullptr) {
        in_feature->add_SnapPoint(s);
        return;
    }
    ATTRIB* after = before->get_NextSnapPoint();
    // The walk has just met previous in the chain, so it is a live member here and may be linked
    // to, although the table it came from may hold stale pointers.
    s->set_PreviousSnapPoint(const_cast<ATTRIB*>(previous));
    s->set_NextSnapPoint(after);
    // With A and C in the chain and B rejoining after A, C was read as after above, before this
    // line overwrites A's next link; C then gets B as its previous.
    before->set_NextSnapPoint(s);
    if (feature_snap_point* next = as_feature_snap_point(after))
        next->set_PreviousSnapPoint(s);
    // When s follows the former tail, the feature's last pointer has to move on to s as well.
    if (in_feature->get_LastSnapPoint() == previous)
        in_feature->set_LastSnapPoint(s);
    s->set_Feature(in_feature);
}

}  // namespace

snap_point::snap_point(ENTITY* owner, feature* in_feature, bool flag) : attrib_qvl(owner), flag_(flag)
{
    if (in_feature != nullptr)
        in_feature->add_SnapPoint(this);
}

// An attribute that is not a snap point is stored as null, which ends the walks along next_.
void snap_point::set_NextSnapPoint(ATTRIB* next) { set_field(next_, as_snap_point(next)); }

void snap_point::set_PreviousSnapPoint(ATTRIB* previous) { set_field(previous_, as_snap_point(previous)); }

// The chain is walked, not recursed, and each snap point once.
void snap_point::collect_Users(ENTITY_LIST& list, int flag)
{
    std::unordered_set<const snap_point*> seen;
    // The walk starts at this point, not at the head of the chain, so points before it are not
    // collected.
    for (snap_point* s = this; s != nullptr && seen.insert(s).second; s = s->next_)
        if (s->references(list, flag))
            list.add(s);
}

void snap_point::collect_Users(ENTITY_LIST& list)
{
    std::unordered_set<const snap_point*> seen;
    for (snap_point* s = this; s != nullptr && seen.insert(s).second; s = s->next_)
        if (s->depends_on(list))
            list.add(s);
}

// The base class has no position of its own; false makes update_Owner stop before it touches the
// owner.
bool snap_point::get_LocalPosition(SPAposition& /*p*/) const { return false; }

bool snap_point::get_ModelPosition(SPAposition& /*p*/) const { return false; }

void snap_point::add_Source_to_list(ENTITY_LIST& list) const
{
    if (feature_ != nullptr)
        list.add(feature_);
}

// Moves what the point sits on: an edge on an ellipse follows with its centre, a vertex with those
// coordinates that are still free. Other owners, and vertices without a map or flat, give false.
bool snap_point::update_Owner()
{
    SPAposition p;
    if (!get_LocalPosition(p))
        return false;
    ENTITY* owner = entity();
    if (owner != nullptr && is_EDGE(owner) && is_ELLIPSE(static_cast<EDGE*>(owner)->geometry()))
        return move_arc_edge_centre(*this, static_cast<EDGE*>(owner), p);
    if (owner == nullptr || !is_VERTEX(owner))
        return false;
    vertexmap* map = find_vertexmap(owner);
    flat_object* flat = nullptr;
    if (map != nullptr)
        flat = VERTEX_REFERENCE(map->get_Vertex1D(), map->get_GenerationCounter(), 0).get_FlatObject();
    if (map == nullptr || flat == nullptr)
        return false;
    auto* vertex = static_cast<VERTEX*>(owner);
    // The const flags hold for the axes of the flat's reference frame, so the position is taken
    // there before x and y are treated separately.
    const SPAposition wanted = p * flat->get_InverseReferenceTransf();
    SPAposition current = flat->get_VertexPositionInReference(vertex);
    // A coordinate already marked const keeps its value, and a free one is taken and then marked.
    // With wanted (10, 4), current (7, 2) and only x const, the vertex goes to (7, 4) and y
    // becomes const too.
    if (map->get_XConst() == 0) {
        current.set_x(wanted.x());
        map->set_XConst(1);
    }
    if (map->get_YConst() == 0) {
        current.set_y(wanted.y());
        map->set_YConst(1);
    }
    return flat->move_OutlineVertexInReference(vertex, current);
}

void snap_point::hook_after(snap_point* tail, ENTITY* owner)
{
    if (owner == nullptr)
        return;
    // Linking by hand is right only for a point without an owner going behind the true last
    // attribute of this owner; everything else goes through move.
    if (tail == nullptr || tail->entity() != owner || tail->next() != nullptr || entity() != nullptr) {
        move(owner);
        return;
    }
    // The owner's first attribute stays the same, since tail already stands in its chain.
    set_entity(owner);
    set_previous(tail);
    set_next(nullptr);
    tail->set_next(this);
}

namespace {

// A plane forgets the positions it keeps of its snapping set when one of
// the set leaves it.
void snap_point_leaves(ENTITY* owner)
{
    if (is_sketch_plane(owner))
        static_cast<sketch_plane*>(owner)->forget_SnapPositions();
}

}  // namespace

void snap_point::erase()
{
    // A later snap point may be created at the same address and would otherwise inherit this one's
    // noted place.
    chain_places().erase(this);
    snap_point_leaves(entity());
    if (feature_ != nullptr)
        feature_->remove_SnapPoint(this);
    attrib_qvl::erase();
}

void snap_point::detach()
{
    snap_point_leaves(entity());
    if (feature_ != nullptr) {
        // The neighbour has to be noted before remove_SnapPoint takes the point out of the chain.
        chain_places()[this] = previous_;
        feature_->remove_SnapPoint(this);
    }
    attrib_qvl::detach();
}

// Back where it stood in its feature's chain, as the owner's chain puts it
// back where it stood there: an undone removal saves as before.
void snap_point::attach(ENTITY* owner)
{
    // Undo in reverse order finds each neighbour again: from A, B, C with B detached and then A, A
    // returns to the head first and B then finds it. A point whose neighbour is not back yet goes
    // to the head.
    const auto place = chain_places().find(this);
    const ATTRIB* previous = place != chain_places().end() ? place->second : nullptr;
    if (place != chain_places().end())
        chain_places().erase(place);
    if (feature_ != nullptr)
        rejoin_feature_chain(this, feature_, previous);
    attrib_qvl::attach(owner);
}

bool snap_point::references(const ENTITY_LIST& list, int /*flag*/) const
{
    if (list.contains(this) || (feature_ != nullptr && list.contains(feature_)) ||
        (entity() != nullptr && list.contains(entity())))
        return true;
    // A vertex also counts as a reference to the feature its vertexmap names, even when neither
    // the vertex nor the point's own feature is in the list.
    if (entity() != nullptr && is_VERTEX(entity()))
        if (const vertexmap* map = find_vertexmap(entity()))
            if (feature* f = VERTEX_REFERENCE(map->get_Vertex1D(), map->get_GenerationCounter(), 0).get_Feature())
                return list.contains(f);
    return false;
}

void snap_point::lose()
{
    snap_point_leaves(entity());
    // A point already lost is not taken out of the feature's chain a second time. Unlike detach,
    // no place is noted here.
    if (!is_lost() && feature_ != nullptr)
        feature_->remove_SnapPoint(this);
    attrib_qvl::lose();
}
