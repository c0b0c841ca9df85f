/*
 * Makes a group that names itself as owning manager; add_SubGroup and insert_SubGroup pass that
 * manager on to the groups they take in.
 */
#include "model/groups/group_manager.h"

#include "model/framework/model_links.h"
#include "model/root/smpart_manager.h"

KERNEL_ENTITY_DEF_RECORD(group_manager, "group_manager")

group_manager::group_manager(std::string name, smpart_manager* root) : group(std::move(name)), root_(root)
{
    set_OwningGroupManager(this);
    set_Expanded(true);
    if (root != nullptr)
        root->set_GroupManager(this);
}

bool is_group_manager(const ENTITY* e) { return is_type<group_manager>(e); }
