#pragma once
// The values one pipe dialog holds, in the order of its kind's table, with
// their load from and save to the profile section "DialogCreatePipe" and the
// unit-change reset of the twelve classic kinds.

#include "dialogs/pipes/pipe_kind_table.h"

#include <string_view>
#include <vector>

namespace pipe_dialogs {

inline constexpr std::string_view pipe_profile_section = "DialogCreatePipe";

// The unit system of the Options the defaults are chosen for; values are
// never converted between the two.
enum class PipeUnits { inches, millimetres };

class PipeValues {
public:
    // Every value at its default for units.
    PipeValues(const PipeKind& kind, PipeUnits units);

    const PipeKind& kind() const { return *kind_; }
    double real(std::string_view name) const;
    int integer(std::string_view name) const;
    void set(std::string_view name, double value);
    // The value at the table's position, for walking all values in order.
    double at(std::size_t index) const { return numbers_[index]; }

private:
    std::size_t index_of(std::string_view name) const;
    const PipeKind* kind_;
    std::vector<double> numbers_;
};

// Defaults for units, then, unless defaults_only, every value the profile
// holds. A stored value that does not read as a finite number, or an int
// outside its range, gives the default instead. Derived values the dialog
// shows are made to agree with the values they come from.
PipeValues load_pipe_values(const PipeKind& kind, PipeUnits units, bool defaults_only = false);
// Writes every value: doubles as "%.16f" text, ints as ints.
void save_pipe_values(const PipeValues& values);

// Stored position names in section "Dlg position" are "lng" + this + X/Y.
void clear_pipe_dialog_position(const PipeKind& kind);

// After a confirmed unit switch: the twelve classic kinds get the new unit's
// defaults and lose their stored positions; the others keep theirs.
void reset_pipe_dialogs_for_units(PipeUnits units);

// The cone-cylinder's branch angle in degrees from its two offsets.
double cone_cylinder_top_angle(double top_to_centre_x, double top_to_centre_y);

}  // namespace pipe_dialogs
