#pragma once

#include "platform/kernel/entity/debug.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/entity_types.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/entity/record_fields.h"

#include <cstdio>
#include <tuple>
#include <type_traits>
#include <vector>

// The links of an entity class, declared once.
//
// A class lists its pointer members in own_links(); the pattern derives the
// deep-copy scan, the copy's links, the pointer fix-up after a copy or a read
// and the debug lines from that list, so the four always agree and a link
// cannot be left out of one of them. The record (save_common/restore_common)
// comes from the class's record table (record_fields.h), which names each
// link again only where it sits in the file.
//
//     static auto own_links()
//     {
//         return link_table<COEDGE>(kernel_link(&COEDGE::next_, "Next"),
//                                   kernel_link(&COEDGE::edge_, "Edge"));
//     }
//
// Each link follows a rule: how the scan, the copy and the fix-up treat it.
// kernel_link_rule is the plain rule (the pointee is copied with the
// entity); model_links.h, link_helpers.h and attrib.h add their own. A rule
// is a type with
//     static void scan(ENTITY_LIST& list, const ENTITY* target);
//     template <class T> static T* copy(const ENTITY_LIST& list, T* source);
//     template <class T> static T* fix(ENTITY* const array[], T* encoded);
// and, for lists whose fix-up differs from "fix each, drop the nulls",
//     template <class T> static void fix_list(ENTITY* const array[], std::vector<T*>& links);
//
// A null label leaves the link out of debug_ent; a list's label prints the
// number of its entries.

// The pointee is part of the copy: the scan adds it, the copy stores its list
// index and the fix-up turns the index into the pointee's copy.
struct kernel_link_rule {
    static void scan(ENTITY_LIST& list, const ENTITY* target) { list.add(const_cast<ENTITY*>(target)); }
    template <class T>
    static T* copy(const ENTITY_LIST& list, T* source)
    {
        return ptr_from_index<T>(list.lookup(source));
    }
    template <class T>
    static T* fix(ENTITY* const array[], T* encoded)
    {
        return read_array(array, encoded);
    }
};

// One pointer member and one list of pointers, with their rule and label.
template <class Rule, class C, class T>
struct entity_link {
    T* C::*member;
    const char* label;
};

template <class Rule, class C, class T>
struct entity_link_list {
    std::vector<T*> C::*member;
    const char* label;
};

template <class Rule, class C, class T>
entity_link<Rule, C, T> make_link(T* C::*member, const char* label)
{
    return {member, label};
}

template <class Rule, class C, class T>
entity_link_list<Rule, C, T> make_link(std::vector<T*> C::*member, const char* label)
{
    return {member, label};
}

template <class M>
auto kernel_link(M member, const char* label)
{
    return make_link<kernel_link_rule>(member, label);
}

namespace entity_links_detail {
template <class L>
struct link_class;
template <class Rule, class C, class T>
struct link_class<entity_link<Rule, C, T>> {
    using type = C;
};
template <class Rule, class C, class T>
struct link_class<entity_link_list<Rule, C, T>> {
    using type = C;
};
}  // namespace entity_links_detail

// The links one class adds to its parent's, in the order the debug lines
// print them.
template <class C, class... L>
struct entity_link_table {
    using owner = C;
    std::tuple<L...> links;
};

template <class C, class... L>
entity_link_table<C, L...> link_table(L... links)
{
    static_assert((std::is_same_v<typename entity_links_detail::link_class<L>::type, C> && ...),
                  "a class lists its own members only; the parent's links are the parent's");
    return {std::tuple<L...>(links...)};
}

namespace entity_links_detail {
template <class M>
struct member_class;
template <class R, class X, class... A>
struct member_class<R (X::*)(A...)> {
    using type = X;
};
template <class R, class X, class... A>
struct member_class<R (X::*)(A...) const> {
    using type = X;
};

// True when C declares the hook itself with the expected signature. A hook
// C declares with another signature would never be called: refused.
template <class C, class Declared, class Expected>
constexpr bool own_hook()
{
    if constexpr (!std::is_same_v<typename member_class<Declared>::type, C>) {
        return false;
    } else {
        static_assert(std::is_same_v<Declared, Expected>,
                      "copy_fields, debug_fields and fix_fields take (const C&), (FILE*) const and (ENTITY**)");
        return true;
    }
}
}  // namespace entity_links_detail

// What the pattern does with the links and the optional per-class hooks:
// copy_fields (copies the members that are neither links nor plain fields of
// the record table), debug_fields (debug lines the table does not print) and fix_fields (work after the fix-up that is not a link's). The pattern declares it a friend of every
// class, so tables and hooks may stay private.
struct entity_pattern_access {
    // The links C declares itself (none when it inherits its parent's table).
    template <class C, class F>
    static void for_each_own_link(F&& f)
    {
        if constexpr (requires { C::own_links(); }) {
            using table = decltype(C::own_links());
            if constexpr (std::is_same_v<typename table::owner, C>)
                std::apply([&](const auto&... link) { (f(link), ...); }, C::own_links().links);
        }
    }

    template <class C>
    static int own_link_count()
    {
        int n = 0;
        for_each_own_link<C>([&](const auto&) { ++n; });
        return n;
    }

    template <class C>
    static void scan(const C& self, ENTITY_LIST& list)
    {
        for_each_own_link<C>([&](const auto& link) { scan_link(self, list, link); });
    }

    template <class C>
    static void copy(C& copy, const C& from, const ENTITY_LIST& list)
    {
        for_each_own_link<C>([&](const auto& link) { copy_link(copy, from, list, link); });
        record_fields_access::copy(copy, from);
        if constexpr (requires { &C::copy_fields; }) {
            if constexpr (entity_links_detail::own_hook<C, decltype(&C::copy_fields), void (C::*)(const C&)>())
                copy.copy_fields(from);
        }
    }

    template <class C>
    static void fix(C& self, ENTITY* array[])
    {
        for_each_own_link<C>([&](const auto& link) { fix_link(self, array, link); });
        if constexpr (requires { &C::fix_fields; }) {
            if constexpr (entity_links_detail::own_hook<C, decltype(&C::fix_fields), void (C::*)(ENTITY**)>())
                self.fix_fields(array);
        }
    }

    template <class C>
    static void debug(const C& self, FILE* fp)
    {
        for_each_own_link<C>([&](const auto& link) { debug_link(self, fp, link); });
        record_fields_access::debug(self, fp);
        if constexpr (requires { &C::debug_fields; }) {
            if constexpr (entity_links_detail::own_hook<C, decltype(&C::debug_fields), void (C::*)(FILE*) const>())
                self.debug_fields(fp);
        }
    }

private:
    template <class C, class Rule, class T>
    static void scan_link(const C& self, ENTITY_LIST& list, const entity_link<Rule, C, T>& link)
    {
        if (const T* target = self.*link.member)
            Rule::scan(list, target);
    }
    template <class C, class Rule, class T>
    static void scan_link(const C& self, ENTITY_LIST& list, const entity_link_list<Rule, C, T>& link)
    {
        for (const T* target : self.*link.member)
            if (target != nullptr)
                Rule::scan(list, target);
    }

    template <class C, class Rule, class T>
    static void copy_link(C& copy, const C& from, const ENTITY_LIST& list, const entity_link<Rule, C, T>& link)
    {
        copy.*link.member = Rule::copy(list, from.*link.member);
    }
    template <class C, class Rule, class T>
    static void copy_link(C& copy, const C& from, const ENTITY_LIST& list, const entity_link_list<Rule, C, T>& link)
    {
        std::vector<T*> copied;
        copied.reserve((from.*link.member).size());
        for (T* source : from.*link.member)
            copied.push_back(Rule::copy(list, source));
        copy.*link.member = std::move(copied);
    }

    template <class C, class Rule, class T>
    static void fix_link(C& self, ENTITY* const array[], const entity_link<Rule, C, T>& link)
    {
        self.*link.member = Rule::fix(array, self.*link.member);
    }
    template <class C, class Rule, class T>
    static void fix_link(C& self, ENTITY* const array[], const entity_link_list<Rule, C, T>& link)
    {
        std::vector<T*>& links = self.*link.member;
        if constexpr (requires { Rule::fix_list(array, links); }) {
            Rule::fix_list(array, links);
        } else {
            // Entries that lead nowhere are dropped.
            std::vector<T*> fixed;
            fixed.reserve(links.size());
            for (T* encoded : links)
                if (T* target = Rule::fix(array, encoded))
                    fixed.push_back(target);
            links = std::move(fixed);
        }
    }

    template <class C, class Rule, class T>
    static void debug_link(const C& self, FILE* fp, const entity_link<Rule, C, T>& link)
    {
        if (link.label != nullptr)
            debug_new_pointer(link.label, self.*link.member, fp);
    }
    template <class C, class Rule, class T>
    static void debug_link(const C& self, FILE* fp, const entity_link_list<Rule, C, T>& link)
    {
        if (link.label != nullptr)
            debug_int(link.label, static_cast<long long>((self.*link.member).size()), fp);
    }
};

// The number of links class C declares itself (tests compare it with the
// pointers its record holds).
template <class C>
int own_link_count()
{
    return entity_pattern_access::own_link_count<C>();
}
