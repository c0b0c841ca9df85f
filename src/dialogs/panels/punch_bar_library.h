#pragma once
// Between a punch and the entries of a punch tool library: the tool values
// of a punch of any kind (the kind's members, in the library's order, read
// through the punch's parameters) and the other way round.

#include "punch/punch_tool.h"

class punch_feature_ver2;

namespace dialogs {

// The members' values of the punch for a tool of its kind (0 to 10).
punch::PunchToolValues punch_tool_values_of(const punch_feature_ver2& punch, int kind);
// Gives the punch the tool's values, clamped as its setters clamp them.
void apply_punch_tool_values(punch_feature_ver2& punch, const punch::punch_tool& tool);

}  // namespace dialogs
