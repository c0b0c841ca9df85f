#pragma once

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

#include <string>
#include <vector>

class group_manager;

// A named group of the feature group tree: its sub-groups (a doubly linked
// sibling list under the base group) and its members, the design entities
// gathered in it. Every design entity names its group as group owner and
// stands in that group's member list and in no other.
//
// Record after entity_qvl's: owning group manager, next group, previous
// group, first sub group, base group (pointers), name, member count and
// member pointers, last sub group (pointer, version 118 on).
class group : public entity_qvl {
    KERNEL_ENTITY_DECL(group, entity_qvl)
public:
    explicit group(std::string name = {});

    // Sub-groups.
    void add_SubGroup(group* g);
    void insert_SubGroup(group* g, group* sibling);
    void remove_SubGroup(group* g, bool lose_it);
    void move_to_group(group* target);
    group* get_LastSubGroup() const;
    // The stored end only; none in files before version 118.
    group* get_StoredLastSubGroup() const { return last_sub_; }
    group* get_SubGroup() const { return first_sub_; }
    group* get_NextGroup() const { return next_; }
    group* get_PreviousGroup() const { return previous_; }
    group* get_BaseGroup() const { return base_; }
    group_manager* get_OwningGroupManager() const { return owning_manager_; }

    void set_GroupName(const std::string& name);
    std::string get_GroupName() const { return name_; }
    void set_Expanded(bool on) { expanded_ = on; }
    bool get_Expanded() const { return expanded_; }

    // Members.
    void add_Feature(ENTITY* e);
    void remove_Member(ENTITY* e);
    void insert_Member(ENTITY* e, ENTITY* follow);
    ENTITY* get_PreviousFeature(ENTITY* e) const;
    bool is_Member(const ENTITY* e) const;
    bool is_Empty() const { return members_.empty() && first_sub_ == nullptr; }
    ENTITY_LIST get_Members() const;
    int member_count() const { return static_cast<int>(members_.size()); }

    bool set_ShowDisplayObjects(bool on) override;
    void detach() override;
    void attach(ENTITY* sibling, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command_id) override;
    bool set_StringParameter(ParameterId id, const std::string& text) override;
    std::string get_StringParameter(ParameterId id) const override;
    bool move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* sibling) override;
    void remove_member(ENTITY* e) override { remove_Member(e); }
    void insert_member(ENTITY* e, ENTITY* follow) override { insert_Member(e, follow); }
    void append_member(ENTITY* e) override { add_Feature(e); }

protected:
    void set_OwningGroupManager(group_manager* manager);

private:
    void unlink_from_siblings();
    void set_links(group* previous, group* next);
    void set_base(group* base, group_manager* manager);

    group_manager* owning_manager_ = nullptr;
    group* next_ = nullptr;
    group* previous_ = nullptr;
    group* first_sub_ = nullptr;
    group* last_sub_ = nullptr;
    group* base_ = nullptr;
    std::vector<ENTITY*> members_;
    std::string name_;
    bool expanded_ = false;

    static auto own_links()
    {
        return link_table<group>(
            model_link(&group::owning_manager_, "Owning GroupManager"), model_link(&group::next_, "Next Group"),
            model_link(&group::previous_, "Previous Group"), model_link(&group::first_sub_, "Sub Group"),
            model_link(&group::last_sub_, nullptr), model_link(&group::base_, "Base Group"),
            model_link(&group::members_, "Antal Features"));
    }
    // The members are counted; the last sub group is written as the list
    // finds it and read from 118 on.
    static auto own_fields()
    {
        return model_record<group>(record_link(&group::owning_manager_), record_link(&group::next_),
                                   record_link(&group::previous_), record_link(&group::first_sub_),
                                   record_link(&group::base_), record_string(&group::name_, "Group Name"),
                                   record_hook(&group::save_members, &group::restore_members),
                                   record_hook(&group::save_last_sub, &group::restore_last_sub));
    }
    void save_members(ENTITY_LIST& list) const;
    void restore_members(int version);
    void save_last_sub(ENTITY_LIST& list) const;
    void restore_last_sub(int version);
};

bool is_group(const ENTITY* e);
