/*
 * Maintains the doubly linked chain of attributes on an owner, reads and writes an attribute's
 * part of the SAT record, and searches chains by type. Hooking appends at the tail and unhooking
 * closes the gap; the neighbours and the owner are changed through setters that back them up
 * first, so a rollback restores the whole chain. Of the default owner notifications only
 * lose_owner acts: it unhooks and ends the attribute.
 */
#include "platform/kernel/entity/attrib.h"

#include "platform/kernel/entity/debug.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/sat/sat_io.h"

#include <stdexcept>
#include <string>

KERNEL_ENTITY_DEF(ATTRIB, "attrib")

bool is_ATTRIB(const ENTITY* e) { return is_type<ATTRIB>(e); }

ATTRIB::ATTRIB(ENTITY* owner)
{
    if (owner != nullptr)
        hook(owner);
}

void ATTRIB::hook(ENTITY* owner)
{
    // The fields below are assigned directly, so the backup has to come first. For an attribute
    // under construction it does nothing, as its stamp is already the current one.
    backup();
    owner_ = owner;
    next_ = nullptr;
    ATTRIB* last = owner->attrib();
    if (last == nullptr) {
        prev_ = nullptr;
        owner->set_attrib(this);
        return;
    }
    while (last->next_ != nullptr)
        last = last->next_;
    // With A, B on the chain and C joining, B's next becomes C and C's previous B; the owner goes
    // on pointing at A.
    last->set_next(this);
    prev_ = last;
}

void ATTRIB::unhook()
{
    if (owner_ == nullptr)
        return;
    backup();
    // Taking B out of A, B, C links A and C to each other. The first attribute has no predecessor,
    // so there the owner's pointer moves on instead.
    if (prev_ != nullptr)
        prev_->set_next(next_);
    else
        owner_->set_attrib(next_);
    if (next_ != nullptr)
        next_->set_previous(prev_);
    owner_ = nullptr;
    next_ = nullptr;
    prev_ = nullptr;
}

void ATTRIB::move(ENTITY* new_owner)
{
    unhook();
    if (new_owner != nullptr)
        hook(new_owner);
}

void ATTRIB::lose()
{
    if (is_lost())
        return;
    // Must precede ENTITY::lose, which may delete this attribute at once and would leave the chain
    // pointing at freed memory.
    unhook();
    ENTITY::lose();
}

void ATTRIB::fixup_copy(ENTITY* copy) const
{
    auto* a = static_cast<ATTRIB*>(copy);
    // The links are cleared directly because unhook would act on the source's neighbours and cut
    // the source out of its chain.
    a->owner_ = nullptr;
    a->next_ = nullptr;
    a->prev_ = nullptr;
    ENTITY::fixup_copy(copy);
}

void ATTRIB::set_next(ATTRIB* a) { set_field(next_, a); }

void ATTRIB::set_previous(ATTRIB* a) { set_field(prev_, a); }

void ATTRIB::set_entity(ENTITY* owner) { set_field(owner_, owner); }

void ATTRIB::debug_fields(FILE* fp) const
{
    std::string block;
    for (int v : behaviour_)
        block += (block.empty() ? "" : " ") + std::to_string(v);
    debug_string("Behaviour", block.c_str(), fp);
}

void ATTRIB::split_owner(ENTITY* /*new_entity*/) {}
void ATTRIB::merge_owner(ENTITY* /*other*/, bool /*owner_deleted*/) {}
void ATTRIB::copy_owner(ENTITY* /*copy*/) {}
void ATTRIB::trans_owner(const SPAtransf& /*t*/) {}
void ATTRIB::lose_owner() { lose(); }

namespace {
// Save version from which every attribute record carries the behaviour block.
constexpr int first_version_with_behaviour_block = 1600;

void check_behaviour_index(int index)
{
    if (index < 0 || index >= ATTRIB::behaviour_count)
        throw std::out_of_range("attribute behaviour index " + std::to_string(index) + " outside 0.." +
                                std::to_string(ATTRIB::behaviour_count - 1));
}
}  // namespace

int ATTRIB::behaviour(int index) const
{
    check_behaviour_index(index);
    return behaviour_[static_cast<std::size_t>(index)];
}

void ATTRIB::set_behaviour(int index, int value)
{
    // Checked before the backup, so a bad index throws with the attribute unchanged.
    check_behaviour_index(index);
    backup();
    behaviour_[static_cast<std::size_t>(index)] = value;
}

void ATTRIB::copy_behaviour_from(const ATTRIB& other)
{
    backup();
    behaviour_ = other.behaviour_;
}

void ATTRIB::save_common(ENTITY_LIST& list) const
{
    write_id_level("attrib", LEVEL);
    ENTITY::save_common(list);
    // restore_common reads in this same order and under the same version test; changing one
    // without the other shifts every later field.
    write_ptr(next_, list);
    write_ptr(prev_, list);
    write_ptr(owner_, list);
    if (get_save_version_number() >= first_version_with_behaviour_block)
        for (int v : behaviour_)
            write_int(v);
}

void ATTRIB::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(prev_);
    read_ptr(owner_);
    // Older records have no block: the attribute keeps the default.
    if (restore_version_number() >= first_version_with_behaviour_block)
        for (int& v : behaviour_)
            v = read_int();
}

namespace {
bool matches(const ATTRIB* a, int s1, int s2, int s3, int s4)
{
    // Identity is -1 at levels deeper than the class, so asking for a given type at level 4
    // rejects an attribute whose class ends at level 3. Classes derived from a requested type
    // still match.
    return (s1 == -1 || a->identity(2) == s1) && (s2 == -1 || a->identity(3) == s2) &&
           (s3 == -1 || a->identity(4) == s3) && (s4 == -1 || a->identity(5) == s4);
}
}  // namespace

ATTRIB* find_attrib(const ENTITY* owner, int subtype, int subsubtype, int subsubsubtype, int subsubsubsubtype)
{
    if (owner == nullptr)
        return nullptr;
    for (ATTRIB* a = owner->attrib(); a != nullptr; a = a->next())
        if (matches(a, subtype, subsubtype, subsubsubtype, subsubsubsubtype))
            return a;
    return nullptr;
}

ATTRIB* find_next_attrib(const ATTRIB* current, int subtype, int subsubtype, int subsubsubtype, int subsubsubsubtype)
{
    if (current == nullptr)
        return nullptr;
    // The search needs current still hooked: unhooking clears its next pointer, so a loop that
    // loses attributes must fetch the next match first.
    for (ATTRIB* a = current->next(); a != nullptr; a = a->next())
        if (matches(a, subtype, subsubtype, subsubsubtype, subsubsubsubtype))
            return a;
    return nullptr;
}
