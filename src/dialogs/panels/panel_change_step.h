#pragma once
// What a panel's Apply (or a switch of its own) records of a feature's
// values: one undo step that opens with its first record, so that an Apply
// with nothing to record leaves no empty step. Every differing value counts
// as a change, recorded or not.

class ENTITY;

namespace dialogs {

class PanelChangeStep {
public:
    explicit PanelChangeStep(ENTITY* owner) : owner_(owner) {}

    // Each notes a value that may have changed and, when record is set,
    // records the change; true when it recorded one.
    bool note_double(int id, double old_value, double value, bool record);
    bool note_integer(int id, int old_value, int value, bool record);
    bool note_boolean(int id, bool old_value, bool value, bool record);

    // Opens the step for records the panel makes itself.
    void open();
    bool changed() const { return changed_; }

private:
    // Whether the change is to be recorded, opening the step for it.
    bool take(bool differs, bool record);

    ENTITY* owner_;
    bool opened_ = false;
    bool changed_ = false;
};

}  // namespace dialogs
