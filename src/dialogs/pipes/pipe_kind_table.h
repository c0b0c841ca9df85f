#pragma once
// The sixteen pipe kinds whose parameter dialogs share one frame, described
// as data: every value with its control and its millimetre and inch default,
// the checks OK runs in their order, and the argument order of the builder
// each kind calls. Profile load and save, the checks, the builder calls and
// the tests are all derived from this one table, so a kind is changed in one
// place only. Plain C++ only: no Qt, no kernel headers.

#include <string_view>
#include <vector>

namespace pipe_dialogs {

enum class PipeKindId {
    No01, No02, No03, No04, No05, No06, No07, No08, No09, No10, No11, No12,
    CirCir, ConeCylinder, RecRec, Spiral
};

// What a value holds decides how it is stored and which stored numbers are
// believed: doubles are lengths or angles; the ints have fixed ranges except
// the segment count, whose bound is a check of OK, not of the profile.
enum class ValueRole { real, count, measure, split, link_form };

struct PipeValueSpec {
    std::string_view name;  // member name and profile value name
    int control = 0;        // edit, radio group (first button) or check button
    double millimetre_default = 0.0;
    double inch_default = 0.0;
    ValueRole role = ValueRole::real;
};

enum class CheckForm {
    at_least_tenth_thousandth,  // value >= 0.0001
    not_negative,               // value >= 0
    thickness,                  // refused only below -1e-8
    thickness_strict,           // refused from -1e-8 down
    within_right_angle,         // -90 <= value <= 90
    more_than_two,              // the int is greater than 2
    not_smaller_than_other,     // value >= other
    not_both_zero,              // value and other are not both exactly 0
    half_not_below_other,       // value / 2 >= other
    magnitude_above_half_other, // |value| > other / 2 and not equal within the modelling tolerance
    smaller_than_other,         // value < other
    saddle_angle_range          // value within the saddle's computed angle range
};

struct PipeCheckSpec {
    CheckForm form;
    std::string_view value;
    std::string_view other;    // second operand where the form has one
    int message_id = 0;        // string table id of the message
    std::string_view literal;  // a message text given as it is, where the dialog has no id
};

enum class PipeBuilderId {
    No01, No02, No03, No05, No05Elliptic, No06, No07, No08, No09, No10, No11, No12,
    CirCir, ConeCylinder, RecRec, RecRecFullRound, Spiral
};

enum class ArgumentForm {
    value,          // a value of the kind (double or int as the value is)
    reciprocal,     // 1.0 / a value
    real_constant,  // a double fixed by the dialog
    int_constant,   // an int fixed by the dialog
    split_array     // the named split flags, in this order, as bytes
};

struct BuilderArgumentSpec {
    ArgumentForm form;
    std::string_view value;
    double constant = 0.0;
    std::vector<std::string_view> flags;
};

struct BuilderSpec {
    PipeBuilderId builder;
    std::vector<BuilderArgumentSpec> arguments;
};

// How OK picks among a kind's builders (the first is the usual one).
enum class BuilderChoice {
    only,               // builders[0]
    round_or_elliptic,  // ratio exactly 1: builders[0], else builders[1]
    full_round_or_not   // both ends full half circles: builders[1], else builders[0]
};

struct PipeKind {
    PipeKindId id;
    std::string_view position_name;  // "PipeObject" + number or name, for "Dlg position"
    std::string_view class_name;
    int dialog_id = 0;
    int main_bitmap = 0;
    int split_bitmap = 0;  // 493 ring, 531 rounded rectangle, 0 none
    bool reset_on_unit_change = false;
    std::vector<PipeValueSpec> values;
    std::vector<PipeCheckSpec> checks;
    std::vector<BuilderSpec> builders;
    BuilderChoice choice = BuilderChoice::only;
};

// The sixteen kinds in chooser order: No01 to No12, then circle to circle,
// cone and cylinder, rectangle to rectangle, spiral.
const std::vector<PipeKind>& pipe_kinds();
const PipeKind& pipe_kind(PipeKindId id);
std::string_view builder_name(PipeBuilderId id);

// The value's spec, or null when the kind has no value of that name.
const PipeValueSpec* find_value(const PipeKind& kind, std::string_view name);

}  // namespace pipe_dialogs
