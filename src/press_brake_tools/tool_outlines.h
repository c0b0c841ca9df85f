#pragma once
// The cross-sections of the press-brake tools a user defines by their values:
// six die kinds (codes 20 to 25) and six punch kinds (codes 10 to 15). Each
// outline is a list of points in the tool's own plane (x across the tool,
// x = 0 on the V's or tip's axis; y up, a die's foot or a punch's tip at
// y = 0) and the closed chain of lines and arcs through them. Arcs turn
// counter-clockwise in (x, y). Pure numbers: the profile builder places and
// covers them (tool_profile_builder.h).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace press_brake_tools {

enum class ToolKind {
    punch_swan_neck = 10,
    punch_swan_neck_rounded = 11,
    punch_offset_tip = 12,
    punch_radius = 13,
    punch_shoulder = 14,
    punch_head = 15,
    die_foot = 20,
    die_variable = 21,
    die_single_v = 22,
    die_u = 23,
    die_tapered = 24,
    die_chamfered = 25,
};

bool is_punch_kind(ToolKind kind);

struct OutlinePoint {
    double x = 0.0;
    double y = 0.0;
};

// One edge of the closed chain: a line from `from` to `to`, or an arc about
// `centre` from `from` to `to`, counter-clockwise. Chain order may run an arc
// backwards (from its `to` to its `from`).
struct OutlineEdge {
    bool arc = false;
    int from = 0;
    int to = 0;
    int centre = -1;
};

struct ToolOutline {
    std::vector<OutlinePoint> points;
    std::vector<OutlineEdge> edges;
};

// The values of a tool kind, in the order of tool_kind_values(); lengths in
// the unit system's unit, angles in degrees. Weight and maximum load are
// kept with the values because the tool attribute stores them.
struct ToolValues {
    ToolKind kind = ToolKind::die_single_v;
    std::vector<double> values;
    double weight = 0.0;
    double max_load = 0.0;
    // The lengths a swan-neck punch's picture shows beside its values (D1 to
    // D5 of the sharp neck, D of the rounded neck), as the tool attribute
    // keeps them in q7 onwards; empty for the other kinds.
    std::vector<double> derived{};
};

// How many lengths a kind's picture derives (5, 1 or 0), and their values
// computed from the outline: D1 the lower neck line, D2 and D5 the heights of
// the neck face's foot and top, D3 the top part's right side, D4 (or D) the
// span across the flank ends. Empty when the values give no outline.
std::size_t swan_neck_length_count(ToolKind kind);
std::vector<double> swan_neck_lengths(const ToolValues& values);

// The symbols of the kind's values in their order ("A", "V", "R", ...).
std::vector<std::string_view> tool_kind_values(ToolKind kind);
// The defaults of a kind in millimetres or inches.
ToolValues default_tool_values(ToolKind kind, bool inches);

// The outline of the values, its points numbered as the tool kind draws them
// (corners and tangent points first, arc centres last); nothing when a point is not a real number (a
// radius punch with a ball height above twice its radius), so no view opens
// for values that give no outline.
std::optional<ToolOutline> compute_tool_outline(const ToolValues& values);

// The enclosed area of the closed chain, arcs included (positive for a chain
// that runs counter-clockwise). Answers the closed form the tests compare.
double outline_area(const ToolOutline& outline);

// The tool attribute's slots of each value: for punches r0..r4 are reals
// 0..4 of the first array and q0..q19 the 20 reals of the second; for dies
// reals 0..5 of the first array and 6..15 of the second. Weight and load go
// to their own slots.
struct ToolAttributeSlots {
    std::array<double, 6> first{};    // punches use the first five
    std::array<double, 20> second{};  // dies use the first ten
};
ToolAttributeSlots tool_attribute_slots(const ToolValues& values);
// The values back from a tool attribute's slots (weight and load included).
ToolValues tool_values_from_slots(ToolKind kind, const ToolAttributeSlots& slots);

}  // namespace press_brake_tools
