#include "model/operations/parameter_names.h"
#include "model/operations/segment_fitting.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

namespace {

// The outline of the square 0..100 and one short edge off to the right.
class SegmentFitting : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        for (int i = 0; i < 4; ++i)
            add_line(corners[i], corners[(i + 1) % 4]);
        add_line({200, 0, 0}, {200, 10, 0});
    }
    void TearDown() override
    {
        for (ENTITY* e : edges)
            api_del_entity(e);
    }
    void add_line(const SPAposition& a, const SPAposition& b)
    {
        EDGE* edge = nullptr;
        ASSERT_TRUE(api_mk_ed_line(a, b, edge).ok());
        edges.add(edge);
    }
    ENTITY_LIST edges;
};

TEST_F(SegmentFitting, SegmentsReachTheirOutermostCrossings)
{
    struct Case {
        SPAposition start, end;
        bool bounded;
        bool moved;
        SPAposition fitted_start, fitted_end;
    };
    const Case cases[] = {
        // Inside, unbounded: out to both sides; the short edge's line is
        // crossed at (200, 50), which lies on neither edge, so it does not count.
        {{10, 50, 0}, {20, 50, 0}, false, true, {0, 50, 0}, {100, 50, 0}},
        // The direction decides which crossing is the start.
        {{20, 50, 0}, {10, 50, 0}, false, true, {100, 50, 0}, {0, 50, 0}},
        // Diagonal across the corners.
        {{10, 10, 0}, {20, 20, 0}, false, true, {0, 0, 0}, {100, 100, 0}},
        // Already on the outline: unchanged.
        {{0, 50, 0}, {100, 50, 0}, false, false, {0, 50, 0}, {100, 50, 0}},
        // Bounded: only crossings of the segment itself count.
        {{10, 50, 0}, {20, 50, 0}, true, false, {10, 50, 0}, {20, 50, 0}},
        {{-10, 50, 0}, {110, 50, 0}, true, true, {0, 50, 0}, {100, 50, 0}},
    };
    for (const Case& c : cases) {
        SPAposition start = c.start;
        SPAposition end = c.end;
        EXPECT_EQ(fit_segment_to_edges(start, end, edges, c.bounded), c.moved);
        EXPECT_NEAR(distance_to_point(start, c.fitted_start), 0.0, 1e-9);
        EXPECT_NEAR(distance_to_point(end, c.fitted_end), 0.0, 1e-9);
    }
}

TEST_F(SegmentFitting, DegenerateInputChangesNothing)
{
    SPAposition start(5, 5, 0);
    SPAposition end(5, 5, 0);
    EXPECT_FALSE(fit_segment_to_edges(start, end, edges, false));
    SPAposition other(6, 5, 0);
    EXPECT_FALSE(fit_segment_to_edges(start, other, ENTITY_LIST{}, false));
    EXPECT_EQ(other.x(), 6.0);
}

TEST(PointOnSegment, EndsAndInnerPointsLieOnItOthersNot)
{
    const SPAposition a(0, 0, 0), b(10, 0, 0);
    EXPECT_TRUE(is_point_on_segment(a, b, {5, 0, 0}));
    EXPECT_TRUE(is_point_on_segment(a, b, a));
    EXPECT_FALSE(is_point_on_segment(a, b, {11, 0, 0}));
    EXPECT_FALSE(is_point_on_segment(a, b, {5, 0.01, 0}));
}

TEST(ParameterNames, KnownIdsHaveTheirNames)
{
    EXPECT_EQ(get_parameter_name(36), "Offset Line ") << "the blank before the value's place stays";
    EXPECT_EQ(get_parameter_name(24), "");
    EXPECT_EQ(get_parameter_name(63), "Distance Between Rings");
    EXPECT_EQ(get_parameter_name(77), "Angle");
    EXPECT_EQ(get_parameter_name(119), "Length");
}

}  // namespace
