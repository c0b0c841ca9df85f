#pragma once

#include "platform/kernel/entity/debug.h"
#include "platform/kernel/entity/entity_list.h"
// The field kinds below return positions, vectors and transforms by value;
// a compiler may check those calls where the templates are defined.
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/sat/sat_io.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>

// The record of an entity class, declared once.
//
// A class lists what its record holds after its parent's, in file order, in
// own_fields(): each plain field with its member, the kind of token it is
// written as, the version whose files first hold it and the value it takes
// when an older file is read. save_common and restore_common, the copy of
// the plain fields and their debug lines all come from that list, so a field
// cannot be written but not read, or read at the wrong place, or left out
// of the copy. Links (pointer members) keep their copy rules in own_links()
// (entity_links.h); the record names them only where they sit in the file.
//
// How a new class declares its record
//
//     class my_feature : public feature {
//         KERNEL_ENTITY_DECL(my_feature, feature)
//         ...
//     private:
//         double depth_ = 1.0;
//         bool flipped_ = false;
//         std::string label_;
//         flat_object* object_ = nullptr;
//
//         static auto own_links()
//         {
//             return link_table<my_feature>(model_link(&my_feature::object_, "Object"));
//         }
//         static auto own_fields()
//         {
//             return model_record<my_feature>(              // model/framework/model_record.h
//                 record_link(&my_feature::object_),
//                 record_real(&my_feature::depth_, "Depth"),
//                 record_flag(&my_feature::flipped_).since(161),       // keeps false before 161
//                 record_string(&my_feature::label_).since(162, "A")); // "A" before 162
//         }
//     };
//
//     KERNEL_ENTITY_DEF_RECORD(my_feature, "my_feature")     // in the source
//
// and writes no save_common, restore_common, copy_fields or debug_fields.
// The record is "my_feature-feature-... <parent's fields> $object depth
// flipped @1 label #". A new field goes at the end with .since(the version
// that adds it), so that older files still read.
//
// The kinds, by the token they write: record_int (any integer or enum, as
// an integer), record_flag (a bool as 1 or 0), record_coded_flag<1, 2> (a
// bool as one of two integers; debug prints 1 or 0), record_long (as a long
// integer), record_real, record_string, record_position, record_vector,
// record_unit_vector, record_transf; record_int_array, record_real_array,
// record_string_array (a std::array, element by element). A label makes the field print a debug
// line (integers, flags, reals and strings). Options:
//     .since(v)           read from files of version v on; older files keep
//                         the value the constructor gave
//     .since(v, older)    the same, older files give `older`
//     .set_by(&C::set_x)  restore and copy go through the setter (for a
//                         field whose change others must hear of)
//     .not_copied()       a copy starts with the constructor's value
// and for the parts that are not one field:
//     record_link(&C::link_)          a link where the record holds it
//     reserved_link()                 written as a null link, read and dropped
//     dropped_link_before(v)          a link files older than v hold, dropped
//     dropped_string_before(v)        the same for a string
//     record_hook(&C::save_x, &C::restore_x)
//         a hand-written part (counted lists, computed values): save_x(list)
//         const writes it, restore_x(version) reads it; either may be null
//         (a hook that only derives members from those just read).
//
// The version a gate compares with is the table's: model_record answers the
// model version of the file (model/framework/model_record.h), sat_record the
// save version of the SAT file.

// ---- kinds -----------------------------------------------------------------

struct record_int_kind {
    template <class T>
    static void write(const T& v)
    {
        write_int(static_cast<int>(v));
    }
    template <class T>
    static T read()
    {
        return static_cast<T>(read_int());
    }
    template <class T>
    static void debug(const char* label, const T& v, FILE* fp)
    {
        debug_int(label, static_cast<long long>(v), fp);
    }
};

struct record_flag_kind {
    static void write(bool v) { write_int(v ? 1 : 0); }
    template <class T>
    static T read()
    {
        return read_int() != 0;
    }
    static void debug(const char* label, bool v, FILE* fp) { debug_int(label, v ? 1 : 0, fp); }
};

// A bool written as one of two integers; only TrueCode reads as true.
template <int TrueCode, int FalseCode>
struct record_coded_flag_kind {
    static void write(bool v) { write_int(v ? TrueCode : FalseCode); }
    template <class T>
    static T read()
    {
        return read_int() == TrueCode;
    }
    static void debug(const char* label, bool v, FILE* fp) { debug_int(label, v ? 1 : 0, fp); }
};

struct record_long_kind {
    template <class T>
    static void write(const T& v)
    {
        write_long(static_cast<long long>(v));
    }
    template <class T>
    static T read()
    {
        return static_cast<T>(read_long());
    }
    template <class T>
    static void debug(const char* label, const T& v, FILE* fp)
    {
        debug_int(label, static_cast<long long>(v), fp);
    }
};

struct record_real_kind {
    static void write(double v) { write_real(v); }
    template <class T>
    static T read()
    {
        return read_real();
    }
    static void debug(const char* label, double v, FILE* fp) { debug_real(label, v, fp); }
};

struct record_string_kind {
    static void write(const std::string& v) { write_string(v); }
    template <class T>
    static T read()
    {
        return read_string();
    }
    static void debug(const char* label, const std::string& v, FILE* fp) { debug_string(label, v.c_str(), fp); }
};

// A fixed-size array, each element as Kind; no count is written.
template <class Kind>
struct record_each_kind {
    template <class A>
    static void write(const A& values)
    {
        for (const auto& v : values)
            Kind::write(v);
    }
    template <class A>
    static A read()
    {
        A values{};
        for (auto& v : values)
            v = Kind::template read<typename A::value_type>();
        return values;
    }
};

// Kinds without a debug line: the pattern prints none for them.
struct record_position_kind {
    template <class T>
    static void write(const T& v)
    {
        write_position(v);
    }
    template <class T>
    static T read()
    {
        return read_position();
    }
};

struct record_vector_kind {
    template <class T>
    static void write(const T& v)
    {
        write_vector(v);
    }
    template <class T>
    static T read()
    {
        return read_vector();
    }
};

struct record_unit_vector_kind {
    template <class T>
    static void write(const T& v)
    {
        write_unit_vector(v);
    }
    template <class T>
    static T read()
    {
        return read_unit_vector();
    }
};

struct record_transf_kind {
    template <class T>
    static void write(const T& v)
    {
        write_transf(v);
    }
    template <class T>
    static T read()
    {
        return read_transf();
    }
};

// ---- entries ---------------------------------------------------------------

// One plain field.
template <class Kind, class C, class T>
struct record_field {
    T C::*member;
    const char* label = nullptr;
    int since_version = 0;
    bool has_older = false;
    T older{};
    void (C::*setter)(T) = nullptr;
    bool copied = true;

    record_field since(int version) const
    {
        record_field f = *this;
        f.since_version = version;
        return f;
    }
    template <class V>
    record_field since(int version, V&& older_value) const
    {
        record_field f = *this;
        f.since_version = version;
        f.has_older = true;
        f.older = T(std::forward<V>(older_value));
        return f;
    }
    record_field set_by(void (C::*set)(T)) const
    {
        record_field f = *this;
        f.setter = set;
        return f;
    }
    record_field not_copied() const
    {
        record_field f = *this;
        f.copied = false;
        return f;
    }

    void assign(C& self, T value) const
    {
        if (setter != nullptr)
            (self.*setter)(std::move(value));
        else
            self.*member = std::move(value);
    }
    void save(const C& self, ENTITY_LIST&) const { Kind::write(self.*member); }
    void restore(C& self, int version) const
    {
        if (version >= since_version)
            assign(self, Kind::template read<T>());
        else if (has_older)
            assign(self, older);
    }
    void copy(C& self, const C& from) const
    {
        if (copied)
            assign(self, from.*member);
    }
    void debug(const C& self, FILE* fp) const
    {
        if constexpr (requires { Kind::debug(label, self.*member, fp); }) {
            if (label != nullptr)
                Kind::debug(label, self.*member, fp);
        }
    }
};

// A link at its place in the record; its copy and fix-up are its link
// table's.
template <class C, class T>
struct record_link_entry {
    T* C::*member;
    int since_version = 0;

    record_link_entry since(int version) const
    {
        record_link_entry e = *this;
        e.since_version = version;
        return e;
    }
    void save(const C& self, ENTITY_LIST& list) const { write_ptr(self.*member, list); }
    void restore(C& self, int version) const
    {
        if (version >= since_version)
            read_ptr(self.*member);
    }
};

// A place in the record that holds nothing the class keeps: written as a
// null link from `since_version` on (when `written`), or read from files
// older than `before_version` only. `Kind` reads the token.
template <class Kind>
struct record_placeholder {
    bool written = false;
    int since_version = 0;
    int before_version = 0;

    record_placeholder since(int version) const
    {
        record_placeholder p = *this;
        p.since_version = version;
        return p;
    }
    template <class C>
    void save(const C&, ENTITY_LIST& list) const
    {
        if (written)
            write_ptr(nullptr, list);
    }
    template <class C>
    void restore(C&, int version) const
    {
        const bool present = written ? version >= since_version : version < before_version;
        if (present)
            (void)Kind::read();
    }
};

struct record_dropped_link {
    static void read() { (void)read_ptr(); }
};
struct record_dropped_string {
    static void read() { (void)read_string(); }
};

// A hand-written part of the record at its place.
template <class C>
struct record_hook_entry {
    void (C::*save_part)(ENTITY_LIST&) const;
    void (C::*restore_part)(int version);

    void save(const C& self, ENTITY_LIST& list) const
    {
        if (save_part != nullptr)
            (self.*save_part)(list);
    }
    void restore(C& self, int version) const
    {
        if (restore_part != nullptr)
            (self.*restore_part)(version);
    }
};

template <class C, class T>
record_field<record_int_kind, C, T> record_int(T C::*member, const char* label = nullptr)
{
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "record_int holds integers and enums");
    return {member, label};
}
template <class C>
record_field<record_flag_kind, C, bool> record_flag(bool C::*member, const char* label = nullptr)
{
    return {member, label};
}
template <int TrueCode, int FalseCode, class C>
record_field<record_coded_flag_kind<TrueCode, FalseCode>, C, bool> record_coded_flag(bool C::*member,
                                                                                     const char* label = nullptr)
{
    return {member, label};
}
template <class C, class T>
record_field<record_long_kind, C, T> record_long(T C::*member, const char* label = nullptr)
{
    static_assert(std::is_integral_v<T>, "record_long holds integers");
    return {member, label};
}
template <class C>
record_field<record_real_kind, C, double> record_real(double C::*member, const char* label = nullptr)
{
    return {member, label};
}
template <class C>
record_field<record_string_kind, C, std::string> record_string(std::string C::*member, const char* label = nullptr)
{
    return {member, label};
}
template <class C, std::size_t N>
record_field<record_each_kind<record_int_kind>, C, std::array<int, N>> record_int_array(std::array<int, N> C::*member)
{
    return {member};
}
template <class C, std::size_t N>
record_field<record_each_kind<record_real_kind>, C, std::array<double, N>>
record_real_array(std::array<double, N> C::*member)
{
    return {member};
}
template <class C, std::size_t N>
record_field<record_each_kind<record_string_kind>, C, std::array<std::string, N>>
record_string_array(std::array<std::string, N> C::*member)
{
    return {member};
}
template <class C, class T>
record_field<record_position_kind, C, T> record_position(T C::*member)
{
    return {member};
}
template <class C, class T>
record_field<record_vector_kind, C, T> record_vector(T C::*member)
{
    return {member};
}
template <class C, class T>
record_field<record_unit_vector_kind, C, T> record_unit_vector(T C::*member)
{
    return {member};
}
template <class C, class T>
record_field<record_transf_kind, C, T> record_transf(T C::*member)
{
    return {member};
}

template <class C, class T>
record_link_entry<C, T> record_link(T* C::*member)
{
    return {member};
}

inline record_placeholder<record_dropped_link> reserved_link() { return {true, 0, 0}; }
inline record_placeholder<record_dropped_link> dropped_link_before(int version) { return {false, 0, version}; }
inline record_placeholder<record_dropped_string> dropped_string_before(int version) { return {false, 0, version}; }

template <class C>
record_hook_entry<C> record_hook(void (C::*save_part)(ENTITY_LIST&) const, void (C::*restore_part)(int))
{
    return {save_part, restore_part};
}
template <class C>
record_hook_entry<C> record_hook(std::nullptr_t, void (C::*restore_part)(int))
{
    return {nullptr, restore_part};
}

// ---- tables ----------------------------------------------------------------

// The record one class adds to its parent's; Version::reading() answers the
// version of the file being read.
template <class C, class Version, class... E>
struct record_field_table {
    using owner = C;
    std::tuple<E...> entries;
};

template <class C, class Version, class... E>
record_field_table<C, Version, E...> record_table(E... entries)
{
    return {std::tuple<E...>(entries...)};
}

// Gates on the SAT save version, for kernel classes.
struct sat_record_version {
    static int reading() { return restore_version_number(); }
};

template <class C, class... E>
auto sat_record(E... entries)
{
    return record_table<C, sat_record_version>(entries...);
}

namespace record_fields_detail {
template <class Table>
struct table_version;
template <class C, class Version, class... E>
struct table_version<record_field_table<C, Version, E...>> {
    using type = Version;
};
}  // namespace record_fields_detail

// What the pattern does with a class's record table. The pattern declares it
// a friend of every class, so tables may stay private.
struct record_fields_access {
    template <class C>
    static constexpr bool has_own_fields()
    {
        if constexpr (requires { C::own_fields(); })
            return std::is_same_v<typename decltype(C::own_fields())::owner, C>;
        else
            return false;
    }

    template <class C, class F>
    static void for_each_entry(F&& f)
    {
        if constexpr (has_own_fields<C>())
            std::apply([&](const auto&... entry) { (f(entry), ...); }, C::own_fields().entries);
    }

    template <class C>
    static void save(const C& self, ENTITY_LIST& list)
    {
        for_each_entry<C>([&](const auto& entry) { entry.save(self, list); });
    }

    template <class C>
    static void restore(C& self)
    {
        if constexpr (has_own_fields<C>()) {
            using version = typename record_fields_detail::table_version<decltype(C::own_fields())>::type;
            // Read for each entry: a hook may set the version as it reads.
            for_each_entry<C>([&](const auto& entry) { entry.restore(self, version::reading()); });
        }
    }

    template <class C>
    static void copy(C& self, const C& from)
    {
        for_each_entry<C>([&](const auto& entry) {
            if constexpr (requires { entry.copy(self, from); })
                entry.copy(self, from);
        });
    }

    template <class C>
    static void debug(const C& self, FILE* fp)
    {
        for_each_entry<C>([&](const auto& entry) {
            if constexpr (requires { entry.debug(self, fp); })
                entry.debug(self, fp);
        });
    }
};
