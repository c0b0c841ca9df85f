#pragma once
// The Duplicate dialog, which belongs to the feature dialogs above this
// library (dialogs::DuplicateDialogOfWindows, installed by the composition
// root). While none is installed the default answers "not available": the
// feature's edit changes nothing and takes nothing back.

#include "platform/services/neighbour_slot.h"

class duplicate_feature;

class DuplicateDialog {
public:
    enum class Answer { close, cancel, not_available };
    virtual ~DuplicateDialog() = default;
    // Modal on the feature: its Mirror and Swap boxes write the feature's
    // flags and regenerate the part while it is open. close is the "Close"
    // button; cancel any other way out.
    virtual Answer run(duplicate_feature& /*feature*/) { return Answer::not_available; }
};

inline DuplicateDialog& duplicate_dialog() { return NeighbourSlot<DuplicateDialog>::get(); }
