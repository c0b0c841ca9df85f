#pragma once
// What the definition dialog of each of the twelve tool kinds needs beyond
// the outline: its dialog names, the values that tell an unset dialog, the
// decimals its spin buttons write and the checks its OK runs, in order. One
// table, so the frame that shows the dialogs holds no per-kind code.

#include "press_brake_tools/tool_outlines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace press_brake_tools {

inline constexpr std::string_view unrealistic_values_message = "Please define realistic values";

// One test of OK; `text` is how it reads ("C > V/2"), for tests and reports.
struct ToolValueCheck {
    std::string_view text;
    bool (*holds)(const ToolValues& values);
};

struct ToolDefinitionKind {
    ToolKind kind;
    std::string_view class_name;     // the dialog's class
    std::string_view title;          // its caption
    int template_id = 0;             // the dialog's number in the library window's table
    std::string_view position_name;  // "Dlg position" values "lng" + name + "X" / "Y"
    // Values whose all being 0 marks a dialog the opener did not preset.
    std::vector<std::string_view> key_values;
    // Values whose spin writes two decimals in millimetres (inches always three).
    std::vector<std::string_view> two_decimal_values;
    std::vector<ToolValueCheck> checks;
};

const std::vector<ToolDefinitionKind>& tool_definition_kinds();
// The kind's entry; nothing for a code that is no tool kind.
const ToolDefinitionKind* find_tool_definition_kind(int kind_code);
const ToolDefinitionKind& tool_definition_kind(ToolKind kind);

// The value of a symbol of the kind ("V"); 0 for an unknown symbol.
double tool_value(const ToolValues& values, std::string_view symbol);
void set_tool_value(ToolValues& values, std::string_view symbol, double value);

// The first check the values fail, or nothing when all hold.
std::optional<ToolValueCheck> first_failed_check(const ToolValues& values);

// A check as the user reads it, with the values it met:
// "C must be greater than V/2 (C is 15, V is 30)". e, the depth of the V
// (V/(2 tan(A/2))), is told by what it is.
std::string check_sentence(const ToolValueCheck& check, const ToolValues& values);
// The field a failed check asks the user to mend: the first value it names
// ("C" for "C > V/2"; "H" for "e < H", since e is worked out).
std::string check_field(const ToolValueCheck& check, ToolKind kind);

// Whether the opener left the dialog unset (its key values all 0).
bool tool_values_unset(const ToolValues& values);

// The decimals a spin click writes into a value's field: inch values keep the
// three decimals their 0.001 step needs.
int spin_decimals(ToolKind kind, std::string_view symbol, bool inches);
double spin_step(bool inches);

// ".upper" for punches, ".lower" for dies.
std::string_view tool_extension(ToolKind kind);

}  // namespace press_brake_tools
