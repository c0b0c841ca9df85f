#pragma once
// What the tool manager tests read back after an event: the position a
// widget call was given, as the logs write it, and how many undo markers
// the active model's history holds.

#include <string>

#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "platform/vm/input/input_event.h"

namespace tools_test {

inline std::string position_text(IVMInputPosition* position)
{
    return position == nullptr ? "no position"
                               : std::to_string(position->get_X()) + "," + std::to_string(position->get_Y());
}

// The markers of the active model's undo list.
inline int undo_markers()
{
    int count = 0;
    for (event_qvl* e = get_active_history_manager()->get_LastAddedUndoEvent(); e != nullptr; e = e->get_OlderEvent())
        count += is_delta_state_event(e) ? 1 : 0;
    return count;
}

}  // namespace tools_test
