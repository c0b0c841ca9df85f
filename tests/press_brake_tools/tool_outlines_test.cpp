/*
 * Checks the outline computed from a tool's values and the way those values are kept in the number
 * slots of the tool attribute. An outline is a chain of points and edges, judged here by its
 * signed area, its closure and some known coordinates; values that cannot form one give no result.
 * The slot cases turn values into two arrays and back, including the derived lengths of the
 * swan-neck punches, which are stored as given or else worked out from the outline.
 */
#include "press_brake_tools/tool_outlines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using press_brake_tools::ToolKind;

// A missing outline is recorded as a failure and replaced by an empty one, so the optional is not
// dereferenced when it holds nothing.
press_brake_tools::ToolOutline outline_at_defaults(ToolKind kind, bool inches = false)
{
    auto outline = press_brake_tools::compute_tool_outline(press_brake_tools::default_tool_values(kind, inches));
    EXPECT_TRUE(outline.has_value());
    return outline.value_or(press_brake_tools::ToolOutline{});
}

TEST(ToolOutlines, ClosedFormAreasAtTheDefaults)
{
    struct Case {
        ToolKind kind;
        double area;
    };
    // The numbers hold only for the default values. For the U die each rounded shoulder takes (1 -
    // pi/4) x 2^2 = 0.8584 off its square corner, so the area is 4000 - 1200 - 1.7168 = 2798.2832.
    // The tolerance of 1e-4 matches the four decimals written here.
    const Case cases[] = {
        // 3750 - 268.1446 (V notch) - 2 x 0.2698 (shoulders) + 4.4872 (V bottom)
        {ToolKind::die_single_v, 3485.8031},
        // W H - S Ds - 2 (1 - pi/4) R^2
        {ToolKind::die_u, 50.0 * 80.0 - 20.0 * 60.0 - 2.0 * (1.0 - std::numbers::pi / 4.0) * 4.0},
        {ToolKind::punch_shoulder, 2020.8818},
        // W Hbody + the ball's segment below its chord
        {ToolKind::punch_radius, 3604.4337},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(press_brake_tools::outline_area(outline_at_defaults(c.kind)), c.area, 1e-4)
            << static_cast<int>(c.kind);
}

TEST(ToolOutlines, EveryKindGivesAClosedCounterClockwiseChain)
{
    for (int code : {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25}) {
        for (bool inches : {false, true}) {
            const auto outline = outline_at_defaults(static_cast<ToolKind>(code), inches);
            ASSERT_FALSE(outline.edges.empty()) << code;
            // The area is signed: a chain running clockwise would give a negative value.
            EXPECT_GT(press_brake_tools::outline_area(outline), 0.0) << code << " inches " << inches;
            // Each edge starts where the previous one ended (arcs may run backwards).
            int at = outline.edges.front().from;
            for (const auto& edge : outline.edges) {
                // The walk accepts an edge from either end and goes on from the other one. With at
                // = 2, an arc stored from 3 to 2 moves it to 3. A gap ends the test, since the
                // position after it would mean nothing.
                ASSERT_TRUE(edge.from == at || edge.to == at) << code;
                at = edge.from == at ? edge.to : edge.from;
            }
            EXPECT_EQ(at, outline.edges.front().from) << code;
        }
    }
}

TEST(ToolOutlines, PointsOfThePunchDefaults)
{
    struct Case {
        ToolKind kind;
        int index;
        double x, y;
    };
    const Case cases[] = {
        {ToolKind::punch_shoulder, 1, 5, 16.9203},    {ToolKind::punch_shoulder, 3, 10, 68},
        {ToolKind::punch_shoulder, 5, -15, 120},      {ToolKind::punch_swan_neck, 1, 11.0979, 11.5588},
        {ToolKind::punch_swan_neck, 2, -6, 41.1732},  {ToolKind::punch_swan_neck, 4, 15, 118.1732},
        {ToolKind::punch_swan_neck, 7, -35, 40.0442},
    };
    for (const Case& c : cases) {
        const auto outline = outline_at_defaults(c.kind);
        EXPECT_NEAR(outline.points[static_cast<std::size_t>(c.index)].x, c.x, 1e-4);
        EXPECT_NEAR(outline.points[static_cast<std::size_t>(c.index)].y, c.y, 1e-4);
    }
    // The tip's lowest point is the origin and the die's top is at H.
    const auto punch = outline_at_defaults(ToolKind::punch_head);
    // The points hold the ends of an arc but not its lowest spot, so the minimum is above zero.
    // With a tip radius of 1.5 and sides at 15 degrees, the arc ends at 1.5 x (1 - sin 15°) =
    // 1.1118.
    double lowest = 1e9;
    for (const auto& p : punch.points)
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, 1.5 * (1 - std::sin(15.0 * std::numbers::pi / 180.0)), 1e-12);
}

TEST(ToolOutlines, ValuesWithoutARealOutlineAreRefused)
{
    auto values = press_brake_tools::default_tool_values(ToolKind::punch_radius, false);
    values.values[0] = 40.0;  // ball height above twice the ball radius 18
    EXPECT_FALSE(press_brake_tools::compute_tool_outline(values).has_value());
    // A list one value short for its kind also has to give no outline.
    values.values.pop_back();
    EXPECT_FALSE(press_brake_tools::compute_tool_outline(values).has_value());
}

TEST(ToolOutlines, AttributeSlotsRoundTripWithWeightAndLoad)
{
    for (int code : {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25}) {
        auto values = press_brake_tools::default_tool_values(static_cast<ToolKind>(code), false);
        // Weight and load are set away from the 20 and 100 that the single V die has by default,
        // so losing them on the way would be noticed.
        values.weight = 17.5;
        values.max_load = 80.0;
        // The kind is handed over beside the slots, because it decides which slot belongs to which
        // value.
        const auto back =
            press_brake_tools::tool_values_from_slots(values.kind, press_brake_tools::tool_attribute_slots(values));
        EXPECT_EQ(back.values, values.values) << code;
        EXPECT_EQ(back.weight, 17.5) << code;
        EXPECT_EQ(back.max_load, 80.0) << code;
    }
    // Die 01: H in real 0, A in 1, load in 4, weight in 5, C in real 7.
    auto die = press_brake_tools::default_tool_values(ToolKind::die_single_v, false);
    const auto slots = press_brake_tools::tool_attribute_slots(die);
    EXPECT_EQ(slots.first[0], 75.0);
    EXPECT_EQ(slots.first[1], 80.0);
    EXPECT_EQ(slots.first[4], 100.0);
    EXPECT_EQ(slots.first[5], 20.0);
    // Reals are numbered on through both arrays: the first holds 0 to 5, so real 7 is entry 1 of
    // the second.
    EXPECT_EQ(slots.second[1], 25.0);

    // The swan-neck punch keeps the lengths its picture shows in q7..q11:
    // those it was given (at the defaults the stored ones), else those of
    // its outline.
    auto neck_values = press_brake_tools::default_tool_values(ToolKind::punch_swan_neck, false);
    const auto stored_neck = press_brake_tools::tool_attribute_slots(neck_values);
    EXPECT_EQ(std::vector<double>(stored_neck.second.begin() + 7, stored_neck.second.begin() + 12),
              (std::vector<double>{34.19, 41.0, 7.0, 17.0, 97.0}));
    EXPECT_EQ(press_brake_tools::tool_values_from_slots(ToolKind::punch_swan_neck, stored_neck).derived,
              neck_values.derived)
        << "read back as stored";
    // Without given lengths the slots are filled from the outline. The results differ slightly
    // from the stored defaults, for instance 41.1732 against 41 and 125 - 118.1732 = 6.8268
    // against 7, which is why these are compared within a tolerance and the stored ones exactly.
    neck_values.derived.clear();
    const auto neck = press_brake_tools::tool_attribute_slots(neck_values);
    EXPECT_NEAR(neck.second[7], 34.195, 1e-3);
    EXPECT_NEAR(neck.second[8], 41.1732, 1e-4);
    EXPECT_NEAR(neck.second[9], 125.0 - 118.1732, 1e-4);
    EXPECT_NEAR(neck.second[10], 17.0, 1e-2);
    EXPECT_NEAR(neck.second[11], 97.1732, 1e-4);
    auto rounded_values = press_brake_tools::default_tool_values(ToolKind::punch_swan_neck_rounded, true);
    // The inch default is kept as the rounded 0.394, where 10 mm would be 0.3937 in. The
    // millimetre case below clears the lengths, so its 10.0 is worked out from the outline and
    // only needs to be near.
    EXPECT_EQ(press_brake_tools::tool_attribute_slots(rounded_values).second[7], 0.394);
    rounded_values = press_brake_tools::default_tool_values(ToolKind::punch_swan_neck_rounded, false);
    rounded_values.derived.clear();
    const auto rounded = press_brake_tools::tool_attribute_slots(rounded_values);
    EXPECT_NEAR(rounded.second[7], 10.0, 0.1);
}

}  // namespace
