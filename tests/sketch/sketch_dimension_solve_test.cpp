// Solving a sketch's vertex dimensions: a solve whose dimensions contradict
// each other cannot settle; it stops after its last pass and leaves every
// dimension reading what the profile measures.

#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch_test_support.h"

namespace {

using SketchDimensionSolve = sketch_test::SketchPart;

// A 40 x 30 rectangle whose top corners are measured from each other and
// disagree by 0.001 along x: the third corner (40, 30) is measured 40 from
// the fourth, which was then moved to (0.001, 30) and measured from the
// third. Each pass takes the third corner to 0.001 past where the fourth
// puts it, then the fourth 0.001 on after it: after 100 passes both have
// gone 0.1. The third corner's dimension, read before the fourth moved in
// the last pass, is read again: it measures 39.999.
TEST_F(SketchDimensionSolve, ASolveThatCannotSettleStopsAfterItsLastPassAndReadsEveryDimensionAgain)
{
    sketch_feature* sketch = sketch_test::make_rectangle_sketch(part, plane, 40.0, 30.0);
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(api_run([&] {
                    sketch_vertex_dimensions* third = sketch->get_VertexDimensions(2);
                    sketch_vertex_dimensions* fourth = sketch->get_VertexDimensions(3);
                    third->set_RelativeFlag(true);
                    third->set_ReferenceVertex(3);
                    third->update_Values();
                    (void)sketch->set_VertexPosition(3, SPAposition(0.001, 30.0, 0.0));
                    fourth->set_RelativeFlag(true);
                    fourth->set_ReferenceVertex(2);
                    fourth->update_Values();
                }).ok());
    ASSERT_NEAR(sketch->get_VertexDimensions(2)->get_StoredDistanceX(), 40.0, 1e-12);
    ASSERT_NEAR(sketch->get_VertexDimensions(3)->get_StoredDistanceX(), -39.999, 1e-12);

    bool solved = false;
    ASSERT_TRUE(api_run([&] { solved = sketch->solve_VertexDimensions(0, false); }).ok());
    EXPECT_TRUE(solved);
    sketch_test::expect_position_near(sketch->get_VertexPosition(0), 0.0, 0.0);
    sketch_test::expect_position_near(sketch->get_VertexPosition(1), 40.0, 0.0);
    sketch_test::expect_position_near(sketch->get_VertexPosition(2), 40.1, 30.0);
    sketch_test::expect_position_near(sketch->get_VertexPosition(3), 0.101, 30.0);
    EXPECT_NEAR(sketch->get_VertexDimensions(2)->get_StoredDistanceX(), 39.999, 1e-9);
    EXPECT_NEAR(sketch->get_VertexDimensions(3)->get_StoredDistanceX(), -39.999, 1e-9);
    for (int i = 0; i < sketch->get_VertexCount(); ++i) {
        const sketch_vertex_dimensions* d = sketch->get_VertexDimensions(i);
        double x = 0.0, y = 0.0;
        ASSERT_TRUE(d->get_DistanceX(x) && d->get_DistanceY(y)) << "vertex " << i;
        EXPECT_NEAR(d->get_StoredDistanceX(), x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(d->get_StoredDistanceY(), y, 1e-9) << "vertex " << i;
    }
}

}  // namespace
