#pragma once

#include "platform/kernel/entity/entity_types.h"

#include <vector>

// An ordered list of entities, each at most once. Indices are stable:
// remove() leaves a hole, so an index handed out (for instance as a SAT
// pointer or a copy index) keeps naming the same entity. Iteration with
// init()/next() or a range-for skips the holes.
class ENTITY_LIST {
public:
    ENTITY_LIST() = default;

    // Adds e unless it is there already; returns its index (-1 for null).
    int add(ENTITY* e, bool check = true);
    void add(const ENTITY_LIST& other);
    // Index of e, or -1 when absent, removed or null.
    int lookup(const ENTITY* e) const;
    bool contains(const ENTITY* e) const { return lookup(e) >= 0; }
    // Removes e, leaving a hole; returns its former index or -1.
    int remove(const ENTITY* e);
    void clear();
    // Makes room for n entities in all, so that adding them allocates nothing.
    void reserve(int n);

    // Filling a list with entities known to be distinct and new to it (a
    // file read hands over each restored entity once): room for n slots in
    // all, then appending without hashing. The hash table takes the
    // appended entities in when a later call first needs it, so a large
    // list that nobody searches never pays for one.
    void reserve_slots(int n);
    void append_distinct(ENTITY* e);

    // Number of slots, holes included: the bound of operator[].
    int count() const { return static_cast<int>(slots_.size()); }
    // Number of entities, holes excluded.
    int iteration_count() const { return live_; }
    // The entity at index i; nullptr for holes and indices out of range.
    ENTITY* operator[](int i) const;
    ENTITY* first() const;

    // Iteration skipping holes.
    void init() const { cursor_ = 0; }
    ENTITY* next() const;

    // Reverses the order of the entities and closes the holes.
    void reverse();

    class iterator {
    public:
        iterator(const ENTITY_LIST* list, int i) : list_(list), i_(i) { skip(); }
        ENTITY* operator*() const { return list_->slots_[static_cast<std::size_t>(i_)]; }
        iterator& operator++()
        {
            ++i_;
            skip();
            return *this;
        }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        void skip()
        {
            while (i_ < list_->count() && list_->slots_[static_cast<std::size_t>(i_)] == nullptr)
                ++i_;
        }
        const ENTITY_LIST* list_;
        int i_;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, count()); }

private:
    int find_slot(const ENTITY* e) const;  // hash slot holding e or the empty slot for it
    void grow_table();
    void size_table_for(int entities) const;  // a table for that many, the present ones entered
    void rebuild_table() const;
    // Enters the slots appended since the table was last brought up to date.
    void enter_appended() const
    {
        if (hashed_ != slots_.size())
            enter_appended_slots();
    }
    void enter_appended_slots() const;

    std::vector<ENTITY*> slots_;  // by index; nullptr marks a hole
    // Open-addressing hash: entity -> index. Empty cells are -1; cells of
    // removed entities are -2 so that probing continues past them. It
    // covers slots_[0, hashed_); the rest were appended unhashed.
    mutable std::vector<int> table_;
    mutable int used_cells_ = 0;
    mutable std::size_t hashed_ = 0;
    int live_ = 0;
    mutable int cursor_ = 0;
};
