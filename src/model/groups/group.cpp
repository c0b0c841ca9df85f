/*
 * Keeps the group tree consistent while sub-groups and members move. Adding or inserting first
 * takes the newcomer out of its old list, then links it in and sets its pointer back to this
 * group. Sub-groups are chained through pointers in the siblings and the parent's two ends, while
 * members sit in a vector. An edit backs up the objects it touches before it writes to them. The
 * entity_qvl overrides for detaching, attaching and changing owners lead to these same edits.
 */
#include "model/groups/group.h"

#include "model/design/design_entity.h"
#include "model/framework/model_links.h"
#include "model/groups/group_manager.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/kernel/bb/kernel_errors.h"

#include <algorithm>

KERNEL_ENTITY_DEF_RECORD(group, "group")

group::group(std::string name) : name_(std::move(name)) {}

// ---- record ---------------------------------------------------------------------------------------

void group::save_members(ENTITY_LIST& list) const
{
    write_int(static_cast<int>(members_.size()));
    for (ENTITY* e : members_)
        write_ptr(e, list);
}

void group::restore_members(int /*version*/)
{
    const int count = read_int();
    // Without this test the loop below would run zero times and take a negative count for an empty
    // group.
    if (count < 0)
        sys_error(SAT_BAD_DATA, "group: negative member count " + std::to_string(count));
    members_.clear();
    // The values read are still encoded links, not usable entities. They are kept in file order
    // until the pointer fix-up replaces them and drops those that lead nowhere.
    for (int i = 0; i < count; ++i) {
        ENTITY* encoded = nullptr;
        read_ptr(encoded);
        members_.push_back(encoded);
    }
}

void group::save_last_sub(ENTITY_LIST& list) const { write_ptr(get_LastSubGroup(), list); }

void group::restore_last_sub(int version)
{
    // In older records last_sub_ stays null, and get_LastSubGroup finds the end by walking.
    if (version >= 118)
        read_ptr(last_sub_);
}

// ---- sub-groups -----------------------------------------------------------------------------------------

group* group::get_LastSubGroup() const
{
    if (last_sub_ != nullptr)
        return last_sub_;
    // No end is stored, so follow the siblings: with A, B and C chained from first_sub_ the walk
    // stops at C, and without sub-groups it gives null.
    group* last = first_sub_;
    while (last != nullptr && last->next_ != nullptr)
        last = last->next_;
    return last;
}

void group::set_links(group* previous, group* next)
{
    // The backup is made here, so code that relinks a neighbour through set_links need not back
    // that neighbour up itself.
    backup();
    previous_ = previous;
    next_ = next;
}

void group::set_base(group* base, group_manager* manager)
{
    backup();
    base_ = base;
    owning_manager_ = manager;
}

void group::set_OwningGroupManager(group_manager* manager) { set_field(owning_manager_, manager); }

// Takes this group out of its base group's sub-group list, if it is there,
// and clears its sibling links; the base group member stays.
void group::unlink_from_siblings()
{
    if (base_ != nullptr) {
        group* parent = base_;
        // base_ survives an unlink, so it does not prove that this group is still in the list.
        // Without this test a second unlink would set the parent's first_sub_ to a null next_ and
        // drop its remaining sub-groups.
        const bool linked = previous_ != nullptr || parent->first_sub_ == this;
        if (linked) {
            parent->backup();
            // Fills in the end pointer before the chain changes. Taking B out of A, B, C then
            // links A with C and keeps C as the end; taking out C makes B the end.
            parent->last_sub_ = parent->get_LastSubGroup();
            if (previous_ != nullptr)
                previous_->set_links(previous_->previous_, next_);
            else
                parent->first_sub_ = next_;
            if (next_ != nullptr)
                next_->set_links(this->previous_, next_->next_);
            else
                parent->last_sub_ = previous_;
        }
    }
    set_links(nullptr, nullptr);
}

void group::add_SubGroup(group* g)
{
    if (g == nullptr)
        return;
    // Must come before first_sub_ is read, since g may itself be the first sub-group here.
    g->unlink_from_siblings();
    backup();
    last_sub_ = get_LastSubGroup();
    g->set_links(nullptr, first_sub_);
    if (first_sub_ != nullptr)
        first_sub_->set_links(g, first_sub_->next_);
    else
        last_sub_ = g;
    first_sub_ = g;
    g->set_base(this, owning_manager_);
    refresh_part_manager_bar();
}

void group::insert_SubGroup(group* g, group* sibling)
{
    if (g == nullptr)
        return;
    g->unlink_from_siblings();
    backup();
    // Looked up after the unlink, as g may have been the last. A null end left from an old record
    // would make the append branch overwrite first_sub_ and lose the existing sub-groups.
    last_sub_ = get_LastSubGroup();
    // A sibling from another list would splice two lists: append instead.
    if (sibling != nullptr && sibling->base_ == this && (sibling->previous_ != nullptr || first_sub_ == sibling)) {
        // The group goes in front of the sibling: inserting G at B in A, B gives A, G, B. If
        // sibling is g itself, the unlink has already taken it out of the list, so the append
        // branch is used.
        group* before = sibling->previous_;
        g->set_links(before, sibling);
        sibling->set_links(g, sibling->next_);
        if (before != nullptr)
            before->set_links(before->previous_, g);
        else
            first_sub_ = g;
    } else {
        g->set_links(last_sub_, nullptr);
        if (last_sub_ != nullptr)
            last_sub_->set_links(last_sub_->previous_, g);
        else
            first_sub_ = g;
        last_sub_ = g;
    }
    g->set_base(this, owning_manager_);
    refresh_part_manager_bar();
}

void group::remove_SubGroup(group* g, bool lose_it)
{
    if (g == nullptr)
        return;
    if (g->base_ == this)
        g->unlink_from_siblings();
    if (lose_it)
        g->lose();
    refresh_part_manager_bar();
}

void group::move_to_group(group* target)
{
    // With a null target the group ends up in no list but still names its base, which lets attach
    // put it back later. The target must not lie below this group, or the tree would become a
    // ring.
    unlink_from_siblings();
    if (target != nullptr)
        target->add_SubGroup(this);
    refresh_part_manager_bar();
}

void group::set_GroupName(const std::string& name) { set_field(name_, name); }

// ---- members --------------------------------------------------------------------------------------------------

bool group::is_Member(const ENTITY* e) const
{
    return std::find(members_.begin(), members_.end(), e) != members_.end();
}

void group::add_Feature(ENTITY* e)
{
    if (!is_design_entity(e))
        return;
    auto* d = static_cast<design_entity*>(e);
    // The old group lets go first, even when it is this one, so adding an existing member again
    // moves it to the end instead of listing it twice.
    if (group* current = d->get_GroupOwner())
        current->remove_Member(d);
    backup();
    members_.push_back(d);
    d->set_GroupOwner(this);
    refresh_part_manager_bar();
}

void group::remove_Member(ENTITY* e)
{
    if (!is_Member(e))
        return;
    backup();
    members_.erase(std::find(members_.begin(), members_.end(), e));
    refresh_part_manager_bar();
}

void group::insert_Member(ENTITY* e, ENTITY* follow)
{
    if (!is_design_entity(e))
        return;
    auto* d = static_cast<design_entity*>(e);
    // Done before the search for follow, because erasing would invalidate the iterator. Inserting
    // C after A in A, B, C first leaves A, B and then gives A, C, B.
    if (group* current = d->get_GroupOwner())
        current->remove_Member(d);
    backup();
    // A member to follow that is not in this group used to leave the entity
    // in no list while naming a group; it is appended at the end instead.
    auto after = follow != nullptr ? std::find(members_.begin(), members_.end(), follow) : members_.end();
    if (follow == nullptr)
        members_.insert(members_.begin(), d);
    else if (after != members_.end())
        members_.insert(after + 1, d);
    else
        members_.push_back(d);
    d->set_GroupOwner(this);
    refresh_part_manager_bar();
}

ENTITY* group::get_PreviousFeature(ENTITY* e) const
{
    // Null means either the first member or no member at all. For a member, the result can be
    // handed to insert_Member as follow, where null means the front.
    auto it = std::find(members_.begin(), members_.end(), e);
    if (it == members_.end() || it == members_.begin())
        return nullptr;
    return *(it - 1);
}

ENTITY_LIST group::get_Members() const
{
    ENTITY_LIST list;
    for (ENTITY* e : members_)
        list.add(e);
    return list;
}

// ---- entity_qvl overrides -------------------------------------------------------------------------------------

bool group::set_ShowDisplayObjects(bool on)
{
    for (ENTITY* e : members_) {
        if (is_entity_qvl(e))
            static_cast<entity_qvl*>(e)->set_ShowDisplayObjects(on);
    }
    if (first_sub_ != nullptr)
        first_sub_->set_ShowDisplayObjects(on);
    return on;
}

void group::detach()
{
    move_to_group(nullptr);
    entity_qvl::detach();
}

void group::attach(ENTITY* sibling, int flag)
{
    // A nonzero flag puts the group before the sibling, or at the end when sibling is null; other
    // cases put it at the front. A group without a base is left unlinked.
    if (base_ != nullptr) {
        if (flag != 0 && (sibling == nullptr || is_group(sibling)))
            base_->insert_SubGroup(this, static_cast<group*>(sibling));
        else
            base_->add_SubGroup(this);
    }
    entity_qvl::attach(sibling, flag);
}

bool group::set_StringParameter(ParameterId id, const std::string& text)
{
    if (id == PARAMETER_NAME)
        set_GroupName(text);
    return true;
}

std::string group::get_StringParameter(ParameterId id) const { return id == PARAMETER_NAME ? name_ : std::string(); }

bool group::move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* sibling)
{
    // Groups are tested first because remove_member and insert_member on a group work on its
    // member vector, not on the sub-group chain. A sibling that is not a group is passed as null,
    // which appends.
    if (is_group(old_owner))
        static_cast<group*>(old_owner)->remove_SubGroup(this, false);
    else if (is_entity_qvl(old_owner))
        static_cast<entity_qvl*>(old_owner)->remove_member(this);
    if (is_group(new_owner))
        static_cast<group*>(new_owner)->insert_SubGroup(this,
                                                        is_group(sibling) ? static_cast<group*>(sibling) : nullptr);
    else if (is_entity_qvl(new_owner))
        static_cast<entity_qvl*>(new_owner)->insert_member(this, sibling);
    return true;
}

bool is_group(const ENTITY* e) { return is_type<group>(e); }
