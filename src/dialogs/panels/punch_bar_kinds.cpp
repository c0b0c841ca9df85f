/*
 * Holds the table of what the panel shows for each punch kind and answers three questions from it
 * and the parameter ids: a kind's rows, a slot's spin limits and whether a value must be above
 * zero. The functions keep no state and only read constants, so they can be called in any order.
 */
#include "dialogs/panels/punch_bar_kinds.h"

namespace dialogs {
namespace {

constexpr int diameter = 20, size_x = 21, size_y = 22, rotation = 23, edges = 84, inside = 85, depth = 86,
              pop_down = 87, height = 88, louver_angle = 89, emboss_angle = 90, hole = 91, diameter2 = 93,
              diameter1 = 94;

// The position in the table is the kind number, so the order must match the punch_kind_ constants:
// Polygon is entry 3, Freeform entry 11. A row's place plus one is its slot in punch_spin_limits,
// so moving Emboss Round's "Angle" from third place would give its limits to another row.
const std::array<PunchBarKind, punch_kind_count> kinds{{
    {"Circular", {{{"Diameter", diameter}}}, {}},
    {"Rectangular", {{{"Size X", size_x}, {"Size Y", size_y}, {"Rotation", rotation}}}, {}},
    {"Obround", {{{"Size X", size_x}, {"Size Y", size_y}, {"Rotation", rotation}}}, {}},
    {"Polygon", {{{"Diameter", diameter}, {"Rotation", rotation}, {"Edges", edges}}}, {"Inside", inside}},
    {"Emboss Round",
     {{{"Diameter", diameter}, {"Depth", depth}, {"Angle", emboss_angle}, {"Hole", hole}}},
     {"Pop Down", pop_down}},
    {"Emboss Oval",
     {{{"Length", size_x}, {"Width", size_y}, {"Rotation", rotation}, {"Depth", height}}},
     {"Pop Down", pop_down}},
    {"Louver Closed End",
     {{{"Length", size_x}, {"Width", size_y}, {"Rotation", rotation}, {"Height", height}}},
     {"Pop Down", pop_down}},
    {"Louver Open End",
     {{{"Length", size_x}, {"Width", size_y}, {"Angle", louver_angle}, {"Rotation", rotation}, {"Height", height}}},
     {"Pop Down", pop_down}},
    {"Weld Boss", {{{"Diameter", diameter}, {"Depth", depth}}}, {"Pop Down", pop_down}},
    {"Extrusion", {{{"Diameter", diameter}}}, {"Pop Down", pop_down}},
    {"Countersink", {{{"Diameter 1", diameter1}, {"Diameter 2", diameter2}}}, {"Pop Down", pop_down}},
    {"Freeform", {}, {}},
}};

}  // namespace

const PunchBarKind& punch_bar_kind(int kind)
{
    // Tested before the cast, since a negative kind would turn into a huge index.
    if (kind < 0 || kind >= punch_kind_count)
        return kinds[punch_kind_freeform];
    return kinds[static_cast<std::size_t>(kind)];
}

PunchSpinLimits punch_spin_limits(int kind, int slot, double diameter_now)
{
    if (slot == 3 && kind == punch_kind_emboss_round)
        return {true, 0.0, 179.9999};
    if (slot == 3 && kind == punch_kind_emboss_oval)
        return {true, 0.0, 359.9999};
    // The hole may not outgrow the punch: a diameter of 10 gives 0 to 10, while -1 leaves the
    // ceiling at 999999.
    if (slot == 4 && kind == punch_kind_emboss_round)
        return {false, 0.0, diameter_now < 0.0 ? 999999.0 : diameter_now};
    return {};
}

bool punch_row_needs_above_zero(int id)
{
    for (const int size : {diameter, size_x, size_y, depth, height, diameter1, diameter2})
        if (id == size)
            return true;
    return false;
}

}  // namespace dialogs
