/*
 * Brackets a drag with a delta state event in the active history, erased again only while it is
 * still the newest event.
 */
#include "tools/gesture_undo.h"

#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "platform/kernel/bb/api_block.h"

namespace tools {

void mark_gesture_undo_step() { record_delta_state_event(); }

void drop_gesture_undo_step()
{
    history_manager* history = get_active_history_manager();
    if (history == nullptr)
        return;
    delta_state_event* marker = history->get_LastDeltaState();
    // With events A and B recorded after marker M, the last added event is B, not M, so M stays.
    if (marker == nullptr || history->get_LastAddedUndoEvent() != marker)
        return;
    (void)api_run([&] { history->erase_UndoEvent(marker); });
}

}  // namespace tools
