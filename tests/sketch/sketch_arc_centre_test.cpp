// An arc of a sketch moved by its centre and resized about a locked centre:
// the centre snaps to a snap point and the arc's edge then follows that
// point; a constraint mark on an end vertex holds that vertex's coordinate
// and the radius follows from it; contradicting marks and centres that are
// not finite change nothing.

#include "model/operations/feature_attribute_finders.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/constraint_marks.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_point.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using sketch_test::expect_position_near;

// A 40 x 40 square whose side 1, from (40, 0) to (40, 40), bulges out to
// (50, 20): the arc about (25, 20) of radius 25.
class SketchArcCentre : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        sketch = make_bulged_square();
    }

    sketch_feature* make_bulged_square()
    {
        sketch_feature* made = sketch_test::make_rectangle_sketch(part, plane, 40.0, 40.0);
        SPAposition taken;
        EXPECT_TRUE(run([&] { return made->set_PositionParameter(~1, {50.0, 20.0, 0.0}, taken, 0, 0); }));
        EXPECT_TRUE(run([&] { return made->commit_Edit(); }));
        expect_position_near(made->get_ArcCenter(1), 25.0, 20.0);
        EXPECT_NEAR(made->get_Radius(1), 25.0, 1e-9);
        return made;
    }

    bool run(const std::function<bool()>& edit)
    {
        bool done = false;
        EXPECT_TRUE(api_run([&] { done = edit(); }).ok());
        return done;
    }

    void mark(int vertex, double value, int type)
    {
        ASSERT_TRUE(api_run([&] { new constraint_dimension2d(sketch->get_VertexEntity(vertex), value, type); }).ok());
    }

    std::unique_ptr<model_test::active_root> active;
    sketch_feature* sketch = nullptr;
};

TEST_F(SketchArcCentre, AnUnmarkedArcMovesRigidlyWithItsCentre)
{
    ASSERT_TRUE(run([&] { return sketch->move_ArcCenter(1, {30.0, 25.0, 0.0}); }));
    expect_position_near(sketch->get_ArcCenter(1), 30.0, 25.0);
    EXPECT_NEAR(sketch->get_Radius(1), 25.0, 1e-9);
    expect_position_near(sketch->get_VertexPosition(1), 45.0, 5.0);
    expect_position_near(sketch->get_VertexPosition(2), 45.0, 45.0);
    expect_position_near(sketch->get_MidPoint(1), 55.0, 25.0);
}

TEST_F(SketchArcCentre, AMarkedEndKeepsItsCoordinateAndSetsTheRadius)
{
    // Vertex 1 keeps y = 0; moved up by 5 with the centre it comes back to
    // the axis, the radius reaches it and vertex 2 goes radially onto the
    // circle.
    mark(1, 0.0, 1);
    ASSERT_TRUE(run([&] { return sketch->move_ArcCenter(1, {25.0, 25.0, 0.0}); }));
    const double r = std::sqrt(850.0);
    EXPECT_NEAR(sketch->get_Radius(1), r, 1e-9);
    expect_position_near(sketch->get_VertexPosition(1), 40.0, 0.0);
    expect_position_near(sketch->get_VertexPosition(2), 25.0 + 0.6 * r, 25.0 + 0.8 * r);
}

TEST_F(SketchArcCentre, ContradictingMarksAndCentresThatAreNotFiniteChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const SPAposition& to : {SPAposition(inf, 3.0, 0.0), SPAposition(5.0, nan, 0.0)})
        EXPECT_FALSE(run([&] { return sketch->move_ArcCenter(1, to, true, true); }));
    mark(1, 0.0, 1);
    mark(1, 3.0, 1);
    EXPECT_FALSE(run([&] { return sketch->move_ArcCenter(1, {25.0, 25.0, 0.0}); }));
    expect_position_near(sketch->get_ArcCenter(1), 25.0, 20.0);
    EXPECT_NEAR(sketch->get_Radius(1), 25.0, 1e-9);
    expect_position_near(sketch->get_VertexPosition(1), 40.0, 0.0);
    expect_position_near(sketch->get_VertexPosition(2), 40.0, 40.0);
}

TEST_F(SketchArcCentre, ACentreSnappedToAPointBindsTheEdgeWhichFollowsThePoint)
{
    // The plate before the sketch: a sketch snaps to what comes before it.
    flat_object* plate = add_plate(100.0, 60.0);
    sketch = make_bulged_square();
    ASSERT_TRUE(run([&] {
        plane->update_SnapPoints(snap_every_kind, sketch);
        return true;
    }));
    // Let go beside the plate's corner (100, 60): the centre lands on it.
    ASSERT_TRUE(run([&] { return sketch->move_ArcCenter(1, {99.6, 60.3, 0.0}, true, true); }));
    expect_position_near(sketch->get_ArcCenter(1), 100.0, 60.0);
    expect_position_near(sketch->get_VertexPosition(1), 115.0, 40.0);
    expect_position_near(sketch->get_VertexPosition(2), 115.0, 80.0);
    snap_point* bound = find_snap_point(sketch->get_Edge(1));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->get_Feature(), sketch);

    // The corner moves; told to follow, the arc moves its centre there.
    ASSERT_TRUE(run([&] {
        return plate->move_OutlineVertexInReference(sketch_test::outline_vertex_at(plate, 100.0, 60.0),
                                                    SPAposition(110.0, 60.0, 0.0));
    }));
    regenerate();
    SPAposition source;
    ASSERT_TRUE(find_snap_point(sketch->get_Edge(1))->get_LocalPosition(source));
    expect_position_near(source, 110.0, 60.0);
    ASSERT_TRUE(run([&] { return find_snap_point(sketch->get_Edge(1))->update_Owner(); }));
    expect_position_near(sketch->get_ArcCenter(1), 110.0, 60.0);
    EXPECT_NEAR(sketch->get_Radius(1), 25.0, 1e-9);
    expect_position_near(sketch->get_VertexPosition(1), 125.0, 40.0);
}

TEST_F(SketchArcCentre, AnEdgeOfAnotherSketchIsNotMovedByItsCentre)
{
    sketch_feature* other = sketch_test::make_rectangle_sketch(part, plane, 10.0, 10.0);
    EXPECT_FALSE(run([&] { return sketch->move_ArcCenter_of_Edge(other->get_Edge(1), {30, 20, 0}, false, false); }));
    ASSERT_TRUE(run([&] { return sketch->move_ArcCenter_of_Edge(sketch->get_Edge(1), {30, 20, 0}, false, false); }));
    expect_position_near(sketch->get_ArcCenter(1), 30.0, 20.0);
}

TEST_F(SketchArcCentre, ARadiusAboutALockedCentreSlidesAMarkedEndAlongItsLine)
{
    // Unmarked, vertex 1 goes radially onto the circle; with y = 0 fixed it
    // slides along the x axis (its side from vertex 0) instead; a circle
    // too small to reach that axis grows until it touches it.
    struct radius_case {
        bool marked;
        double radius;
        double x1, y1, x2, y2;
    };
    const radius_case cases[] = {
        {false, 30.0, 43.0, -4.0, 43.0, 44.0},
        {true, 30.0, 25.0 + std::sqrt(500.0), 0.0, 43.0, 44.0},
        {true, 15.0, 25.0, 0.0, 37.0, 36.0},
    };
    for (const radius_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marked " << c.marked << ", radius " << c.radius);
        sketch = make_bulged_square();
        if (c.marked)
            mark(1, 0.0, 1);
        ASSERT_TRUE(run([&] { return sketch->set_Radius(1, c.radius, true); }));
        expect_position_near(sketch->get_ArcCenter(1), 25.0, 20.0);
        expect_position_near(sketch->get_VertexPosition(1), c.x1, c.y1);
        expect_position_near(sketch->get_VertexPosition(2), c.x2, c.y2);
    }
}

}  // namespace
