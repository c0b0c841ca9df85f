#include "model/groups/group_manager.h"

#include "model/framework/model_links.h"
#include "model/root/smpart_manager.h"

KERNEL_ENTITY_DEF(group_manager, "group_manager")

group_manager::group_manager(std::string name, smpart_manager* root) : group(std::move(name)), root_(root)
{
    set_OwningGroupManager(this);
    set_Expanded(true);
    if (root != nullptr)
        root->set_GroupManager(this);
}

void group_manager::save_common(ENTITY_LIST& list) const
{
    write_id_level("group_manager", LEVEL);
    group::save_common(list);
    write_ptr(root_, list);
}

void group_manager::restore_common()
{
    group::restore_common();
    read_ptr(root_);
}

void group_manager::copy_common(ENTITY_LIST& list, const group_manager* from, pointer_map* pm, bool skip,
                                SCAN_TYPE scan)
{
    group::copy_common(list, from, pm, skip, scan);
    root_ = copy_model_link(list, from->root_);
}

void group_manager::fix_common(ENTITY* array[], SCAN_TYPE scan)
{
    group::fix_common(array, scan);
    root_ = fix_model_link(array, root_);
}

void group_manager::copy_scan(ENTITY_LIST& list, SCAN_TYPE scan, bool dpcpy_skip) const
{
    group::copy_scan(list, scan, dpcpy_skip);
    scan_model_link(list, root_);
}

void group_manager::debug_ent(FILE* fp) const
{
    group::debug_ent(fp);
    debug_new_pointer("Owning SMPartManager", root_, fp);
}

bool is_group_manager(const ENTITY* e) { return is_type<group_manager>(e); }
