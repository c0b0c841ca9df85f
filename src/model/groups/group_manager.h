#pragma once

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

    void copy_scan(ENTITY_LIST& list, SCAN_TYPE scan = SCAN_COPY, bool dpcpy_skip = false) const override;
    void debug_ent(FILE* fp) const override;

private:
    smpart_manager* root_ = nullptr;
};

bool is_group_manager(const ENTITY* e);
