#pragma once
// Every drag of a tool or a display object is one undo step: a marker goes
// into the active model's history before the drag is offered, and comes out
// again when a tool refuses the drag with nothing recorded after it. The
// marker opens no change by itself: it leaves the redo list alone, and a
// refusal that comes while it is still empty takes it back alone, never
// the step before it.

namespace tools {

void mark_gesture_undo_step();
// Takes the newest marker out again when it is the last event of the undo
// list; a marker that events follow stays (it groups them).
void drop_gesture_undo_step();

}  // namespace tools
