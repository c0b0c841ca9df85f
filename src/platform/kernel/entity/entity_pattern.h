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
//         void set_count(int n) { backup(); count_ = n; }   // backup() first
//         void copy_scan(ENTITY_LIST&, SCAN_TYPE, bool) const override;  // when it has pointers
//         void debug_ent(FILE*) const override;   // optional
//     private:
//         int count_ = 0;
//         ENTITY* other_ = nullptr;
//     };
//     bool is_MY_THING(const ENTITY* e);          // is_type<MY_THING>(e)
//
// Source:
//
//     KERNEL_ENTITY_DEF(MY_THING, "my_thing")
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
//     void MY_THING::copy_common(ENTITY_LIST& list, const MY_THING* from, pointer_map* pm,
//                                bool skip, SCAN_TYPE scan) {
//         ENTITY::copy_common(list, from, pm, skip, scan);
//         count_ = from->count_;
//         other_ = ptr_from_index<ENTITY>(list.lookup(from->other_));
//     }
//     void MY_THING::fix_common(ENTITY* array[], SCAN_TYPE scan) {
//         ENTITY::fix_common(array, scan);
//         other_ = read_array(array, other_);
//     }
//
// A class without fields of its own uses KERNEL_ENTITY_DEF_NO_FIELDS, which
// also writes the four helpers. The record is "my_thing $attr tag count $other #";
// the class is registered for restore by its type chain when the program
// starts (a static object in the source file).
//
// Copying and backups use the class's copy constructor and assignment, so a
// class that owns memory through raw pointers must write both.

#include "platform/kernel/entity/debug.h"
#include "platform/kernel/entity/entity.h"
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
private:

// In the source file: everything but the four helpers.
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
    static const restore_def C##_restore_def_(C::type_info(), &C::restore_new);

// For a class without fields of its own: also the four helpers.
#define KERNEL_ENTITY_DEF_NO_FIELDS(C, TYPE_NAME)                                                                      \
    KERNEL_ENTITY_DEF(C, TYPE_NAME)                                                                                    \
    void C::save_common(ENTITY_LIST& list) const                                                                       \
    {                                                                                                                  \
        write_id_level(TYPE_NAME, LEVEL);                                                                              \
        parent_type::save_common(list);                                                                                \
    }                                                                                                                  \
    void C::restore_common() { parent_type::restore_common(); }                                                        \
    void C::copy_common(ENTITY_LIST& list, const C* from, pointer_map* pm, bool dpcpy_skip, SCAN_TYPE scan)            \
    {                                                                                                                  \
        parent_type::copy_common(list, from, pm, dpcpy_skip, scan);                                                    \
    }                                                                                                                  \
    void C::fix_common(ENTITY* array[], SCAN_TYPE scan) { parent_type::fix_common(array, scan); }
