// A dragged vertex with a constraint mark: the mark fixes its coordinate
// first; beside an arc the vertex then goes onto the arc's circle along its
// straight neighbour's line, which with the neighbour on the mark's axis is
// the line x = const or y = const, so the vertex lands where that line
// meets the circle (the meeting nearer the wanted point). Grid snapping is
// off for such a drag. With the marks-only-when-attached argument a mark
// holds only on a vertex attached to a snap point.

#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/constraint_marks.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <functional>
#include <string>

namespace {

using sketch_test::expect_position_near;

// A 40 x 40 square with one side bulged out through the mid point given:
// side 1 through (50, 20) makes the arc about (25, 20), side 2 through
// (20, 50) the arc about (20, 25); both have radius 25.
class MarkedVertexDrag : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
    }

    sketch_feature* bulged_square(int side, const SPAposition& through)
    {
        sketch_feature* made = sketch_test::make_rectangle_sketch(part, plane, 40.0, 40.0);
        SPAposition taken;
        EXPECT_TRUE(run_edit([&] { return made->set_PositionParameter(~side, through, taken, 0, 0); }));
        EXPECT_TRUE(run_edit([&] { return made->commit_Edit(); }));
        EXPECT_NEAR(made->get_Radius(side), 25.0, 1e-9);
        return made;
    }

    bool run_edit(const std::function<bool()>& edit)
    {
        bool done = false;
        EXPECT_TRUE(api_run([&] { done = edit(); }).ok());
        return done;
    }

    void add_mark(sketch_feature* sketch, int vertex, double value, int type)
    {
        ASSERT_TRUE(api_run([&] { new constraint_dimension2d(sketch->get_VertexEntity(vertex), value, type); }).ok());
    }

    std::unique_ptr<model_test::active_root> active;
};

TEST_F(MarkedVertexDrag, BesideAnArcTheMarkedVertexLandsWhereItsAxisMeetsTheCircle)
{
    // Grid points every 7: none of the expected points lies on one, so a
    // drag that still snapped would miss them.
    plane->set_SnapOn(true);
    plane->set_SnapSpacingX(7.0);
    plane->set_SnapSpacingY(7.0);
    struct drag_case {
        std::string name;
        int side;             // the bulged side
        SPAposition through;  // its mid point
        int vertex;
        double mark_value;
        int mark_type;  // 0 fixes x, 1 fixes y
        SPAposition to;
        SPAposition lands;    // where the axis meets the circle, nearer `to`
        SPAposition arc_mid;  // the arc's new mid point
    };
    // Right arc (x - 25)^2 + (y - 20)^2 = 625 meets y = 40 and y = 0 at
    // x = 40 and x = 10; top arc (x - 20)^2 + (y - 25)^2 = 625 meets x = 40
    // and x = 0 at y = 40 and y = 10. A vertex moved to x = 10 or y = 10
    // makes the arc a half circle about its unmoved centre.
    const drag_case cases[] = {
        {"arriving arc, y fixed, near end kept", 1, {50, 20, 0}, 2, 40.0, 1, {47, 52, 0}, {40, 40, 0}, {50, 20, 0}},
        {"arriving arc, y fixed, far meeting", 1, {50, 20, 0}, 2, 40.0, 1, {14, 47, 0}, {10, 40, 0}, {45, 35, 0}},
        {"leaving arc, y fixed", 1, {50, 20, 0}, 1, 0.0, 1, {12, -6, 0}, {10, 0, 0}, {45, 5, 0}},
        {"leaving arc, x fixed", 2, {20, 50, 0}, 2, 40.0, 0, {33, 14, 0}, {40, 10, 0}, {35, 45, 0}},
        {"arriving arc, x fixed, near end kept", 2, {20, 50, 0}, 3, 0.0, 0, {-5, 44, 0}, {0, 40, 0}, {20, 50, 0}},
        {"arriving arc, x fixed, far meeting", 2, {20, 50, 0}, 3, 0.0, 0, {6, 8, 0}, {0, 10, 0}, {5, 45, 0}},
    };
    for (const drag_case& c : cases) {
        SCOPED_TRACE(c.name);
        sketch_feature* sketch = bulged_square(c.side, c.through);
        const SPAposition centre = sketch->get_ArcCenter(c.side);
        add_mark(sketch, c.vertex, c.mark_value, c.mark_type);
        EXPECT_TRUE(run_edit([&] { return sketch->drag_Vertex(c.vertex, c.to, true, false, false); }));
        expect_position_near(sketch->get_VertexPosition(c.vertex), c.lands.x(), c.lands.y());
        expect_position_near(sketch->get_ArcCenter(c.side), centre.x(), centre.y());
        EXPECT_NEAR(sketch->get_Radius(c.side), 25.0, 1e-9);
        expect_position_near(sketch->get_MidPoint(c.side), c.arc_mid.x(), c.arc_mid.y());
    }
}

// Vertex 2 of a 40 x 40 square attached to the plate's corner (100, 60)
// and marked y = 60; vertex 3, free, marked y = 40.
TEST_F(MarkedVertexDrag, WithMarksOnlyWhenAttachedOnlyAnAttachedVertexKeepsItsMark)
{
    (void)add_plate(100.0, 60.0);
    sketch_feature* sketch = sketch_test::make_rectangle_sketch(part, plane, 40.0, 40.0);
    ASSERT_TRUE(api_run([&] { plane->update_SnapPoints(snap_every_kind, sketch); }).ok());
    SPAposition taken;
    ASSERT_TRUE(run_edit([&] { return sketch->set_PositionParameter(2, {99.2, 60.6, 0.0}, taken, 1, 1); }));
    ASSERT_TRUE(sketch->is_VertexAttached(2));
    ASSERT_FALSE(sketch->is_VertexAttached(3));
    add_mark(sketch, 2, 60.0, 1);
    add_mark(sketch, 3, 40.0, 1);

    struct attach_case {
        int vertex;
        bool marks_only_when_attached;
        SPAposition to;
        SPAposition lands;
    };
    const attach_case cases[] = {
        {3, false, {-6, 47, 0}, {-6, 40, 0}},  // free, every mark holds
        {3, true, {-6, 47, 0}, {-6, 47, 0}},   // free, its mark is passed over
        {2, false, {90, 70, 0}, {90, 60, 0}},  // attached, every mark holds
        {2, true, {90, 70, 0}, {90, 60, 0}},   // attached, its mark holds
    };
    for (const attach_case& c : cases) {
        SCOPED_TRACE("vertex " + std::to_string(c.vertex) +
                     (c.marks_only_when_attached ? ", marks only when attached" : ", all marks"));
        EXPECT_TRUE(run_edit([&] { return sketch->drag_Vertex(c.vertex, c.to, false, false, c.marks_only_when_attached); }));
        expect_position_near(sketch->get_VertexPosition(c.vertex), c.lands.x(), c.lands.y());
        EXPECT_EQ(sketch->is_VertexAttached(c.vertex), c.vertex == 2) << "a drag without update keeps the binding";
    }
}

}  // namespace
