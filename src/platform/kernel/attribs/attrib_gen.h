#pragma once

#include "platform/kernel/entity/attrib.h"

#include <string>
#include <string_view>

// Generic attributes: a name with a value, hung on any entity by
// applications (entity names, ids, part names). Each one carries what it does
// when its owner is split, merged, transformed or copied; files before save
// version 1600 store these four actions as words in the record, later files
// only the attribute's behaviour block (kept as read, see ATTRIB).

enum class split_action { lose, keep, copy, custom };
enum class merge_action { lose, keep_kept, keep_lost, keep_one, keep_all, custom };
enum class trans_action { lose, ignore, apply, custom };
enum class copy_action { lose, keep, copy, custom };

// Base of the generic family; no fields of its own.
class ATTRIB_GENERIC : public ATTRIB {
    KERNEL_ENTITY_DECL(ATTRIB_GENERIC, ATTRIB)
public:
    explicit ATTRIB_GENERIC(ENTITY* owner = nullptr) : ATTRIB(owner) {}
};

// A named attribute. By default the name follows its owner into split-off
// pieces and copies, stays on the kept entity of a merge and ignores
// transforms.
class ATTRIB_GEN_NAME : public ATTRIB_GENERIC {
    KERNEL_ENTITY_DECL(ATTRIB_GEN_NAME, ATTRIB_GENERIC)
public:
    ATTRIB_GEN_NAME() = default;
    ATTRIB_GEN_NAME(ENTITY* owner, std::string_view name);

    const std::string& name() const { return name_; }
    split_action on_split() const { return split_; }
    merge_action on_merge() const { return merge_; }
    trans_action on_transform() const { return trans_; }
    copy_action on_copy() const { return copy_; }
    void set_actions(split_action s, merge_action m, trans_action t, copy_action c);

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
    void copy_owner(ENTITY* copy) override;
    void trans_owner(const SPAtransf& t) override;

protected:
    // A new attribute of the same class, name, value, actions and behaviour
    // block on owner.
    virtual ATTRIB_GEN_NAME* duplicate_on(ENTITY* owner) const;
    // The four actions and the behaviour block.
    void copy_actions_from(const ATTRIB_GEN_NAME& other);

private:
    std::string name_;
    split_action split_ = split_action::copy;
    merge_action merge_ = merge_action::keep_kept;
    trans_action trans_ = trans_action::ignore;
    copy_action copy_ = copy_action::copy;

    void copy_fields(const ATTRIB_GEN_NAME& from);
    void debug_fields(FILE* fp) const;
};

bool is_ATTRIB_GENERIC(const ENTITY* e);
bool is_ATTRIB_GEN_NAME(const ENTITY* e);

// The first named attribute of the owner with this name (any value kind),
// and the next one after `current` with the same name.
ATTRIB_GEN_NAME* find_named_attrib(const ENTITY* owner, std::string_view name);
ATTRIB_GEN_NAME* find_next_named_attrib(const ATTRIB_GEN_NAME* current);
