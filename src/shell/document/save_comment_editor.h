#pragma once
// Before a document is written the user may describe it: the application
// opens Document Properties on the model root's comment when "Display on
// Save" is set. Without an application installed (batch use, tests of the
// document alone) nothing opens and the save goes on unasked.

#include "platform/services/neighbour_slot.h"

class smpart_manager;

namespace shell {

class SaveCommentEditor {
public:
    virtual ~SaveCommentEditor() = default;
    virtual void before_save(smpart_manager&) {}
};

using SaveCommentEditorSlot = NeighbourSlot<SaveCommentEditor>;

}  // namespace shell
