#pragma once
// What one click on a spin arrow makes of a field's value in the flange
// dialogs: the up arrow adds the field's step, the down arrow takes it off,
// and the field's bound then applies. Kept apart from the widgets so the
// rules can be checked on numbers alone.

#include <optional>

namespace dialogs::flange_spin {

enum class Bound {
    none,           // positions and lengths: any value
    not_negative,   // set-backs and relief sizes: below 0 becomes 0
    whole_turns,    // angles: whole turns taken off, a negative angle becomes 0
    positive_only,  // a lip's length: a step that would reach 0 or below is not taken
};

// The new value, or none when the step is not taken.
std::optional<double> stepped(double value, double step, int direction, Bound bound);

// The picture that explains where the flange length is measured: by length
// method (0 horizontal, 1 vertical, 2 along), where it is measured from
// (0, 1) and to (0, 1). 0 for a method out of range.
int flange_picture(int method, int origin_type, int target_type);
// The pictures of the align methods (0 "Outside" to 3 "Zero") and of the
// relief shapes (0 "Circular" to 2 "None"); 0 out of range.
int align_picture(int method);
int relief_picture(int method);

}  // namespace dialogs::flange_spin
