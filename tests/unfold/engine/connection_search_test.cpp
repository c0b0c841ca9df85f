/*
 * Checks how GeUnfold::FindConnection pairs an edge of one planar face with an edge of another, on
 * faces built from hand-set corners. The tests read the count returned, the points, the tolerance
 * the search wrote back and the connection kept in the GeUnfold object. The cases go from an
 * exactly shared edge through small offsets and partial cover to edges that meet in one point, and
 * end with a tolerance supplied by the sheet.
 */
#include "engine_test_support.h"

#include "unfold/engine/unfold_sheet_link.h"

namespace {

class ConnectionSearch : public UnfoldRunTest {
protected:
    GeDatabase input, output;
    GeFlatPattern pattern;
    GeUnfold unfold;

    // Argument order matters: the face to be attached comes first, the face it is sought on
    // second. Emptying both arrays lets a test search several times and still count the points of
    // the last search alone.
    int find(const GeSurface& current, const GeSurface& neighbour, bool overlapping)
    {
        connection.RemoveAll();
        overlap.RemoveAll();
        return unfold.FindConnection(current, neighbour, connection, overlap, tolerance, overlapping, false);
    }

    GePointArray connection, overlap;
    // An output of the search: it starts at 0 and comes back as 0.001, or as the linked sheet's
    // own value.
    double tolerance = 0.0;
};

const std::vector<GePoint4> base = {P(0, 0, 0), P(50, 0, 0), P(50, 40, 0), P(0, 40, 0)};

TEST_F(ConnectionSearch, AnExactlySharedEdgeGivesTheNeighboursEndsTwiceAndTheCurrentEnds)
{
    const auto a = make_plane(base);
    const auto b = make_plane({P(50, 0, 0), P(50, 0, 30), P(50, 40, 30), P(50, 40, 0)});
    ASSERT_EQ(find(*b, *a, false), 1);
    ASSERT_EQ(connection.GetSize(), 4);
    ASSERT_EQ(overlap.GetSize(), 2);
    // The neighbour's edge runs (50,0)-(50,40); the current one the other way.
    EXPECT_TRUE(connection[0].AsVector().IsEqual(P(50, 0, 0), 1e-12));
    EXPECT_TRUE(connection[1].AsVector().IsEqual(P(50, 40, 0), 1e-12));
    EXPECT_TRUE(connection[2].AsVector().IsEqual(connection[0], 1e-12));
    EXPECT_TRUE(connection[3].AsVector().IsEqual(connection[1], 1e-12));
    EXPECT_TRUE(overlap[0].AsVector().IsEqual(P(50, 40, 0), 1e-12));
    EXPECT_TRUE(overlap[1].AsVector().IsEqual(P(50, 0, 0), 1e-12));
    EXPECT_DOUBLE_EQ(tolerance, 0.001);
    EXPECT_TRUE(unfold.HasConnection());
    EXPECT_TRUE(unfold.GetConnectionPointA().AsVector().IsEqual(P(50, 40, 0), 1e-12));
}

TEST_F(ConnectionSearch, ParallelAndAntiParallelEdgesWithinTheToleranceMatch)
{
    const auto a = make_plane(base);
    // Same direction as the base edge, ends off by less than the tolerance.
    const auto same = make_plane({P(50, 0.0005, 0), P(50, 40, 0.0005), P(50, 40, 30), P(50, 0, 30)});
    const auto reverse = make_plane({P(50, 40, 0), P(50, 0, 0), P(50, 0, -30), P(50, 40, -30)});
    EXPECT_EQ(find(*same, *a, false), 1);
    EXPECT_EQ(find(*reverse, *a, false), 1);
    // Ends farther apart than the tolerance are no shared edge.
    const auto off = make_plane({P(50, 0.01, 0), P(50, 40, 0), P(50, 40, 30), P(50, 0.01, 30)});
    EXPECT_EQ(find(*off, *a, false), 0);
    // Both searches above succeeded on this same object, so a failed one has to clear the
    // connection they left.
    EXPECT_FALSE(unfold.HasConnection());
}

TEST_F(ConnectionSearch, APartlyCoveringFlangeIsFoundOnlyInTheOverlappingMode)
{
    const auto a = make_plane(base);
    const auto flange = make_plane({P(50, 10, 0), P(50, 30, 0), P(50, 30, 30), P(50, 10, 30)});
    // The flange covers y = 10 to 30 of an edge running from 0 to 40, so no ends meet and exact
    // matching finds nothing.
    EXPECT_EQ(find(*flange, *a, false), 0);
    ASSERT_EQ(find(*flange, *a, true), 1);
    ASSERT_EQ(connection.GetSize(), 4);
    // The current edge's ends first, then the neighbour's in the same direction.
    EXPECT_TRUE(connection[0].AsVector().IsEqual(P(50, 10, 0), 1e-12));
    EXPECT_TRUE(connection[1].AsVector().IsEqual(P(50, 30, 0), 1e-12));
    EXPECT_TRUE(connection[2].AsVector().IsEqual(P(50, 0, 0), 1e-12));
    EXPECT_TRUE(connection[3].AsVector().IsEqual(P(50, 40, 0), 1e-12));
    // A neighbour end on the flange's edge (none: its second end), then the
    // flange's first end on the neighbour's edge.
    ASSERT_EQ(overlap.GetSize(), 2);
    EXPECT_TRUE(overlap[0].AsVector().IsEqual(P(50, 40, 0), 1e-12));
    EXPECT_TRUE(overlap[1].AsVector().IsEqual(P(50, 10, 0), 1e-12));
}

TEST_F(ConnectionSearch, EdgesThatOnlyTouchAtAnEndAreNoConnection)
{
    const auto a = make_plane(base);
    // Collinear with the base's edge x = 50, meeting it at (50, 40).
    const auto next = make_plane({P(50, 40, 0), P(50, 80, 0), P(50, 80, 30), P(50, 40, 30)});
    // The edges lie on one line but share just the point (50, 40, 0), a common length of zero,
    // which the overlapping mode must reject in either direction.
    EXPECT_EQ(find(*next, *a, true), 0);
    const auto next_reversed = make_plane({P(50, 80, 0), P(50, 40, 0), P(50, 40, 30), P(50, 80, 30)});
    EXPECT_EQ(find(*next_reversed, *a, true), 0);
}

TEST_F(ConnectionSearch, StopAtFirstAnswersOneAndAManualToleranceWidensTheSearch)
{
    class ManualSheet : public UnfoldSheetLink {
    public:
        bool GetManualConnectionTolerance(double& tolerance) const override
        {
            tolerance = 0.05;
            return true;
        }
    } sheet;
    const auto a = make_plane(base);
    const auto off = make_plane({P(50, 0.01, 0), P(50, 40, 0), P(50, 40, 30), P(50, 0.01, 30)});
    EXPECT_EQ(find(*off, *a, false), 0);
    unfold.SetUnfoldSheet(&sheet);
    // The offset of 0.01 is ten times the default 0.001 but well inside 0.05. find() is bypassed
    // because it passes false for the last argument, stop at first.
    EXPECT_EQ(unfold.FindConnection(*off, *a, connection, overlap, tolerance, false, true), 1);
    EXPECT_DOUBLE_EQ(tolerance, 0.05);
}

}  // namespace
