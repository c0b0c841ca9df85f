#pragma once

#include "model/framework/model_links.h"
#include "model/groups/group.h"

class smpart_manager;

// The root of a model's group tree: a group that owns itself.
// Record: the group record, then the owning model root (pointer).
class group_manager : public group {
    KERNEL_ENTITY_DECL(group_manager, group)
public:
    group_manager() = default;
    // With a model root the manager becomes its group manager.
    group_manager(std::string name, smpart_manager* root);

    smpart_manager* get_SMPartManager() const { return root_; }

private:
    smpart_manager* root_ = nullptr;

    static auto own_links()
    {
        return link_table<group_manager>(model_link(&group_manager::root_, "Owning SMPartManager"));
    }
    static auto own_fields() { return model_record<group_manager>(record_link(&group_manager::root_)); }
};

bool is_group_manager(const ENTITY* e);
