// Rounding to the snap grid and the capture radius of snap points.

#include "platform/kernel/bb/api_block.h"
#include "sketch/construction_line.h"
#include "sketch/grid_snap.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

namespace {

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where adding 0.5 and
// taking the floor would give -2. The large values need double throughout: 3e7 on 0.01 is 3e9
// steps, more than a 32-bit int holds.
TEST(GridSnapping, RoundsHalvesAwayFromZeroInDouble)
{
    struct Case {
        double value, spacing, expected;
    };
    // Worked through: 7.3 / 0.5 is 14.6 steps, rounded to 15, so 7.5; -7.26 / 0.5 is -14.52,
    // rounded to -15, so -7.5. The -0.0 case passes for either sign of zero, since the two compare
    // equal.
    const Case cases[] = {
        {-2.5, 1.0, -3.0}, {2.5, 1.0, 3.0}, {2.4, 1.0, 2.0},    {-0.4, 1.0, -0.0},
        {3e7, 0.01, 3e7},  {7.3, 0.5, 7.5}, {-7.26, 0.5, -7.5}, {1e12 + 0.4, 1.0, 1e12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(round_to_grid(c.value, c.spacing), c.expected) << c.value << " on " << c.spacing;
}

// The literals in the last column also pin the limits themselves, 0.0001 for the grid and 0.01 for
// snapping. A request equal to its limit is stored as it is.
TEST(GridSnapping, SpacingsAtOrBelowTheirLimitsStoreTheLimits)
{
    struct Case {
        double requested, limit, stored;
    };
    // NaN must end up as the limit too. It compares false with every number, so a plain "requested
    // < limit" test would let it through and spoil each later rounding.
    const Case cases[] = {
        {0.0, grid_spacing_limit, 0.0001},        {-3.0, grid_spacing_limit, 0.0001},
        {0.0001, grid_spacing_limit, 0.0001},     {0.005, snap_spacing_limit, 0.01},
        {0.01, snap_spacing_limit, 0.01},         {0.02, snap_spacing_limit, 0.02},
        {std::nan(""), snap_spacing_limit, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limited_spacing(c.requested, c.limit), c.stored) << c.requested;
}

// The start and end codes share one text. The two look-ups differ when there is nothing to show:
// snap_type_text gives an empty string, while find_snap_type_text gives null for code 3, so its
// callers must check before reading the entry.
TEST(SnapTypeTexts, OneTableGivesEveryCodeItsText)
{
    EXPECT_EQ(snap_type_text(snap_start), "End Point");
    EXPECT_EQ(snap_type_text(snap_end), "End Point");
    EXPECT_EQ(snap_type_text(snap_centre), "Center");
    EXPECT_EQ(snap_type_text(snap_quadrant_270), "Quadrant 270");
    EXPECT_EQ(snap_type_text(snap_grid), "Grid");
    EXPECT_EQ(snap_type_text(snap_join_corner), "");
    EXPECT_EQ(find_snap_type_text(3), nullptr);
    EXPECT_EQ(find_snap_type_text(snap_intersection)->string_id, 41656);
}

class PlaneSnapping : public sketch_test::SketchPart {
protected:
    // Puts a stored position on the fixture's plane at z 0, inside an api_run block. The
    // expectation does not stop the test, so the result can be null if the block fails. The order
    // of calls matters to tests with equally near points.
    snap_point* stored_at(double x, double y)
    {
        snap_point* made = nullptr;
        EXPECT_TRUE(api_run([&] { made = new snap_point_position(plane, nullptr, true, {x, y, 0.0}); }).ok());
        return made;
    }
};

// At a spacing of 0.01 these coordinates are 3e9 and -2.5e9 steps from zero. The comparison is
// exact, so a detour through float or a 32-bit step count would show. The third coordinate comes
// back as given.
TEST_F(PlaneSnapping, LargeCoordinatesStayExactOnAFineGrid)
{
    plane->set_SnapSpacingX(0.01);
    plane->set_SnapSpacingY(0.01);
    const SPAposition p = plane->snap_to_Grid(3e7, -2.5e7, 4.0);
    EXPECT_EQ(p.x(), 3e7);
    EXPECT_EQ(p.y(), -2.5e7);
    EXPECT_EQ(p.z(), 4.0);
}

// With an x spacing of 1.0 the radius is 2.0. The point at x = 2 is exactly 2.0 from the origin
// and is refused; from x = 0.001 it is 1.999 away and is taken. Had the y spacing of 5 counted,
// the radius would be 10 and the first search would succeed.
TEST_F(PlaneSnapping, TheCaptureRadiusIsTwiceSnapSpacingXAndExclusive)
{
    plane->set_SnapSpacingX(1.0);
    plane->set_SnapSpacingY(5.0);  // not used for the radius
    snap_point* at_two = stored_at(2.0, 0.0);
    snap_point* found = nullptr;
    EXPECT_FALSE(plane->find_nearest_SnapPoint({0.0, 0.0, 0.0}, found, snap_every_kind));
    EXPECT_EQ(found, at_two);  // the nearest is named even when not taken
    EXPECT_TRUE(plane->find_nearest_SnapPoint({0.001, 0.0, 0.0}, found, snap_every_kind));
    // Same place as the line before, but the mask leaves out stored positions.
    EXPECT_FALSE(plane->find_nearest_SnapPoint({0.001, 0.0, 0.0}, found, snap_vertex));

    SPAposition q;
    // Neither a real kind nor "none", so a call that leaves the kind unwritten is noticed.
    int kind = -1;
    // With no point captured, snap_Position falls back to the grid and still succeeds. It hands
    // back a null snap point then, unlike find_nearest_SnapPoint, which names the one it refused.
    ASSERT_TRUE(plane->snap_Position({0.0, 0.0, 0.0}, 1, nullptr, q, kind, found, snap_every_kind));
    EXPECT_EQ(kind, snap_grid);
    EXPECT_EQ(found, nullptr);
    // From (0.3, 0.2) the point is about 1.71 away, inside the radius, so it wins over the grid
    // and the position becomes the point's own.
    ASSERT_TRUE(plane->snap_Position({0.3, 0.2, 0.0}, 1, nullptr, q, kind, found, snap_every_kind));
    EXPECT_EQ(kind, snap_stored_position);
    sketch_test::expect_position_near(q, 2.0, 0.0);
}

TEST_F(PlaneSnapping, SnapOffOnThePlaneLeavesThePositionWithKindNone)
{
    plane->set_SnapOn(false);
    SPAposition q;
    int kind = -1;
    snap_point* found = nullptr;
    // Switching snapping off is not a failure: the call still returns true, and callers must look
    // at the kind to learn that nothing was snapped.
    ASSERT_TRUE(plane->snap_Position({0.3, 0.7, 0.0}, 1, nullptr, q, kind, found, snap_every_kind));
    EXPECT_EQ(kind, 0);
    sketch_test::expect_position_near(q, 0.3, 0.7);
}

// The call itself asks for every kind, so it is the mask on the root that holds the stored
// position back. The grid still answers under that mask. The second half proves the point was
// within reach all along.
TEST_F(PlaneSnapping, TheModelsSnapMaskFiltersTheSnapPoints)
{
    stored_at(0.5, 0.0);
    root->set_SnapTypes(snap_vertex);
    SPAposition q;
    int kind = -1;
    snap_point* found = nullptr;
    ASSERT_TRUE(plane->snap_Position({0.0, 0.0, 0.0}, 1, nullptr, q, kind, found, snap_every_kind));
    EXPECT_EQ(kind, snap_grid);
    root->set_SnapTypes(snap_every_kind);
    ASSERT_TRUE(plane->snap_Position({0.0, 0.0, 0.0}, 1, nullptr, q, kind, found, snap_every_kind));
    EXPECT_EQ(kind, snap_stored_position);
}

// The two stored points lie 1.0 to either side of the origin, and the one created first wins the
// tie.
TEST_F(PlaneSnapping, EquallyNearCandidatesGoToTheFirstUnlessALaterOneIsAnIntersection)
{
    construction_line* a = nullptr;
    construction_line* b = nullptr;
    snap_point* first = stored_at(1.0, 0.0);
    stored_at(-1.0, 0.0);
    snap_point* found = nullptr;
    ASSERT_TRUE(plane->find_nearest_SnapPoint({0.0, 0.0, 0.0}, found, snap_every_kind));
    EXPECT_EQ(found, first);
    snap_point* crossing = nullptr;
    // Line a runs along y = 1 and line b along x = 0, so they cross at (0, 1), again 1.0 from the
    // origin. The crossing is made last and still wins. Both lines get their ends before the
    // intersection is made from them.
    ASSERT_TRUE(api_run([&] {
                    a = new construction_line(plane, false);
                    a->set_StartPosition({-1.0, 1.0, 0.0});
                    a->set_EndPosition({1.0, 1.0, 0.0});
                    b = new construction_line(plane, false);
                    b->set_StartPosition({0.0, 0.0, 0.0});
                    b->set_EndPosition({0.0, 2.0, 0.0});
                    crossing = new snap_point_intersection(plane, nullptr, true, a, b);
                }).ok());
    ASSERT_TRUE(plane->find_nearest_SnapPoint({0.0, 0.0, 0.0}, found, snap_every_kind));
    EXPECT_EQ(found, crossing);
}

// A snap point whose line was erased (the line kept only for undo) is
// passed over for the next nearest one.
TEST_F(PlaneSnapping, ASnapPointWhoseLineWasErasedIsSkipped)
{
    // Gives a radius of 2.0, so the points at 0.5 and 1.5 are both in reach and the second search
    // has something to fall back on.
    plane->set_SnapSpacingX(1.0);
    construction_line* line = nullptr;
    snap_point* on_line = nullptr;
    snap_point* farther = stored_at(1.5, 0.0);
    ASSERT_TRUE(api_run([&] {
                    line = new construction_line(plane, false);
                    line->set_StartPosition({0.5, 0.0, 0.0});
                    line->set_EndPosition({0.5, 4.0, 0.0});
                    on_line = new snap_point_construction_line(plane, nullptr, true, line, snap_start);
                }).ok());
    snap_point* found = nullptr;
    ASSERT_TRUE(plane->find_nearest_SnapPoint({0.0, 0.0, 0.0}, found, snap_every_kind));
    EXPECT_EQ(found, on_line);
    // Only the line is erased, not the snap point on it; the search has to notice that the line
    // behind the point is lost.
    ASSERT_TRUE(api_run([&] { line->erase(); }).ok());
    ASSERT_TRUE(line->is_lost());
    ASSERT_TRUE(plane->find_nearest_SnapPoint({0.0, 0.0, 0.0}, found, snap_every_kind));
    EXPECT_EQ(found, farther);
}

}  // namespace
