// The region judgement on plates whose edges are exact arcs, at 1/100, 1
// and 100 times the size (every value scaled), and with necks running
// either way. The plates:
// - a 100 x 60 rectangle whose left side is an arc through (-10, 30)
//   (bulging out; circle about (40, 30), radius 50) or through (10, 30)
//   (bulging in; about (-40, 30));
// - a 600 x 220 plate with a half-circle notch of radius 200 about
//   (300, 220) in its top edge, reaching down to (300, 20);
// - a 100 x 60 plate with a round hole of radius 5 about (50, 30).
// A bend's line set back 4 from the top edge of the arc-sided rectangle
// runs at y 56, where the arc stands 2.708 (sqrt(1824) - 40) out or in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/vector/region_pieces.h"

namespace {

using region_pieces::Loop;
using region_pieces::Region;

const double scales[] = {0.01, 1.0, 100.0};

// Every corner scaled about the origin; bulges stay as they are.
Loop scaled(const Loop& loop, double s)
{
    Loop out;
    for (std::size_t i = 0; i < loop.size(); ++i)
        out.add({loop[i].x() * s, loop[i].y() * s, 0.0}, loop.bulge(i));
    return out;
}

Region scaled(const Region& r, double s)
{
    Region out;
    for (const Loop& l : r.plate)
        out.plate.push_back(scaled(l, s));
    for (const Loop& l : r.given_back)
        out.given_back.push_back(scaled(l, s));
    for (const Loop& l : r.cut)
        out.cut.push_back(scaled(l, s));
    return out;
}

// The same turned about the origin.
Region turned(const Region& r, double angle)
{
    const auto turn = [angle](const Loop& loop) {
        Loop out;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const double x = loop[i].x(), y = loop[i].y();
            out.add({x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle), 0.0},
                    loop.bulge(i));
        }
        return out;
    };
    Region out;
    for (const Loop& l : r.plate)
        out.plate.push_back(turn(l));
    for (const Loop& l : r.cut)
        out.cut.push_back(turn(l));
    return out;
}

Loop box(double x0, double y0, double x1, double y1) { return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}; }

// A round hole (or disc) as two half circles.
Loop circle(double cx, double cy, double r)
{
    Loop l;
    l.add({cx - r, cy, 0}, 1.0);
    l.add({cx + r, cy, 0}, 1.0);
    return l;
}

// The rectangle whose left side, from (0, 60) down to (0, 0), bulges out
// to x -10 or in to x 10: a quarter turn less a little either way, bulge
// tan(sweep / 4) with sin(sweep / 2) = 30 / 50.
Loop arc_sided(bool out)
{
    const double bulge = std::tan(std::asin(30.0 / 50.0) / 2.0);
    Loop l;
    l.add({0, 0, 0});
    l.add({100, 0, 0});
    l.add({100, 60, 0});
    l.add({0, 60, 0}, out ? bulge : -bulge);
    return l;
}

Loop notched()
{
    Loop l;
    l.add({0, 0, 0});
    l.add({600, 0, 0});
    l.add({600, 220, 0});
    l.add({500, 220, 0}, -1.0);
    l.add({100, 220, 0});
    l.add({0, 220, 0});
    return l;
}

// The C-shaped plate of region_pieces_test.cpp: arms 10 wide.
const Loop c_plate{{0, 0, 0},   {100, 0, 0},  {100, 10, 0}, {20, 10, 0},
                   {20, 50, 0}, {100, 50, 0}, {100, 60, 0}, {0, 60, 0}};

// A slot cut down from the C's top edge, 2 wide about x 61, its end a half
// disc whose lowest point is at `deepest`.
Loop round_slot(double deepest)
{
    Loop l;
    l.add({60, 61, 0});
    l.add({60, deepest + 1, 0}, 1.0);
    l.add({62, deepest + 1, 0});
    l.add({62, 61, 0});
    return l;
}

// Two 40 x 40 blocks joined by a neck `width` wide and 20 long, the plate
// cut away either side of it; turned a quarter, the neck runs upright.
Region neck_by_cuts(double width)
{
    return {{box(0, 0, 100, 40)}, {}, {box(40, -1, 60, 20), box(40, 20 + width, 60, 41)}};
}

// The same neck between two round cuts of radius 10.
Region neck_by_discs(double width)
{
    return {{box(0, 0, 100, 40)}, {}, {circle(50, 10, 10), circle(50, 30 + width, 10)}};
}

struct ArcPiecesCase {
    const char* name;
    Region region;
    int pieces;
};

void PrintTo(const ArcPiecesCase& c, std::ostream* out) { *out << c.name; }

class RegionArcPieces : public ::testing::TestWithParam<std::tuple<ArcPiecesCase, double>> {};

TEST_P(RegionArcPieces, CountsTheSameAtEverySizeAndEitherWay)
{
    const auto& [c, s] = GetParam();
    EXPECT_EQ(region_pieces::count_pieces(scaled(c.region, s)), c.pieces) << "as drawn";
    EXPECT_EQ(region_pieces::count_pieces(scaled(turned(c.region, std::numbers::pi / 2.0), s)), c.pieces)
        << "turned a quarter: the neck runs the other way";
    EXPECT_EQ(region_pieces::count_pieces(scaled(turned(c.region, 0.5), s)), c.pieces) << "turned at a slant";
}

INSTANTIATE_TEST_SUITE_P(
    Plates, RegionArcPieces,
    ::testing::Combine(
        ::testing::Values(
            ArcPiecesCase{"ArcSideOut", {{arc_sided(true)}, {}, {}}, 1},
            ArcPiecesCase{"ArcSideInBandToItsDeepest", {{arc_sided(false)}, {}, {box(-1, 20, 101, 40)}}, 2},
            ArcPiecesCase{"ArcSideInBandShortOfIt", {{arc_sided(false)}, {}, {box(11, 20, 101, 40)}}, 1},
            // A set-back 0.1283 into the notch parts the plate; 0.1 short
            // of it does not.
            ArcPiecesCase{"NotchSetBackIntoIt", {{notched()}, {}, {box(-1, -1, 601, 20.1283)}}, 2},
            ArcPiecesCase{"NotchSetBackShortOfIt", {{notched()}, {}, {box(-1, -1, 601, 19.9)}}, 1},
            ArcPiecesCase{
                "HoleWithASlotIntoIt", {{box(0, 0, 100, 60), circle(50, 30, 5)}, {}, {box(49, 33, 51, 61)}}, 1},
            ArcPiecesCase{"HoleWithABandThroughIt",
                          {{box(0, 0, 100, 60), circle(50, 30, 5)}, {}, {box(49, 33, 51, 61), box(49, -1, 51, 27)}},
                          2},
            // A round slot end touching the arm's far side pinches it to a
            // point: parted; half a unit short, whole.
            ArcPiecesCase{"RoundSlotEndTouchingTheFarSide", {{c_plate}, {}, {round_slot(50)}}, 2},
            ArcPiecesCase{"RoundSlotEndShortOfTheFarSide", {{c_plate}, {}, {round_slot(50.5)}}, 1},
            // Necks no wider than 1e-8 of the size (1.0e-6 here) join
            // nothing, whichever way they run; twice that joins.
            ArcPiecesCase{"NeckOf1e_8", neck_by_cuts(1e-8), 2}, ArcPiecesCase{"NeckOf1e_7", neck_by_cuts(1e-7), 2},
            ArcPiecesCase{"NeckOf5e_7", neck_by_cuts(5e-7), 2}, ArcPiecesCase{"NeckOf9e_7", neck_by_cuts(9e-7), 2},
            ArcPiecesCase{"NeckOf2e_6", neck_by_cuts(2e-6), 1},
            ArcPiecesCase{"NeckBetweenDiscsOf1e_8", neck_by_discs(1e-8), 2},
            ArcPiecesCase{"NeckBetweenDiscsOf9e_7", neck_by_discs(9e-7), 2},
            ArcPiecesCase{"NeckBetweenDiscsOf2e_6", neck_by_discs(2e-6), 1}),
        ::testing::ValuesIn(scales)),
    [](const ::testing::TestParamInfo<std::tuple<ArcPiecesCase, double>>& info) {
        const double s = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (s < 1.0 ? "_At1To100" : s > 1.0 ? "_At100" : "_At1");
    });

const double arc_at_56 = std::sqrt(1824.0) - 40.0;                               // 2.708
const double notch_half_chord = std::sqrt(200.0 * 200.0 - 199.8717 * 199.8717);  // 7.163

struct LineCase {
    const char* name;
    Region region;
    SPAposition a, b;
    double off;                            // length_off of a -> b; below 0: not asked (the line runs on a side)
    std::vector<region_pieces::Run> runs;  // with region on the left
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class RegionArcLines : public ::testing::TestWithParam<std::tuple<LineCase, double>> {};

TEST_P(RegionArcLines, MeasureTheLineOnTheArcsNotOnChords)
{
    const auto& [c, s] = GetParam();
    const Region r = scaled(c.region, s);
    const SPAposition a(c.a.x() * s, c.a.y() * s, 0), b(c.b.x() * s, c.b.y() * s, 0);
    if (c.off >= 0.0) {
        EXPECT_NEAR(region_pieces::length_off(r, a, b), c.off * s, 1e-9 * s);
    }
    const std::vector<region_pieces::Run> runs = region_pieces::runs_with_region_on_left(r, a, b);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].from, c.runs[i].from * s, 1e-8 * s) << "run " << i;
        EXPECT_NEAR(runs[i].to, c.runs[i].to * s, 1e-8 * s) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, RegionArcLines,
    ::testing::Combine(
        ::testing::Values(
            // The bend's line 4 below the top edge, run leftwards so the
            // plate lies on its left: over the arc side out the plate goes
            // on 2.708 past x 0; over the arc side in it stops 2.708 short.
            LineCase{"ArcSideOutUnderTheBend",
                     {{arc_sided(true)}, {}, {}},
                     {120, 56, 0},
                     {-20, 56, 0},
                     40.0 - arc_at_56,
                     {{20.0, 120.0 + arc_at_56}}},
            LineCase{"ArcSideInUnderTheBend",
                     {{arc_sided(false)}, {}, {}},
                     {120, 56, 0},
                     {-20, 56, 0},
                     40.0 + arc_at_56,
                     {{20.0, 120.0 - arc_at_56}}},
            // 0.1283 into the notch the line stands 14.33 over it.
            LineCase{"NotchUnderASetBackLine",
                     {{notched()}, {}, {}},
                     {0, 20.1283, 0},
                     {600, 20.1283, 0},
                     2.0 * notch_half_chord,
                     {{0.0, 300.0 - notch_half_chord}, {300.0 + notch_half_chord, 600.0}}},
            // 4 from the hole's centre the line crosses it for 6, not the
            // 5.94 of a chord of 32 steps.
            LineCase{"HoleBesideTheLine",
                     {{box(0, 0, 100, 60), circle(50, 30, 5)}, {}, {}},
                     {0, 34, 0},
                     {100, 34, 0},
                     6.0,
                     {{0.0, 47.0}, {53.0, 100.0}}},
            // Along the plate's own bottom edge, the plate on the left: no
            // opening under it but past its ends; a slot 2 wide leaves two
            // stretches; a hole touching the line from inside leaves one.
            LineCase{"AlongTheEdge", {{box(0, 0, 100, 60)}, {}, {}}, {-10, 0, 0}, {110, 0, 0}, -1.0, {{10.0, 110.0}}},
            LineCase{"AlongTheEdgeBesideASlot",
                     {{box(0, 0, 100, 60)}, {}, {box(40, -1, 42, 10)}},
                     {-10, 0, 0},
                     {110, 0, 0},
                     -1.0,
                     {{10.0, 50.0}, {52.0, 110.0}}},
            LineCase{"TouchingAHoleFromInside",
                     {{box(0, 0, 100, 60), circle(50, 39, 5)}, {}, {}},
                     {0, 34, 0},
                     {100, 34, 0},
                     0.0,
                     {{0.0, 100.0}}}),
        ::testing::ValuesIn(scales)),
    [](const ::testing::TestParamInfo<std::tuple<LineCase, double>>& info) {
        const double s = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (s < 1.0 ? "_At1To100" : s > 1.0 ? "_At100" : "_At1");
    });

TEST(RegionArcs, InsideIsJudgedOnTheArcItself)
{
    for (const double s : scales) {
        const Region hole{{scaled(box(0, 0, 100, 60), s), scaled(circle(50, 30, 5), s)}, {}, {}};
        // A hair either side of the arc, inside the 32-step chords' reach.
        EXPECT_FALSE(region_pieces::is_left(hole, {50 * s, 34.99 * s, 0})) << s;
        EXPECT_TRUE(region_pieces::is_left(hole, {50 * s, 35.01 * s, 0})) << s;
        const Region notch{{scaled(notched(), s)}, {}, {}};
        EXPECT_FALSE(region_pieces::is_left(notch, {300 * s, 20.01 * s, 0})) << s;
        EXPECT_TRUE(region_pieces::is_left(notch, {300 * s, 19.99 * s, 0})) << s;
    }
}

TEST(RegionArcs, TolerancesFollowTheSize)
{
    for (const double s : scales) {
        const Region r = scaled(Region{{notched()}, {}, {box(-1, -1, 601, 10)}}, s);
        EXPECT_NEAR(region_pieces::size_of(r), 600.0 * s, 1e-9 * s);
        EXPECT_NEAR(region_pieces::tolerances_of(r).neck, 6e-6 * s, 1e-15 * s);
        EXPECT_NEAR(region_pieces::tolerances_of(r).same_place, 6e-8 * s, 1e-17 * s);
    }
}

// A loop with a corner or bulge of no number is left out: the plate is
// judged without that cut, and nothing runs off into endless values.
TEST(RegionArcs, ALoopOfNoNumberIsLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Loop cut = box(40, -1, 42, 61);
    cut[2] = {nan, 61, 0};
    const Region region{{box(0, 0, 100, 60)}, {}, {cut}};
    EXPECT_EQ(region_pieces::count_pieces(region), 1);
    EXPECT_NEAR(region_pieces::size_of(region), 100.0, 1e-12);
    Loop bulging = box(40, -1, 42, 61);
    bulging.bulges = {0.0, std::numeric_limits<double>::infinity()};
    EXPECT_EQ(region_pieces::count_pieces({{box(0, 0, 100, 60)}, {}, {bulging}}), 1);
    EXPECT_NEAR(region_pieces::length_off(region, {-10, 30, 0}, {110, 30, 0}), 20.0, 1e-9);
}

TEST(RegionLoop, CornersWithoutBulgesAreAPolygon)
{
    Loop l{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    EXPECT_EQ(l.bulge(0), 0.0);
    EXPECT_EQ(l.bulge(7), 0.0);
    l.add({0, 10, 0}, 1.0);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l.bulge(2), 0.0);
    EXPECT_EQ(l.bulge(3), 1.0);
    EXPECT_NEAR(region_pieces::bulge_of_sweep(std::numbers::pi), 1.0, 1e-15);
}

}  // namespace
