#pragma once

// The dialogs the model's commands open. Each answers true only when the user
// confirmed.

#include <string>
#include <vector>

#include "platform/services/neighbour_slot.h"

class ENTITY_LIST;
class feature;
class smpart;

class DialogsNeighbour {
public:
    virtual ~DialogsNeighbour() = default;
    // Asks for one number under the title, starting from value.
    virtual bool ask_value(const std::string& /*title*/, double& /*value*/) { return false; }
    virtual bool edit_part_inner_radius(smpart*) { return false; }
    // Erasing after a confirmation; true when erased.
    virtual bool erase_entities(ENTITY_LIST&) { return false; }
    virtual bool erase_feature(feature*, bool /*confirm*/) { return false; }
    // Shows what a regeneration met, once, after the part was rebuilt; false
    // when there is nowhere to show it.
    virtual bool show_regeneration_messages(const std::vector<std::string>& /*messages*/) { return false; }
};

inline DialogsNeighbour& dialogs_neighbour() { return NeighbourSlot<DialogsNeighbour>::get(); }
