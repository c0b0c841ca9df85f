// Reference dimensions: radius and diameter texts, placement drags that
// never change a value, view kinds and the reference dimension tool.

#include <cmath>
#include <numbers>

#include "display/display_geometry.h"
#include "display/reference_dimension_display_object.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

// Reports a busy reference dimension tool for as long as it lives. The constructor puts it into
// the shared slot and the destructor empties the slot without restoring an earlier occupant, so
// use one at a time and let scope end it.
class busy_reference_tool : public display::ToolStates {
public:
    busy_reference_tool() { NeighbourSlot<display::ToolStates>::install(this); }
    ~busy_reference_tool() override { NeighbourSlot<display::ToolStates>::install(nullptr); }
    display::ToolState current() override
    {
        display::ToolState s;
        s.active_tool = display::tool_reference_dimension;
        s.busy = true;
        return s;
    }
};

// Joins a reference dimension to an owner whose parameter holds 42, a value unrelated to any
// geometry here, so that a drag writing to the owner would show. Tests lay the dimension out with
// a Set call, then read its shape or draw it.
class ReferenceDimension : public ::testing::Test {
protected:
    void SetUp() override
    {
        entity->set_Entity(owner.get());
        entity->set_Visible(true);
        owner->values[reference_parameter_id] = 42;
    }
    void TearDown() override { entity->set_Entity(nullptr); }
    // Returns the drawn texts in order. A diameter gives two, its text and the overlay, so the
    // tests compare whole lists.
    std::vector<std::string> texts(IVMDisplayObjectFilter* filter)
    {
        std::vector<std::string> found;
        for (const auto& q : draw(object.get(), filter))
            if (q.kind == vm_primitive_kind::text)
                found.push_back(q.text);
        return found;
    }

    fixed_options options;
    scoped_owner owner;
    // Declared ahead of the next two members, which query it. Members are initialised in
    // declaration order, so this order has to stay.
    InterfacePtr<IQVLReferenceDimension> dimension = create<IQVLReferenceDimension>(CLSID_qvl_reference_dimension);
    InterfacePtr<EntityDisplayObject> entity = dimension.query<EntityDisplayObject>();
    InterfacePtr<IVMDisplayObject> object = dimension.query<IVMDisplayObject>();
    InterfacePtr<vm_view> view = test_view();
};

// The measured value is 2 x 12.5 = 25. Its sign is made of two texts, "O25" and the overlay " /",
// and the line runs across the centre from -12.5 to 12.5 on the x axis.
TEST_F(ReferenceDimension, ADiameterShowsTheSignOverTwiceTheRadius)
{
    dimension->SetDiameter(origin, 12.5, origin, x_axis, y_axis, 3);
    const DimensionShape& s = dimension->get_Shape();
    EXPECT_DOUBLE_EQ(s.measured, 25);
    EXPECT_EQ(texts(model_filter().get()), (std::vector<std::string>{"O25", " /"}));
    expect_near(s.t, {-12.5, 0, 0});
    expect_near(s.u, {12.5, 0, 0});
}

TEST_F(ReferenceDimension, RadiusTextAndTheLineFromTheLeader)
{
    // The arc runs from 0 to 90 degrees.
    dimension->SetRadius(origin, 10, 0, std::numbers::pi / 2, origin, x_axis, y_axis, 3);
    EXPECT_EQ(texts(model_filter().get()), (std::vector<std::string>{"R10"}));
    // With the line starting at the leader, a leader of at least the radius
    // leaves no radius line: only the arrow at the arc.
    dimension->set_DisplayOptions(reference_radius_from_leader);
    dimension->set_LeaderLength(15);
    // Lays the radius out again with the new option and leader length. The leader of 15 exceeds
    // the radius of 10, so both ends of the line fall on one point.
    dimension->SetRadius(origin, 10, 0, std::numbers::pi / 2, origin, x_axis, y_axis, 3);
    const DimensionShape& s = dimension->get_Shape();
    expect_near(s.t, s.u);
}

// Pairs the display kind given to a dimension with the type of view asked to draw it, and says
// whether something should appear.
struct view_case {
    int display_kind;
    const char* filter;  // empty: a view with none of the three types
    bool drawn;
};

class ReferenceViews : public ReferenceDimension, public ::testing::WithParamInterface<view_case> {};

TEST_P(ReferenceViews, EachViewDrawsItsOwnKindAndAnUntypedViewDrawsAll)
{
    // The geometry is the same in all cases, so the kind and the filter alone decide the outcome.
    dimension->SetLinear(origin, {100, 0, 0}, y_axis, origin, z_axis, GetParam().display_kind);
    auto filter = vm_make<kind_filter>(GetParam().filter);
    EXPECT_EQ(!draw(object.get(), filter.get()).empty(), GetParam().drawn);
}

// Kind 5 appears in the bend simulator and kind 3 in the model; kind 3 is left out of the
// simulator and kind 4 out of the model. With the empty filter, kinds 2 and 5 are both drawn.
INSTANTIATE_TEST_SUITE_P(Kinds, ReferenceViews,
                         ::testing::Values(view_case{5, display_type_bend_simulator, true},
                                           view_case{3, display_type_bend_simulator, false},
                                           view_case{4, display_type_model, false},
                                           view_case{3, display_type_model, true}, view_case{2, "", true},
                                           view_case{5, "", true}));

TEST_F(ReferenceDimension, LinesThatDoNotMeetSuppressTheAngle)
{
    // The lines y = 0 and y = 5 are parallel, so there is no apex. The dimension suppresses itself
    // and draws nothing.
    dimension->SetAngularByPoints(origin, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, origin, x_axis, y_axis, 3);
    EXPECT_TRUE(dimension->is_Suppressed());
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    // These segments do not touch, but extended they meet at the origin at a right angle, which is
    // enough for a text of 90. The new layout also lifts the suppression.
    dimension->SetAngularByPoints({2, 0, 0}, {10, 0, 0}, {0, 2, 0}, {0, 10, 0}, origin, x_axis, y_axis, 3);
    EXPECT_FALSE(dimension->is_Suppressed());
    EXPECT_EQ(dimension->get_Shape().text, "90");
}

struct drag_case {
    const char* name;
    int kind;
};

class ReferenceDrags : public ReferenceDimension, public ::testing::WithParamInterface<drag_case> {};

// Takes the four kinds through one drag, from (6, 6) to (0, 20), and compares the state before and
// after. Placement has to change; the measured value and the owner's parameter must not.
TEST_P(ReferenceDrags, MoveOnlyThePlacementNeverTheValue)
{
    switch (GetParam().kind) {
    case dimension_linear:
        dimension->SetLinear(origin, {100, 0, 0}, y_axis, origin, z_axis, 3);
        break;
    case dimension_angular:
        dimension->SetAngularByApex(origin, x_axis, y_axis, z_axis, 3);
        break;
    case dimension_radius:
        // A half circle, so the drag's end at 90 degrees lies within the arc.
        dimension->SetRadius(origin, 10, 0, std::numbers::pi, origin, x_axis, y_axis, 3);
        break;
    default:
        dimension->SetDiameter(origin, 10, origin, x_axis, y_axis, 3);
        break;
    }
    const double measured = dimension->get_Shape().measured;
    const double offset = dimension->get_Offset(), arc = dimension->get_ArcRadius();
    const double angle = dimension->get_PlacementAngle();
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 6, 6).get()));
    EXPECT_TRUE(entity->OnDrag(at_model(view.get(), 0, 20).get()));
    entity->OnEndDrag(at_model(view.get(), 0, 20).get());
    // Still the number SetUp stored: the drag has not written to the owner.
    EXPECT_DOUBLE_EQ(owner->values[reference_parameter_id], 42) << GetParam().name;
    EXPECT_NEAR(dimension->get_Shape().measured, measured, 1e-9);
    // Where a placement is kept depends on the kind: as an offset, an arc radius or an angle. A
    // change in one of the three is therefore enough.
    const bool moved = dimension->get_Offset() != offset || dimension->get_ArcRadius() != arc ||
                       dimension->get_PlacementAngle() != angle;
    EXPECT_TRUE(moved) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReferenceDrags,
                         ::testing::Values(drag_case{"linear", dimension_linear},
                                           drag_case{"angular", dimension_angular},
                                           drag_case{"radius", dimension_radius},
                                           drag_case{"diameter", dimension_diameter}));

TEST_F(ReferenceDimension, NoHoverWhileTheReferenceToolPicks)
{
    dimension->SetLinear(origin, {100, 0, 0}, y_axis, origin, z_axis, 3);
    // The text position is a spot known to lie on the dimension. The first hit test proves it, so
    // the later miss can only come from the tool.
    const vm_vec3 text = dimension->get_Shape().text_position;
    double distance = 0;
    EXPECT_TRUE(entity->HitTest(at_model(view.get(), text.x, text.y).get(), view, 3, 5, distance));
    // Active from here to the end of the test.
    busy_reference_tool tool;
    EXPECT_FALSE(entity->HitTest(at_model(view.get(), text.x, text.y).get(), view, 3, 5, distance));
}

}  // namespace

namespace {
// Leader length and display options for a diameter of radius 10, with the number of arrows to
// expect.
struct arrow_case {
    const char* name;
    double leader;
    int options;
    std::size_t arrows;
};

class ReferenceArrows : public ReferenceDimension, public ::testing::WithParamInterface<arrow_case> {};

TEST_P(ReferenceArrows, ADiameterHasTwoArrowsOnlyWithALeaderInsideTheCircle)
{
    // Length and options are set before SetDiameter, so a single layout takes both into account.
    dimension->set_LeaderLength(GetParam().leader);
    dimension->set_DisplayOptions(GetParam().options);
    dimension->SetDiameter(origin, 10, origin, x_axis, y_axis, 3);
    const auto p = draw(object.get(), model_filter().get());
    // Each arrow is one pair of filled triangles.
    EXPECT_EQ(count_of(p, vm_primitive_kind::triangles), GetParam().arrows) << GetParam().name;
}

// Against the radius of 10, a leader of 5 ends inside the circle and gives two arrows, while 0 and
// 15 give one. With the line beside the circle, a leader of 5 gives two as well.
INSTANTIATE_TEST_SUITE_P(Leaders, ReferenceArrows,
                         ::testing::Values(arrow_case{"inside", 5, 0, 2}, arrow_case{"no leader", 0, 0, 1},
                                           arrow_case{"outside the circle", 15, 0, 1},
                                           arrow_case{"line beside the circle", 5, reference_diameter_outside, 2}));

// In this mode the leader length is the distance of the dimension line from the centre, here 20
// along x, and the line spans the diameter from y -10 to 10.
TEST_F(ReferenceDimension, ADiameterBesideTheCircleHasExtensionLinesAndItsTextBesideTheLine)
{
    dimension->set_LeaderLength(20);
    dimension->set_DisplayOptions(reference_diameter_outside);
    dimension->SetDiameter(origin, 10, origin, x_axis, y_axis, 3);
    const DimensionShape& s = dimension->get_Shape();
    // The diameter runs along y, its line 20 out along x.
    expect_near(s.g, {0, -10, 0});
    expect_near(s.t, {20, -10, 0});
    expect_near(s.u, {20, 10, 0});
    EXPECT_NEAR(s.text_position.y, 0, 1e-9);
    // The text is centred along the line and set off from it by the configured gap. The absolute
    // value accepts either side.
    EXPECT_NEAR(std::abs(s.text_position.x - 20), options.values.offset_from_dim_line, 1e-9);
}
}  // namespace

namespace {

// A radius leader follows the pointer over its arc and, dragged beyond the
// arc, stays at the nearer arc end; a diameter's leader follows anywhere.
TEST_F(ReferenceDimension, ARadiusDraggedPastItsArcStaysAtTheNearerEnd)
{
    dimension->SetRadius(origin, 10, 0, std::numbers::pi / 2, origin, x_axis, y_axis, 3);
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 6, 6).get()));
    ASSERT_TRUE(entity->OnDrag(at_model(view.get(), 0, 20).get()));
    // The pointer at (0, 20) is at 90 degrees, exactly the arc's end, and the leader length is its
    // distance from the centre.
    EXPECT_NEAR(dimension->get_PlacementAngle(), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(dimension->get_LeaderLength(), 20.0, 1e-9);
    // Below the X axis, nearer the arc's start than its end.
    ASSERT_TRUE(entity->OnDrag(at_model(view.get(), 15, -3).get()));
    // The pointer at (15, -3) is about 11.3 degrees before the arc's start but 101.3 degrees from
    // its end, so the angle settles at 0.
    EXPECT_NEAR(dimension->get_PlacementAngle(), 0.0, 1e-9);
    entity->OnEndDrag(at_model(view.get(), 15, -3).get());

    dimension->SetDiameter(origin, 10, origin, x_axis, y_axis, 3);
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 6, 6).get()));
    ASSERT_TRUE(entity->OnDrag(at_model(view.get(), 0, -20).get()));
    // Straight down is reported as 270 degrees and not as -90. A diameter has no arc to stay
    // within, so the angle is taken as it is.
    EXPECT_NEAR(dimension->get_PlacementAngle(), 3 * std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(dimension->get_LeaderLength(), 20.0, 1e-9);
    entity->OnEndDrag(at_model(view.get(), 0, -20).get());
}

}  // namespace

namespace {

// The entity's own text (a custom one, with its own sign or unit) is what
// is drawn; the object's "R"/"O" and value stand in only without one.
struct entity_text_case {
    // The text and overlay given to the object, and the list of texts that should be drawn from
    // them in order.
    const char* name;
    int kind;
    const char* text;
    const char* overlay;
    std::vector<std::string> drawn;
};

class ReferenceEntityTexts : public ReferenceDimension, public ::testing::WithParamInterface<entity_text_case> {};

TEST_P(ReferenceEntityTexts, TheEntitysTextIsDrawnAndSurvivesAPlacementDrag)
{
    const entity_text_case& c = GetParam();
    // Set before the layout, and not set again after the drag.
    dimension->set_Text(c.text, c.overlay);
    switch (c.kind) {
    case dimension_linear:
        dimension->SetLinear(origin, {100, 0, 0}, y_axis, origin, z_axis, 3);
        break;
    case dimension_radius:
        // The arc is a full circle, so the drag's end at 90 degrees lies on it.
        dimension->SetRadius(origin, 5, 0, 2 * std::numbers::pi, origin, x_axis, y_axis, 3);
        break;
    default:
        dimension->SetDiameter(origin, 5, origin, x_axis, y_axis, 3);
        break;
    }
    EXPECT_EQ(texts(model_filter().get()), c.drawn) << c.name;
    // A drag lays the dimension out again; the text stays the entity's.
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 6, 6).get()));
    ASSERT_TRUE(entity->OnDrag(at_model(view.get(), 0, 20).get()));
    entity->OnEndDrag(at_model(view.get(), 0, 20).get());
    // The same list as before the drag: the new layout neither drops the given text nor puts the
    // object's own in its place.
    EXPECT_EQ(texts(model_filter().get()), c.drawn) << c.name;
}

// An empty overlay adds no second text, so the first two cases draw one string each. In the last
// case both strings are empty and the object makes its own from the radius of 5: "O10" and " /".
INSTANTIATE_TEST_SUITE_P(
    Texts, ReferenceEntityTexts,
    ::testing::Values(entity_text_case{"unit", dimension_linear, "100 mm", "", {"100 mm"}},
                      entity_text_case{"radius word", dimension_radius, "Rad 5", "", {"Rad 5"}},
                      entity_text_case{"diameter with prefix", dimension_diameter, "HoleO10", "Hole /",
                                       {"HoleO10", "Hole /"}},
                      entity_text_case{"none: the object's own", dimension_diameter, "", "", {"O10", " /"}}));

}  // namespace
