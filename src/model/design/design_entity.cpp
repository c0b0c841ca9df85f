#include "model/design/design_entity.h"

#include "model/framework/model_links.h"
#include "model/groups/group.h"

KERNEL_ENTITY_DEF(design_entity, "design_entity")

void design_entity::save_common(ENTITY_LIST& list) const
{
    write_id_level("design_entity", LEVEL);
    entity_qvl::save_common(list);
    write_ptr(group_owner_, list);
}

void design_entity::restore_common()
{
    entity_qvl::restore_common();
    if (get_file_model_version() >= 113)
        read_ptr(group_owner_);
}

void design_entity::copy_common(ENTITY_LIST& list, const design_entity* from, pointer_map* pm, bool skip,
                                SCAN_TYPE scan)
{
    entity_qvl::copy_common(list, from, pm, skip, scan);
    group_owner_ = copy_model_link(list, from->group_owner_);
}

void design_entity::fix_common(ENTITY* array[], SCAN_TYPE scan)
{
    entity_qvl::fix_common(array, scan);
    group_owner_ = fix_model_link(array, group_owner_);
}

void design_entity::copy_scan(ENTITY_LIST& list, SCAN_TYPE scan, bool dpcpy_skip) const
{
    entity_qvl::copy_scan(list, scan, dpcpy_skip);
    scan_model_link(list, group_owner_);
}

void design_entity::debug_ent(FILE* fp) const
{
    entity_qvl::debug_ent(fp);
    debug_new_pointer("Group Owner", group_owner_, fp);
}

void design_entity::set_GroupOwner(group* owner)
{
    backup();
    group_owner_ = owner;
}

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
        if (flag != 0 && (follow == nullptr || is_entity_qvl(follow)))
            group_owner_->insert_Member(this, follow);
        else
            group_owner_->add_Feature(this);
    }
    entity_qvl::attach(follow, flag);
}

bool is_design_entity(const ENTITY* e) { return is_type<design_entity>(e); }
