/*
 * Keeps entities in insertion order in a vector and finds them through a hash table whose cells
 * hold indices into that vector. Plain appends may leave the table behind; add, lookup, remove and
 * reserve first bring it up to date, so even a const lookup may write the mutable table. Removal
 * leaves a null slot and a marked cell, and rebuilding the table drops such marks while indices
 * stay put. Only reverse and clear discard indices already handed out.
 */
#include "platform/kernel/entity/entity_list.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int EMPTY = -1;
constexpr int REMOVED = -2;

// The mask in the callers keeps only low bits, which alignment leaves equal in many pointers. The
// shifts bring high bits down, and the multiplication spreads differences upward between them.
std::size_t hash_ptr(const ENTITY* e)
{
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(e));
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<std::size_t>(v);
}

}  // namespace

// Linear probing ends only because at least one cell is EMPTY, which the one-half load limit
// ensures. The table must not be empty, as the mask would be meaningless.
int ENTITY_LIST::find_slot(const ENTITY* e) const
{
    const std::size_t mask = table_.size() - 1;
    std::size_t i = hash_ptr(e) & mask;
    int first_removed = -1;
    for (;;) {
        const int cell = table_[i];
        if (cell == EMPTY)
            return first_removed >= 0 ? first_removed : static_cast<int>(i);
        if (cell == REMOVED) {
            // The first removed cell is only remembered: e may still sit further along the chain,
            // and returning early would let add enter it twice.
            if (first_removed < 0)
                first_removed = static_cast<int>(i);
        } else if (slots_[static_cast<std::size_t>(cell)] == e) {
            return static_cast<int>(i);
        }
        i = (i + 1) & mask;
    }
}

void ENTITY_LIST::rebuild_table() const
{
    std::fill(table_.begin(), table_.end(), EMPTY);
    used_cells_ = 0;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t idx = 0; idx < slots_.size(); ++idx) {
        if (slots_[idx] == nullptr)
            continue;
        std::size_t i = hash_ptr(slots_[idx]) & mask;
        while (table_[i] != EMPTY)
            i = (i + 1) & mask;
        table_[i] = static_cast<int>(idx);
        ++used_cells_;
    }
    hashed_ = slots_.size();
}

void ENTITY_LIST::enter_appended_slots() const
{
    // Appended slots hold distinct entities and no holes: a removal would
    // have brought the table up to date first.
    const std::size_t pending = slots_.size() - hashed_;
    // With 16 cells, 5 used and 3 pending, (5 + 3 + 1) * 2 = 18 exceeds 16, so the table is sized
    // anew, which enters the pending slots too.
    if (table_.empty() || (static_cast<std::size_t>(used_cells_) + pending + 1) * 2 > table_.size()) {
        size_table_for(live_ + 1);
        return;
    }
    const std::size_t mask = table_.size() - 1;
    for (; hashed_ < slots_.size(); ++hashed_) {
        std::size_t i = hash_ptr(slots_[hashed_]) & mask;
        while (table_[i] != EMPTY)
            i = (i + 1) & mask;
        table_[i] = static_cast<int>(hashed_);
        ++used_cells_;
    }
}

void ENTITY_LIST::grow_table() { size_table_for(live_ + 1); }

void ENTITY_LIST::size_table_for(int entities) const
{
    std::size_t size = 16;
    // Doubling from 16 keeps the size a power of two, which masking by size - 1 relies on.
    while (size < static_cast<std::size_t>(entities) * 2)
        size *= 2;
    table_.assign(size, EMPTY);
    rebuild_table();
}

void ENTITY_LIST::reserve(int n)
{
    if (n <= 0)
        return;
    enter_appended();
    slots_.reserve(static_cast<std::size_t>(n));
    // The table keeps its load at most one half, removed cells included.
    const int cells = std::max(n, used_cells_ + (n - live_)) + 1;
    // For n = 100 with 10 live and 14 used cells, cells is max(100, 104) + 1 = 105, giving a table
    // of 256.
    if (static_cast<std::size_t>(cells) * 2 > table_.size())
        size_table_for(cells);
}

void ENTITY_LIST::reserve_slots(int n)
{
    if (n > 0)
        slots_.reserve(static_cast<std::size_t>(n));
}

void ENTITY_LIST::append_distinct(ENTITY* e)
{
    if (e == nullptr)
        return;
    // Once the table is in use, appending keeps it up to date, so mixing
    // both ways rehashes the whole list at most once.
    if (hashed_ != 0 && hashed_ == slots_.size()) {
        add(e);
        return;
    }
    slots_.push_back(e);
    ++live_;
}

int ENTITY_LIST::add(ENTITY* e, bool check)
{
    if (e == nullptr)
        return -1;
    enter_appended();
    // Keep the load (live and removed cells) at most one half.
    if (table_.empty() || static_cast<std::size_t>(used_cells_ + 1) * 2 > table_.size())
        grow_table();
    // Looked up only after any growth, since a rebuild moves the cells.
    const int cell = find_slot(e);
    const int found = table_[static_cast<std::size_t>(cell)];
    if (found >= 0)
        return found;
    (void)check;  // every add is checked: a list never holds an entity twice
    // Holes count, so with A, B, C stored and B removed, adding B again gives index 3, not 1.
    const int index = count();
    if (found == EMPTY)
        ++used_cells_;
    // A reused REMOVED cell was still in used_cells_, so only a formerly EMPTY one raises it.
    table_[static_cast<std::size_t>(cell)] = index;
    slots_.push_back(e);
    hashed_ = slots_.size();
    ++live_;
    return index;
}

void ENTITY_LIST::add(const ENTITY_LIST& other)
{
    reserve(live_ + other.live_);
    for (ENTITY* e : other)
        add(e);
}

int ENTITY_LIST::lookup(const ENTITY* e) const
{
    if (e == nullptr)
        return -1;
    enter_appended();
    if (table_.empty())
        return -1;
    const int cell = table_[static_cast<std::size_t>(find_slot(e))];
    return cell >= 0 ? cell : -1;
}

int ENTITY_LIST::remove(const ENTITY* e)
{
    if (e == nullptr)
        return -1;
    enter_appended();
    if (table_.empty())
        return -1;
    const int cell = find_slot(e);
    const int index = table_[static_cast<std::size_t>(cell)];
    if (index < 0)
        return -1;
    // Marking the cell EMPTY would cut off entities that probed past it. used_cells_ stays,
    // because the mark still lengthens probes.
    table_[static_cast<std::size_t>(cell)] = REMOVED;
    slots_[static_cast<std::size_t>(index)] = nullptr;
    --live_;
    return index;
}

void ENTITY_LIST::clear()
{
    slots_.clear();
    table_.clear();
    used_cells_ = 0;
    hashed_ = 0;
    live_ = 0;
    cursor_ = 0;
}

ENTITY* ENTITY_LIST::operator[](int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return slots_[static_cast<std::size_t>(i)];
}

ENTITY* ENTITY_LIST::first() const
{
    init();
    return next();
}

ENTITY* ENTITY_LIST::next() const
{
    while (cursor_ < count()) {
        // The cursor moves on before returning, so the caller may remove the returned entity and
        // continue.
        ENTITY* e = slots_[static_cast<std::size_t>(cursor_++)];
        if (e != nullptr)
            return e;
    }
    return nullptr;
}

void ENTITY_LIST::reverse()
{
    slots_.erase(std::remove(slots_.begin(), slots_.end(), nullptr), slots_.end());
    std::reverse(slots_.begin(), slots_.end());
    // Every index moved: the table is made again when next needed.
    table_.clear();
    used_cells_ = 0;
    hashed_ = 0;
    cursor_ = 0;
}
