/*
 * Holds one table row per tool kind and answers questions about a ToolValues by looking its kind
 * up there: which check it fails first, whether it is still unset, how many decimals a spin
 * writes. Values are found by symbol through the list that tool_kind_values gives for the kind,
 * whose order matches the order of the numbers in ToolValues. A check carries both a test and a
 * text. The test decides whether the values pass; the text is later taken apart to build the
 * sentence for the user and to pick the field to mend. Callers therefore run first_failed_check
 * before check_sentence or check_field.
 */
#include "press_brake_tools/tool_definition_kinds.h"

#include "platform/services/number_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace press_brake_tools {

namespace {

// Short form for the table's tests. A symbol the kind does not have reads as 0 and raises no
// error, so a misspelt symbol in a test compiles and compares 0.
double kind_value(const ToolValues& values, std::string_view symbol) { return tool_value(values, symbol); }

// tan of half an angle given in degrees.
double kind_tan_half_degrees(double degrees) { return std::tan(degrees * std::numbers::pi / 360.0); }
// Takes the whole angle, unlike the helper above: 45 gives 1 here and tan 22.5 there. At 90 the
// result is a huge finite number, because pi/2 has no exact double, so a length divided by it
// comes out as nearly 0.
double kind_tan_degrees(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

// The depth of a V of opening V and angle A.
double kind_v_depth(const ToolValues& v)
{
    // Half the opening over the tangent of half the angle: V 30 and A 90 give 30 / (2 * 1) = 15.
    // Some rows test the depth before they test A, so A may still be 0 here. The division then
    // gives infinity, or NaN when V is 0 too; NaN makes every < and > false, so such values fail a
    // check instead of stopping the program.
    return kind_value(v, "V") / (2.0 * kind_tan_half_degrees(kind_value(v, "A")));
}

}  // namespace

// The order of a row's checks is the order in which failures are reported. A check's text and its
// test are written separately, so a change to one must be made in the other, or the user reads a
// rule that was not the one applied. The text needs one relation with a space on both sides, and
// symbols spelt as tool_kind_values spells them. Position names repeat ("Die03" stands in three
// rows), so a row is identified by its kind and not by that name.
const std::vector<ToolDefinitionKind>& tool_definition_kinds()
{
    // Built on the first call and kept until the program ends, which is what lets the lookups
    // below hand out pointers and references into it. The tests capture nothing, and only such
    // lambdas convert to the plain function pointer in ToolValueCheck.
    static const std::vector<ToolDefinitionKind> kinds = {
        {ToolKind::die_single_v,
         "CDialogDie01",
         "Die 01",
         626,
         "Die01",
         {"H"},
         {},
         {ToolValueCheck{"H > 0", [](const ToolValues& v) { return kind_value(v, "H") > 0; }}, ToolValueCheck{"H > R", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "R"); }},
          ToolValueCheck{"e < H", [](const ToolValues& v) { return kind_v_depth(v) < kind_value(v, "H"); }}, ToolValueCheck{"e > R", [](const ToolValues& v) { return kind_v_depth(v) > kind_value(v, "R"); }},
          ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }}, ToolValueCheck{"R < C", [](const ToolValues& v) { return kind_value(v, "R") < kind_value(v, "C"); }},
          ToolValueCheck{"W - C > R", [](const ToolValues& v) { return kind_value(v, "W") - kind_value(v, "C") > kind_value(v, "R"); }},
          ToolValueCheck{"C > 0", [](const ToolValues& v) { return kind_value(v, "C") > 0; }}, ToolValueCheck{"C > V/2", [](const ToolValues& v) { return kind_value(v, "C") > kind_value(v, "V") / 2; }},
          ToolValueCheck{"W > V", [](const ToolValues& v) { return kind_value(v, "W") > kind_value(v, "V"); }},
          ToolValueCheck{"V/2 + C < W", [](const ToolValues& v) { return kind_value(v, "V") / 2 + kind_value(v, "C") < kind_value(v, "W"); }},
          ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }}, ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }},
          ToolValueCheck{"V > 0", [](const ToolValues& v) { return kind_value(v, "V") > 0; }}}},
        {ToolKind::die_foot,
         "CDialogDie02",
         "Die 02",
         613,
         "Die02",
         {"H"},
         {"R"},
         {ToolValueCheck{"Wf > Wb", [](const ToolValues& v) { return kind_value(v, "Wf") > kind_value(v, "Wb"); }}, ToolValueCheck{"F >= 0", [](const ToolValues& v) { return kind_value(v, "F") >= 0; }},
          ToolValueCheck{"F <= 90", [](const ToolValues& v) { return kind_value(v, "F") <= 90; }}, ToolValueCheck{"Hf >= 0", [](const ToolValues& v) { return kind_value(v, "Hf") >= 0; }},
          ToolValueCheck{"H > 0", [](const ToolValues& v) { return kind_value(v, "H") > 0; }},
          ToolValueCheck{"Hf + (Wf - Wb)/(2 tan F) < H", [](const ToolValues& v) { return kind_value(v, "Hf") + (kind_value(v, "Wf") - kind_value(v, "Wb")) / (2.0 * kind_tan_degrees(kind_value(v, "F"))) <
                                 kind_value(v, "H"); }},
          ToolValueCheck{"H > R", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "R"); }},
          ToolValueCheck{"e < H", [](const ToolValues& v) { return kind_v_depth(v) < kind_value(v, "H"); }}, ToolValueCheck{"e > R", [](const ToolValues& v) { return kind_v_depth(v) > kind_value(v, "R"); }},
          ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }}, ToolValueCheck{"Wb/2 > R", [](const ToolValues& v) { return kind_value(v, "Wb") / 2 > kind_value(v, "R"); }},
          ToolValueCheck{"Wb > V", [](const ToolValues& v) { return kind_value(v, "Wb") > kind_value(v, "V"); }}, ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }},
          ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }}, ToolValueCheck{"V > 0", [](const ToolValues& v) { return kind_value(v, "V") > 0; }}}},
        {ToolKind::die_u,
         "CDialogDie03",
         "Die 03",
         637,
         "Die03",
         {"H"},
         {},
         {ToolValueCheck{"2R + S < W", [](const ToolValues& v) { return 2 * kind_value(v, "R") + kind_value(v, "S") < kind_value(v, "W"); }},
          ToolValueCheck{"S > 0", [](const ToolValues& v) { return kind_value(v, "S") > 0; }}, ToolValueCheck{"H > 0", [](const ToolValues& v) { return kind_value(v, "H") > 0; }},
          ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }}, ToolValueCheck{"H > Ds", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "Ds"); }},
          ToolValueCheck{"Ds > R", [](const ToolValues& v) { return kind_value(v, "Ds") > kind_value(v, "R"); }},
          ToolValueCheck{"(W - S)/2 > R", [](const ToolValues& v) { return (kind_value(v, "W") - kind_value(v, "S")) / 2 > kind_value(v, "R"); }}}},
        {ToolKind::die_tapered,
         "CDialogDie03Tapered",
         "Die 03 tapered",
         659,
         "Die03",
         {"H"},
         {},
         {ToolValueCheck{"2R + V <= W", [](const ToolValues& v) { return 2 * kind_value(v, "R") + kind_value(v, "V") <= kind_value(v, "W"); }},
          ToolValueCheck{"T < 90", [](const ToolValues& v) { return kind_value(v, "T") < 90; }}, ToolValueCheck{"T > 0", [](const ToolValues& v) { return kind_value(v, "T") > 0; }},
          ToolValueCheck{"H > 0", [](const ToolValues& v) { return kind_value(v, "H") > 0; }},
          ToolValueCheck{"(W - V)/(2 tan T) <= H", [](const ToolValues& v) { return (kind_value(v, "W") - kind_value(v, "V")) / (2.0 * kind_tan_degrees(kind_value(v, "T"))) <= kind_value(v, "H"); }},
          ToolValueCheck{"H > e", [](const ToolValues& v) { return kind_value(v, "H") > kind_v_depth(v); }}, ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }},
          ToolValueCheck{"R < e", [](const ToolValues& v) { return kind_value(v, "R") < kind_v_depth(v); }}, ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }},
          ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }}, ToolValueCheck{"V > 0", [](const ToolValues& v) { return kind_value(v, "V") > 0; }}}},
        {ToolKind::die_chamfered,
         "CDialogDie03Chamfered",
         "Die 03 chamfered",
         661,
         "Die03",
         {"H"},
         {},
         {ToolValueCheck{"H > 0", [](const ToolValues& v) { return kind_value(v, "H") > 0; }}, ToolValueCheck{"H > K", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "K"); }},
          ToolValueCheck{"H > R", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "R"); }},
          ToolValueCheck{"e < H", [](const ToolValues& v) { return kind_v_depth(v) < kind_value(v, "H"); }}, ToolValueCheck{"e > R", [](const ToolValues& v) { return kind_v_depth(v) > kind_value(v, "R"); }},
          ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }},
          ToolValueCheck{"W/2 - K > R", [](const ToolValues& v) { return kind_value(v, "W") / 2 - kind_value(v, "K") > kind_value(v, "R"); }},
          ToolValueCheck{"W > 0", [](const ToolValues& v) { return kind_value(v, "W") > 0; }},
          ToolValueCheck{"2K + V < W", [](const ToolValues& v) { return 2 * kind_value(v, "K") + kind_value(v, "V") < kind_value(v, "W"); }},
          ToolValueCheck{"K >= 0", [](const ToolValues& v) { return kind_value(v, "K") >= 0; }}, ToolValueCheck{"V > 0", [](const ToolValues& v) { return kind_value(v, "V") > 0; }},
          ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }}, ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }}}},
        // Values whose outline would cross itself or collapse are refused
        // before anything is built.
        {ToolKind::die_variable,
         "CDialogDieVariable",
         "Variable die",
         615,
         "DieVariable",
         {"H"},
         {"Bh", "Sh", "H", "Bw", "G", "Jf", "Jt", "Sw"},
         {ToolValueCheck{"G > 0", [](const ToolValues& v) { return kind_value(v, "G") > 0; }}, ToolValueCheck{"Bh > 0", [](const ToolValues& v) { return kind_value(v, "Bh") > 0; }},
          ToolValueCheck{"Sw < Jf", [](const ToolValues& v) { return kind_value(v, "Sw") < kind_value(v, "Jf"); }},
          ToolValueCheck{"H > Bh + Sh", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "Bh") + kind_value(v, "Sh"); }}}},
        {ToolKind::punch_swan_neck,
         "CDialogSvanneck",
         "Swan-neck punch",
         605,
         "Svanneck",
         {"R", "H"},
         {"A", "u", "v", "F", "Dn", "Xr", "R", "H", "L", "Wt"},
         {}},
        {ToolKind::punch_swan_neck_rounded,
         "CDialogSvan02",
         "Swan-neck punch with a rounded neck",
         611,
         "Svan02",
         {"R", "H"},
         {"Xr", "R", "Rn", "A", "u", "v", "Ht", "H", "L", "Wt"},
         {ToolValueCheck{"Ht <= H", [](const ToolValues& v) { return kind_value(v, "Ht") <= kind_value(v, "H"); }}, ToolValueCheck{"Ht >= 0", [](const ToolValues& v) { return kind_value(v, "Ht") >= 0; }},
          ToolValueCheck{"Xr <= Wt", [](const ToolValues& v) { return kind_value(v, "Xr") <= kind_value(v, "Wt"); }},
          ToolValueCheck{"Xr >= 0", [](const ToolValues& v) { return kind_value(v, "Xr") >= 0; }}, ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }},
          ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }}, ToolValueCheck{"u > 0", [](const ToolValues& v) { return kind_value(v, "u") > 0; }},
          ToolValueCheck{"u <= 90", [](const ToolValues& v) { return kind_value(v, "u") <= 90; }}, ToolValueCheck{"v > 0", [](const ToolValues& v) { return kind_value(v, "v") > 0; }},
          ToolValueCheck{"v <= 90", [](const ToolValues& v) { return kind_value(v, "v") <= 90; }}, ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }},
          ToolValueCheck{"Rn >= 0", [](const ToolValues& v) { return kind_value(v, "Rn") >= 0; }}, ToolValueCheck{"L > 0", [](const ToolValues& v) { return kind_value(v, "L") > 0; }}}},
        {ToolKind::punch_offset_tip,
         "CDialogRak256Offset",
         "Straight punch with an off-centre tip",
         633,
         "Rak256",
         {"R", "H"},
         {"A", "Xr", "R", "H", "B"},
         {ToolValueCheck{"B > Xr", [](const ToolValues& v) { return kind_value(v, "B") > kind_value(v, "Xr"); }},
          ToolValueCheck{"H > R", [](const ToolValues& v) { return kind_value(v, "H") > kind_value(v, "R"); }}, ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }},
          ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }}, ToolValueCheck{"R < Xr", [](const ToolValues& v) { return kind_value(v, "R") < kind_value(v, "Xr"); }},
          ToolValueCheck{"R < B - Xr", [](const ToolValues& v) { return kind_value(v, "R") < kind_value(v, "B") - kind_value(v, "Xr"); }},
          ToolValueCheck{"Xr / tan(A/2) < H", [](const ToolValues& v) { return kind_value(v, "Xr") / kind_tan_half_degrees(kind_value(v, "A")) < kind_value(v, "H"); }},
          ToolValueCheck{"(B - Xr) / tan(A/2) < H", [](const ToolValues& v) { return (kind_value(v, "B") - kind_value(v, "Xr")) / kind_tan_half_degrees(kind_value(v, "A")) < kind_value(v, "H"); }}}},
        // A ball higher than its diameter has no outline (the tangent point
        // would need a negative root).
        {ToolKind::punch_radius,
         "CDialogRadie256",
         "Radius punch",
         635,
         "Radie256",
         {"Rb"},
         {"Hb", "Hbody", "Rb", "W"},
         {ToolValueCheck{"Rb > 0", [](const ToolValues& v) { return kind_value(v, "Rb") > 0; }},
          ToolValueCheck{"Hb <= 2 Rb", [](const ToolValues& v) { return kind_value(v, "Hb") <= 2 * kind_value(v, "Rb"); }}}},
        {ToolKind::punch_shoulder,
         "CDialogFold256",
         "Punch with a shoulder",
         639,
         "Fold256",
         {"H"},
         {"Hs", "A", "Hr", "R", "H", "Bw", "W", "Sw"},
         {ToolValueCheck{"Hr + Bw + Hs - W - Sw <= H", [](const ToolValues& v) { return kind_value(v, "Hr") + kind_value(v, "Bw") + kind_value(v, "Hs") - kind_value(v, "W") - kind_value(v, "Sw") <= kind_value(v, "H"); }},
          ToolValueCheck{"Hs > 0", [](const ToolValues& v) { return kind_value(v, "Hs") > 0; }},
          ToolValueCheck{"W + Sw <= Bw", [](const ToolValues& v) { return kind_value(v, "W") + kind_value(v, "Sw") <= kind_value(v, "Bw"); }},
          ToolValueCheck{"W > 0", [](const ToolValues& v) { return kind_value(v, "W") > 0; }}, ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }},
          ToolValueCheck{"R <= Hs", [](const ToolValues& v) { return kind_value(v, "R") <= kind_value(v, "Hs"); }},
          ToolValueCheck{"R <= W/2", [](const ToolValues& v) { return kind_value(v, "R") <= kind_value(v, "W") / 2; }}, ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }},
          ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }},
          ToolValueCheck{"W / (2 tan(A/2)) <= Hs", [](const ToolValues& v) { return kind_value(v, "W") / (2.0 * kind_tan_half_degrees(kind_value(v, "A"))) <= kind_value(v, "Hs"); }}}},
        {ToolKind::punch_head,
         "CDialogRak256",
         "Straight punch with a head",
         663,
         "Rak256",
         {"H"},
         {"A", "Hh", "R", "H", "W", "Wh"},
         {ToolValueCheck{"A > 0", [](const ToolValues& v) { return kind_value(v, "A") > 0; }}, ToolValueCheck{"A < 180", [](const ToolValues& v) { return kind_value(v, "A") < 180; }},
          ToolValueCheck{"Hh >= 0", [](const ToolValues& v) { return kind_value(v, "Hh") >= 0; }}, ToolValueCheck{"R >= 0", [](const ToolValues& v) { return kind_value(v, "R") >= 0; }},
          ToolValueCheck{"R <= W/2", [](const ToolValues& v) { return kind_value(v, "R") <= kind_value(v, "W") / 2; }},
          ToolValueCheck{"R <= W/2 + H - Hh - Wh/2", [](const ToolValues& v) { return kind_value(v, "R") <= kind_value(v, "W") / 2 + kind_value(v, "H") - kind_value(v, "Hh") - kind_value(v, "Wh") / 2; }},
          ToolValueCheck{"W / (2 tan(A/2)) + Hh + Wh/2 - W/2 <= H", [](const ToolValues& v) { return kind_value(v, "W") / (2.0 * kind_tan_half_degrees(kind_value(v, "A"))) + kind_value(v, "Hh") + kind_value(v, "Wh") / 2 -
                                     kind_value(v, "W") / 2 <=
                                 kind_value(v, "H"); }},
          ToolValueCheck{"W > 0", [](const ToolValues& v) { return kind_value(v, "W") > 0; }}, ToolValueCheck{"Wh >= W", [](const ToolValues& v) { return kind_value(v, "Wh") >= kind_value(v, "W"); }}}},
    };
    return kinds;
}

// Takes a plain number so that a code from outside the enum can be tried without first being cast
// to ToolKind. The pointer leads into the static table: it stays valid and is not the caller's to
// delete.
const ToolDefinitionKind* find_tool_definition_kind(int kind_code)
{
    for (const ToolDefinitionKind& entry : tool_definition_kinds())
        if (static_cast<int>(entry.kind) == kind_code)
            return &entry;
    // The caller has to test for this before using the entry.
    return nullptr;
}

// The form for callers that already hold a ToolKind and want an entry without a null test.
const ToolDefinitionKind& tool_definition_kind(ToolKind kind)
{
    const ToolDefinitionKind* entry = find_tool_definition_kind(static_cast<int>(kind));
    // A reference cannot be empty, so a kind without a row gets the first row, die_single_v, with
    // its checks and key values. Moving another row to the top changes this fallback.
    return entry != nullptr ? *entry : tool_definition_kinds().front();
}

// Symbols and numbers are two parallel lists: the position of the symbol in the kind's list is the
// position of its number.
double tool_value(const ToolValues& values, std::string_view symbol)
{
    const std::vector<std::string_view> symbols = tool_kind_values(values.kind);
    // Bounded by both lists, so a ToolValues holding fewer numbers than its kind has symbols reads
    // the rest as 0 and nothing is read past the end.
    for (std::size_t i = 0; i < symbols.size() && i < values.values.size(); ++i)
        if (symbols[i] == symbol)
            return values.values[i];
    return 0.0;
}

// The kind must be set in values beforehand, since it decides which position the symbol has.
void set_tool_value(ToolValues& values, std::string_view symbol, double value)
{
    const std::vector<std::string_view> symbols = tool_kind_values(values.kind);
    // Makes the number list exactly as long as the symbol list, which keeps the write below in
    // range. Added places are 0 and surplus numbers at the end are dropped. This happens even when
    // the symbol turns out to be unknown; no value is written then.
    values.values.resize(symbols.size(), 0.0);
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i] == symbol)
            values.values[i] = value;
}

// Runs the tests in table order and stops at the first that fails. A die_u with R 10, S 20 and W
// 40 stops at "2R + S < W", since 40 < 40 is false, and its later checks are not run. The check is
// returned as a copy whose text points at a string literal, so it may be kept.
std::optional<ToolValueCheck> first_failed_check(const ToolValues& values)
{
    for (const ToolValueCheck& check : tool_definition_kind(values.kind).checks)
        if (!check.holds(values))
            return check;
    // Also the answer for a kind whose row has no checks, such as punch_swan_neck.
    return std::nullopt;
}

// One key value other than 0 is enough to count as set. For punch_swan_neck, with keys R and H, R
// 0 and H 100 is set; a die_single_v with H 0 is unset even when its V is 30.
bool tool_values_unset(const ToolValues& values)
{
    // The exact comparison with 0.0 is sound here because a missing number is read as exactly 0.0,
    // with no rounding involved.
    for (std::string_view symbol : tool_definition_kind(values.kind).key_values)
        if (tool_value(values, symbol) != 0.0)
            return false;
    return true;
}

int spin_decimals(ToolKind kind, std::string_view symbol, bool inches)
{
    // Decided before the table is looked at, because two_decimal_values applies to millimetres
    // only: written with two decimals, a step of 0.001 would be lost to rounding.
    if (inches)
        return 3;
    for (std::string_view two : tool_definition_kind(kind).two_decimal_values)
        if (two == symbol)
            return 2;
    // Values the row does not list get three decimals: for die_foot in millimetres R gets 2 and H
    // gets 3.
    return 3;
}

// The millimetre step of 0.01 is the smallest that a field written with two decimals can still
// show, so this step and the 2 in spin_decimals belong together.
double spin_step(bool inches) { return inches ? 0.001 : 0.01; }

namespace {

struct CheckRelation {
    // The spaces on both sides are part of the symbol and are cut out of the text with it. A text
    // without them, such as "C>V/2", matches no relation and is shown as it stands.
    std::string_view symbol;
    // Goes after "must be" in the sentence, with the spaces around it added there.
    std::string_view words;
};

// Longest first, so that ">=" is not read as ">".
constexpr CheckRelation check_relations[] = {
    {" >= ", "at least"}, {" <= ", "at most"}, {" > ", "greater than"}, {" < ", "less than"}};

// The names in a check's text that stand for values, each once, in the
// order they appear ("V/2 + C < W": V, C, W); e counts, tan does not.
std::vector<std::string> check_symbols(std::string_view text, ToolKind kind)
{
    const std::vector<std::string_view> known = tool_kind_values(kind);
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < text.size()) {
        // Skips spaces, operators, brackets and digits that stand before a name, so "2R" yields R.
        // The cast is needed because isalpha is undefined for a negative char.
        if (!std::isalpha(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        // A name starts with a letter and runs on through letters and digits, so "Hbody" is read
        // whole and not as H.
        std::size_t end = at;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string name(text.substr(at, end - at));
        // The letter e is admitted by hand because the depth is worked out and not stored as a
        // value. Other words that are not symbols of the kind, such as tan, are dropped here.
        const bool value = name == "e" || std::find(known.begin(), known.end(), name) != known.end();
        // Keeps the first appearance only: "W / (2 tan(A/2)) + Hh + Wh/2 - W/2 <= H" gives W, A,
        // Hh, Wh, H, although W stands there twice.
        if (value && std::find(found.begin(), found.end(), name) == found.end())
            found.push_back(name);
        // Jumps past the whole word, dropped or not; moving one character on would read "an" and
        // "n" out of "tan".
        at = end;
    }
    return found;
}

}  // namespace

// Splits the text at its relation, puts words in place of the symbol and adds the numbers behind
// it. "R < B - Xr" becomes "R must be less than B - Xr", followed by R, B and Xr with their values
// in brackets. The values passed should be the ones that failed the check, as the numbers are read
// from them.
std::string check_sentence(const ToolValueCheck& check, const ToolValues& values)
{
    // Starts as the bare text, which remains the sentence when no relation is found.
    std::string sentence(check.text);
    for (const CheckRelation& relation : check_relations)
        if (const std::size_t at = check.text.find(relation.symbol); at != std::string_view::npos) {
            sentence = std::string(check.text.substr(0, at)) + " must be " + std::string(relation.words) + " " +
                       std::string(check.text.substr(at + relation.symbol.size()));
            // One replacement per text: after the first match the sentence is complete, and a
            // further match would build it anew from check.text.
            break;
        }
    const std::vector<std::string> symbols = check_symbols(check.text, values.kind);
    // Without this, a text that names no value would end in an empty pair of brackets.
    if (symbols.empty())
        return sentence;
    // The phrase for e contains commas itself, so a list with e in it is parted by semicolons: "e,
    // the depth of the V (V/(2 tan(A/2))), is 15; H is 12".
    const bool depth_named = std::find(symbols.begin(), symbols.end(), "e") != symbols.end();
    std::string met;
    for (const std::string& symbol : symbols) {
        if (!met.empty())
            met += depth_named ? "; " : ", ";
        // tool_value looks up stored symbols, so e is computed with the same function the checks
        // use, and the number shown is the one that was compared, apart from rounding to three
        // decimals.
        if (symbol == "e")
            met +=
                "e, the depth of the V (V/(2 tan(A/2))), is " + services::format_number(kind_v_depth(values), 3, true);
        else
            met += symbol + " is " + services::format_number(tool_value(values, symbol), 3, true);
    }
    return sentence + " (" + met + ")";
}

// Goes by the order of the names in the text, so rewording a check can move the user to another
// field: "H > R" leads to H, and "R < H" would lead to R.
std::string check_field(const ToolValueCheck& check, ToolKind kind)
{
    for (const std::string& symbol : check_symbols(check.text, kind))
        if (symbol != "e")
            return symbol;
    // An empty name tells the caller that the text holds no value that can be typed in.
    return {};
}

// Whatever is_punch_kind does not accept counts as a die here.
std::string_view tool_extension(ToolKind kind) { return is_punch_kind(kind) ? ".upper" : ".lower"; }

}  // namespace press_brake_tools
