/*
 * Checks the state of a GeUnfold run: what Prepare gathers from the input database, what it
 * resets, and how the queries answer when the database or the unfold order is missing. Prepare has
 * to come before the setters, because it clears the order, partners, thickness and error text they
 * stored, though not the connection. The last tests leave GeUnfold aside and check how
 * conical_measure_side picks a side from two radii or from a partner entry.
 */
#include "engine_test_support.h"

#include "unfold/engine/measure_side.h"
#include "unfold/geometry/ge_conical_surface.h"

namespace {

class GeUnfoldPrepare : public UnfoldRunTest {};

TEST_F(GeUnfoldPrepare, GathersTheStraightEndPointsOfEverySurfaceByItsId)
{
    GeDatabase input, output;
    GeFlatPattern pattern;
    add_surface(input, make_plane({P(0, 0, 0), P(50, 0, 0), P(50, 40, 0), P(0, 40, 0)}, {{P(10, 10, 0), 3.0}}));
    add_surface(input, make_plane({P(0, 0, 0), P(10, 0, 0), P(0, 10, 0)}));
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    // The circle has no ends; each corner counts once.
    EXPECT_EQ(unfold.GetVertexPoints(0).GetSize(), 4);
    EXPECT_EQ(unfold.GetVertexPoints(1).GetSize(), 3);
    // Ids follow the order of adding, so only 0 and 1 are in use; an id with no surface gives an
    // empty list.
    EXPECT_EQ(unfold.GetVertexPoints(2).GetSize(), 0);
}

TEST_F(GeUnfoldPrepare, WithoutAnInputDatabaseTheQueriesAnswerNothing)
{
    GeUnfold unfold;
    unfold.Prepare(nullptr, nullptr, nullptr);
    // Set after Prepare, which would clear it, so that the order names a surface while there is no
    // database to find it in.
    unfold.SetUnfoldOrder({0});
    std::vector<FACE*> faces;
    double t = 7.0;
    EXPECT_EQ(unfold.GetStartSurface(), nullptr);
    EXPECT_FALSE(unfold.GetOrderedFaces(faces, t));
    EXPECT_EQ(unfold.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: Unfold failed.");
}

TEST_F(GeUnfoldPrepare, OrderedFacesWithAnEmptyOrderLeaveTheOutputsAlone)
{
    GeDatabase input, output;
    GeFlatPattern pattern;
    add_surface(input, make_plane({P(0, 0, 0), P(10, 0, 0), P(0, 10, 0)}));
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetThickness(2.0);
    std::vector<FACE*> faces;
    double t = 7.0;
    EXPECT_TRUE(unfold.GetOrderedFaces(faces, t));
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(t, 7.0);

    // Each entry of the order gives one face entry, repeats included, so {0, 0} must give two. The
    // non-empty order also writes the thickness, which turns t from 7 to 2.
    unfold.SetUnfoldOrder({0, 0});
    EXPECT_TRUE(unfold.GetOrderedFaces(faces, t));
    EXPECT_EQ(t, 2.0);
    EXPECT_EQ(faces.size(), 2u);  // hand-built surfaces have no kernel face
    EXPECT_EQ(unfold.GetStartSurface(), input.GetAt(0));
    // The list comes in with the two entries of the call above; neither they nor new ones for
    // surfaces without a kernel face may remain.
    unfold.CollectOrderedFaces(faces);
    EXPECT_TRUE(faces.empty());
}

TEST_F(GeUnfoldPrepare, PrepareResetsTheRunButKeepsTheConnectionRecord)
{
    GeDatabase input, output;
    GeFlatPattern pattern;
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetUnfoldOrder({1, 2});
    unfold.SetPartners({3, 4});
    unfold.SetThickness(2.0);
    unfold.SetErrorText("old");
    unfold.SetConnection(P(1, 2, 3), GeVector3(1, 0, 0), P(4, 5, 6), GeVector3(0, 1, 0));
    unfold.Prepare(&input, &output, &pattern);
    EXPECT_TRUE(unfold.GetUnfoldOrder().empty());
    EXPECT_TRUE(unfold.GetPartners().empty());
    EXPECT_EQ(unfold.GetThickness(), 0.0);
    EXPECT_EQ(unfold.GetErrorText(), "");
    EXPECT_TRUE(unfold.HasConnection());
    EXPECT_EQ(unfold.GetConnectionPointB().y, 5.0);
}

// Cylinders about the z axis of the given radius (sine 0, cosine 1).
std::unique_ptr<GeConicalSurface> cylinder_without_loops(double radius)
{
    return std::make_unique<GeConicalSurface>(P(0, 0, 0), GeVector3(0, 0, 1), GeVector3(radius, 0, 0), 1.0,
                                              GeVector3(0, 1, 0));
}

TEST_F(GeUnfoldPrepare, TheSmallerCylinderOfAPairIsTheInnerSkin)
{
    GeDatabase db;
    const GeSurface* outer = add_surface(db, cylinder_without_loops(5.0));
    const GeSurface* inner = add_surface(db, cylinder_without_loops(3.0));
    const auto& o = dynamic_cast<const GeConicalSurface&>(*outer);
    const auto& i = dynamic_cast<const GeConicalSurface&>(*inner);
    // Each cylinder is measured against the other's id: radius 5 against 3 gives side 1, radius 3
    // against 5 gives side 2.
    EXPECT_EQ(conical_measure_side(o, 1, db).side, 1);
    EXPECT_EQ(conical_measure_side(i, 0, db).side, 2);
    EXPECT_FALSE(conical_measure_side(o, 1, db).explicit_side);
    // A partner that is not conical, or none, leaves the side unknown.
    add_surface(db, make_plane({P(0, 0, 0), P(10, 0, 0), P(0, 10, 0)}));
    EXPECT_TRUE(conical_measure_side(o, 2, db).partner_missing);
    EXPECT_TRUE(conical_measure_side(o, std::nullopt, db).partner_missing);
}

TEST_F(GeUnfoldPrepare, AnExplicitSideHoldsForItsOwnSurfaceOnly)
{
    GeDatabase db;
    const auto* a = dynamic_cast<const GeConicalSurface*>(add_surface(db, cylinder_without_loops(5.0)));
    const auto* b = dynamic_cast<const GeConicalSurface*>(add_surface(db, cylinder_without_loops(3.0)));
    // Surface 0 has the negative entry -3, which is taken as side 3 itself; surface 1 has 0, the
    // id of its partner.
    const std::vector<int> partners = {-3, 0};
    const MeasureSide first = conical_measure_side(*a, partner_at(partners, 0), db);
    EXPECT_TRUE(first.explicit_side);
    EXPECT_EQ(first.side, 3);
    // The next surface still compares itself with its partner.
    const MeasureSide second = conical_measure_side(*b, partner_at(partners, 1), db);
    EXPECT_FALSE(second.explicit_side);
    EXPECT_EQ(second.side, 2);
    // Past the end of the list there is no partner, the case that conical_measure_side answers
    // with partner_missing.
    EXPECT_FALSE(partner_at(partners, 2).has_value());
}

}  // namespace
