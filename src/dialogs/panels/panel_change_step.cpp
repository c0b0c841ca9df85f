/*
 * Compares old and new values and writes the differing ones to the history for one owner; the note
 * methods go through take(), which opens the step before the record is made.
 */
#include "dialogs/panels/panel_change_step.h"

#include "model/history/event_recorders.h"

namespace dialogs {

void PanelChangeStep::open()
{
    if (!opened_)
        record_delta_state_event();
    opened_ = true;
}

bool PanelChangeStep::take(bool differs, bool record)
{
    if (!differs)
        return false;
    // Set ahead of the record test, so a change from 2 to 3 with record false makes changed() true
    // though the note method returns false.
    changed_ = true;
    if (record)
        open();
    return record;
}

bool PanelChangeStep::note_double(int id, double old_value, double value, bool record)
{
    if (!take(old_value != value, record))
        return false;
    record_change_double_event(owner_, id, old_value, value);
    return true;
}

bool PanelChangeStep::note_integer(int id, int old_value, int value, bool record)
{
    if (!take(old_value != value, record))
        return false;
    record_change_integer_event(owner_, id, old_value, value);
    return true;
}

bool PanelChangeStep::note_boolean(int id, bool old_value, bool value, bool record)
{
    if (!take(old_value != value, record))
        return false;
    record_change_boolean_event(owner_, id, old_value, value);
    return true;
}

}  // namespace dialogs
