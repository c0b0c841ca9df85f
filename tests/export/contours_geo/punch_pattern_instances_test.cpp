// Where the copies of a patterned punch lie, from the pattern's values.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "export/contours_geo/punch_pattern_instances.h"

namespace {

const SPAvector X(1, 0, 0);
const SPAvector Y(0, 1, 0);

// Reduces the copies to their x and y; rotations have to be checked apart from this.
std::vector<std::pair<double, double>> places(const std::vector<PunchInstance>& instances)
{
    std::vector<std::pair<double, double>> out;
    for (const PunchInstance& i : instances)
        out.emplace_back(i.centre.x(), i.centre.y());
    return out;
}

// The order of the copies counts, not just the set of places. The ASSERT leaves this helper only,
// so a calling test runs on after a wrong count.
void expect_places(const std::vector<PunchInstance>& instances, const std::vector<std::pair<double, double>>& want,
                   const char* name)
{
    const auto got = places(instances);
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << name << " copy " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << name << " copy " << i;
    }
}

struct RectangularCase {
    const char* name;
    // Filled by position in the table: the two counts, the two distances, the two direction
    // angles, then the span flag and the stagger flag.
    RectangularPunchPattern pattern;
    std::vector<std::pair<double, double>> copies;  // from a punch at (10, 5)
};

TEST(RectangularPunchInstances, CopiesComeRowByRowWithoutThePunchItself)
{
    // The punch's own place is not among the copies, so 3 x 2 gives five. With the span flag a
    // distance covers the whole run: 40 over 3 is a step of 40 / (3 - 1) = 20. In the staggered
    // case the odd columns move up by half of 8, from y = 5 to 9.
    const RectangularCase cases[] = {
        {"3 x 2", {3, 2, 20.0, 15.0, 0.0, 90.0, false, false}, {{30, 5}, {50, 5}, {10, 20}, {30, 20}, {50, 20}}},
        // Odd columns half a row up; their last row left out: 4 + 2 in all.
        {"staggered 4 x 2", {4, 2, 10.0, 8.0, 0.0, 90.0, false, true}, {{20, 9}, {30, 5}, {40, 9}, {10, 13}, {30, 13}}},
        {"span 3 x 1 over 40", {3, 1, 40.0, 99.0, 0.0, 90.0, true, false}, {{30, 5}, {50, 5}}},
        // A span over a single row must not divide by zero: the row stays put.
        {"span 1 x 2 over 30", {1, 2, 77.0, 30.0, 0.0, 90.0, true, false}, {{10, 35}}},
        {"turned by 90", {2, 1, 10.0, 0.0, 90.0, 90.0, false, false}, {{10, 15}}},
    };
    for (const RectangularCase& c : cases)
        expect_places(rectangular_punch_instances(c.pattern, SPAposition(10, 5, 0), X, Y, 30.0), c.copies, c.name);
}

// A span is divided by the count less one, which is zero for a count of one. With 1 x 1 no copy
// remains; with 2 x 1 the zero sits in the y direction, so a bad division would show up in the
// copy's y.
TEST(RectangularPunchInstances, ACountOfOneWithSpanGivesFiniteCopiesOnly)
{
    const auto copies = rectangular_punch_instances({1, 1, 10.0, 10.0, 0.0, 90.0, true, false},
                                                    SPAposition(0, 0, 0), X, Y, 0.0);
    EXPECT_TRUE(copies.empty());
    const auto row = rectangular_punch_instances({2, 1, 10.0, 10.0, 0.0, 90.0, true, false}, SPAposition(0, 0, 0), X,
                                                 Y, 45.0);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_TRUE(std::isfinite(row[0].centre.y()));
    EXPECT_DOUBLE_EQ(row[0].rotation, 45.0) << "rectangular copies keep the punch's rotation";
}

// Rings lie round the punch itself, so no centre of revolution is passed. Ring one has 6 copies 60
// degrees apart, starting along X at (60, 50), then (55, 58.66); ring two has 12 and begins at
// index 6, at a radius of 20.
TEST(CircularPunchInstances, RingsRoundThePunchHoldSixMoreEachOrTheSquareRule)
{
    CircularPunchPattern rings;
    rings.rings = true;
    rings.rows = 2;
    rings.ring_distance = 10.0;
    rings.six_more = true;
    const auto hex = circular_punch_instances(rings, SPAposition(50, 50, 0), std::nullopt, X, Y, 0.0);
    ASSERT_EQ(hex.size(), 6u + 12u) << "with the punch itself 1 + 6 + 12";
    EXPECT_NEAR(hex[0].centre.x(), 60.0, 1e-9);
    EXPECT_NEAR(hex[1].centre.x(), 55.0, 1e-9);
    EXPECT_NEAR(hex[1].centre.y(), 50.0 + 10.0 * std::sqrt(3.0) / 2.0, 1e-9);
    EXPECT_NEAR(hex[6].centre.x(), 70.0, 1e-9) << "the second ring starts at twice the distance";

    // Ring indices count from 0. Without the six-more rule the counts grow by 8 and 4 in turn: 4,
    // 12, 16, 24, 28.
    EXPECT_EQ(punch_ring_count(0, false), 4);
    EXPECT_EQ(punch_ring_count(1, false), 12);
    EXPECT_EQ(punch_ring_count(2, false), 16);
    EXPECT_EQ(punch_ring_count(3, false), 24);
    EXPECT_EQ(punch_ring_count(4, false), 28);
}

// The punch's distance from the centre, 20, is the radius of the first row, and the next row lies
// 5 further out. The first row leaves out the punch's own place, so 2 x 4 gives seven copies.
TEST(CircularPunchInstances, RowsTurnAboutTheCentreOfRevolutionAndTurnTheirCopies)
{
    CircularPunchPattern rows;
    rows.rows = 2;
    rows.per_row = 4;
    rows.ring_distance = 5.0;
    rows.full_circle = true;
    rows.rotate = true;
    const auto copies = circular_punch_instances(rows, SPAposition(20, 0, 0), SPAposition(0, 0, 0), X, Y, 300.0);
    expect_places(copies, {{0, 20}, {-20, 0}, {0, -20}, {25, 0}, {0, 25}, {-25, 0}, {0, -25}}, "2 rows of 4");
    EXPECT_NEAR(copies[0].rotation, 30.0, 1e-9) << "300 + 90 less a turn";
    EXPECT_NEAR(copies[1].rotation, 120.0, 1e-9);

    rows.full_circle = false;
    rows.rotate = false;
    rows.rows = 1;
    rows.per_row = 3;
    // A partial angle is divided by the count less one, so that the last copy lies at its end: 90
    // / 2 = 45 degrees. A full circle divides by the count, 360 / 4, since its end is its start.
    rows.fill_angle = 90.0;
    const auto spread = circular_punch_instances(rows, SPAposition(20, 0, 0), SPAposition(0, 0, 0), X, Y, 10.0);
    expect_places(spread, {{20 * std::sqrt(0.5), 20 * std::sqrt(0.5)}, {0, 20}}, "3 over 90 degrees");
    // With rotate off the copies keep the punch's 10 degrees wherever they lie.
    EXPECT_DOUBLE_EQ(spread[1].rotation, 10.0);
}

TEST(CircularPunchInstances, RowsWithoutACentreOfRevolutionHaveNoCopies)
{
    CircularPunchPattern rows;
    rows.rows = 2;
    rows.per_row = 6;
    rows.ring_distance = 5.0;
    EXPECT_TRUE(circular_punch_instances(rows, SPAposition(20, 0, 0), std::nullopt, X, Y, 0.0).empty());
    rows.per_row = 1;  // one per row spreads over nothing, without a division by zero
    // Two rows of one: the first row is the punch itself, which leaves the copy at 20 + 5.
    expect_places(circular_punch_instances(rows, SPAposition(20, 0, 0), SPAposition(0, 0, 0), X, Y, 0.0), {{25, 0}},
                  "1 per row");
}

}  // namespace
