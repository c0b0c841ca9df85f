#pragma once
// The dialog of the pipe through reference points, which the chooser opens
// like the other kinds but which is built apart. Until it is installed
// (NeighbourSlot), the chooser says it is not available and stays open.

namespace pipe_dialogs {

class ReferencePointsPipeDialog {
public:
    virtual ~ReferencePointsPipeDialog() = default;
    // Runs the dialog modally; true when it ended with OK (a pipe was built).
    virtual bool run() { return false; }
};

}  // namespace pipe_dialogs
