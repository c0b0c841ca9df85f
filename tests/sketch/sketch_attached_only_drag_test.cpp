// A drag in attached-only mode (how a vertex dimension solve moves the
// vertices that follow their origin) carries an arc along with the vertex
// that starts it: the arc's centre and mid point move by the vertex's
// displacement, so the arc keeps its radius instead of the vertex being
// pulled back onto the old circle. The last vertex carries no arc, and a
// vertex at the end of an arc carries it only when it is vertex 0. Solving
// the dimensions of a sketch whose origin moved translates the whole
// profile, arc centres included.

#include "model/objects/part_regeneration.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using sketch_test::expect_position_near;

// The point of the circle (centre, radius) that p projects onto radially.
SPAposition radially_onto_circle(const SPAposition& p, const SPAposition& centre, double radius)
{
    const SPAvector away = p - centre;
    return centre + (radius / away.len()) * away;
}

class AttachedOnlyDrag : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
    }

    // A 40 x 40 square with its corner at `corner` and side `side` bulged
    // out through `through`.
    sketch_feature* square_with_arc(const SPAposition& corner, int side, const SPAposition& through)
    {
        sketch_feature* made = sketch_test::make_rectangle_sketch(part, plane, 40.0, 40.0);
        const SPAvector shift = corner - SPAposition(0, 0, 0);
        if (shift.len() > 0.0) {
            EXPECT_TRUE(api_run([&] {
                            for (int i = 0; i < 4; ++i)
                                made->move_Vertex(i, made->get_VertexPosition(i) + shift);
                        }).ok());
            EXPECT_TRUE(made->rebuild_Wire(true).ok());
        }
        SPAposition taken;
        EXPECT_TRUE(edit_ok([&] { return made->set_PositionParameter(~side, through, taken, 0, 0); }));
        EXPECT_TRUE(edit_ok([&] { return made->commit_Edit(); }));
        EXPECT_NEAR(made->get_Radius(side), 25.0, 1e-9);
        return made;
    }

    bool edit_ok(const std::function<bool()>& edit)
    {
        bool done = false;
        EXPECT_TRUE(api_run([&] { done = edit(); }).ok());
        return done;
    }

    std::unique_ptr<model_test::active_root> active;
};

TEST_F(AttachedOnlyDrag, TheVertexStartingAnArcCarriesItsCentreAlong)
{
    // Side 1 through (50, 20): arc about (25, 20) from vertex 1 to vertex 2.
    // Side 3 through (-10, 20): arc about (15, 20) from vertex 3 to vertex 0.
    struct carry_case {
        std::string name;
        int side;
        SPAposition through;
        int vertex;
        SPAposition to;
        bool attached_only;
        SPAvector carried;  // how far the arc's centre moves
    };
    const carry_case cases[] = {
        {"vertex 1 starts the arc", 1, {50, 20, 0}, 1, {43, 4, 0}, true, {3, 4, 0}},
        {"vertex 0 ends the closing arc", 3, {-10, 20, 0}, 0, {3, -4, 0}, true, {3, -4, 0}},
        {"vertex 2 ends the arc", 1, {50, 20, 0}, 2, {46, 44, 0}, true, {0, 0, 0}},
        {"the last vertex starts the arc", 3, {-10, 20, 0}, 3, {3, 44, 0}, true, {0, 0, 0}},
        {"not attached-only", 1, {50, 20, 0}, 1, {43, 4, 0}, false, {0, 0, 0}},
    };
    for (const carry_case& c : cases) {
        SCOPED_TRACE(c.name);
        sketch_feature* sketch = square_with_arc({0, 0, 0}, c.side, c.through);
        const SPAposition centre = sketch->get_ArcCenter(c.side) + c.carried;
        EXPECT_TRUE(edit_ok([&] { return sketch->drag_Vertex(c.vertex, c.to, false, false, c.attached_only); }));
        expect_position_near(sketch->get_ArcCenter(c.side), centre.x(), centre.y());
        EXPECT_NEAR(sketch->get_Radius(c.side), 25.0, 1e-9);
        // A carried arc leaves the vertex where it was dragged; an arc that
        // stays takes the vertex radially onto its circle.
        const SPAposition lands = radially_onto_circle(c.to, centre, 25.0);
        expect_position_near(sketch->get_VertexPosition(c.vertex), lands.x(), lands.y());
        if (c.carried.len() == 0.0) {
            // The vertex stayed on the circle: the mid point is the circle's
            // point on the chord's bisector.
            const SPAposition mid = sketch->get_MidPoint(c.side);
            const SPAposition start = sketch->get_VertexPosition(c.side);
            const SPAposition end = sketch->get_VertexPosition((c.side + 1) % 4);
            EXPECT_NEAR(distance_to_point(mid, centre), 25.0, 1e-9);
            EXPECT_NEAR(distance_to_point(mid, start), distance_to_point(mid, end), 1e-9);
        }
        if (c.carried.len() > 0.0 && c.side == c.vertex) {
            // The straight side before a vertex that starts the arc has its
            // centre at its new chord middle.
            const int before = (c.vertex + 3) % 4;
            const SPAposition a = sketch->get_VertexPosition(before);
            const SPAposition b = sketch->get_VertexPosition(c.vertex);
            expect_position_near(sketch->get_ArcCenter(before), (a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
        }
    }
}

// The sketch's origin is the start of a line projected from the plate's
// right side; the plate's side moved 20 along x moves the origin, and the
// solve in attached-only mode translates the whole square, its arc with it.
TEST_F(AttachedOnlyDrag, SolvingAfterTheOriginMovedTranslatesTheArcCentre)
{
    flat_object* plate = add_plate(100.0, 60.0);
    sketch_feature* sketch = square_with_arc({100, 0, 0}, 1, {150, 20, 0});
    projected_edge* side = sketch_test::make_projected_edge_origin(sketch, plane, plate, 100.0, 30.0);
    ASSERT_NE(side, nullptr);
    expect_position_near(sketch->get_ArcCenter(1), 125.0, 20.0);

    ASSERT_TRUE(plate->move_OutlineVertex(sketch_test::outline_vertex_at(plate, 100.0, 0.0), {120.0, 0.0, 0.0}, true));
    ASSERT_TRUE(plate->move_OutlineVertex(sketch_test::outline_vertex_at(plate, 100.0, 60.0), {120.0, 60.0, 0.0}, true));
    // The plate's outline rebuilt, then the line read from it again.
    ASSERT_FALSE(plate->regenerate_placement().is_error());
    ASSERT_FALSE(plate->regenerate_flat().is_error());
    ASSERT_FALSE(side->regenerate_placement().is_error());
    SPAposition origin;
    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    expect_position_near(origin, 120.0, 0.0);

    EXPECT_TRUE(edit_ok([&] { return sketch->solve_VertexDimensions(0, true); }));
    const SPAposition corners[] = {{120, 0, 0}, {160, 0, 0}, {160, 40, 0}, {120, 40, 0}};
    for (int i = 0; i < 4; ++i)
        expect_position_near(sketch->get_VertexPosition(i), corners[i].x(), corners[i].y());
    expect_position_near(sketch->get_ArcCenter(1), 145.0, 20.0);
    EXPECT_NEAR(sketch->get_Radius(1), 25.0, 1e-9);
    expect_position_near(sketch->get_MidPoint(1), 170.0, 20.0);
}

}  // namespace
