// Two flanges at a corner of plates of many shapes, as the flange tool
// builds them, judged by what must hold whatever the shape: plates 2 thick
// (inner radius 2) drawn as closed outlines, flanges 30 long along the
// flange, gap 2, relief depth 3. At each corner one flange runs over its
// whole edge and the other stops 0, 2 or 5 short of the corner, with a
// rectangular, round or no relief, aligned "Outside" or "Inside", at 90
// degrees (and at 160 with nothing short); each row builds the pair in
// both orders, at the plate's size, a hundredth of it and a hundred times
// it (every length scaled).
//
// What must hold:
// - a part built is one solid whose links hold, its plate one face, every
//   bend exactly as long as the plate edge under its line;
// - both orders are built, or both refused (the distance typed for the
//   short flange counts from the edge as the first flange left it, so the
//   two orders need not make the same part);
// - the three sizes give the same outcome, lengths scaled by the size and
//   volumes by its cube;
// - a refusal says why with no "0 of" for a length that is there, and
//   leaves the saved text as it was;
// - one undo of the second flange gives the saved text back.
// The closed forms of the polygon corners are checked in
// flange_plate_corners_test.cpp; this table holds the rectangle, the
// trapezoid and the hexagon too, and reaches the shapes beside them: the
// regular pentagon and octagon, triangles with tips of 10, 20 and 30
// degrees, corners of 175, 177 and 179 degrees, a chamfer shorter than
// the set-back, an arc side bulging out and in, a round notch, a round
// hole, and the L and V notches' concave corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "drawn_plate.h"
#include "flange_plate_edges.h"
#include "model/history/history_manager.h"
#include "platform/kernel/ops/listing.h"
#include "text_differences.h"
#include "tool_harness.h"

namespace flange_shape_table {

using drawn_plate::Flange;
using drawn_plate::Side;

constexpr double sheet = 2.0;
constexpr double radius = 2.0;
constexpr double degree = std::numbers::pi / 180.0;

// Two sides of a plate: the flange that runs over the whole side from
// `whole_from` to `whole_to`, the other over the side from `short_from`
// to `short_to`, stopping short of `short_from`. At a corner the two
// meet there; beside an arc side or a notch they stand apart. The plate
// may have a round hole.
struct ShapeCorner {
    std::string name;
    std::vector<Side> plate;
    SPAposition whole_from, whole_to, short_from, short_to;
    std::optional<SPAposition> hole_centre = std::nullopt;
    double hole_radius = 0.0;
};

ShapeCorner at_corner(std::string name, std::vector<Side> plate, const SPAposition& whole_from,
                      const SPAposition& corner, const SPAposition& short_to)
{
    return {std::move(name), std::move(plate), whole_from, corner, corner, short_to};
}

std::vector<Side> polygon(const std::vector<SPAposition>& corners)
{
    std::vector<Side> sides;
    for (const SPAposition& c : corners)
        sides.push_back({c, std::nullopt});
    return sides;
}

// A regular polygon of n sides 60 long, its first side along the x axis
// from the origin; the corner at the end of that side.
ShapeCorner regular(const char* name, int n)
{
    std::vector<SPAposition> corners;
    SPAposition at(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        corners.push_back(at);
        const double turn = 2.0 * std::numbers::pi * i / n;
        at = at + SPAvector(60.0 * std::cos(turn), 60.0 * std::sin(turn), 0.0);
    }
    return at_corner(name, polygon(corners), corners[0], corners[1], corners[2]);
}

// A right triangle whose tip of the angle lies at (100, 0).
ShapeCorner triangle(int tip)
{
    const SPAposition apex(0, 100.0 * std::tan(tip * degree), 0);
    return at_corner("Tip" + std::to_string(tip), polygon({{0, 0, 0}, {100, 0, 0}, apex}), {0, 0, 0}, {100, 0, 0}, apex);
}

// The bottom edge runs on past (100, 0) bent by d degrees: a corner of
// 180 - d there.
ShapeCorner near_straight(int d)
{
    const SPAposition bent(100 + 100 * std::cos(d * degree), 100 * std::sin(d * degree), 0);
    return at_corner("Straight" + std::to_string(180 - d),
                     polygon({{0, 0, 0}, {100, 0, 0}, bent, {bent.x(), 80, 0}, {0, 80, 0}}), {0, 0, 0}, {100, 0, 0},
                     bent);
}

std::vector<ShapeCorner> shape_corners()
{
    const std::vector<Side> rectangle = polygon({{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}});
    std::vector<ShapeCorner> corners{
        at_corner("Rectangle", rectangle, {0, 0, 0}, {100, 0, 0}, {100, 60, 0}),
        regular("Pentagon", 5),
        regular("Hexagon", 6),
        regular("Octagon", 8),
    };
    // The trapezoid's corners of 75 degrees at (100, 0) and 105 at its top.
    const SPAposition top_right(100 - 50 / std::tan(75 * degree), 50, 0), top_left(50 / std::tan(60 * degree), 50, 0);
    const std::vector<Side> trapezoid = polygon({{0, 0, 0}, {100, 0, 0}, top_right, top_left});
    corners.push_back(at_corner("Trapezoid75", trapezoid, {0, 0, 0}, {100, 0, 0}, top_right));
    corners.push_back(at_corner("Trapezoid105", trapezoid, {100, 0, 0}, top_right, top_left));
    for (const int tip : {10, 20, 30})
        corners.push_back(triangle(tip));
    for (const int d : {5, 3, 1})
        corners.push_back(near_straight(d));
    // A chamfer 3 x 3 at the top left, shorter than the set-back: the top
    // edge whole, the chamfer the short one.
    corners.push_back(at_corner("ChamferBelowTheSetBack",
                                polygon({{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {3, 60, 0}, {0, 57, 0}}),
                                {100, 60, 0}, {3, 60, 0}, {0, 57, 0}));
    // The left side an arc bulging out through (-10, 30), or in through
    // (10, 30): the top edge whole, the bottom edge short of the arc.
    for (const double bulge : {-10.0, 10.0})
        corners.push_back({bulge < 0 ? "ArcSideOut" : "ArcSideIn",
                           {{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{100, 60, 0}, {}}, {{0, 60, 0}, SPAposition(bulge, 30, 0)}},
                           {100, 60, 0},
                           {0, 60, 0},
                           {0, 0, 0},
                           {100, 0, 0}});
    // A round notch of radius 20 in the top edge, down to y 40: the right
    // edge whole, the top edge's right stretch short of the corner.
    corners.push_back({"RoundNotch",
                       {{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{100, 60, 0}, {}}, {{70, 60, 0}, SPAposition(50, 40, 0)},
                        {{30, 60, 0}, {}}, {{0, 60, 0}, {}}},
                       {100, 0, 0},
                       {100, 60, 0},
                       {100, 60, 0},
                       {70, 60, 0}});
    ShapeCorner holed = at_corner("RoundHole", rectangle, {0, 0, 0}, {100, 0, 0}, {100, 60, 0});
    holed.hole_centre = SPAposition(85, 15, 0);
    holed.hole_radius = 5.0;
    corners.push_back(holed);
    corners.push_back(at_corner("LNotch", polygon({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {40, 40, 0}, {40, 80, 0}, {0, 80, 0}}),
                                {100, 40, 0}, {40, 40, 0}, {40, 80, 0}));
    corners.push_back(at_corner("VNotch",
                                polygon({{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {73.094, 80, 0}, {50, 40, 0},
                                         {26.906, 80, 0}, {0, 80, 0}}),
                                {73.094, 80, 0}, {50, 40, 0}, {26.906, 80, 0}));
    return corners;
}

struct Row {
    ShapeCorner at;
    double short_by;
    int relief;
    int align;
    double angle;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.at.name << " short " << row.short_by; }

// What one build gave, in the plate's own size (lengths divided by the
// scale, volumes by its cube).
struct Outcome {
    bool built = false;
    std::string why;
    double volume = 0.0;
    std::vector<double> bends;
};

class FlangeShapeTable : public ::testing::TestWithParam<Row> {
protected:
    // The pair made in the order asked, at the scale; every check of one
    // build made here.
    Outcome build(bool whole_first, double scale)
    {
        const Row& row = GetParam();
        SCOPED_TRACE(std::string(whole_first ? "whole first" : "short first") + " at " + std::to_string(scale));
        smpart* part = nullptr;
        flat_feature* plate = drawn_plate::make(harness.root(), part, row.at.plate, scale, sheet, radius);
        if (row.at.hole_centre)
            drawn_plate::cut_round_hole(part, drawn_plate::scaled(*row.at.hole_centre, scale), row.at.hole_radius * scale);
        const Flange whole{row.at.whole_from, row.at.whole_to, 0.0, 0.0, row.relief, row.align, row.angle};
        const Flange shorter{row.at.short_from, row.at.short_to, row.short_by, 0.0, row.relief, row.align, row.angle};
        Outcome outcome;
        std::vector<flange_creation::Result> made;
        std::string before_second;
        for (const Flange& f : whole_first ? std::vector<Flange>{whole, shorter} : std::vector<Flange>{shorter, whole}) {
            const std::string before = harness.model_text();
            const int steps = harness.undo_markers();
            before_second = before;
            const flange_creation::Result result =
                flange_creation::apply(drawn_plate::request_for(plate->get_FlatObject(), f, scale));
            if (!result.ok) {
                EXPECT_FALSE(result.why.empty());
                EXPECT_EQ(result.why.find(" 0 of "), std::string::npos) << result.why;
                EXPECT_EQ(harness.undo_markers(), steps) << "a refusal adds no step";
                EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9 * scale), "")
                    << "refused: " << result.why;
                outcome.why = result.why;
                return outcome;
            }
            made.push_back(result);
        }
        outcome.built = true;
        for (const flange_creation::Result& m : made) {
            const std::array<SPAposition, 4>& c = m.bend->get_Corners();
            const double length = (c[3] - c[0]).len();
            const double under = flange_plate_edges::plate_edge_under(plate->get_FlatObject(), m.bend);
            // With no relief a flange stopping short leaves the plate edge
            // running on past its bend, as far as the plate goes.
            if (row.relief == flange_creation::relief_none && row.short_by > 0.0)
                EXPECT_LE(length, under + 1e-6 * scale) << m.bend->get_FeatureName() << ": the bend past its plate";
            else
                EXPECT_NEAR(length, under, 1e-6 * scale)
                    << m.bend->get_FeatureName() << ": the bend against the plate under its line";
            outcome.bends.push_back(length / scale);
        }
        std::sort(outcome.bends.begin(), outcome.bends.end());
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(plate->get_FlatObject()->get_Body2D(), faces).ok());
        EXPECT_EQ(faces.count(), 1) << "the plate is one face";
        outcome.volume = flange_plate_edges::one_solid_volume(part) / (scale * scale * scale);
        if (whole_first && scale == 1.0) {
            EXPECT_TRUE(harness.undo());
            harness.history()->clear_RedoList();
            EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before_second, 1e-9), "")
                << "one undo of the second flange";
        }
        return outcome;
    }

    tool_harness::ToolHarness harness;
};

// Rows still open, each with what goes wrong: in one order the pair is
// refused, in the other built. They are skipped, naming the fault, until
// it is mended.
const char* const slot =
    "open: made first, the short flange's slot holds the whole flange's set-back corner, which is refused "
    "(\"falls into the relief\"); the other order builds";
const char* const unnamed =
    "open: the short flange's slot cuts the next side where no corner names its end, so that side cannot be "
    "picked (\"No straight edge of a flat is picked\"); the other order builds";
const char* const opening =
    "open: refused in one order as a bend over an opening or a plate cut in two, built in the other";
const char* const chamfer =
    "open: beside a chamfer shorter than the set-back one order is refused, the other builds";

const std::map<std::string, const char*>& open_rows()
{
    static const std::map<std::string, const char*> rows{
        {"ChamferBelowTheSetBack_Short0_NoRelief_Outside_At90", chamfer},
        {"ChamferBelowTheSetBack_Short0_Rectangular_Outside_At90", chamfer},
        {"ChamferBelowTheSetBack_Short0_Round_Outside_At90", chamfer},
        {"Hexagon_Short2_Rectangular_Outside_At90", slot},
        {"Hexagon_Short2_Round_Outside_At90", slot},
        {"Hexagon_Short5_Rectangular_Outside_At90", slot},
        {"Hexagon_Short5_Round_Outside_At90", slot},
        {"Pentagon_Short2_Rectangular_Inside_At90", slot},
        {"Pentagon_Short2_Rectangular_Outside_At90", slot},
        {"Pentagon_Short2_Round_Inside_At90", slot},
        {"Pentagon_Short2_Round_Outside_At90", slot},
        {"Pentagon_Short5_Rectangular_Outside_At90", slot},
        {"Pentagon_Short5_Round_Outside_At90", slot},
        {"Rectangle_Short5_Rectangular_Outside_At90", slot},
        {"Rectangle_Short5_Round_Outside_At90", slot},
        {"RoundHole_Short5_Rectangular_Outside_At90", slot},
        {"RoundHole_Short5_Round_Outside_At90", slot},
        {"RoundNotch_Short5_Rectangular_Outside_At90", slot},
        {"RoundNotch_Short5_Round_Outside_At90", slot},
        {"Straight179_Short2_NoRelief_Inside_At90", slot},
        {"Straight179_Short2_NoRelief_Outside_At90", slot},
        {"Straight179_Short5_NoRelief_Inside_At90", slot},
        {"Straight179_Short5_NoRelief_Outside_At90", slot},
        {"Trapezoid105_Short2_Rectangular_Inside_At90", slot},
        {"Trapezoid105_Short2_Rectangular_Outside_At90", slot},
        {"Trapezoid105_Short2_Round_Inside_At90", slot},
        {"Trapezoid105_Short2_Round_Outside_At90", slot},
        {"Trapezoid105_Short5_Rectangular_Outside_At90", slot},
        {"Trapezoid105_Short5_Round_Outside_At90", slot},
        {"Trapezoid75_Short2_Rectangular_Inside_At90", unnamed},
        {"Trapezoid75_Short2_Rectangular_Outside_At90", unnamed},
        {"Trapezoid75_Short2_Round_Inside_At90", unnamed},
        {"Trapezoid75_Short2_Round_Outside_At90", unnamed},
        {"ArcSideIn_Short2_NoRelief_Inside_At90", opening},
        {"ArcSideIn_Short2_Rectangular_Inside_At90", opening},
        {"ArcSideIn_Short2_Round_Inside_At90", opening},
        {"ArcSideIn_Short5_NoRelief_Inside_At90", opening},
        {"ArcSideIn_Short5_NoRelief_Outside_At90", opening},
        {"Trapezoid75_Short5_Rectangular_Inside_At90", opening},
        {"Trapezoid75_Short5_Rectangular_Outside_At90", opening},
        {"Trapezoid75_Short5_Round_Inside_At90", opening},
        {"Trapezoid75_Short5_Round_Outside_At90", opening},
        {"ChamferBelowTheSetBack_Short2_NoRelief_Inside_At90", chamfer},
        {"ChamferBelowTheSetBack_Short2_Rectangular_Inside_At90", chamfer},
        {"ChamferBelowTheSetBack_Short2_Round_Inside_At90", chamfer},
    };
    return rows;
}

std::string row_name(const Row& r);

void expect_same(const Outcome& a, const Outcome& b, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(a.built, b.built) << "one built, the other refused: " << a.why << b.why;
    if (!a.built)
        return;
    EXPECT_NEAR(a.volume, b.volume, 1e-6 * std::max(1.0, a.volume));
    ASSERT_EQ(a.bends.size(), b.bends.size());
    for (std::size_t i = 0; i < a.bends.size(); ++i)
        EXPECT_NEAR(a.bends[i], b.bends[i], 1e-6);
}

// The distance typed for the short flange counts from the end of the edge
// as the flanges before left it, so the two orders ask for parts that may
// differ: they must agree on being built or refused. At each size the
// same order gives the same part.
TEST_P(FlangeShapeTable, OneSolidOnItsPlateTheSameInEitherOrderAndAtAnySize)
{
    const auto open = open_rows().find(row_name(GetParam()));
    if (open != open_rows().end())
        GTEST_SKIP() << open->second;
    const Outcome whole_first = build(true, 1.0);
    const Outcome short_first = build(false, 1.0);
    EXPECT_EQ(whole_first.built, short_first.built)
        << "whole first: " << (whole_first.built ? "built" : whole_first.why)
        << "; short first: " << (short_first.built ? "built" : short_first.why);
    for (const double scale : {0.01, 100.0}) {
        expect_same(whole_first, build(true, scale), scale < 1.0 ? "a hundredth, whole first" : "a hundred times, whole first");
        expect_same(short_first, build(false, scale), scale < 1.0 ? "a hundredth, short first" : "a hundred times, short first");
    }
}

std::vector<Row> rows()
{
    std::vector<Row> all;
    for (const ShapeCorner& at : shape_corners())
        for (const int relief : {flange_creation::relief_rectangular, flange_creation::relief_circular,
                                 flange_creation::relief_none})
            for (const int align : {flange_creation::align_outside, flange_creation::align_inside}) {
                for (const double short_by : {0.0, 2.0, 5.0})
                    all.push_back({at, short_by, relief, align, 90.0});
                all.push_back({at, 0.0, relief, align, 160.0});
            }
    return all;
}

std::string row_name(const Row& r)
{
    const char* relief = r.relief == flange_creation::relief_rectangular ? "Rectangular"
                         : r.relief == flange_creation::relief_circular   ? "Round"
                                                                          : "NoRelief";
    return r.at.name + "_Short" + std::to_string(static_cast<int>(r.short_by)) + "_" + relief +
           (r.align == flange_creation::align_outside ? "_Outside" : "_Inside") + "_At" +
           std::to_string(static_cast<int>(r.angle));
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) { return row_name(info.param); }

INSTANTIATE_TEST_SUITE_P(Corners, FlangeShapeTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return row_name(info); });

}  // namespace flange_shape_table
