#pragma once
// An existing reference dimension open in the Reference Dimension dialog.
// The dialog writes every change into the dimension at once; the session
// remembers what the dimension was when it was opened and, when the editing
// ends (Done, another dimension opened, a new one placed), records what
// changed as one undo step. A solve run meanwhile joins that same step.

#include <string>

namespace dimensions {
class reference_dimension;
}

class ReferenceDimensionEditSession {
public:
    // Ends any editing under way, then opens dimension (null: none).
    void begin(dimensions::reference_dimension* dimension);
    bool is_editing(const dimensions::reference_dimension* dimension) const
    {
        return dimension != nullptr && dimension == dimension_;
    }
    // The undo step of the editing, opened once: what a solve of the edited
    // dimension records goes into it.
    void open_step();
    // A switch outside the dialog set the display switches: not the
    // dialog's change, so not recorded with the editing.
    void take_display_configuration(int bits) { display_configuration_ = bits; }
    // Records the changes of plane kind, offset, type, display switches and
    // text since begin (nothing when none), in the step opened already or a
    // new one, and ends the editing.
    void finish();

private:
    dimensions::reference_dimension* dimension_ = nullptr;
    bool step_open_ = false;
    int plane_kind_ = 0;
    double offset_ = 0.0;
    int type_ = 0;
    int display_configuration_ = 0;
    std::string text_;
};
