#pragma once

#include "platform/kernel/entity/entity_types.h"

#include <cstdint>
#include <cstdio>
#include <utility>

class SPAtransf;

// The root of every kernel and system entity.
//
// An entity carries a chain of attributes, a tag and the bookkeeping of
// transactions. Classes derive through the pattern of entity_pattern.h, which
// supplies type identity, copying, saving and backup; ENTITY itself writes
// the common part of every SAT record (attribute pointer, tag, and for
// classes that ask for it the pattern fields).
//
// Lifetime: entities are created with new and end with lose(). Inside a
// transaction a lost entity is only marked; it is deleted when the outermost
// transaction commits and revived when it rolls back. Destructors must not
// follow pointer members: after a failed restore they may hold list indices.
//
// Transactions: every mutator calls backup() before its first change, so a
// rolled-back transaction can put the entity back exactly.
class ENTITY {
public:
    static constexpr int LEVEL = 0;
    static const entity_type_info& type_info();
    static int id() { return type_info().id; }

    ENTITY();

    // Type identity: identity(0) is the class's own identifier, identity(L)
    // the identifier of its ancestor at level L (-1 when L is deeper than the
    // class), and a negative level counts upwards from the class.
    virtual int identity(int level = 0) const;
    virtual const char* type_name() const;
    virtual int size() const;
    virtual bool is_deepcopyable() const { return true; }

    // Ends the entity: its attributes are told (lose_owner), then it is
    // deleted, or inside a transaction marked lost until the outermost commit.
    virtual void lose();
    bool is_lost() const { return lost_; }

    // A copy sharing the pointees of this one; its attributes decide through
    // copy_owner whether they follow.
    virtual ENTITY* make_copy() const;

    // Deep copy (see copy_entity_list): copy_scan adds every entity this one
    // points to, copy_data makes the copy with pointers as list indices,
    // fix_pointers turns the indices into the copies.
    virtual void copy_scan(ENTITY_LIST& list, SCAN_TYPE scan = SCAN_COPY, bool dpcpy_skip = false) const;
    virtual ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, bool dpcpy_skip = false,
                              SCAN_TYPE scan = SCAN_COPY) const;
    virtual void fix_pointers(ENTITY* array[], SCAN_TYPE scan = SCAN_COPY);

    // Writes the entity's record: save_begin, save_common, save_end.
    virtual void save(ENTITY_LIST& list) const;

    // Debugging: one line per field, and the entity's index in its class's
    // debug list (-1 when there is no list and create is false).
    virtual void debug_ent(FILE* fp) const;
    virtual int lookup(bool create) const;

    // Calls a named method from the class's method table.
    virtual bool call_method(const METHOD_ID& method, const METHOD_ARGS& args);

    // Only topology and geometry classes return true: their records carry
    // the pattern fields after the tag.
    virtual bool has_pattern_fields() const { return false; }

    // The first attribute of the chain.
    ATTRIB* attrib() const { return attrib_; }
    void set_attrib(ATTRIB* first);

    int tag() const { return tag_; }
    void set_tag(int tag);

    // Records the entity's state in the current transaction, once per
    // transaction. Every mutator calls it first; outside a transaction it
    // does nothing.
    void backup();

    PART* part() const { return part_; }

protected:
    // The body of a plain setter: backs the entity up, then sets the field.
    template <class T, class V>
    void set_field(T& field, V&& value)
    {
        backup();
        field = std::forward<V>(value);
    }

    virtual ~ENTITY();

    // Copy and assignment carry the entity's data (attribute pointer, tag,
    // lost flag) but never its transaction bookkeeping; they serve backups
    // and make_copy.
    ENTITY(const ENTITY& other);
    ENTITY& operator=(const ENTITY& other);

    void save_common(ENTITY_LIST& list) const;
    void restore_common();
    void copy_common(ENTITY_LIST& list, const ENTITY* from, pointer_map* pm = nullptr, bool dpcpy_skip = false,
                     SCAN_TYPE scan = SCAN_COPY);
    void fix_common(ENTITY* array[], SCAN_TYPE scan = SCAN_COPY);

    // Finishes a make_copy: registers the copy as created, clears its
    // attribute chain and tag, and tells this entity's attributes.
    virtual void fixup_copy(ENTITY* copy) const;

    // Backup machinery, supplied by the pattern: a copy of this entity
    // made by its copy constructor, and the assignment back from it.
    virtual ENTITY* backup_copy() const;
    virtual void restore_from_backup(const ENTITY& backup);

private:
    friend class bb_frame_access;
    friend class PART;
    friend void destroy_entity(ENTITY* e);
    friend class sat_restore_access;

    ATTRIB* attrib_ = nullptr;
    int tag_ = -1;
    bool lost_ = false;

    // Transaction bookkeeping, never copied.
    std::uint64_t bb_stamp_ = 0;
    PART* part_ = nullptr;
};

// Type tests.
bool is_ATTRIB(const ENTITY* e);

// The number of entities in memory: every entity made and not yet deleted,
// lost ones waiting for their transaction to commit and the backups an open
// transaction holds included. Between API calls it counts exactly the
// entities the model holds, so a test compares it before and after an
// operation to see leaks.
int live_entity_count();

// Deletes an entity for good: the entity-lost observers are told (see
// entity_lost_observers.h), then the part and debug lists forget it. Used by
// the transaction machinery and by lose outside transactions.
void destroy_entity(ENTITY* e);

// Attribute notifications, sent to every attribute of the owner's chain
// (each may unhook itself meanwhile).
void split_attrib(ENTITY* owner, ENTITY* new_entity);
// owner survives, other is merged into it and then deleted.
void merge_attrib(ENTITY* owner, ENTITY* other);
void copy_attrib(const ENTITY* from, ENTITY* copy);
void trans_attrib(ENTITY* owner, const SPAtransf& t);
void lose_attrib(ENTITY* owner);
