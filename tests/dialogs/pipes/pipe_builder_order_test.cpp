// Walks the table of pipe kinds with a recording builder: every value gets a
// number of its own and every split flag is set alone in turn, so each
// argument the builder receives shows which value it came from.

#include "dialogs/pipes/pipe_builder_call.h"
#include "recording_pipe_builders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pipe_dialogs {
namespace {

// The argument order of each builder as the builders expect it, written out
// apart from the table: a value by the end of its name, "0.0" and "int:N" for
// constants, "1/" before a reciprocal, a split array in brackets.
struct ExpectedCall {
    // Looked up with pipe_kind() to get the table entry whose value names the tokens below are
    // matched against.
    PipeKindId kind;
    // Compared with builder_name() of the resolved call. Where a kind can resolve to more than one
    // builder, this is the one the numbered values lead to, not the one its defaults would.
    std::string builder;
    // A token's place is the argument's place, and its form also fixes the type expected there: a
    // double, an int or a vector of bools.
    std::vector<std::string> arguments;
};

// Holds one row per pipe kind. The order test compares the row count with the table's, so a new
// kind needs its row here too. No03 and No04 go to the same builder and differ in the constant
// they pass, 3 or 4.
const std::vector<ExpectedCall>& expected_calls() {
    // The numbered values start at 1000, so No05's ratio is never 1 and its elliptic builder is
    // the expected one. Likewise RecRec's widths are nowhere near twice its radii, which leads to
    // the plain builder rather than the full round one.
    static const std::vector<ExpectedCall> calls{
        {PipeKindId::No01, "CreatePipeObject01",
         {"DiameterBottom", "DiameterLeft", "AngleLeft", "DisplacementXLeft", "DisplacementYLeft", "HeightLeft",
          "[Split_0 Split_90 Split_180 Split_270]", "DiameterRight", "AngleRight", "DisplacementXRight",
          "DisplacementYRight", "HeightRight", "[Split_0 Split_90 Split_180 Split_270]", "Thickness",
          "MeasureOutside"}},
        {PipeKindId::No02, "CreatePipeObject02",
         {"DiameterBottom", "DiameterTop", "DisplacementX", "DisplacementY", "Height", "0.0", "Thickness",
          "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::No03, "CreatePipeObject03",
         {"AngleSub", "AngleSubAndMainCenterLine", "DiameterTopMain", "DiameterBottomMain", "DiameterTopSub",
          "DistanceBetweenTwoCenterLines", "DistanceSubTopToMainCenterLine", "HeightMain", "HeightSubTopCenter", "0.0",
          "Thickness", "[Split_0 Split_90 Split_180 Split_270]", "[Split_0 Split_90 Split_180 Split_270]",
          "MeasureOutside", "int:3", "LinkForm"}},
        {PipeKindId::No04, "CreatePipeObject03",
         {"0.0", "AngleSubToMain", "DiameterMain", "DiameterMain", "DiameterSub", "DistanceBetweenCenterLines",
          "DistanceSubTopToMainCenterLine", "HeightMain", "HeightSub", "0.0", "Thickness",
          "[Split_0 Split_90 Split_180 Split_270]", "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside",
          "int:4", "LinkForm"}},
        {PipeKindId::No05, "CreatePipeObject05Elliptic",
         {"Diameter", "1/MajorMinor", "0.0", "0.0", "Height", "SlopeBottom", "SlopeTop", "RelativeAngleXAxis",
          "Thickness", "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::No06, "CreatePipeObject06",
         {"Diameter", "DisplacementX", "DisplacementY", "Height", "HeightDown", "HeightUp", "Thickness",
          "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::No07, "CreatePipeObject07",
         {"Diameter", "HeightDown", "HeightUp", "Radius", "Angle", "NumOfBits", "Thickness",
          "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::No08, "CreatePipeObject08",
         {"Length", "Width", "RadiusBottom", "DiameterTop", "DisplacementX", "DisplacementY", "Height", "Thickness",
          "[SplitBottom_1 SplitTop_0 SplitBottom_2 SplitTop_90 SplitBottom_3 SplitTop_180 SplitBottom_4 "
          "SplitTop_270]",
          "MeasureOutside"}},
        {PipeKindId::No09, "CreatePipeObject09",
         {"LengthBottom", "WidthBottom", "Radius", "LengthTop", "WidthTop", "DisplacementX", "DisplacementY", "Height",
          "Thickness", "[Corner_0 Mid_0 Corner_1 Mid_1 Corner_2 Mid_2 Corner_3 Mid_3]", "MeasureOutside"}},
        {PipeKindId::No10, "CreatePipeObject10",
         {"LengthBot", "WidthBot", "RadiusBot", "DiameterTop", "DisplacementX", "DisplacementY", "Height",
          "RotatingTop", "SlopeTop", "Thickness", "[Cor_0 Side_0 Cor_1 Side_1 Cor_2 Side_2 Cor_3 Side_3]",
          "MeasureOutside"}},
        {PipeKindId::No11, "CreatePipeObject11",
         {"DiameterBot", "HeightCenter", "DiameterTopLeft", "HeightLeft", "DistanceLeft", "DiameterTopRight",
          "HeightRight", "DistanceRight", "Thickness", "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::No12, "CreatePipeObject12",
         {"DiameterBot", "LengthBot", "DiameterTop", "HeightTop", "LengthLeftsideToCenter", "AngleTop", "Thickness",
          "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::CirCir, "CreatePipeObjectCirCir",
         {"DiameterTop", "DiameterBot", "Height", "Slope", "Rotate", "DisplacementX", "DisplacementY", "Thickness",
          "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::ConeCylinder, "CreatePipeObjectConeCylinder",
         {"BotToCenterY", "DiameterBot", "DiameterTop", "Thickness", "TopAngle", "TopToCenterX", "TopToCenterY",
          "[Split_0 Split_90 Split_180 Split_270]", "MeasureOutside"}},
        {PipeKindId::RecRec, "CreatePipeObjectRecRec",
         {"LengthBot", "WidthBot", "RadiusBot", "LengthTop", "WidthTop", "RadiusTop", "DisplacementX",
          "DisplacementY", "Height", "Thickness", "[Split0 Split1 Split2 Split3 Split4 Split5 Split6 Split7]",
          "MeasureOutside"}},
        {PipeKindId::Spiral, "CreatePipeObjectSpiral",
         {"DiameterBotIn", "DiameterBotOut", "DiameterTopIn", "DiameterTopOut", "HeightUnit", "Thickness",
          "TotalHeight"}},
    };
    return calls;
}

// The one value of kind whose name ends with token.
std::string value_ending(const PipeKind& kind, const std::string& token) {
    // The search goes on after a match, so a token that fits two names is reported instead of
    // quietly taking the first. The function returns a value, so it can only use the non-fatal
    // EXPECT checks.
    std::string found;
    for (const PipeValueSpec& value : kind.values) {
        const std::string name(value.name);
        // The length test must come first: the sizes are unsigned, and for a name shorter than the
        // token the subtraction would wrap to a huge offset. The token has to sit at the very end,
        // so "Height" finds m_dblPipeNo06Height but not a name ending in HeightDown.
        if (name.size() >= token.size() && name.compare(name.size() - token.size(), token.size(), token) == 0) {
            EXPECT_TRUE(found.empty()) << token << " names two values of " << kind.class_name;
            found = name;
        }
    }
    EXPECT_FALSE(found.empty()) << token << " names no value of " << kind.class_name;
    return found;
}

// Turns a bracketed token into full flag names, keeping their order, since the builder's array is
// compared position by position.
std::vector<std::string> bracketed_flags(const PipeKind& kind, const std::string& token) {
    // Drops the two brackets: "[Split_0 Split_90]" has 18 characters, and the 16 from index 1 on
    // are the words between them.
    std::istringstream words(token.substr(1, token.size() - 2));
    std::vector<std::string> flags;
    for (std::string word; words >> word;) flags.push_back(value_ending(kind, word));
    return flags;
}

// Distinct numbers for every value; split flags all 0 but the one given.
PipeValues numbered_values(const PipeKind& kind, const std::string& lone_flag) {
    // Built directly instead of through load_pipe_values, because the loop below gives every value
    // of the kind its number.
    PipeValues values(kind, PipeUnits::millimetres);
    for (std::size_t i = 0; i < kind.values.size(); ++i) {
        const PipeValueSpec& spec = kind.values[i];
        if (spec.role == ValueRole::split) {
            values.set(spec.name, spec.name == lone_flag ? 1.0 : 0.0);
        } else {
            // The index keeps the numbers apart across roles: at index 3 a real value is 1003.25
            // and an integer one 1003. The fraction shows up a real value that was cut to an
            // integer on its way, and .25 is exact in binary, so the numbers can be compared with
            // plain equality.
            values.set(spec.name, spec.role == ValueRole::real ? 1000.25 + double(i) : double(1000 + i));
        }
    }
    return values;
}

// Checks one recorded call against its row. A failed ASSERT leaves only this function, so the
// calling test still goes on with the next flag and the next kind.
void expect_call_matches(const PipeKind& kind, const ExpectedCall& expected, const PipeValues& values,
                         const std::string& lone_flag, const PipeBuilderCall& call) {
    ASSERT_EQ(builder_name(call.builder), expected.builder) << kind.class_name;
    // Must hold before the loop, which indexes the received arguments by the expected positions.
    ASSERT_EQ(call.arguments.size(), expected.arguments.size()) << kind.class_name;
    for (std::size_t i = 0; i < expected.arguments.size(); ++i) {
        const std::string& token = expected.arguments[i];
        const BuilderArgument& got = call.arguments[i];
        SCOPED_TRACE(std::string(kind.class_name) + " argument " + std::to_string(i) + " " + token);
        // Constants, prefixes and brackets are tried before the last branch, which takes whatever
        // is left as the end of a value's name.
        if (token == "0.0") {
            // The type is asserted before std::get, which would throw on the wrong alternative. An
            // int 0 in this place therefore fails as a mismatch.
            ASSERT_TRUE(std::holds_alternative<double>(got));
            EXPECT_EQ(std::get<double>(got), 0.0);
        } else if (token.rfind("int:", 0) == 0) {
            ASSERT_TRUE(std::holds_alternative<int>(got));
            // Skips the four characters of "int:", so "int:3" expects 3.
            EXPECT_EQ(std::get<int>(got), std::stoi(token.substr(4)));
        } else if (token.rfind("1/", 0) == 0) {
            ASSERT_TRUE(std::holds_alternative<double>(got));
            // The reciprocal is a computed number, so a few units in the last place are allowed.
            // Values that are passed on as they are get compared exactly.
            EXPECT_DOUBLE_EQ(std::get<double>(got), 1.0 / values.real(value_ending(kind, token.substr(2))));
        } else if (token.front() == '[') {
            ASSERT_TRUE(std::holds_alternative<std::vector<bool>>(got));
            std::vector<bool> wanted;
            // True only at the place of the flag set in this run. For No08 with SplitTop_0 alone,
            // just the second of the eight entries is true, so two swapped flags show up when
            // either is set. A flag that goes into two arrays, as in No01, must be true in both.
            for (const std::string& flag : bracketed_flags(kind, token)) wanted.push_back(flag == lone_flag);
            EXPECT_EQ(std::get<std::vector<bool>>(got), wanted);
        } else {
            const std::string name = value_ending(kind, token);
            // The role in the table decides the type the builder must receive: a double for a real
            // value, an int for the others.
            if (find_value(kind, name)->role == ValueRole::real) {
                ASSERT_TRUE(std::holds_alternative<double>(got));
                EXPECT_EQ(std::get<double>(got), values.real(name));
            } else {
                ASSERT_TRUE(std::holds_alternative<int>(got));
                EXPECT_EQ(std::get<int>(got), values.integer(name));
            }
        }
    }
}

// Each kind is resolved and recorded once per split flag and once more before those, and every
// recorded call is compared with the row.
TEST(PipeBuilderOrder, EveryKindHandsItsBuilderTheArgumentsInTheBuildersOrder) {
    ASSERT_EQ(expected_calls().size(), pipe_kinds().size());
    for (const ExpectedCall& expected : expected_calls()) {
        const PipeKind& kind = pipe_kind(expected.kind);
        // The list starts with one entry that is not taken from the table, so a kind with four
        // split flags gets five runs.
        std::vector<std::string> lone_flags{""};
        for (const PipeValueSpec& spec : kind.values) {
            if (spec.role == ValueRole::split) lone_flags.emplace_back(spec.name);
        }
        // A fresh recorder for each kind, so the count after the loop covers this kind's runs
        // alone.
        testing::RecordingPipeBuilders builders;
        for (const std::string& lone_flag : lone_flags) {
            const PipeValues values = numbered_values(kind, lone_flag);
            EXPECT_TRUE(builders.build(resolve_builder_call(values)));
            expect_call_matches(kind, expected, values, lone_flag, builders.calls.back());
        }
        EXPECT_EQ(builders.calls.size(), lone_flags.size());
    }
}

// The second argument changes its meaning with the builder: the round one gets the diameter again,
// the elliptic one the reciprocal of the ratio. Choosing one builder with the other's argument
// would pass 120 as a ratio or about 1 as a diameter.
TEST(PipeBuilderOrder, SlantCutRatioOfExactlyOneBuildsRoundWithTheDiameterTwice) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No05), PipeUnits::millimetres, true);
    values.set("m_dblPipeNo05Diameter", 120.0);
    values.set("m_dblPipeNo05MajorMinor", 1.0);
    PipeBuilderCall call = resolve_builder_call(values);
    EXPECT_EQ(builder_name(call.builder), "CreatePipeObject05");
    EXPECT_EQ(std::get<double>(call.arguments[0]), 120.0);
    EXPECT_EQ(std::get<double>(call.arguments[1]), 120.0);

    // A ratio only 1e-7 away from 1 must already count as elliptic, so the choice may not use a
    // tolerance that wide. The diameter stays at 120 from above.
    values.set("m_dblPipeNo05MajorMinor", 1.0000001);
    call = resolve_builder_call(values);
    EXPECT_EQ(builder_name(call.builder), "CreatePipeObject05Elliptic");
    EXPECT_EQ(std::get<double>(call.arguments[0]), 120.0);
    EXPECT_EQ(std::get<double>(call.arguments[1]), 1.0 / 1.0000001);
}

// The cases fill this by position: width, radius and length of the bottom, then the same of the
// top.
struct DuctCase {
    double width_bottom, radius_bottom, length_bottom, width_top, radius_top, length_top;
    const char* builder;
};

// A half circle end needs a width of twice the radius, 40 and 20 here, at both ends. A top width
// off by 0.0001 is enough for the plain builder, and so is a bottom length equal to its width,
// which leaves no straight side.
TEST(PipeBuilderOrder, RectangleToRectangleTakesTheFullRoundBuilderOnlyForHalfCircleEnds) {
    const DuctCase cases[] = {
        {40, 20, 300, 40, 20, 150, "CreatePipeObjectRecRecFullRound"},
        {40, 20, 300, 40.0001, 20, 150, "CreatePipeObjectRecRec"},
        {40, 20, 40, 40, 20, 150, "CreatePipeObjectRecRec"},  // a circle at the bottom
        {400, 20, 300, 250, 20, 150, "CreatePipeObjectRecRec"},
    };
    for (const DuctCase& c : cases) {
        // Just the six sizes that vary between the cases are set, as the test looks at which
        // builder is chosen and builds nothing.
        PipeValues values(pipe_kind(PipeKindId::RecRec), PipeUnits::millimetres);
        values.set("m_dblPipeRecRecWidthBot", c.width_bottom);
        values.set("m_dblPipeRecRecRadiusBot", c.radius_bottom);
        values.set("m_dblPipeRecRecLengthBot", c.length_bottom);
        values.set("m_dblPipeRecRecWidthTop", c.width_top);
        values.set("m_dblPipeRecRecRadiusTop", c.radius_top);
        values.set("m_dblPipeRecRecLengthTop", c.length_top);
        EXPECT_EQ(builder_name(resolve_builder_call(values).builder), c.builder) << c.width_top << " " << c.length_bottom;
    }
}

// The table refers to values by text, which the compiler cannot check, so a misspelt or renamed
// value is caught here.
TEST(PipeKindTable, EveryCheckAndArgumentNamesAValueOfItsKind) {
    int resettable = 0;
    for (const PipeKind& kind : pipe_kinds()) {
        if (kind.reset_on_unit_change) ++resettable;
        for (const PipeCheckSpec& check : kind.checks) {
            EXPECT_NE(find_value(kind, check.value), nullptr) << kind.class_name << " " << check.value;
            // The second value is optional and is looked up only for a check that names one.
            if (!check.other.empty()) {
                EXPECT_NE(find_value(kind, check.other), nullptr) << check.other;
            }
            // Every check needs a source for its message: an id, a literal text, or the saddle
            // angle form.
            EXPECT_TRUE(check.message_id != 0 || !check.literal.empty() || check.form == CheckForm::saddle_angle_range);
        }
        for (const BuilderSpec& builder : kind.builders) {
            for (const BuilderArgumentSpec& argument : builder.arguments) {
                // An argument need not name a value, so an empty name is passed over.
                if (!argument.value.empty()) {
                    EXPECT_NE(find_value(kind, argument.value), nullptr) << argument.value;
                }
                for (std::string_view flag : argument.flags) {
                    // Fatal, because the next line reads the role through the pointer.
                    ASSERT_NE(find_value(kind, flag), nullptr) << flag;
                    EXPECT_EQ(find_value(kind, flag)->role, ValueRole::split) << flag;
                }
            }
        }
    }
    // Of the 16 kinds, 12 are marked for a reset when the unit changes. Marking or unmarking a
    // kind in the table means changing this count as well.
    EXPECT_EQ(resettable, 12);
}

}  // namespace
}  // namespace pipe_dialogs
