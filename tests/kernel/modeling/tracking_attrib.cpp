/*
 * Logs split, merge and lose notifications in one static list shared by all instances, which
 * count_events searches by kind and label. Nothing here empties the list, so counts add up over a
 * whole run.
 */
#include "tracking_attrib.h"

KERNEL_ENTITY_DEF_NO_FIELDS(tracking_attrib, "tracking_attrib_test")

std::vector<tracking_attrib::event>& tracking_attrib::events()
{
    static std::vector<event> log;
    return log;
}

void tracking_attrib::split_owner(ENTITY* new_entity)
{
    events().push_back({"split", label_});
    new tracking_attrib(new_entity, label_);
}

void tracking_attrib::merge_owner(ENTITY* other, bool owner_deleted)
{
    events().push_back({"merge", label_});
    // If the old owner survives the merge, the attribute stays where it is.
    if (owner_deleted)
        move(other);  // follows the survivor
}

void tracking_attrib::lose_owner()
{
    events().push_back({"lose", label_});
    ATTRIB::lose_owner();
}

std::vector<int> tracking_labels(const ENTITY* e)
{
    std::vector<int> out;
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
        if (is_type<tracking_attrib>(a))
            out.push_back(static_cast<tracking_attrib*>(a)->label());
    return out;
}

int count_events(const std::string& kind, int label)
{
    int n = 0;
    for (const auto& e : tracking_attrib::events())
        n += e.kind == kind && e.label == label;
    return n;
}
