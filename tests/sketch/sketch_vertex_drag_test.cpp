// A vertex handle drag goes through the sketch's position parameter: it
// snaps to the grid and to snap points, binds the snap point it lands on at
// its last step, keeps the coordinates the vertex's constraint marks fix,
// and refuses marks that contradict each other and positions that are not
// finite, changing nothing.

#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/constraint_marks.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <limits>

namespace {

using sketch_test::expect_position_near;

class SketchVertexDrag : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
    }

    sketch_feature* make_rectangle(double width, double height)
    {
        return sketch_test::make_rectangle_sketch(part, plane, width, height);
    }

    // One handle drag step: flag 1 snaps, last binds the snap point.
    static bool drag(sketch_feature* sketch, int vertex, const SPAposition& to, bool snap, bool last)
    {
        // The answer of the drag itself. It is kept apart from the outcome of api_run, which is
        // expected to be ok even when the drag is refused, so a refusal shows only in this value.
        bool done = false;
        SPAposition taken;
        EXPECT_TRUE(api_run([&] {
                        // The vertex index serves directly as the id of the position parameter.
                        // The position handed back in taken is not looked at; the tests read the
                        // vertex instead.
                        done = sketch->set_PositionParameter(vertex, to, taken, snap ? 1 : 0, last ? 1 : 0);
                    }).ok());
        return done;
    }

    std::unique_ptr<model_test::active_root> active;
};

TEST_F(SketchVertexDrag, AHandleDragSnapsToTheGridOnlyWhenItSnaps)
{
    sketch_feature* sketch = make_rectangle(100.0, 60.0);
    plane->set_SnapOn(true);
    plane->set_SnapSpacingX(5.0);
    plane->set_SnapSpacingY(5.0);
    struct drag_case {
        SPAposition to;
        bool snap;
        double x, y;
    };
    // With a spacing of 5, 101.8 is 20.36 steps and goes to 20, giving 100, while 58.9 is 11.78
    // steps and goes to 12, giving 60. Likewise 113.1 gives 115 and 66.4 gives 65. The last row
    // repeats the first position without snapping and must keep it exactly.
    const drag_case cases[] = {
        {{101.8, 58.9, 0.0}, true, 100.0, 60.0},
        {{113.1, 66.4, 0.0}, true, 115.0, 65.0},
        {{101.8, 58.9, 0.0}, false, 101.8, 58.9},
    };
    // The cases share one sketch, so each drag starts from where the one before left the vertex.
    for (const drag_case& c : cases) {
        ASSERT_TRUE(drag(sketch, 2, c.to, c.snap, false));
        EXPECT_DOUBLE_EQ(sketch->get_VertexPosition(2).x(), c.x);
        EXPECT_DOUBLE_EQ(sketch->get_VertexPosition(2).y(), c.y);
    }
}

TEST_F(SketchVertexDrag, TheLastStepOnASnapPointAttachesTheVertex)
{
    (void)add_plate(100.0, 60.0);
    sketch_feature* sketch = make_rectangle(40.0, 40.0);
    // The snap points have to be collected before the drag. The target (99.2, 60.6) lies 1.0 from
    // the plate's corner (100, 60).
    ASSERT_TRUE(api_run([&] { plane->update_SnapPoints(snap_every_kind, sketch); }).ok());
    ASSERT_TRUE(drag(sketch, 2, {99.2, 60.6, 0.0}, true, false));
    expect_position_near(sketch->get_VertexPosition(2), 100.0, 60.0);
    EXPECT_FALSE(sketch->is_VertexAttached(2)) << "only the last step binds";
    ASSERT_TRUE(drag(sketch, 2, {99.2, 60.6, 0.0}, true, true));
    expect_position_near(sketch->get_VertexPosition(2), 100.0, 60.0);
    EXPECT_TRUE(sketch->is_VertexAttached(2));
}

TEST_F(SketchVertexDrag, AMarkedVertexSlidesAlongItsAxis)
{
    sketch_feature* sketch = make_rectangle(40.0, 40.0);
    // Vertex 2 keeps y = 40.
    ASSERT_TRUE(api_run([&] { new constraint_dimension2d(sketch->get_VertexEntity(2), 40.0, 1); }).ok());
    // The y of 52 is dropped and only x follows the handle. Snapping is off, so 50 is the handle's
    // own x and not a grid value.
    ASSERT_TRUE(drag(sketch, 2, {50.0, 52.0, 0.0}, false, false));
    EXPECT_DOUBLE_EQ(sketch->get_VertexPosition(2).x(), 50.0);
    EXPECT_DOUBLE_EQ(sketch->get_VertexPosition(2).y(), 40.0);
}

TEST_F(SketchVertexDrag, ContradictingMarksAndPositionsThatAreNotFiniteChangeNothing)
{
    sketch_feature* sketch = make_rectangle(40.0, 40.0);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One case for each coordinate. The z counts too, although the vertex moves in the plane: a
    // finite x and y do not save the third position.
    for (const SPAposition& to : {SPAposition(inf, 3.0, 0.0), SPAposition(5.0, nan, 0.0), SPAposition(1, 2, -inf)}) {
        EXPECT_FALSE(drag(sketch, 2, to, true, true));
        expect_position_near(sketch->get_VertexPosition(2), 40.0, 40.0);
    }
    // Both marks fix the same coordinate, one at 40 and one at 30, so no position meets both. The
    // drag is refused as a whole, and x does not move to 50 even though neither mark holds it.
    ASSERT_TRUE(api_run([&] {
                    new constraint_dimension2d(sketch->get_VertexEntity(2), 40.0, 1);
                    new constraint_dimension2d(sketch->get_VertexEntity(2), 30.0, 1);
                }).ok());
    EXPECT_FALSE(drag(sketch, 2, {50.0, 52.0, 0.0}, false, false));
    expect_position_near(sketch->get_VertexPosition(2), 40.0, 40.0);
}

}  // namespace
