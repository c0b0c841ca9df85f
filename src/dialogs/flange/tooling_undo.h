#pragma once
// Press-brake tooling (a bendinfo_designer attribute on a part or a bend
// object) changed so that undo gives it back: a changed tooling is a new
// attribute that takes the old one's place, a removed one is detached, each
// recorded into the undo group the caller has opened. Setting the old
// attribute's values in place would leave nothing undo could restore.

#include <string>

class ENTITY;
class bendinfo_designer;

namespace dialogs {

struct ToolingValues {
    std::string die_name;
    double die_width = 0.0;
    double die_radius = 0.0;
    double die_angle_degrees = 0.0;
    std::string punch_name;
    double punch_radius = 0.0;
    int version = 1;
    std::string punch_catalogue;
    std::string die_catalogue;

    bool operator==(const ToolingValues&) const = default;
};

ToolingValues tooling_values(const bendinfo_designer& tooling);

// The owner's tooling holds values afterwards; false (nothing changed) when
// no attribute could be made. Unchanged values change and record nothing.
bool replace_tooling_recorded(ENTITY* owner, const ToolingValues& values);
// The owner has no tooling afterwards; true when one was taken.
bool remove_tooling_recorded(ENTITY* owner);

}  // namespace dialogs
