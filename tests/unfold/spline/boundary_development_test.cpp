// Flat images of located face points: points on rulings and inside cells of
// a faceted cylinder (with and without an offset layer) keep their distances
// to the cell corners, and on a closed square tube the seam pieces, seam
// bend lines and pieces crossing the seam are sorted out.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "spline_test_support.h"
#include "unfold/spline/boundary_development.h"
#include "unfold/spline/ruling_strip.h"
#include "unfold/spline/spline_point_lists.h"

namespace {

// A faceted quarter cylinder about z of the given radius, rulings from z = 0
// to z = 20, and the same facets offset outwards by offset (radius scaled so
// the facets stay parallel); the flat strip is the offset strip laid flat.
struct FacetedCylinder {
    static constexpr int rulings = 7;
    static constexpr double radius = 10.0;
    double offset = 0.0;
    DevelopmentStrips strips;

    double angle(int i) const { return 0.5 * std::numbers::pi * i / (rulings - 1); }
    double half_facet() const { return 0.25 * std::numbers::pi / (rulings - 1); }
    GePoint4 on_radius(double r, double a, double z) const { return {r * std::cos(a), r * std::sin(a), z}; }

    explicit FacetedCylinder(double off) : offset(off)
    {
        GePointArray offset_pairs;
        for (int i = 0; i < rulings; ++i) {
            strips.surface_first.Add(on_radius(radius, angle(i), 0));
            strips.surface_second.Add(on_radius(radius, angle(i), 20));
            offset_pairs.Add(on_radius(radius + offset, angle(i), 0));
            offset_pairs.Add(on_radius(radius + offset, angle(i), 20));
        }
        bool zero_inside = false;
        split_ruling_pairs(offset_pairs, strips.offset_first, strips.offset_second);
        split_ruling_pairs(develop_rulings_into_plane(offset_pairs, zero_inside), strips.flat_first,
                           strips.flat_second);
    }

    // A point on facet i at fraction t of its chord and height z, with the
    // facet's outward normal.
    LocatedPoint facet_point(int i, double t, double z) const
    {
        const GePoint4 a = strips.surface_first[i], b = strips.surface_first[i + 1];
        LocatedPoint p;
        p.point = GePoint4(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), z);
        const double mid = angle(i) + half_facet();
        p.normal = GeVector3(std::cos(mid), std::sin(mid), 0);
        p.cell = i;
        return p;
    }
    // Where the point lands on the offset facet along its normal.
    GePoint4 offset_of(const LocatedPoint& p) const
    {
        return p.point.AddVector(p.normal.Scaled(offset * std::cos(half_facet())));
    }
};

// A closed square tube of side 10, rulings along z from 0 to 5 at the
// corners, walked once round so the last ruling is the first (the seam is
// the edge x = y = 0). No offset layer.
DevelopmentStrips square_tube()
{
    DevelopmentStrips s;
    GePointArray pairs;
    for (const GePoint4& c :
         {GePoint4(0, 0, 0), GePoint4(10, 0, 0), GePoint4(10, 10, 0), GePoint4(0, 10, 0), GePoint4(0, 0, 0)}) {
        pairs.Add(c);
        pairs.Add(c.AddVector({0, 0, 5}));
    }
    bool zero_inside = false;
    split_ruling_pairs(pairs, s.surface_first, s.surface_second);
    s.offset_first = s.surface_first;
    s.offset_second = s.surface_second;
    split_ruling_pairs(develop_rulings_into_plane(pairs, zero_inside), s.flat_first, s.flat_second);
    s.closed = true;
    return s;
}

LocatedPoint located(const GePoint4& p, const GeVector3& n, int cell)
{
    LocatedPoint l;
    l.point = p;
    l.normal = n;
    l.cell = cell;
    return l;
}

double distance_along_ruling(const DevelopmentStrips& s, int ruling, const GePoint4& flat)
{
    return flat.DistanceTo(s.flat_first[ruling]);
}

// One boundary piece developed on the square tube, with its outputs.
struct TubePiece {
    DevelopmentStrips tube = square_tube();
    ConnectionImages connections;
    SeamPieces seam;
    GePointArray flat;
    bool crossed = false;

    bool develop(LocatedPoint s, LocatedPoint e)
    {
        return develop_boundary_segment(s, e, tube, {}, false, connections, seam, flat, crossed);
    }
};

}  // namespace

TEST(BoundaryDevelopment, APointOnARulingsFirstEndLandsOnTheFlatRulingsFirstEnd)
{
    const FacetedCylinder cyl(1.0);
    for (const GeVector3& normal : {GeVector3(1, 0, 0), GeVector3(0, 0, 1), GeVector3(0.6, 0.8, 0)}) {
        LocatedPoint p = located(cyl.strips.surface_first[2], normal, 2);
        GePoint4 image;
        ASSERT_TRUE(carry_point_into_flat_strip(cyl.strips, p, {}, image));
        EXPECT_NEAR(image.DistanceTo(cyl.strips.flat_first[2]), 0.0, 1e-12);
    }
}

TEST(BoundaryDevelopment, APointAlongARulingKeepsItsDistanceAlongTheFlatRuling)
{
    const FacetedCylinder cyl(0.0);
    for (int i : {0, 3, 5}) {
        const double a = cyl.angle(i);
        LocatedPoint p = located(cyl.on_radius(10.0, a, 7.5), GeVector3(std::cos(a), std::sin(a), 0), i);
        GePoint4 image;
        ASSERT_TRUE(carry_point_into_flat_strip(cyl.strips, p, {}, image));
        EXPECT_NEAR(image.DistanceTo(cyl.strips.flat_first[i]), 7.5, 1e-9) << i;
        EXPECT_NEAR(image.DistanceTo(cyl.strips.flat_second[i]), 12.5, 1e-9) << i;
        EXPECT_EQ(image.z, 0.0);
    }
}

TEST(BoundaryDevelopment, APointInsideACellKeepsItsDistancesToTheCellCorners)
{
    for (double offset : {0.0, 1.0, -0.5}) {
        const FacetedCylinder cyl(offset);
        for (int i : {0, 2, 5}) {
            LocatedPoint p = cyl.facet_point(i, 0.3, 4.0);
            GePoint4 image;
            ASSERT_TRUE(carry_point_into_flat_strip(cyl.strips, p, {}, image));
            const GePoint4 q = cyl.offset_of(p);
            const DevelopmentStrips& s = cyl.strips;
            EXPECT_NEAR(image.DistanceTo(s.flat_first[i]), q.DistanceTo(s.offset_first[i]), 1e-9);
            EXPECT_NEAR(image.DistanceTo(s.flat_second[i]), q.DistanceTo(s.offset_second[i]), 1e-9);
            EXPECT_NEAR(image.DistanceTo(s.flat_first[i + 1]), q.DistanceTo(s.offset_first[i + 1]), 1e-9);
            EXPECT_NEAR(image.DistanceTo(s.flat_second[i + 1]), q.DistanceTo(s.offset_second[i + 1]), 1e-9);
        }
    }
}

TEST(BoundaryDevelopment, AnOpenStripPieceGivesBothImagesAndFillsTheConnectionPoints)
{
    const FacetedCylinder cyl(0.0);
    LocatedPoint s = cyl.facet_point(1, 0.5, 0.0);
    LocatedPoint e = cyl.facet_point(4, 0.5, 0.0);
    ConnectionImages connections;
    connections.sources = points({GePoint4(99, 0, 0), e.point});
    connections.images = points({unassigned_point_marker(), unassigned_point_marker()});
    SeamPieces seam;
    GePointArray flat;
    bool crossed = true;
    ASSERT_TRUE(develop_boundary_segment(s, e, cyl.strips, {}, false, connections, seam, flat, crossed));
    EXPECT_FALSE(crossed);
    ASSERT_EQ(flat.GetSize(), 2);
    // Both lie on the developed bottom edge: their distance is the arc of
    // facet chords between them.
    const double chord = 2.0 * 10.0 * std::sin(cyl.half_facet());
    EXPECT_NEAR(flat[0].DistanceTo(flat[1]), 3.0 * chord, 1e-9);
    EXPECT_TRUE(is_unassigned_point_marker(connections.images[0]));
    EXPECT_NEAR(connections.images[1].DistanceTo(flat[1]), 0.0, 1e-12);
    // An unlocated end is refused.
    s.cell = -1;
    EXPECT_FALSE(develop_boundary_segment(s, e, cyl.strips, {}, false, connections, seam, flat, crossed));
    EXPECT_EQ(flat.GetSize(), 0);
}

TEST(BoundaryDevelopment, ACollapsedFirstCellBorrowsTheNextRuling)
{
    FacetedCylinder cyl(0.0);
    DevelopmentStrips s;
    // Ruling 0 repeated: cell 0 has no area.
    for (GePointArray* list :
         {&s.surface_first, &s.surface_second, &s.offset_first, &s.offset_second, &s.flat_first, &s.flat_second})
        list->RemoveAll();
    const GePointArray* from[] = {&cyl.strips.surface_first, &cyl.strips.surface_second, &cyl.strips.offset_first,
                                  &cyl.strips.offset_second, &cyl.strips.flat_first,     &cyl.strips.flat_second};
    GePointArray* to[] = {&s.surface_first, &s.surface_second, &s.offset_first,
                          &s.offset_second, &s.flat_first,     &s.flat_second};
    for (int k = 0; k < 6; ++k) {
        to[k]->Add((*from[k])[0]);
        for (int i = 0; i < from[k]->GetSize(); ++i)
            to[k]->Add((*from[k])[i]);
    }
    LocatedPoint p = cyl.facet_point(0, 0.5, 3.0);
    p.cell = 0;
    GePoint4 image;
    ASSERT_TRUE(carry_point_into_flat_strip(s, p, {}, image));
    EXPECT_EQ(p.cell, 1);
    EXPECT_NEAR(image.DistanceTo(s.flat_first[1]), p.point.DistanceTo(s.surface_first[1]), 1e-9);
    EXPECT_NEAR(image.DistanceTo(s.flat_first[2]), p.point.DistanceTo(s.surface_first[2]), 1e-9);
}

TEST(BoundaryDevelopment, ANormalInTheCellPlaneNeedsThePointOnARuling)
{
    const FacetedCylinder cyl(0.0);
    // A normal along the facet's chord lies in the facet's plane.
    const GeVector3 chord = cyl.strips.surface_first[4].Subtract(cyl.strips.surface_first[3]).Normalized();
    LocatedPoint on_ruling = located(cyl.strips.surface_first[3].AddVector({0, 0, 2}), chord, 3);
    GePoint4 image;
    ASSERT_TRUE(carry_point_into_flat_strip(cyl.strips, on_ruling, {}, image));
    EXPECT_NEAR(image.DistanceTo(cyl.strips.flat_first[3]), 2.0, 1e-9);
    LocatedPoint inside = cyl.facet_point(3, 0.5, 2.0);
    inside.normal = chord;
    EXPECT_FALSE(carry_point_into_flat_strip(cyl.strips, inside, {}, image));
}

TEST(BoundaryDevelopment, ABendLineOnTheSeamOfAClosedStripIsSkipped)
{
    const DevelopmentStrips tube = square_tube();
    GePoint4 a, b;
    EXPECT_FALSE(
        develop_bend_line(located({0, 0, 1}, {-1, -1, 0}, 0), located({0, 0, 4}, {-1, -1, 0}, 0), tube, {}, a, b));
    // Across the first face it develops at its true length.
    ASSERT_TRUE(
        develop_bend_line(located({4, 0, 0}, {0, -1, 0}, 0), located({4, 0, 5}, {0, -1, 0}, 0), tube, {}, a, b));
    EXPECT_NEAR(a.DistanceTo(b), 5.0, 1e-9);
    EXPECT_NEAR(distance_along_ruling(tube, 0, a), 4.0, 1e-9);
}

TEST(BoundaryDevelopment, APieceAlongTheSeamGivesOnlyASeamPair)
{
    TubePiece run;
    run.crossed = true;
    ASSERT_TRUE(run.develop(located({0, 0, 4}, {-1, -1, 0}, 3), located({0, 0, 1}, {-1, -1, 0}, 0)));
    EXPECT_FALSE(run.crossed);
    EXPECT_EQ(run.flat.GetSize(), 0);
    ASSERT_EQ(run.seam.along_near.GetSize(), 1);
    ASSERT_EQ(run.seam.along_far.GetSize(), 1);
    EXPECT_NEAR(distance_along_ruling(run.tube, 0, run.seam.along_near[0]), 1.0, 1e-9);
    EXPECT_NEAR(distance_along_ruling(run.tube, 0, run.seam.along_far[0]), 4.0, 1e-9);
}

TEST(BoundaryDevelopment, APieceMeetingTheSeamIsImagedOnTheSideItComesFrom)
{
    TubePiece run;
    const LocatedPoint s = located({0, 0, 2}, {-1, -1, 0}, 0);
    ASSERT_TRUE(run.develop(s, located({4, 0, 3}, {0, -1, 0}, 0)));
    ASSERT_EQ(run.seam.first_side_seam.GetSize(), 1);
    EXPECT_NEAR(distance_along_ruling(run.tube, 0, run.seam.first_side_seam[0]), 2.0, 1e-9);
    EXPECT_NEAR(run.flat[0].DistanceTo(run.flat[1]), std::sqrt(17.0), 1e-9);

    ASSERT_TRUE(run.develop(s, located({0, 4, 3}, {-1, 0, 0}, 3)));
    ASSERT_EQ(run.seam.last_side_seam.GetSize(), 1);
    EXPECT_NEAR(distance_along_ruling(run.tube, 4, run.seam.last_side_seam[0]), 2.0, 1e-9);
    EXPECT_NEAR(run.flat[0].DistanceTo(run.flat[1]), std::sqrt(17.0), 1e-9);
}

TEST(BoundaryDevelopment, APieceCrossingTheSeamIsSplitOnBothFlatSeamRulings)
{
    TubePiece run;
    // From 2 before the seam at height 1 to 3 after it at height 2: unrolled,
    // the straight piece meets the seam at height 1 + 2/5.
    ASSERT_TRUE(run.develop(located({0, 2, 1}, {-1, 0, 0}, 3), located({3, 0, 2}, {0, -1, 0}, 0)));
    EXPECT_TRUE(run.crossed);
    ASSERT_EQ(run.flat.GetSize(), 4);
    EXPECT_NEAR(distance_along_ruling(run.tube, 4, run.flat[1]), 1.4, 1e-9);
    EXPECT_NEAR(distance_along_ruling(run.tube, 0, run.flat[2]), 1.4, 1e-9);
    EXPECT_NEAR(run.flat[0].DistanceTo(run.flat[1]) + run.flat[2].DistanceTo(run.flat[3]), std::sqrt(26.0), 1e-9);
    ASSERT_EQ(run.seam.first_side_seam.GetSize(), 1);
    ASSERT_EQ(run.seam.last_side_seam.GetSize(), 1);
}
