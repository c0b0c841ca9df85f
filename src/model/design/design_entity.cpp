/*
 * Keeps an entity's membership of its group in step with erase, detach and attach: each call
 * settles the group first and then passes to entity_qvl. The group is found through group_owner_,
 * so attach can rejoin only while that is still set.
 */
#include "model/design/design_entity.h"

#include "model/framework/model_links.h"
#include "model/groups/group.h"

KERNEL_ENTITY_DEF_RECORD(design_entity, "design_entity")

void design_entity::set_GroupOwner(group* owner) { set_field(group_owner_, owner); }

void design_entity::erase()
{
    if (group_owner_ != nullptr)
        group_owner_->remove_member(this);
    entity_qvl::erase();
}

void design_entity::detach()
{
    if (group_owner_ != nullptr)
        group_owner_->remove_Member(this);
    entity_qvl::detach();
}

void design_entity::attach(ENTITY* follow, int flag)
{
    if (group_owner_ != nullptr) {
        // insert_Member is used only for a nonzero flag with a null or entity_qvl follow;
        // otherwise add_Feature is called.
        if (flag != 0 && (follow == nullptr || is_entity_qvl(follow)))
            group_owner_->insert_Member(this, follow);
        else
            group_owner_->add_Feature(this);
    }
    entity_qvl::attach(follow, flag);
}

bool is_design_entity(const ENTITY* e) { return is_type<design_entity>(e); }
