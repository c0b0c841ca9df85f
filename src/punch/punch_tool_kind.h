#pragma once
// The punch kinds: the code of a library file line, of a punch feature's
// tool kind and of the punch panel's type list.

namespace punch {

enum class PunchToolKind : int {
    none = -1,
    circular = 0,
    rectangular = 1,
    obround = 2,
    polygon = 3,
    dimple_circular = 4,
    dimple_obround = 5,
    louver_1 = 6,
    louver_2 = 7,
    ball_imprint = 8,
    anchorage = 9,
    countersink = 10,
};

inline constexpr int punch_tool_kind_count = 11;

// A code of a library line that names a kind (0..10).
constexpr bool is_punch_tool_kind_code(long long code) { return code >= 0 && code < punch_tool_kind_count; }

// Plain kinds cut a hole only; the others carry a formed body per sheet thickness.
constexpr bool is_plain_punch_kind(PunchToolKind kind)
{
    return kind == PunchToolKind::circular || kind == PunchToolKind::rectangular || kind == PunchToolKind::obround ||
           kind == PunchToolKind::polygon;
}

}  // namespace punch
