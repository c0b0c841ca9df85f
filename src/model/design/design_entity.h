#pragma once

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

class group;

// Every feature, construction entity, flat and bend line: an entity that may
// belong to a group of the group tree.
//
// Record after entity_qvl's: group owner (pointer, version 113 on).
class design_entity : public entity_qvl {
    KERNEL_ENTITY_DECL(design_entity, entity_qvl)
public:
    explicit design_entity(group* owner = nullptr) : group_owner_(owner) {}

    group* get_GroupOwner() const { return group_owner_; }
    void set_GroupOwner(group* owner);

    // Leave and rejoin the group along with the entity's other lists.
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;

    virtual bool is_in_list(const ENTITY_LIST& list) const { return list.contains(this); }

protected:
    // Older files carry the group owner in the feature record instead.
    void set_group_owner_index(group* encoded) { group_owner_ = encoded; }

private:
    group* group_owner_ = nullptr;

    static auto own_links()
    {
        return link_table<design_entity>(model_link(&design_entity::group_owner_, "Group Owner"));
    }
    static auto own_fields()
    {
        return model_record<design_entity>(record_link(&design_entity::group_owner_).since(113));
    }
};

bool is_design_entity(const ENTITY* e);
