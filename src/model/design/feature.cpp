/*
 * Keeps a feature's place in its feature list, its name and its doubly linked chain of snap
 * points. List changes go to the part, or to the active model root when there is no part, and then
 * on to design_entity for the group. Snap points are added at the front, and the last one is
 * either stored or found by walking the chain. The dependency collectors pass one growing entity
 * list from feature to feature along the next or previous links, so what an early feature adds is
 * seen by the later ones.
 */
#include "model/design/feature.h"

#include "model/design/feature_snap_point.h"
#include "model/framework/linked_chain.h"
#include "model/framework/model_links.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"

#include <unordered_set>

feature_snap_point* as_feature_snap_point(ATTRIB* a) { return dynamic_cast<feature_snap_point*>(a); }

KERNEL_ENTITY_DEF_RECORD(feature, "feature")

feature::feature(smpart* part, std::string name) : name_(std::move(name))
{
    if (part != nullptr)
        part->add_Feature(this);
}

// ---- record ---------------------------------------------------------------------------------------

void feature::restore_older_owner_and_state(int version)
{
    // The reads must follow the order of the record: the pointer, then the integer. A version 110
    // file has only the pointer here, a version 105 file both.
    if (version < 113) {
        group* owner = nullptr;
        read_ptr(owner);
        set_group_owner_index(owner);
    }
    if (version < 107 && read_int() != 0)
        set_StateBit0(true);
}

// Goes through the getter, so an end that was never stored is still written as the one the walk
// finds.
void feature::save_last_snap(ENTITY_LIST& list) const { write_ptr(get_LastSnapPoint(), list); }

void feature::restore_last_snap(int version)
{
    // For older files last_snap_ is not read, and get_LastSnapPoint falls back to walking the
    // chain.
    if (version >= 118)
        read_ptr(last_snap_);
}

// ---- values --------------------------------------------------------------------------------------------

void feature::set_SMPart(smpart* part) { set_field(part_, part); }

void feature::set_NextFeature(feature* f) { set_field(next_, f); }

void feature::set_PreviousFeature(feature* f) { set_field(previous_, f); }

void feature::set_FeatureName(const std::string& name)
{
    // A builder naming features in a run keeps its count of names right.
    if (part_ != nullptr)
        if (feature_name_run* run = feature_name_run::open_for(part_))
            run->renamed(name_, name);
    // Must come after the run is told, which needs the old name still in name_.
    set_field(name_, name);
}

void feature::set_DisplayPending(bool on) { set_field(display_pending_, on); }

double feature::get_Thickness() const { return part_ != nullptr ? part_->get_Thickness() : 0.0; }

bool feature::set_StringParameter(ParameterId id, const std::string& text)
{
    if (id == PARAMETER_NAME)
        set_FeatureName(text);
    // True for other parameter ids too, although nothing is set for them.
    return true;
}

std::string feature::get_StringParameter(ParameterId id) const { return id == PARAMETER_NAME ? name_ : std::string(); }

// ---- snap points ------------------------------------------------------------------------------------------

void feature::add_SnapPoint(ATTRIB* snap_point)
{
    feature_snap_point* sp = as_feature_snap_point(snap_point);
    if (sp == nullptr)
        return;
    backup();
    sp->set_PreviousSnapPoint(nullptr);
    sp->set_NextSnapPoint(first_snap_);
    if (feature_snap_point* head = as_feature_snap_point(first_snap_))
        head->set_PreviousSnapPoint(snap_point);
    // Only the first point of an empty chain becomes the last one as well; the test must precede
    // the assignment to first_snap_.
    if (first_snap_ == nullptr)
        last_snap_ = snap_point;
    first_snap_ = snap_point;
    sp->set_Feature(this);
}

void feature::remove_SnapPoint(ATTRIB* snap_point)
{
    if (snap_point == nullptr)
        return;
    backup();
    feature_snap_point* sp = as_feature_snap_point(snap_point);
    if (sp == nullptr) {
        // Not a chain member we can unlink: forget it as an end.
        if (first_snap_ == snap_point)
            first_snap_ = nullptr;
        if (last_snap_ == snap_point)
            last_snap_ = nullptr;
        return;
    }
    // Both neighbours are read before any link changes, because the ends of the chain are moved to
    // them below.
    ATTRIB* previous = sp->get_PreviousSnapPoint();
    ATTRIB* next = sp->get_NextSnapPoint();
    // A copy of a chain member (the kernel copies a body's snap points with
    // their links) names neighbours that do not name it: losing the copy
    // must leave their links alone, or the chain breaks at every
    // regeneration that replaces the copied body.
    if (feature_snap_point* p = as_feature_snap_point(previous); p != nullptr && p->get_NextSnapPoint() == snap_point)
        p->set_NextSnapPoint(next);
    if (feature_snap_point* n = as_feature_snap_point(next); n != nullptr && n->get_PreviousSnapPoint() == snap_point)
        n->set_PreviousSnapPoint(previous);
    if (last_snap_ == snap_point)
        last_snap_ = previous;
    if (first_snap_ == snap_point)
        first_snap_ = next;
    // The owning feature is left set here; detach_SnapPoint is the one that clears it.
    sp->set_PreviousSnapPoint(nullptr);
    sp->set_NextSnapPoint(nullptr);
}

void feature::detach_SnapPoint(ATTRIB* snap_point)
{
    if (snap_point == nullptr)
        return;
    // Unlinking comes first, while the point still has the links that lead to its neighbours.
    remove_SnapPoint(snap_point);
    if (feature_snap_point* sp = as_feature_snap_point(snap_point))
        sp->set_Feature(nullptr);
    if (is_attrib_qvl(snap_point))
        static_cast<attrib_qvl*>(snap_point)->erase();
}

ATTRIB* feature::get_LastSnapPoint() const
{
    if (last_snap_ != nullptr)
        return last_snap_;
    // The walk ends at the last point, or at an attribute that is no feature_snap_point, which is
    // then returned. An empty chain gives null. The result is not stored.
    ATTRIB* last = first_snap_;
    while (feature_snap_point* sp = as_feature_snap_point(last)) {
        ATTRIB* next = sp->get_NextSnapPoint();
        if (next == nullptr)
            break;
        last = next;
    }
    return last;
}

void feature::set_LastSnapPoint(ATTRIB* snap_point) { set_field(last_snap_, snap_point); }

void feature::fixup_copy(ENTITY* copy) const
{
    design_entity::fixup_copy(copy);
    auto* copied = static_cast<feature*>(copy);
    copied->first_snap_ = nullptr;
    copied->last_snap_ = nullptr;
}

void feature::lose()
{
    if (!is_lost()) {
        // Ends because each detach moves first_snap_ to the next point, or to null when the
        // attribute is no feature_snap_point.
        while (ATTRIB* first = first_snap_)
            detach_SnapPoint(first);
    }
    design_entity::lose();
}

// ---- lists ---------------------------------------------------------------------------------------------------

void feature::leave_lists()
{
    // Needs part_ as it was when the feature joined, since that alone decides which list is left.
    if (part_ != nullptr)
        part_->remove_Feature(this);
    else if (smpart_manager* root = get_active_smpart_manager())
        root->remove_Feature(this);
}

void feature::erase()
{
    leave_lists();
    design_entity::erase();
}

void feature::detach()
{
    leave_lists();
    design_entity::detach();
}

void feature::attach(ENTITY* follow, int flag)
{
    const bool follow_fits = follow == nullptr || is_feature(follow);
    auto* after = follow_fits ? static_cast<feature*>(follow) : nullptr;
    // With a part, a zero flag or a follow that is no feature leads to add_Feature. Without one
    // the flag plays no role: a fitting follow is used even when the flag is 0.
    if (part_ != nullptr) {
        if (flag != 0 && follow_fits)
            part_->insert_Feature(this, after);
        else
            part_->add_Feature(this);
    } else if (smpart_manager* root = get_active_smpart_manager()) {
        if (follow_fits)
            root->insert_Feature(this, after);
        else
            root->add_Feature(this);
    }
    design_entity::attach(follow, flag);
}

// ---- dependencies --------------------------------------------------------------------------------------------

void feature::collect_if_depends(ENTITY_LIST& list)
{
    // Puts the snap points into the list before the base class runs on it. An attribute of another
    // kind is added but ends the walk.
    if (depends_on(list)) {
        for (ATTRIB* a = first_snap_; a != nullptr;) {
            list.add(a);
            feature_snap_point* sp = as_feature_snap_point(a);
            a = sp != nullptr ? sp->get_NextSnapPoint() : nullptr;
        }
    }
    design_entity::collect_if_depends(list);
}

// Each feature hands on to its neighbour, so that feature kinds overriding
// these operations take part.
void feature::collect_following_dependents(ENTITY_LIST& list)
{
    // Added before the call moves on, so the following features are tested against a list that
    // already holds this one. If B depends on A and C on B, starting with A in the list brings in
    // B and then C.
    if (depends_on(list))
        list.add(this);
    // Done whether or not the feature itself depends on the list.
    if (feature_snap_point* sp = as_feature_snap_point(first_snap_))
        sp->collect_Users(list, 0);
    if (next_ != nullptr)
        next_->collect_following_dependents(list);
}

void feature::collect_if_references(ENTITY_LIST& list, int flag)
{
    if (references(list, flag))
        list.add(this);
    if (feature_snap_point* sp = as_feature_snap_point(first_snap_))
        sp->collect_Users(list, flag);
    if (next_ != nullptr)
        next_->collect_if_references(list, flag);
}

void feature::collect_preceding_dependents(ENTITY_LIST& list)
{
    // Uses the overridable collect_if_depends instead of adding the feature directly, so its snap
    // points come along. The snap points' users are collected after the earlier features have had
    // their turn.
    if (depends_on(list))
        collect_if_depends(list);
    if (previous_ != nullptr)
        previous_->collect_preceding_dependents(list);
    if (feature_snap_point* sp = as_feature_snap_point(first_snap_))
        sp->collect_Users(list, 0);
}

bool feature::is_in_list(const ENTITY_LIST& list) const
{
    // A feature counts as listed when any snap point reached from the end backwards is listed, or
    // the feature itself.
    for (ATTRIB* a = get_LastSnapPoint(); a != nullptr;) {
        if (list.contains(a))
            return true;
        feature_snap_point* sp = as_feature_snap_point(a);
        a = sp != nullptr ? sp->get_PreviousSnapPoint() : nullptr;
    }
    return list.contains(this);
}

std::string feature::find_ListFault(const ENTITY*& at) const
{
    // The set is what stops the walk on a looping chain: A, B, A is reported when A comes up
    // again, before its back link is compared. The first point must have a null back link, and
    // each later one must name the point before it. The output at moves with every step, so it
    // means something only when a text is returned.
    std::unordered_set<const ATTRIB*> seen;
    const ATTRIB* before = nullptr;
    for (ATTRIB* a = first_snap_; a != nullptr;) {
        at = a;
        if (!seen.insert(a).second)
            return std::string("snap point chain: ") + a->type_name() + " met twice";
        const feature_snap_point* sp = as_feature_snap_point(a);
        if (sp == nullptr)
            break;
        if (sp->get_PreviousSnapPoint() != before)
            return std::string("snap point chain: ") + a->type_name() + " has a wrong back link";
        before = a;
        a = sp->get_NextSnapPoint();
    }
    return {};
}

bool is_feature(const ENTITY* e) { return is_type<feature>(e); }
