#pragma once
// Before a document is written the user may describe it: the application
// opens Document Properties on the model root's comment when "Display on
// Save" is set; its Cancel cancels the save. Without an application
// installed (batch use, tests of the document alone) nothing opens and the
// save goes on unasked.

#include "platform/services/neighbour_slot.h"

class smpart_manager;

namespace shell {

class SaveCommentEditor {
public:
    virtual ~SaveCommentEditor() = default;
    // False when the user cancelled: the save does not go on, and the
    // comment and the file stay as they were.
    virtual bool before_save(smpart_manager&) { return true; }
};

using SaveCommentEditorSlot = NeighbourSlot<SaveCommentEditor>;

}  // namespace shell
