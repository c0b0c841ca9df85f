/*
 * The choice between start, middle and end is checked first on bare distances, then through real
 * picks in a view. A click goes from model point to pixel by the view's projection, into the input
 * event, and through the active tool manager's single pick to a fake window that reports one
 * prepared edge. Because that window ignores the pixel, only the event's position decides which
 * point of the edge is returned. Each test therefore has to prepare its edge before it clicks.
 */
#include "tools/edge_point_pick.h"
#include "tools/tool_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/application_globals.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(EdgePointChoice, TiesGoToTheMiddleBeforeTheEndAndToBothBeforeTheStart)
{
    struct Case {
        double to_start, to_end, to_middle;
        EdgePoint want;
    };
    // The start wins only when it is strictly nearest. In {3, 4, 3} it ties with the middle and
    // the middle is taken; in {3, 3, 4} it ties with the end and the end is taken; with all three
    // at 2 the middle wins again.
    const Case cases[] = {
        {1, 9, 5, EdgePoint::start},  {9, 1, 5, EdgePoint::end}, {5, 5, 1, EdgePoint::middle},
        {3, 4, 3, EdgePoint::middle}, {3, 3, 4, EdgePoint::end}, {4, 3, 3, EdgePoint::middle},
        {2, 2, 2, EdgePoint::middle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_edge_point(c.to_start, c.to_end, c.to_middle), c.want)
            << c.to_start << " " << c.to_end << " " << c.to_middle;
    EXPECT_EQ(edge_point_pick_filter(2), 21u);
    EXPECT_EQ(edge_point_pick_filter(0), 32773u);
}

// A window whose every position picks one edge.
struct OneEdgeView : PickView {
    // While this is null the hit list stays empty, which is how a test stages a click on nothing.
    ENTITY* edge = nullptr;
    PickInput pick_input(ToolPoint) override
    {
        PickInput input;
        if (edge != nullptr)
            input.hits.push_back({edge, true, 1.0, code_plain_edge, nullptr, 0});
        return input;
    }
};

// Makes the fixture's own manager the active one, which is where the code under test looks for it.
struct ActiveManager : services::ApplicationAccessors {
    vm_qvl_tool_manager manager;
    IQVLToolManager* active_tool_manager() override { return &manager; }
};

class EdgePointPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 800 by 600 pixels show a field of 100 by 75, which is 8 pixels to a unit both ways.
        // Rounding to a whole pixel moves a click by at most half a pixel, or 0.0625 units, far
        // less than the distances the cases tell apart.
        view->set_Size(800, 600);
        vm_camera_state state;
        state.field_width = 100;
        state.field_height = 75;
        view->camera().set_state(state);
        active.manager.single_pick().set_PickView(&window);
        event->set_View(view.get());
    }
    // Only the bodies are deleted here; each edge was given to a wire body and is not to be
    // deleted on its own.
    void TearDown() override
    {
        for (BODY* body : bodies)
            api_del_entity(body);
    }

    // Gives a loose edge a body, notes the body for the teardown and makes the edge the one the
    // window reports. A second call would replace the reported edge but keep both bodies on the
    // list.
    EDGE* wire_edge(EDGE* edge)
    {
        BODY* body = nullptr;
        EXPECT_TRUE(api_make_ewire(1, &edge, body).ok());
        bodies.push_back(body);
        window.edge = edge;
        return edge;
    }
    // The event at the pixel where the model point shows.
    void click_at(const SPAposition& p)
    {
        const vm_view_point pixel = view->project_to_view({p.x(), p.y(), p.z()});
        event->set_Position(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
    }

    InterfacePtr<vm_view> view = vm_make<vm_view>();
    InterfacePtr<vm_input_event> event = vm_make<vm_input_event>();
    OneEdgeView window;
    ActiveManager active;
    ScopedNeighbour<services::ApplicationAccessors> installed{&active};
    std::vector<BODY*> bodies;
};

TEST_F(EdgePointPickTest, AStraightEdgeGivesItsMiddleOrTheVertexOfTheNearEnd)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(-20, 0, 0), SPAposition(20, 0, 0), line).ok());
    wire_edge(line);
    struct Case {
        double click_x;
        ENTITY* want;
        double want_x;
    };
    // The line runs from -20 to 20 with its middle at 0. A click at 7 is 7 from the middle and 13
    // from the end, so the middle is taken; one at 18 is 2 from the end and 18 from the middle.
    // For the middle the edge itself is returned, for an end its vertex.
    const Case cases[] = {
        {-2.0, line, 0.0},
        {7.0, line, 0.0},
        {-19.0, line->start(), -20.0},
        {18.0, line->end(), 20.0},
    };
    for (const Case& c : cases) {
        click_at(SPAposition(c.click_x, 0, 0));
        // Starts at a place off the line, so a position that was never written can't pass. The
        // tight tolerance below asks for the exact point of the edge, not the place clicked.
        SPAposition got(99, 99, 99);
        EXPECT_EQ(pick_edge_point(event.get(), got, 0), c.want) << c.click_x;
        EXPECT_NEAR(got.x(), c.want_x, 1e-12) << c.click_x;
        EXPECT_NEAR(got.y(), 0.0, 1e-12);
    }
}

TEST_F(EdgePointPickTest, APerspectiveViewChoosesTheEndsAsAFlatOneDoes)
{
    // Seen at a slant through a perspective camera, whose pick rays start at
    // the eye.
    view->camera().set_Perspective(true);
    // The eye is off to one side and above, so equal lengths on the line don't look equal on the
    // screen. The clicks near the ends must still find the same vertices.
    view->camera().set_PositionTargetUp({30, -60, 80}, {0, 0, 0}, {0, 0, 1});
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(-20, 0, 0), SPAposition(20, 0, 0), line).ok());
    wire_edge(line);
    struct Case {
        double click_x;
        ENTITY* want;
        double want_x;
    };
    const Case cases[] = {{-19.0, line->start(), -20.0}, {1.0, line, 0.0}, {18.0, line->end(), 20.0}};
    for (const Case& c : cases) {
        click_at(SPAposition(c.click_x, 0, 0));
        SPAposition got(99, 99, 99);
        EXPECT_EQ(pick_edge_point(event.get(), got, 0), c.want) << c.click_x;
        EXPECT_NEAR(got.x(), c.want_x, 1e-12) << c.click_x;
    }
}

TEST_F(EdgePointPickTest, ACircularEdgeAlwaysGivesItsCentre)
{
    EDGE* circle = nullptr;
    // Equal start and end angles give the full circle here, centred at (5, 6) with radius 3.
    ASSERT_TRUE(api_curve_arc(SPAposition(5, 6, 0), 3.0, 0.0, 0.0, circle).ok());
    wire_edge(circle);
    // Two points a quarter turn apart on the circle must both give the centre, so the place
    // clicked has no influence.
    for (const SPAposition& on : {SPAposition(8, 6, 0), SPAposition(5, 9, 0)}) {
        click_at(on);
        SPAposition got;
        EXPECT_EQ(pick_edge_point(event.get(), got, 2), circle);
        EXPECT_NEAR(got.x(), 5.0, 1e-12);
        EXPECT_NEAR(got.y(), 6.0, 1e-12);
    }
}

TEST_F(EdgePointPickTest, NothingPickedOrNoToolManagerGivesNothing)
{
    SPAposition got(1, 2, 3);
    // No edge has been prepared yet, so the event is good but the pick comes back empty.
    EXPECT_EQ(pick_edge_point(event.get(), got, 0), nullptr);
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(10, 0, 0), line).ok());
    wire_edge(line);
    EXPECT_EQ(pick_edge_point(nullptr, got, 0), nullptr);
    {
        // Within this block no accessors are installed, so no manager can be found although the
        // event and the edge are both good.
        ScopedNeighbour<services::ApplicationAccessors> none{nullptr};
        EXPECT_EQ(pick_edge_point(event.get(), got, 0), nullptr);
        EXPECT_EQ(services::get_active_view_display_type(), 0) << "no active view";
    }
    // None of the failed picks may write to the position: it still holds the values it was given
    // at the top.
    EXPECT_EQ(got.x(), 1.0);
    EXPECT_EQ(got.y(), 2.0);
}

}  // namespace
