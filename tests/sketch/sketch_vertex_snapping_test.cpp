// Profile vertices snapped on their sketch plane: the grid is laid out from
// the vertex's own dimension reference, a snap point binds the vertex to it.

#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <vector>

namespace {

using sketch_test::expect_position_near;

class SketchVertexSnapping : public sketch_test::SketchPart {
protected:
    sketch_feature* make_square(double side)
    {
        sketch_feature* sketch = nullptr;
        EXPECT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        EXPECT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(4);
                        const SPAposition corners[] = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[i]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        EXPECT_TRUE(sketch->rebuild_Wire(true).ok());
        return sketch;
    }

    void snap_every(double spacing)
    {
        plane->set_SnapOn(true);
        plane->set_SnapSpacingX(spacing);
        plane->set_SnapSpacingY(spacing);
    }

    std::unique_ptr<model_test::active_root> active;
};

TEST_F(SketchVertexSnapping, TheGridIsCountedFromTheVertexsDimensionReference)
{
    active = std::make_unique<model_test::active_root>(root);
    sketch_feature* sketch = make_square(40.0);
    ASSERT_NE(sketch, nullptr);
    snap_every(5.0);
    sketch_vertex_dimensions* second = sketch->get_VertexDimensions(2);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(api_run([&] {
                    second->set_RelativeFlag(true);
                    second->set_ReferenceVertex(1);
                    EXPECT_TRUE(sketch->set_VertexPosition(1, {40.5, 0.0, 0.0}));
                    // Vertex 2 measured from vertex 1: 2.6 and 38.2 become 5
                    // and 40 from there, not the plane's 45, 40.
                    EXPECT_TRUE(sketch->set_VertexPosition(2, {43.1, 38.2, 0.0}, true));
                    // Vertex 3 measured from the sketch's origin.
                    EXPECT_TRUE(sketch->set_VertexPosition(3, {-3.1, 43.0, 0.0}, true));
                    // Without snapping the position is taken as it is.
                    EXPECT_TRUE(sketch->set_VertexPosition(0, {0.4, -0.3, 0.0}, false));
                }).ok());
    expect_position_near(sketch->get_VertexPosition(2), 45.5, 40.0);
    expect_position_near(sketch->get_VertexPosition(3), -5.0, 45.0);
    expect_position_near(sketch->get_VertexPosition(0), 0.4, -0.3);

    // With the plane's snap off the position is not rounded.
    plane->set_SnapOn(false);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->set_VertexPosition(2, {43.1, 38.2, 0.0}, true)); }).ok());
    expect_position_near(sketch->get_VertexPosition(2), 43.1, 38.2);
}

TEST_F(SketchVertexSnapping, ASnapPointHoldsTheVertexAndMakesItsDimensionsAbsolute)
{
    active = std::make_unique<model_test::active_root>(root);
    (void)add_plate(100.0, 60.0);
    sketch_feature* sketch = make_square(40.0);
    ASSERT_NE(sketch, nullptr);
    sketch_vertex_dimensions* second = sketch->get_VertexDimensions(2);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(api_run([&] {
                    second->set_RelativeFlag(true);
                    second->set_ReferenceVertex(1);
                    plane->update_SnapPoints(snap_every_kind, sketch);
                    EXPECT_TRUE(sketch->set_VertexPosition(2, {99.2, 60.6, 0.0}, true, false, true));
                    plane->clear_SnapPoints();
                }).ok());
    expect_position_near(sketch->get_VertexPosition(2), 100.0, 60.0);
    EXPECT_TRUE(sketch->is_VertexAttached(2));
    EXPECT_FALSE(second->get_Relative());
    EXPECT_FALSE(sketch->is_VertexAttached(1));

    // Set again without a snap point, the vertex lets it go.
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->set_VertexPosition(2, {50.0, 45.0, 0.0}, false, false, true)); })
                    .ok());
    EXPECT_FALSE(sketch->is_VertexAttached(2));
}

TEST_F(SketchVertexSnapping, AnArcResizedAboutItsCentreLetsItsEndsSnapPointsGo)
{
    active = std::make_unique<model_test::active_root>(root);
    (void)add_plate(100.0, 60.0);
    sketch_feature* sketch = make_square(40.0);
    ASSERT_NE(sketch, nullptr);
    // Side 1 an arc of 50, then its end vertex 2 held by the plate's corner
    // (100, 60).
    ASSERT_TRUE(api_run([&] {
                    EXPECT_TRUE(sketch->set_Radius(1, 50.0, false));
                    plane->update_SnapPoints(snap_every_kind, sketch);
                    EXPECT_TRUE(sketch->set_VertexPosition(2, {99.2, 60.6, 0.0}, true, false, true));
                    plane->clear_SnapPoints();
                }).ok());
    ASSERT_TRUE(sketch->is_VertexAttached(2));
    const SPAposition centre = sketch->get_ArcCenter(1);

    // A radius of 60 about the same centre takes vertex 2 off the corner.
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(sketch->set_Radius(1, 60.0, true)); }).ok());
    expect_position_near(sketch->get_ArcCenter(1), centre.x(), centre.y());
    EXPECT_NEAR(distance_to_point(sketch->get_VertexPosition(2), centre), 60.0, 1e-9);
    EXPECT_FALSE(sketch->is_VertexAttached(2));
}

}  // namespace
