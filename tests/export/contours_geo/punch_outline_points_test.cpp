/*
 * Checks the points that AddPunchOutlinePoints derives from punch records: which points each shape
 * gives, in which order, and that they are appended to the caller's list. Plain punches always
 * give their points, while formed ones such as embosses and countersinks do so only if drawForming
 * is set.
 */
#include "export/contours_geo/punch_outline_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "punch_test_records.h"

namespace {

using XY = std::pair<double, double>;

// Takes the record by value so that its address can go into the list of pointers. Z is dropped, as
// the expected points are flat.
std::vector<XY> points_of(GeLoopShape record, bool drawForming = true)
{
    std::vector<SPAposition> points;
    AddPunchOutlinePoints({&record}, drawForming, points);
    std::vector<XY> xy;
    for (const SPAposition& p : points)
        xy.emplace_back(p.x(), p.y());
    return xy;
}

void expect_points(const std::vector<XY>& actual, const std::vector<XY>& expected, const std::string& what)
{
    // Stops here if the counts differ, since the loop below indexes both lists.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << what << " point " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << what << " point " << i;
    }
}

struct PointsCase {
    std::string what;
    GeLoopShape record;
    std::vector<XY> expected;
};

GeLoopShape open_louver()
{
    GeLoopShape r = make_punch(ge_shape_louver_open, 0, 0, 10, 2);
    // The slanted ends run at 45 degrees, so over the width of 2 the short side loses 2 at each
    // end: 10 shrinks to 6, from -3 to 3.
    r.extra1 = 45.0;
    return r;
}

TEST(AddPunchOutlinePoints, PointsOfEachShape)
{
    // A polygon measured across flats has its corners further out than half its size: 5 / cos(45
    // degrees), about 7.07.
    const double far = 5.0 / std::cos(M_PI / 4.0);
    // A polygon gives both ends of every side, so inner corners of the sequence appear twice and
    // four sides make eight points. For the obround, 10 is the distance between the arc centres,
    // at -5 and 5; for the emboss oval it is the overall length, which puts them at 10 / 2 - 4 / 2
    // = 3.
    const std::vector<PointsCase> cases = {
        {"circular", make_round(ge_shape_round, 3, 4, 8), {{3, 4}}},
        {"rectangle", make_punch(ge_shape_rectangle, 10, 20, 8, 4), {{6, 18}, {14, 18}, {14, 22}, {6, 22}}},
        {"rectangle at 90", make_punch(ge_shape_rectangle, 10, 20, 8, 4, 90), {{12, 16}, {12, 24}, {8, 24}, {8, 16}}},
        {"obround", make_punch(ge_shape_slot, 0, 0, 10, 4), {{-5, -2}, {5, -2}, {5, 2}, {-5, 2}, {5, 0}, {-5, 0}}},
        {"polygon across corners",
         make_polygon(4, 10, true),
         {{5, 0}, {0, 5}, {0, 5}, {-5, 0}, {-5, 0}, {0, -5}, {0, -5}, {5, 0}}},
        {"polygon across flats",
         make_polygon(4, 10, false),
         {{far, 0}, {0, far}, {0, far}, {-far, 0}, {-far, 0}, {0, -far}, {0, -far}, {far, 0}}},
        {"polygon without sides", make_polygon(0, 10, true), {}},
        {"emboss oval",
         make_punch(ge_shape_emboss_oval, 0, 0, 10, 4),
         {{-3, -2}, {3, -2}, {3, 2}, {-3, 2}, {3, 0}, {-3, 0}}},
        {"closed louver",
         make_punch(ge_shape_louver_closed, 0, 0, 10, 2),
         {{-5, -1}, {5, -1}, {3, 1}, {-3, 1}, {3, -1}, {-3, -1}}},
        {"open louver", open_louver(), {{-3, -1}, {3, -1}, {5, 1}, {-5, 1}}},
        {"weld boss", make_round(ge_shape_weld_boss, 1, 2, 6), {{1, 2}}},
        {"no shape", make_punch(ge_shape_none, 1, 2), {}},
    };
    for (const PointsCase& c : cases)
        expect_points(points_of(c.record), c.expected, c.what);
}

TEST(AddPunchOutlinePoints, FormedPunchesOnlyWhenTheirOutlinesAreDrawn)
{
    EXPECT_TRUE(points_of(make_punch(ge_shape_emboss_oval, 0, 0, 10, 4), false).empty());
    EXPECT_TRUE(points_of(make_round(ge_shape_countersink, 0, 0, 4), false).empty());
    expect_points(points_of(make_round(ge_shape_round, 7, 8, 4), false), {{7, 8}}, "circular");
}

TEST(AddPunchOutlinePoints, AppendsInRecordOrderAfterWhatIsThere)
{
    GeLoopShape first = make_round(ge_shape_round, 1, 1, 4);
    GeLoopShape second = make_round(ge_shape_round, 2, 2, 4);
    std::vector<SPAposition> points{SPAposition(9, 9, 0)};
    // The list's order counts, not the order of creation, and a null entry is skipped. The point
    // already there stays first.
    AddPunchOutlinePoints({&second, nullptr, &first}, true, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x(), 2.0);
    EXPECT_EQ(points[2].x(), 1.0);
}

}  // namespace
