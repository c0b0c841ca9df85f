/*
 * Checks how loose edges are ordered into one contour and how their distinct end points are
 * gathered. The fixture makes a 10 x 10 square of four line edges and one stray edge far from it,
 * and the tests pass them in shuffled or partial lists. The lists only refer to the edges; the
 * fixture keeps ownership and deletes them after each test.
 */
#include <gtest/gtest.h>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/edge.h"
#include "export/contours/edge_chains.h"
#include "unfold/construction/edge_builders.h"

namespace {

class EdgeChains : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SPAposition c[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        // The modulo closes the square: side 3 runs from c[3] back to c[0].
        for (int i = 0; i < 4; ++i)
            sides_[i] = make_line_edge(c[i], c[(i + 1) % 4]);
        stray_ = make_line_edge({50, 50, 0}, {60, 50, 0});
    }
    void TearDown() override
    {
        for (EDGE* e : sides_)
            api_delent(e);
        api_delent(stray_);
    }

    static ENTITY_LIST list_of(std::initializer_list<EDGE*> edges)
    {
        ENTITY_LIST list;
        for (EDGE* e : edges)
            list.add(e);
        return list;
    }

    EDGE* sides_[4] = {};
    EDGE* stray_ = nullptr;
};

TEST_F(EdgeChains, SquareIsChainedInOrderAndStopsAtClosure)
{
    const ENTITY_LIST chain = order_contour_edges(list_of({sides_[0], sides_[2], sides_[1], sides_[3]}));
    ASSERT_EQ(chain.iteration_count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chain[i], sides_[i]) << i;

    // The stray edge shares no corner with the square, so it must be left out although it comes
    // second in the input.
    const ENTITY_LIST without_stray =
        order_contour_edges(list_of({sides_[0], stray_, sides_[3], sides_[2], sides_[1]}));
    ASSERT_EQ(without_stray.iteration_count(), 4);
    EXPECT_FALSE(without_stray.contains(stray_));
    // The chain grows at its free end (the end of side 0) and keeps each
    // edge's own direction.
    EXPECT_EQ(without_stray[1], sides_[1]);
}

TEST_F(EdgeChains, OpenChainKeepsWhatJoins)
{
    const ENTITY_LIST open = order_contour_edges(list_of({sides_[0], sides_[1], stray_}));
    ASSERT_EQ(open.iteration_count(), 2);
    EXPECT_EQ(order_contour_edges(ENTITY_LIST()).iteration_count(), 0);
}

TEST_F(EdgeChains, UniqueEndPoints)
{
    // Eight edge ends reduce to four corners in order of first sight: side 0 gives (0, 0, 0) and
    // (10, 0, 0), side 2 adds (0, 10, 0) at index 3.
    const GePointArray points = collect_unique_edge_end_points(list_of({sides_[0], sides_[1], sides_[2], sides_[3]}));
    ASSERT_EQ(points.GetSize(), 4);
    EXPECT_EQ(points[0].AsVector(), GeVector3(0, 0, 0));
    EXPECT_EQ(points[1].AsVector(), GeVector3(10, 0, 0));
    EXPECT_EQ(points[3].AsVector(), GeVector3(0, 10, 0));

    EDGE* circle = make_circle_edge({0, 0, 0}, 3);
    EXPECT_EQ(collect_unique_edge_end_points(list_of({circle})).GetSize(), 0);  // start equals end
    api_delent(circle);
}

}  // namespace
