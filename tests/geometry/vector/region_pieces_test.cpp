// What is left of a plate once a cut is taken out, on outlines alone: a
// C-shaped plate (0, 0), (100, 0), (100, 10), (20, 10), (20, 50), (100, 50),
// (100, 60), (0, 60), whose arms are 10 wide, and a 100 x 60 plate with a
// 10 x 10 hole at (40, 20). A cut that reaches through an arm, or only to
// its far side, leaves two pieces; one short of it, one piece.

#include <gtest/gtest.h>

#include <string>

#include "geometry/vector/region_pieces.h"

namespace {

using region_pieces::Loop;
using region_pieces::Region;

Loop box_loop(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

const Loop c_shape{{0, 0, 0},   {100, 0, 0},  {100, 10, 0}, {20, 10, 0},
                   {20, 50, 0}, {100, 50, 0}, {100, 60, 0}, {0, 60, 0}};

struct PiecesCase {
    const char* name;
    Region region;
    int pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* out) { *out << c.name; }

class RegionPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(RegionPieces, CountsWhatTheCutLeaves)
{
    EXPECT_EQ(region_pieces::count_pieces(GetParam().region, 1e-6), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Plates, RegionPieces,
    ::testing::Values(
        PiecesCase{"CUncut", {{c_shape}, {}, {}}, 1},
        PiecesCase{"CSlotThroughTheArm", {{c_shape}, {}, {box_loop(60, 49, 62, 60)}}, 2},
        PiecesCase{"CSlotToTheArmsFarSide", {{c_shape}, {}, {box_loop(60, 50, 62, 60)}}, 2},
        PiecesCase{"CSlotAHairShortOfTheFarSide", {{c_shape}, {}, {box_loop(60, 50 + 1e-7, 62, 60)}}, 2},
        PiecesCase{"CSlotShortOfTheFarSide", {{c_shape}, {}, {box_loop(60, 50.5, 62, 60)}}, 1},
        PiecesCase{"CBandAcrossTheTopArm", {{c_shape}, {}, {box_loop(0, 50, 60, 60)}}, 2},
        PiecesCase{"CBandOverTheWholeTopArm", {{c_shape}, {}, {box_loop(-1, 50, 101, 61)}}, 1},
        PiecesCase{"CEverythingCut", {{c_shape}, {}, {box_loop(-1, -1, 101, 61)}}, 0},
        PiecesCase{"CPointedCutShortOfTheFarSide", {{c_shape}, {}, {{{59, 61, 0}, {61, 50.5, 0}, {63, 61, 0}}}}, 1},
        PiecesCase{"CPointedCutTouchingTheFarSide", {{c_shape}, {}, {{{59, 61, 0}, {61, 50, 0}, {63, 61, 0}}}}, 2},
        PiecesCase{"HoleSlotIntoItLeavesOnePiece",
                   {{box_loop(0, 0, 100, 60), box_loop(40, 20, 50, 30)}, {}, {box_loop(44, 25, 46, 60)}},
                   1},
        PiecesCase{"HoleCutOnBothSides",
                   {{box_loop(0, 0, 100, 60), box_loop(40, 20, 50, 30)},
                    {},
                    {{{44, 61, 0}, {46, 61, 0}, {46, -1, 0}, {44, -1, 0}}}},
                   2},
        // Two cuts that overlap both cut where they overlap (a relief made
        // narrower and its neighbour's band): the corner square they share
        // is no piece of its own.
        PiecesCase{"OverlappingCutsCutTheirOverlap",
                   {{box_loop(0, 0, 100, 60)}, {}, {box_loop(-1, 50, 10, 61), box_loop(5, 45, 20, 55)}},
                   1},
        PiecesCase{"OverlappingCutsGivenBackCutTheirOverlap",
                   {{box_loop(0, 0, 100, 60)},
                    {box_loop(0, 45, 10, 60)},
                    {box_loop(-1, 56, 101, 61), box_loop(0, 45, 6, 58)}},
                   1},
        PiecesCase{
            "NotchGivenBackBridgesTheCut",
            {{{{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {60, 60, 0}, {60, 40, 0}, {50, 40, 0}, {50, 60, 0}, {0, 60, 0}}},
             {box_loop(50, 40, 60, 61)},
             {box_loop(55, -1, 56, 50)}},
            1},
        // The plate and what is given back share the notch's sides (traced
        // both ways round, as a cut and the plate it was cut from trace
        // them); a cut inside the notch leaves the plate whole.
        PiecesCase{
            "NotchGivenBackSharesItsSides",
            {{{{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {60, 60, 0}, {60, 40, 0}, {50, 40, 0}, {50, 60, 0}, {0, 60, 0}}},
             {{{50, 60, 0}, {50, 40, 0}, {60, 40, 0}, {60, 60, 0}}},
             {{{51, 61, 0}, {51, 41, 0}, {59, 41, 0}, {59, 61, 0}}}},
            1},
        PiecesCase{
            "NotchNotGivenBackLeavesTwo",
            {{{{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {60, 60, 0}, {60, 40, 0}, {50, 40, 0}, {50, 60, 0}, {0, 60, 0}}},
             {},
             {box_loop(55, -1, 56, 50)}},
            2}),
    [](const ::testing::TestParamInfo<PiecesCase>& info) { return std::string(info.param.name); });

// A bend line a hair inside the C's top arm after a band 10.5 deep over
// x 0 to 60: only x 0 to 20 has plate under it.
TEST(RegionLengthOff, IsWhatOfTheLineStandsOverAnOpening)
{
    const Region cut{{c_shape}, {}, {box_loop(0, 49.5, 60, 60)}};
    EXPECT_NEAR(region_pieces::length_off(cut, {0, 49.4, 0}, {60, 49.4, 0}), 40.0, 1e-9);
    EXPECT_NEAR(region_pieces::length_off(cut, {0, 30, 0}, {15, 30, 0}), 0.0, 1e-12);
    EXPECT_NEAR(region_pieces::length_off(cut, {-10, 55, 0}, {70, 55, 0}), 70.0, 1e-9);
    EXPECT_NEAR(region_pieces::length_off(cut, {0, 55, 0}, {100, 55, 0}), 60.0, 1e-9);
    EXPECT_TRUE(region_pieces::is_left(cut, {70, 55, 0}));
    EXPECT_FALSE(region_pieces::is_left(cut, {30, 55, 0}));
    EXPECT_FALSE(region_pieces::is_left(cut, {60, 30, 0}));
}

}  // namespace
