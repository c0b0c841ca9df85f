#pragma once

#include "platform/kernel/entity/entity_links.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/entity_types.h"
#include "platform/kernel/entity/pointer_fix.h"

#include <vector>

// The copy protocol of links between model entities (parts, features,
// groups, events, the model root). While a whole model is read or written
// (get_whole_model_io) a link travels through the copy list: the scan adds
// its target, the copy stores the target's list index and the pointer fix-up
// turns the index into the target's copy. Otherwise a copy keeps its source's
// links and the scan leaves them out, so copying one feature copies that
// feature only.
//
// Model classes declare such links in their link table with model_link
// (below), so that the scan, the copy and the fix-up always agree.

// True while links go through the copy list: the flag is set, or a file is
// being read (its links are indices whatever the flag says).
bool model_links_use_copy_list();

// The scan: adds the link's target to the scan list when links follow.
template <class T>
void scan_model_link(ENTITY_LIST& list, T* link)
{
    if (model_links_use_copy_list())
        list.add(const_cast<ENTITY*>(static_cast<const ENTITY*>(link)));
}

// The copy: the value a copy's link starts with.
template <class T>
T* copy_model_link(const ENTITY_LIST& list, T* source_link)
{
    return model_links_use_copy_list() ? ptr_from_index<T>(list.lookup(source_link)) : source_link;
}

// The fix-up: the link after the pointer fix-up.
template <class T>
T* fix_model_link(ENTITY* const array[], T* link)
{
    return model_links_use_copy_list() ? read_array(array, link) : link;
}

// The fix-up of a list of links (group members): a fixed list drops the
// entries that lead nowhere. The scan and the copy of a list take the rule
// of one link entry by entry (entity_links.h).
template <class T>
void fix_model_links(ENTITY* const array[], std::vector<T*>& links)
{
    if (!model_links_use_copy_list())
        return;
    std::vector<T*> fixed;
    fixed.reserve(links.size());
    for (T* link : links)
        if (T* target = read_array(array, link))
            fixed.push_back(target);
    links = std::move(fixed);
}

// The same rule for the link tables of entity_links.h: model classes declare
// their links with model_link.
struct model_link_rule {
    static void scan(ENTITY_LIST& list, const ENTITY* target) { scan_model_link(list, target); }
    template <class T>
    static T* copy(const ENTITY_LIST& list, T* source)
    {
        return copy_model_link(list, source);
    }
    template <class T>
    static T* fix(ENTITY* const array[], T* encoded)
    {
        return fix_model_link(array, encoded);
    }
    template <class T>
    static void fix_list(ENTITY* const array[], std::vector<T*>& links)
    {
        fix_model_links(array, links);
    }
};

template <class M>
auto model_link(M member, const char* label)
{
    return make_link<model_link_rule>(member, label);
}
