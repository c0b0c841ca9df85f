/*
 * Each accessor asks NeighbourSlot again on every call and returns a reference to the instance in
 * force, keeping no copy here.
 */
#include "display/display_seams.h"

namespace display {

DocumentLists& document_lists() { return NeighbourSlot<DocumentLists>::get(); }
ViewedParts& viewed_parts() { return NeighbourSlot<ViewedParts>::get(); }
ToolStates& tool_states() { return NeighbourSlot<ToolStates>::get(); }
KeyStates& key_states() { return NeighbourSlot<KeyStates>::get(); }
ValueDialog& value_dialog() { return NeighbourSlot<ValueDialog>::get(); }

}  // namespace display
