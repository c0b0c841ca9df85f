#pragma once

// How to write an entity or attribute class.
//
// Header:
//
//     class MY_THING : public ENTITY {            // or any registered class
//         KERNEL_ENTITY_DECL(MY_THING, ENTITY)
//     public:
//         MY_THING();                             // every member at its default
//         int count() const { return count_; }
//         void set_count(int n) { set_field(count_, n); }   // backs up first
//     private:
//         int count_ = 0;
//         ENTITY* other_ = nullptr;
//
//         static auto own_links()                 // every pointer member, once
//         {
//             return link_table<MY_THING>(kernel_link(&MY_THING::other_, "Other"));
//         }
//         static auto own_fields()                // the record, in file order
//         {
//             return sat_record<MY_THING>(record_int(&MY_THING::count_, "Count"),
//                                         record_link(&MY_THING::other_));
//         }
//     };
//     bool is_MY_THING(const ENTITY* e);          // is_type<MY_THING>(e)
//
// Source:
//
//     KERNEL_ENTITY_DEF_RECORD(MY_THING, "my_thing")
//
// The links table (entity_links.h) is the one place that names the pointer
// members' copy rules: the pattern derives copy_scan, the copy's links
// (copy_common), the pointer fix-up (fix_common) and the link lines of
// debug_ent from it, each after the parent's. The record table
// (record_fields.h) is the one place that names the record: save_common
// (type name first, then the parent's record, then the table), restore_common,
// the copy of the plain fields and their debug lines come from it; model
// classes gate it on the model version with model_record. A class whose
// record the table cannot say writes save_common and restore_common itself
// with KERNEL_ENTITY_DEF:
//
//     void MY_THING::save_common(ENTITY_LIST& list) const {
//         write_id_level("my_thing", LEVEL);       // type name first ...
//         ENTITY::save_common(list);              // ... then the parent ...
//         write_int(count_);                      // ... then own fields
//         write_ptr(other_, list);
//     }
//     void MY_THING::restore_common() {
//         ENTITY::restore_common();
//         count_ = read_int();                    // gate later fields on
//         read_ptr(other_);                       // restore_version_number()
//     }
//
// copy_fields (the members that are neither links nor table fields) and
// debug_fields (lines the table does not print) are optional hooks. A class
// without record fields of its own uses KERNEL_ENTITY_DEF_NO_FIELDS (the
// same as KERNEL_ENTITY_DEF_RECORD). The record is "my_thing $attr tag
// count $other #"; the class is registered for restore by its type chain
// when the program starts (a static object in the source file).
//
// Copying and backups use the class's copy constructor and assignment, so a
// class that owns memory through raw pointers must write both.

#include "platform/kernel/entity/debug.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_links.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/method_table.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/entity/restore_def.h"
#include "platform/kernel/sat/sat_io.h"

#include <type_traits>

// The type test of every class: true when e is a C or derived from it.
template <class C>
bool is_type(const ENTITY* e)
{
    return e != nullptr && e->identity(C::LEVEL) == C::id();
}

// Inside the class body. Leaves the class body in private access.
#define KERNEL_ENTITY_DECL(C, P)                                                                                       \
public:                                                                                                                \
    using parent_type = P;                                                                                             \
    static constexpr int LEVEL = P::LEVEL + 1;                                                                         \
    static const entity_type_info& type_info();                                                                        \
    static int id() { return type_info().id; }                                                                         \
    static METHOD_TABLE& method_table();                                                                               \
    static ENTITY* restore_new();                                                                                      \
    int identity(int level = 0) const override;                                                                        \
    const char* type_name() const override;                                                                            \
    int size() const override;                                                                                         \
    ENTITY* make_copy() const override;                                                                                \
    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, bool dpcpy_skip = false,                           \
                      SCAN_TYPE scan = SCAN_COPY) const override;                                                      \
    void fix_pointers(ENTITY* array[], SCAN_TYPE scan = SCAN_COPY) override;                                           \
    void save(ENTITY_LIST& list) const override;                                                                       \
    int lookup(bool create) const override;                                                                            \
    bool call_method(const METHOD_ID& method, const METHOD_ARGS& args) override;                                       \
    void copy_scan(ENTITY_LIST& list, SCAN_TYPE scan = SCAN_COPY, bool dpcpy_skip = false) const override;             \
    void debug_ent(FILE* fp) const override;                                                                           \
                                                                                                                       \
protected:                                                                                                             \
    ENTITY* backup_copy() const override;                                                                              \
    void restore_from_backup(const ENTITY& backup) override;                                                           \
    void save_common(ENTITY_LIST& list) const;                                                                         \
    void restore_common();                                                                                             \
    void copy_common(ENTITY_LIST& list, const C* from, pointer_map* pm = nullptr, bool dpcpy_skip = false,             \
                     SCAN_TYPE scan = SCAN_COPY);                                                                      \
    void fix_common(ENTITY* array[], SCAN_TYPE scan = SCAN_COPY);                                                      \
                                                                                                                       \
private:                                                                                                               \
    friend struct ::entity_pattern_access;                                                                             \
    friend struct ::record_fields_access;

// In the source file: everything but save_common and restore_common.
#define KERNEL_ENTITY_DEF(C, TYPE_NAME)                                                                                \
    const entity_type_info& C::type_info()                                                                             \
    {                                                                                                                  \
        static const entity_type_info info = make_entity_type_info(TYPE_NAME, &parent_type::type_info());              \
        return info;                                                                                                   \
    }                                                                                                                  \
    METHOD_TABLE& C::method_table()                                                                                    \
    {                                                                                                                  \
        static METHOD_TABLE table;                                                                                     \
        return table;                                                                                                  \
    }                                                                                                                  \
    ENTITY* C::restore_new()                                                                                           \
    {                                                                                                                  \
        C* e = new C;                                                                                                  \
        e->restore_common();                                                                                           \
        return e;                                                                                                      \
    }                                                                                                                  \
    int C::identity(int level) const                                                                                   \
    {                                                                                                                  \
        if (level == 0 || level == LEVEL)                                                                              \
            return id();                                                                                               \
        if (level < 0)                                                                                                 \
            return parent_type::identity(level + 1);                                                                   \
        if (level > LEVEL)                                                                                             \
            return -1;                                                                                                 \
        return parent_type::identity(level);                                                                           \
    }                                                                                                                  \
    const char* C::type_name() const { return TYPE_NAME; }                                                             \
    int C::size() const { return static_cast<int>(sizeof(C)); }                                                        \
    ENTITY* C::make_copy() const                                                                                       \
    {                                                                                                                  \
        C* copy = new C(*this);                                                                                        \
        fixup_copy(copy);                                                                                              \
        return copy;                                                                                                   \
    }                                                                                                                  \
    ENTITY* C::copy_data(ENTITY_LIST& list, pointer_map* pm, bool dpcpy_skip, SCAN_TYPE scan) const                    \
    {                                                                                                                  \
        C* copy = new C;                                                                                               \
        copy->copy_common(list, this, pm, dpcpy_skip, scan);                                                           \
        return copy;                                                                                                   \
    }                                                                                                                  \
    void C::fix_pointers(ENTITY* array[], SCAN_TYPE scan) { fix_common(array, scan); }                                 \
    void C::save(ENTITY_LIST& list) const                                                                              \
    {                                                                                                                  \
        save_begin();                                                                                                  \
        save_common(list);                                                                                             \
        save_end(list);                                                                                                \
    }                                                                                                                  \
    int C::lookup(bool create) const { return debug_list_lookup(id(), this, create); }                                 \
    bool C::call_method(const METHOD_ID& method, const METHOD_ARGS& args)                                              \
    {                                                                                                                  \
        if (!method.accepts(args))                                                                                     \
            return false;                                                                                              \
        if (METHOD_FN fn = method_table().find(method))                                                                \
            return fn(this, args);                                                                                     \
        return parent_type::call_method(method, args);                                                                 \
    }                                                                                                                  \
    ENTITY* C::backup_copy() const { return new C(*this); }                                                            \
    void C::restore_from_backup(const ENTITY& backup) { *this = static_cast<const C&>(backup); }                       \
    KERNEL_ENTITY_LINK_PLUMBING(C)                                                                                     \
    static const restore_def C##_restore_def_(C::type_info(), &C::restore_new);

// The link plumbing of KERNEL_ENTITY_DEF: each level handles the links it
// declares (entity_links.h) after its parent's.
#define KERNEL_ENTITY_LINK_PLUMBING(C)                                                                                 \
    void C::copy_common(ENTITY_LIST& list, const C* from, pointer_map* pm, bool dpcpy_skip, SCAN_TYPE scan)            \
    {                                                                                                                  \
        parent_type::copy_common(list, from, pm, dpcpy_skip, scan);                                                    \
        entity_pattern_access::copy(*this, *from, list);                                                               \
    }                                                                                                                  \
    void C::fix_common(ENTITY* array[], SCAN_TYPE scan)                                                                \
    {                                                                                                                  \
        parent_type::fix_common(array, scan);                                                                          \
        entity_pattern_access::fix(*this, array);                                                                      \
    }                                                                                                                  \
    void C::copy_scan(ENTITY_LIST& list, SCAN_TYPE scan, bool dpcpy_skip) const                                        \
    {                                                                                                                  \
        parent_type::copy_scan(list, scan, dpcpy_skip);                                                                \
        entity_pattern_access::scan(*this, list);                                                                      \
    }                                                                                                                  \
    void C::debug_ent(FILE* fp) const                                                                                  \
    {                                                                                                                  \
        parent_type::debug_ent(fp);                                                                                    \
        entity_pattern_access::debug(*this, fp);                                                                       \
    }

// For a class whose record is its record table (record_fields.h), or that
// adds no fields to its parent's record: also save_common and
// restore_common.
#define KERNEL_ENTITY_DEF_RECORD(C, TYPE_NAME)                                                                         \
    KERNEL_ENTITY_DEF(C, TYPE_NAME)                                                                                    \
    void C::save_common(ENTITY_LIST& list) const                                                                       \
    {                                                                                                                  \
        write_id_level(TYPE_NAME, LEVEL);                                                                              \
        parent_type::save_common(list);                                                                                \
        record_fields_access::save(*this, list);                                                                       \
    }                                                                                                                  \
    void C::restore_common()                                                                                           \
    {                                                                                                                  \
        parent_type::restore_common();                                                                                 \
        record_fields_access::restore(*this);                                                                          \
    }

#define KERNEL_ENTITY_DEF_NO_FIELDS(C, TYPE_NAME) KERNEL_ENTITY_DEF_RECORD(C, TYPE_NAME)
