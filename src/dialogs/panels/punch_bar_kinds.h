#pragma once
// What the Punch panel shows for each punch kind: the kind's name and the
// parameter rows (caption and parameter id) of its five number fields and
// its yes/no box, with the spin limits of each field.

#include <array>

namespace dialogs {

struct PunchBarRow {
    const char* caption = nullptr;  // null: the row is hidden
    int id = 0;                     // the punch's ParameterId; 0 none
};

struct PunchBarKind {
    const char* name;
    std::array<PunchBarRow, 5> numbers;
    PunchBarRow check;
};

inline constexpr int punch_kind_count = 12;
inline constexpr int punch_kind_freeform = 11;
inline constexpr int punch_kind_polygon = 3;
inline constexpr int punch_kind_emboss_round = 4;
inline constexpr int punch_kind_emboss_oval = 5;
inline constexpr int punch_polygon_edges_id = 84;

// The kind's rows; a kind outside 0..10 shows none.
const PunchBarKind& punch_bar_kind(int kind);

// A row whose value is a length the punch needs above 0: its diameters,
// sizes, depth and height. Rotation, angles, edges and the hole may be 0.
bool punch_row_needs_above_zero(int id);

struct PunchSpinLimits {
    bool angle = false;
    double minimum = -999999.0;
    double maximum = 999999.0;
};
// Slot 1..5 of the kind; diameter is the punch's current diameter (the
// ceiling of an Emboss Round's "Hole"), or a negative value without one.
PunchSpinLimits punch_spin_limits(int kind, int slot, double diameter);

}  // namespace dialogs
