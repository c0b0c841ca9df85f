// How much of a neighbouring edge a relief's cut takes from its corner on
// (relief_profile::taken_along), at corners of any angle. The relief edge
// runs from (0, 0) to (50, 0), the plate above it (its cut reaches up to
// depth D = 4, slots D + 3 = 7 deep, gap 2); the neighbouring edge leaves
// the corner at the angle theta measured inside the plate from the relief
// edge.
//
// The closed forms: a flush end follows the neighbouring edge and takes
// D / sin theta of it, none at a concave corner (cut square there, the
// edge leans away). A slot that reaches the corner (it spans d - 2 to d
// along the edge) takes the neighbouring edge as far as it runs through
// the slot: along the slot's side beside a square corner, all 7 of its
// depth (8 with a round end whose middle stands on that line); beside a
// sharp corner through the slot and on through the band beyond it, up to
// the band's depth (D / sin theta); beside an obtuse one out across the
// slot's near side at (2 - d) / -cos theta (none when the slot starts at
// the corner); a slot clear of the corner takes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>

#include "features/relief_profile.h"

namespace {

struct CornerTake {
    const char* name;
    bool at_start;
    bool flush;
    int shape;  // 0 round, 1 straight
    double distance;
    double theta_degrees;
    double expected;
};

void PrintTo(const CornerTake& c, std::ostream* out) { *out << c.name; }

class ReliefCornerTake : public ::testing::TestWithParam<CornerTake> {};

TEST_P(ReliefCornerTake, IsTheLengthOfTheNeighbouringEdgeInTheCut)
{
    const CornerTake& c = GetParam();
    relief_profile::Sizes sizes;
    sizes.shape = c.shape;
    sizes.align = relief_profile::distance;
    sizes.mode = relief_profile::two_distances;
    sizes.depth = 4.0;
    sizes.extra_depth = 3.0;
    sizes.gap = 2.0;
    sizes.distance1 = c.at_start ? c.distance : 10.0;
    sizes.distance2 = c.at_start ? 10.0 : c.distance;
    (c.at_start ? sizes.start_flush : sizes.end_flush) = c.flush;
    const double theta = c.theta_degrees * std::numbers::pi / 180.0;
    const relief_profile::SideEdge side{theta, 100.0};
    const SPAposition p1(0, 0, 0), p2(50, 0, 0);
    const relief_profile::Profile profile =
        relief_profile::compute(p1, p2, sizes, false, std::nullopt, 2.0, c.at_start ? std::optional(side) : std::nullopt,
                                c.at_start ? std::nullopt : std::optional(side));
    // Inside the plate from the relief edge: turning left of it at its
    // start, right of it (seen back along it) at its end.
    const SPAvector direction = c.at_start ? SPAvector(std::cos(theta), std::sin(theta), 0.0)
                                           : SPAvector(-std::cos(theta), std::sin(theta), 0.0);
    EXPECT_NEAR(relief_profile::taken_along(profile.q, sizes, c.at_start ? p1 : p2, direction, 1e-6), c.expected,
                1e-9);
}

const double flush_take = 4.0 / std::sin(std::numbers::pi / 3.0);  // D / sin 60 = D / sin 120

INSTANTIATE_TEST_SUITE_P(
    Corners, ReliefCornerTake,
    ::testing::Values(CornerTake{"FlushSquare", true, true, 1, 0.0, 90.0, 4.0},
                      CornerTake{"FlushObtuse", true, true, 1, 0.0, 120.0, flush_take},
                      CornerTake{"FlushSharp", true, true, 1, 0.0, 60.0, flush_take},
                      CornerTake{"FlushConcave", true, true, 1, 0.0, 270.0, 0.0},
                      CornerTake{"FlushObtuseAtTheEnd", false, true, 1, 0.0, 120.0, flush_take},
                      CornerTake{"FlushSharpAtTheEnd", false, true, 1, 0.0, 60.0, flush_take},
                      CornerTake{"SlotAtASquareCorner", true, false, 1, 2.0, 90.0, 7.0},
                      CornerTake{"RoundSlotAtASquareCorner", true, false, 0, 2.0, 90.0, 7.0},
                      CornerTake{"RoundSlotOverASquareCorner", true, false, 0, 1.0, 90.0, 8.0},
                      CornerTake{"SlotBesideAnObtuseCorner", true, false, 1, 2.0, 120.0, 0.0},
                      CornerTake{"SlotOverAnObtuseCorner", true, false, 1, 1.0, 120.0, 2.0},
                      CornerTake{"SlotBesideASharpCorner", true, false, 1, 2.0, 60.0, flush_take},
                      CornerTake{"SlotBesideAConcaveCorner", true, false, 1, 2.0, 270.0, 0.0},
                      CornerTake{"SlotAtASquareCornerAtTheEnd", false, false, 1, 2.0, 90.0, 7.0},
                      CornerTake{"SlotOverAnObtuseCornerAtTheEnd", false, false, 1, 1.0, 120.0, 2.0},
                      CornerTake{"SlotClearOfTheCorner", true, false, 1, 5.0, 90.0, 0.0}),
    [](const ::testing::TestParamInfo<CornerTake>& info) { return std::string(info.param.name); });

}  // namespace
