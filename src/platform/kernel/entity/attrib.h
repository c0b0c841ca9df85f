#pragma once

#include "platform/kernel/entity/entity_pattern.h"

#include <array>

class SPAtransf;

// A link along an owner's attribute chain. The owner's scan adds the whole
// chain, so the link adds nothing; while a file is read it passes over
// attribute records that were dropped (read_attrib_link).
template <bool Forward>
struct attrib_chain_rule {
    static void scan(ENTITY_LIST& /*list*/, const ENTITY* /*target*/) {}
    template <class T>
    static T* copy(const ENTITY_LIST& list, T* source)
    {
        return kernel_link_rule::copy(list, source);
    }
    static ATTRIB* fix(ENTITY* const array[], ATTRIB* encoded) { return read_attrib_link(array, encoded, Forward); }
};

// An attribute: an entity hung on the chain of another entity (its owner),
// told when the owner is split, merged, copied, transformed or lost. The
// chain is doubly linked through next/prev; the owner points at the first.
//
// The SAT record of an attribute: ENTITY's part, then next, prev and owner
// pointers, then (from save version 1600) eighteen behaviour integers, then
// the derived classes' fields. The integers' meaning is not documented, so
// each attribute keeps the block it was read with and writes it back as is;
// other programs' files must not come back with our values in place of theirs.
class ATTRIB : public ENTITY {
    KERNEL_ENTITY_DECL(ATTRIB, ENTITY)
public:
    static constexpr int behaviour_count = 18;
    using behaviour_block = std::array<int, behaviour_count>;
    // What a newly made attribute writes.
    static constexpr behaviour_block default_behaviour = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};

    // Hooks the new attribute at the end of the owner's chain (none: unhooked).
    explicit ATTRIB(ENTITY* owner = nullptr);

    ENTITY* entity() const { return owner_; }
    ATTRIB* next() const { return next_; }
    ATTRIB* previous() const { return prev_; }

    // Leaves the owner's chain; the attribute stays alive without owner.
    void unhook();
    // Leaves the current owner's chain and joins the end of new_owner's.
    void move(ENTITY* new_owner);
    // Unhooks, then ends as any entity.
    void lose() override;

    // Owner notifications, with the behaviour of a plain attribute:
    // split: stays with the original owner, the split-off entity gets nothing.
    virtual void split_owner(ENTITY* new_entity);
    // merge: stays where it is; with owner_deleted it goes with its owner.
    virtual void merge_owner(ENTITY* other, bool owner_deleted);
    // copy: the copy gets nothing.
    virtual void copy_owner(ENTITY* copy);
    // transform: unchanged.
    virtual void trans_owner(const SPAtransf& t);
    // lose: the attribute is lost with its owner.
    virtual void lose_owner();

protected:
    // A copy starts unhooked: it is on no chain until someone hooks it.
    void fixup_copy(ENTITY* copy) const override;
    void set_next(ATTRIB* a);
    void set_previous(ATTRIB* a);
    void set_entity(ENTITY* owner);

    // Entries of the behaviour block, index 0 to behaviour_count - 1; an index
    // outside throws std::out_of_range.
    int behaviour(int index) const;
    void set_behaviour(int index, int value);
    const behaviour_block& behaviours() const { return behaviour_; }
    // Attributes made from another (split-off pieces, copies on an owner's
    // copy) carry its block along.
    void copy_behaviour_from(const ATTRIB& other);

private:
    friend class sat_restore_access;
    void hook(ENTITY* owner);

    ATTRIB* next_ = nullptr;
    ATTRIB* prev_ = nullptr;
    ENTITY* owner_ = nullptr;
    behaviour_block behaviour_ = default_behaviour;

    static auto own_links()
    {
        return link_table<ATTRIB>(kernel_link(&ATTRIB::owner_, "Owner"),
                                  make_link<attrib_chain_rule<true>>(&ATTRIB::next_, "Next"),
                                  make_link<attrib_chain_rule<false>>(&ATTRIB::prev_, "Previous"));
    }
    void copy_fields(const ATTRIB& from) { behaviour_ = from.behaviour_; }
    void debug_fields(FILE* fp) const;
};

// The first attribute of the owner whose types at levels 2, 3, 4 and 5 are
// the given identifiers (-1: any).
ATTRIB* find_attrib(const ENTITY* owner, int subtype = -1, int subsubtype = -1, int subsubsubtype = -1,
                    int subsubsubsubtype = -1);
// The next attribute after `current` on the same chain matching the same way.
ATTRIB* find_next_attrib(const ATTRIB* current, int subtype = -1, int subsubtype = -1, int subsubsubtype = -1,
                         int subsubsubsubtype = -1);
