/*
 * Checks how the images of two points are written into a list that runs parallel to the list of
 * points to map, and how such images are then moved onto a seam. Each case fills the image list
 * with a marker for "no image yet" or with ready images, calls one function and reads the entries
 * back by index. The marker passed to the call has to be the one that filled the list, since it is
 * what tells an open entry from a written one.
 */
#include <gtest/gtest.h>

#include "geometry_test_support.h"

#include <cmath>

#include "unfold/construction/mapped_points.h"
#include "unfold/geometry/ge_constants.h"

namespace {

const GePoint4 marker(9.99e-30, 9.99e-30, 9.99e-30);

GePointArray unassigned(int n)
{
    GePointArray a;
    for (int i = 0; i < n; ++i)
        a.Add(marker);
    return a;
}

TEST(MappedPoints, WritesOnlyUnassignedFirstMatches)
{
    const GePoint4 pa(1, 0, 0);
    const GePoint4 pb(2, 0, 0);
    const GePointArray to_map = points({pa, pb, pa});
    GePointArray mapped = unassigned(3);
    mapped.SetAt(GePoint4(7, 7, 0), 1);  // pb already has an image
    replace_mapped_points(3, marker, to_map, mapped, pa, pb, GePoint4(5, 5, 0), GePoint4(6, 6, 0), 0, GePointArray(),
                          GePointArray(), 0.0, 0.0, 0, 1);
    EXPECT_EQ(mapped[0].AsVector(), GeVector3(5, 5, 0));
    EXPECT_EQ(mapped[1].AsVector(), GeVector3(7, 7, 0));
    EXPECT_EQ(mapped[2].AsVector(), marker.AsVector());  // the second listing of pa stays open

    GePointArray untouched = unassigned(3);
    // With a count of 0 nothing is written, although pa is listed and its entry is open.
    replace_mapped_points(0, marker, to_map, untouched, pa, pb, GePoint4(5, 5, 0), GePoint4(6, 6, 0), 0, GePointArray(),
                          GePointArray(), 0.0, 0.0, 0, 1);
    EXPECT_EQ(untouched[0].AsVector(), marker.AsVector());
}

TEST(MappedPoints, ModeOneCorrectsImagesInTheTestList)
{
    const GePoint4 pa(1, 0, 0);
    const GePoint4 pb(2, 0, 0);
    const GePointArray to_map = points({pa, pb});
    const GePoint4 qa(40, 3, 0);
    const GePoint4 qb(12, 4, 0);
    const GePointArray moved_back = points({qa});  // only qa was moved in pass 1

    // Cylinder: x reduced by the developed length.
    GePointArray mapped = unassigned(2);
    // qa is in the test list, so the length 30 comes off its x: 40 - 30 = 10, while y stays 3. qb
    // is not in it and is written as given.
    replace_mapped_points(2, marker, to_map, mapped, pa, pb, qa, qb, 1, moved_back, GePointArray(), 0.0, 30.0, 0, 1);
    EXPECT_EQ(mapped[0].AsVector(), GeVector3(10, 3, 0));
    EXPECT_EQ(mapped[1].AsVector(), qb.AsVector());

    // Cone: turned back about z by the angle; (1, 0) tests pa against S2.
    mapped = unassigned(2);
    const GePoint4 on_y(0, 5, 0);
    // The image (0, 5) is found in the second test list and turned back by 90 degrees, which
    // brings it to (5, 0).
    replace_mapped_points(2, marker, to_map, mapped, pa, pb, on_y, qb, 1, GePointArray(), points({on_y}), ge::half_pi,
                          0.0, 1, 0);
    EXPECT_NEAR(mapped[0].x, 5, 1e-12);
    EXPECT_NEAR(mapped[0].y, 0, 1e-12);

    // Another pair of kind flags writes nothing.
    mapped = unassigned(2);
    // qa is in the test list and the entry is open, so only the flags differ from the cylinder
    // case.
    replace_mapped_points(2, marker, to_map, mapped, pa, pb, qa, qb, 1, moved_back, GePointArray(), 0.0, 30.0, 0, 0);
    EXPECT_EQ(mapped[0].AsVector(), marker.AsVector());
}

TEST(MappedPoints, SeamRulingImagesGoOntoTheirSeam)
{
    const GePoint4 pa(1, 0, 0);
    const GePoint4 pb(2, 0, 0);
    const GePointArray to_map = points({pa, pb});
    const GePointArray start_seam = points({{0, 0, 0}, {0, 10, 0}});
    const GePointArray end_seam = points({{30, 0, 0}, {30, 10, 0}});

    GePointArray mapped = points({{1e-6, 2, 0}, {-1e-6, 8, 0}});
    // The two ruling ends (0, 2) and (0, 8) lie on the start seam x = 0, so the images, 1e-6 to
    // either side of it, belong there and not at x = 30.
    place_seam_points(1, to_map, mapped, pa, pb, GePoint4(0, 2, 0), GePoint4(0, 8, 0), 0.0, 30.0, 0, start_seam,
                      end_seam);
    // Compared exactly: an image left 1e-6 beside the seam would fail.
    EXPECT_EQ(mapped[0].x, 0.0);
    EXPECT_EQ(mapped[1].x, 0.0);
    EXPECT_EQ(mapped[1].y, 8.0);

    // Cone images keep their distance from the origin.
    const GePointArray ray = points({{0, 0, 0}, {20, 0, 0}});
    mapped = points({{3, 4, 0}, {6, 8, 0}});
    // The ruling from (4, 0) to (9, 0) lies on the ray given as end seam, and the images go to the
    // angle 2.0. (3, 4) is 5 from the origin and (6, 8) is 10, hence 5 cos 2 and 10 sin 2.
    place_seam_points(1, to_map, mapped, pa, pb, GePoint4(4, 0, 0), GePoint4(9, 0, 0), 2.0, 0.0, 1, GePointArray(),
                      ray);
    EXPECT_NEAR(mapped[0].x, 5 * std::cos(2.0), 1e-12);
    EXPECT_NEAR(mapped[1].y, 10 * std::sin(2.0), 1e-12);

    // A point that is not to be mapped: nothing moves.
    mapped = points({{1e-6, 2, 0}, {-1e-6, 8, 0}});
    // pa is still in the list, but its partner (9, 9, 9) is not; one missing point keeps the
    // other's image in place as well.
    place_seam_points(1, to_map, mapped, pa, GePoint4(9, 9, 9), GePoint4(0, 2, 0), GePoint4(0, 8, 0), 0.0, 30.0, 0,
                      start_seam, end_seam);
    EXPECT_EQ(mapped[0].x, 1e-6);
}

}  // namespace
