// The geometry helpers the shell reuses, with the bad input they must bear.

#include <cmath>
#include <limits>

#include "display/display_geometry.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

// Runs the geometry helpers on plain input with known answers and on input that has none, where
// they must return false or, for view kinds, 0. The views show 200 units over 2000 pixels, so
// at_model can turn a model point into an event at its pixel and the picks must lead back to that
// point. NaN compares false with everything, so a range check that only rejects values outside the
// limits would let it through.
const double nan_value = std::numeric_limits<double>::quiet_NaN();

struct segment_case {
    vm_vec3 p, a, b;
    bool on;
};

class OnSegment : public ::testing::TestWithParam<segment_case> {};

TEST_P(OnSegment, BetweenTheEndsIncluded)
{
    const segment_case c = GetParam();
    EXPECT_EQ(is_point_on_segment(c.p, c.a, c.b), c.on);
}

// The rows past the ends miss by 0.1. The sixth segment has no length, so dividing by it would
// give 0/0, yet its single point counts as on it.
INSTANTIATE_TEST_SUITE_P(Table, OnSegment,
                         ::testing::Values(segment_case{{5, 0, 0}, {0, 0, 0}, {10, 0, 0}, true},
                                           segment_case{{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, true},
                                           segment_case{{10, 0, 0}, {0, 0, 0}, {10, 0, 0}, true},
                                           segment_case{{10.1, 0, 0}, {0, 0, 0}, {10, 0, 0}, false},
                                           segment_case{{-0.1, 0, 0}, {0, 0, 0}, {10, 0, 0}, false},
                                           segment_case{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, true},
                                           segment_case{{nan_value, 0, 0}, {0, 0, 0}, {10, 0, 0}, false}));

TEST(Picks, OnAPlaneAndALineThroughTheViewsRay)
{
    auto view = test_view();
    // At ten pixels per unit, 3 and 4 fall on whole pixels, so rounding the event's position loses
    // nothing.
    auto at = at_model(view.get(), 3, 4);
    vm_vec3 p;
    // The normal has length 2, so the result may not depend on a unit normal.
    ASSERT_TRUE(pick_point_on_plane(at.get(), {0, 0, 7}, {0, 0, 2}, p));
    expect_near(p, {3, 4, 7});
    // The ray passes the x axis at a distance of 4 in y; the pick gives the line's point nearest
    // to the ray.
    ASSERT_TRUE(pick_point_on_line(at.get(), {0, 0, 0}, {1, 0, 0}, p));
    expect_near(p, {3, 0, 0});
    // Zero and non-finite frames, parallel rays and no view answer false.
    EXPECT_FALSE(pick_point_on_plane(at.get(), {0, 0, 0}, {0, 0, 0}, p));
    EXPECT_FALSE(pick_point_on_plane(at.get(), {0, 0, 0}, {1, 0, 0}, p)) << "the ray runs in the plane";
    EXPECT_FALSE(pick_point_on_plane(at.get(), {nan_value, 0, 0}, {0, 0, 1}, p));
    EXPECT_FALSE(pick_point_on_line(at.get(), {0, 0, 0}, {0, 0, 1}, p)) << "the line runs along the ray";
    EXPECT_FALSE(pick_point_on_line(at.get(), {0, 0, 0}, {0, 0, 0}, p));
    EXPECT_FALSE(pick_point_on_plane(nullptr, {0, 0, 0}, {0, 0, 1}, p));
    // Unlike the null event above, this event exists but has no view to take a ray from.
    auto no_view = vm_make_input_event(nullptr, 10, 10, 0, 0, false, false);
    EXPECT_FALSE(pick_point_on_line(no_view.get(), {0, 0, 0}, {1, 0, 0}, p));
}

// The eye stands at z 1000 looking down in perspective: a plane met only
// behind it gives no point, whichever way its normal points; one just ahead
// does. A parallel view's eye is infinitely far back: there the same planes
// are met along the ray's line.
TEST(Picks, APlaneMetBehindThePerspectiveEyeGivesNoPoint)
{
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective);
        auto view = test_view();
        view->camera().set_Perspective(perspective);
        auto at = at_model(view.get(), 3, 4);
        vm_vec3 p;
        // The third normal is slightly tilted: in the parallel view the plane is met at z = 1500 -
        // 0.003, still behind the perspective eye.
        for (const vm_vec3& normal : {vm_vec3{0, 0, 1}, vm_vec3{0, 0, -1}, vm_vec3{1e-3, 0, 1}})
            EXPECT_EQ(pick_point_on_plane(at.get(), {0, 0, 1500}, normal, p), !perspective);
        ASSERT_TRUE(pick_point_on_plane(at.get(), {0, 0, 990}, {0, 0, 1}, p));
        EXPECT_NEAR(p.z, 990, 1e-9);
        // The plane lies 10 of the 1000 units from the eye to z = 0, so in perspective the offset
        // of 3 shrinks to 0.03.
        EXPECT_NEAR(p.x, perspective ? 3 * 0.01 : 3, 1e-6);
    }
}

TEST(Projection, ToTheViewsPixels)
{
    auto view = test_view();
    vm_view_point p;
    ASSERT_TRUE(project_to_view(view.get(), {10, 0, 0}, p));
    // Ten units right of the centre pixel 1000 make 100 pixels more.
    EXPECT_NEAR(p.x, 1100, 1e-6);
    EXPECT_NEAR(p.y, 1000, 1e-6);
    EXPECT_FALSE(project_to_view(nullptr, {0, 0, 0}, p));
    EXPECT_FALSE(project_to_view(view.get(), {nan_value, 0, 0}, p));
}

TEST(ViewKinds, FromTheFilter)
{
    // These filters differ only in the name that PassesName accepts, so the kind has to come from
    // there; 0 means that no kind was found.
    EXPECT_EQ(view_kind_of(model_filter().get()), 3);
    EXPECT_EQ(view_kind_of(flat_filter().get()), 2);
    EXPECT_EQ(view_kind_of(bend_filter().get()), 5);
    EXPECT_EQ(view_kind_of(vm_make<kind_filter>("").get()), 0);
    EXPECT_EQ(view_kind_of(nullptr), 0);
}

}  // namespace
