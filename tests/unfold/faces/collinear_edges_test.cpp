// Joining touching collinear straight edges of a loop into one new edge.

#include <gtest/gtest.h>

#include <cmath>

#include "face_test_bodies.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/collinear_edges.h"

namespace {

// Owns the edges of a test. Inputs are collected in made_ and edges created by the merge in
// new_edges_, two separate sets, because merging leaves its input edges alive and both have to be
// deleted.
class CollinearEdges : public FaceTest {
protected:
    ~CollinearEdges() override
    {
        for (EDGE* e : made_)
            api_del_entity(e);
        for (ENTITY* e : new_edges_)
            api_del_entity(e);
    }
    ENTITY* line(const SPAposition& a, const SPAposition& b)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_mk_ed_line(a, b, e).ok());
        made_.push_back(e);
        return e;
    }
    ENTITY* arc(const SPAposition& a, const SPAposition& mid, const SPAposition& b)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_arc_3pt(a, mid, b, false, e).ok());
        made_.push_back(e);
        return e;
    }
    // Runs the merge with default tolerances. New edges are added to new_edges_, which goes on
    // growing over several calls in one test, so its count means something only after a single
    // call.
    std::vector<ENTITY*> merge(const std::vector<ENTITY*>& input)
    {
        std::vector<ENTITY*> output;
        merge_collinear_edges(input, CollinearTolerances{}, output, new_edges_);
        return output;
    }
    static void expect_ends(ENTITY* e, const SPAposition& a, const SPAposition& b)
    {
        const EDGE* edge = static_cast<EDGE*>(e);
        EXPECT_LT((edge->start_pos() - a).len(), 1e-12);
        EXPECT_LT((edge->end_pos() - b).len(), 1e-12);
    }
    std::vector<EDGE*> made_;
    ENTITY_LIST new_edges_;
};

// The pieces 0 to 2, 2 to 7 and 7 to 10 must give one new edge and not a chain of intermediate
// ones. Edges that take no part are passed on as the same objects, in their old order.
TEST_F(CollinearEdges, ThreePiecesOfOneSideBecomeOneLine)
{
    ENTITY* top = line({10, 0, 0}, {10, 10, 0});
    ENTITY* back = line({10, 10, 0}, {0, 0, 0});
    const auto out =
        merge({line({0, 0, 0}, {2, 0, 0}), line({2, 0, 0}, {7, 0, 0}), line({7, 0, 0}, {10, 0, 0}), top, back});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(new_edges_.iteration_count(), 1);
    EXPECT_EQ(out[0], new_edges_.first());
    expect_ends(out[0], {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(out[1], top);
    EXPECT_EQ(out[2], back);
}

// The last edge, 0 to 4, ends where the first, 4 to 10, starts. The joined edge takes the first
// one's place and runs from 0 to 10, so the list shrinks from 4 to 3.
TEST_F(CollinearEdges, ALoopStartingMidSideJoinsItsLastEdgeToItsFirst)
{
    ENTITY* up = line({10, 0, 0}, {10, 10, 0});
    ENTITY* across = line({10, 10, 0}, {0, 0, 0});
    const auto out = merge({line({4, 0, 0}, {10, 0, 0}), up, across, line({0, 0, 0}, {4, 0, 0})});
    ASSERT_EQ(out.size(), 3u);
    expect_ends(out[0], {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(out[1], up);
    EXPECT_EQ(out[2], across);
}

// Each case gives the number of edges left. Folding back keeps both because the second line runs
// against the first, although they touch and are collinear. The null entry is dropped, and its
// neighbours stay apart since (1, 0, 0) and (5, 5, 0) do not touch.
TEST_F(CollinearEdges, WhatIsNotMerged)
{
    struct Case {
        const char* name;
        std::vector<ENTITY*> input;
        std::size_t expected;
    };
    // The two bends lie on either side of the default angle tolerance: 0.02 rad stays two edges,
    // 0.005 rad is joined into one.
    const double a002 = 0.02, a0005 = 0.005;
    const std::vector<Case> cases = {
        {"folding back over the first", {line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {2, 0, 0})}, 2},
        {"bent by 0.02 rad", {line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1 + std::cos(a002), std::sin(a002), 0})}, 2},
        {"an arc between two collinear lines",
         {line({0, 0, 0}, {1, 0, 0}), arc({1, 0, 0}, {2, 1, 0}, {3, 0, 0}), line({3, 0, 0}, {4, 0, 0})},
         3},
        {"a null entry", {line({0, 0, 0}, {1, 0, 0}), nullptr, line({5, 5, 0}, {6, 6, 0})}, 2},
        {"bent by 0.005 rad: merged",
         {line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1 + std::cos(a0005), std::sin(a0005), 0})},
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(merge(c.input).size(), c.expected) << c.name;
    // An empty loop gives an empty result.
    EXPECT_TRUE(merge({}).empty());
}

}  // namespace
