#include "press_brake_tools/tool_definition_kinds.h"
#include "press_brake_tools/tool_kind_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

using press_brake_tools::ToolDrawingDimension;

// What a dimension of the drawing measures: a length along its direction,
// a radius or the angle between its legs in degrees; nothing for an aligned
// one, whose end sits at the sharp tip the rounded tip replaces.
std::optional<double> drawn_measure(const ToolDrawingDimension& d)
{
    using Style = ToolDrawingDimension::Style;
    switch (d.style) {
    case Style::horizontal:
        return std::fabs(d.b.x - d.a.x);
    case Style::vertical:
        return std::fabs(d.b.y - d.a.y);
    case Style::radius:
        return std::hypot(d.b.x - d.a.x, d.b.y - d.a.y);
    case Style::angle: {
        const double first = std::atan2(d.b.y - d.a.y, d.b.x - d.a.x);
        const double second = std::atan2(d.c.y - d.a.y, d.c.x - d.a.x);
        double between = std::fabs(first - second);
        if (between > std::numbers::pi)
            between = 2 * std::numbers::pi - between;
        return between * 180.0 / std::numbers::pi;
    }
    case Style::aligned:
        break;
    }
    return std::nullopt;
}

// Every kind in both unit systems: each value has exactly one dimension on
// the drawing, and the dimension measures the value on the drawn outline.
TEST(ToolKindDrawing, EveryValueIsDimensionedWhereTheOutlineShowsIt)
{
    for (const auto& definition : press_brake_tools::tool_definition_kinds()) {
        for (const bool inches : {false, true}) {
            const auto values = press_brake_tools::default_tool_values(definition.kind, inches);
            const auto drawing = press_brake_tools::tool_kind_drawing(values, inches);
            const std::string kind = std::string(definition.title) + (inches ? " inch" : " mm");
            EXPECT_FALSE(drawing.outline.points.empty()) << kind;
            const auto symbols = press_brake_tools::tool_kind_values(definition.kind);
            ASSERT_EQ(drawing.dimensions.size(), symbols.size()) << kind;
            for (const std::string_view symbol : symbols) {
                const auto count = std::count_if(drawing.dimensions.begin(), drawing.dimensions.end(),
                                                 [&](const ToolDrawingDimension& d) { return d.symbol == symbol; });
                EXPECT_EQ(count, 1) << kind << " " << symbol;
            }
            for (const ToolDrawingDimension& d : drawing.dimensions) {
                if (const auto measure = drawn_measure(d)) {
                    EXPECT_NEAR(*measure, press_brake_tools::tool_value(values, d.symbol), 1e-9)
                        << kind << " " << d.symbol;
                }
            }
        }
    }
}

// Values without an outline still show the kind: its defaults are drawn.
TEST(ToolKindDrawing, ValuesWithoutAnOutlineDrawTheDefaults)
{
    auto ball = press_brake_tools::default_tool_values(press_brake_tools::ToolKind::punch_radius, false);
    press_brake_tools::set_tool_value(ball, "Hb", 40.0);  // above twice the ball radius 18
    const auto drawing = press_brake_tools::tool_kind_drawing(ball, false);
    ASSERT_EQ(drawing.dimensions.size(), 4u);
    const auto hb = std::find_if(drawing.dimensions.begin(), drawing.dimensions.end(),
                                 [](const ToolDrawingDimension& d) { return d.symbol == "Hb"; });
    ASSERT_NE(hb, drawing.dimensions.end());
    EXPECT_NEAR(std::fabs(hb->b.y - hb->a.y), 25.0, 1e-9);

    // The polygon closes the chain with its arcs sampled.
    const auto polygon = press_brake_tools::outline_polygon(drawing.outline);
    EXPECT_GT(polygon.size(), drawing.outline.points.size());
    double lowest = 1e9;
    for (const auto& p : polygon)
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, 0.0, 1e-6) << "the ball's lowest point";
}

}  // namespace

namespace {

// The heel's drawing measures its four values; a heel file of zeros (no
// file yet) still shows a heel.
TEST(ToolKindDrawing, TheHeelIsDrawnWithItsFourDimensions)
{
    const press_brake_tools::HeelValues heel{15.0, 30.0, 12.0, 2.0};
    const auto drawing = press_brake_tools::heel_drawing(heel);
    ASSERT_EQ(drawing.dimensions.size(), 4u);
    const std::pair<std::string_view, double> expected[] = {
        {"Angle", 15.0}, {"Height", 30.0}, {"Width", 12.0}, {"Radius", 2.0}};
    for (const auto& [symbol, value] : expected) {
        const auto found = std::find_if(drawing.dimensions.begin(), drawing.dimensions.end(),
                                        [&](const ToolDrawingDimension& d) { return d.symbol == symbol; });
        ASSERT_NE(found, drawing.dimensions.end()) << symbol;
        const auto measure = drawn_measure(*found);
        ASSERT_TRUE(measure.has_value()) << symbol;
        EXPECT_NEAR(*measure, value, 1e-9) << symbol;
    }
    const auto sample = press_brake_tools::heel_drawing(press_brake_tools::HeelValues{});
    EXPECT_EQ(sample.dimensions.size(), 4u);
    EXPECT_GT(press_brake_tools::outline_polygon(sample.outline).size(), 5u);
}

}  // namespace
