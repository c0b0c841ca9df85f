// A system is drawn with arrows along its axes and balls at its origin and
// measure point: built at unit size, carried to the frame and scaled by the
// size, built once and deleted when hidden; its reference widgets stand at
// the reference positions, shown by their switches.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "dimensions/systems/system_create_operations.h"
#include "dimensions/systems/system_display_seam.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/queries/measure.h"
#include "reference_dimension_test_support.h"
#include "sketch/snap_point_kinds.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace dimensions;

// What the display was asked to draw: bodies made and let go, and where
// each widget stands (or that it is hidden).
class RecordingSystemDisplay final : public SystemDisplayObjects {
public:
    bool add_system_body(ENTITY*, BODY*) override
    {
        ++bodies;
        return true;
    }
    bool remove_system_body(BODY*) override
    {
        --bodies;
        return true;
    }
    bool place_widget(ENTITY*, int id, const SPAposition& at, const SPAvector& normal) override
    {
        widgets[id] = {true, at, normal};
        return true;
    }
    bool hide_widget(ENTITY*, int id) override
    {
        widgets[id].shown = false;
        return true;
    }
    bool clear_hidden_by_user(ENTITY*) override
    {
        ++cleared;
        return true;
    }
    int line_id(IVMDisplayObject* object) override { return object == line ? line_of_object : 0; }
    IVMDisplayObject* line = nullptr;
    int line_of_object = 0;
    int cleared = 0;
    struct widget {
        bool shown = false;
        SPAposition at;
        SPAvector normal;
    };
    int bodies = 0;
    std::map<int, widget> widgets;
};

class PanelShown final : public PanelsNeighbour {
public:
    int shown_panel() override { return panel; }
    int panel = 0;
};

struct box {
    SPAposition low, high;
};

box box_of(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    box b;
    EXPECT_TRUE(api_get_entity_box(list, b.low, b.high).ok());
    return b;
}

// The engine widens a box by up to 1e-6.
void expect_box(BODY* body, const SPAposition& low, const SPAposition& high)
{
    ASSERT_NE(body, nullptr);
    const box b = box_of(body);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.low.coordinate(i), low.coordinate(i), 2e-6) << "low " << i;
        EXPECT_NEAR(b.high.coordinate(i), high.coordinate(i), 2e-6) << "high " << i;
    }
}

class SystemBodies : public dimensions_test::ActiveModel {
protected:
    template <class System>
    void place(System* system, ParameterId id, const SPAposition& p)
    {
        ASSERT_TRUE(api_run([&] {
            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
        }).ok());
    }
    // A frame at (30, 40, 0) whose x axis runs along model y.
    template <class System>
    void place_turned_frame(System* system)
    {
        place(system, system_origin, SPAposition(30.0, 40.0, 0.0));
        place(system, system_major_start, SPAposition(30.0, 40.0, 0.0));
        place(system, system_major_end, SPAposition(30.0, 55.0, 0.0));
        place(system, system_minor_start, SPAposition(30.0, 40.0, 0.0));
        place(system, system_minor_end, SPAposition(20.0, 40.0, 0.0));
    }

    RecordingSystemDisplay display;
    ScopedNeighbour<SystemDisplayObjects> display_installed{&display};
    PanelShown panels;
    ScopedNeighbour<PanelsNeighbour> panels_installed{&panels};
};

// With the size 10 an arrow reaches 10 from the origin with a head of
// radius 1.25, and the ball has the radius 1.25; turned, the x arrow runs
// along model y from (30, 40).
TEST_F(SystemBodies, ACoordinateSystemsArrowsAndBallStandAtItsFrameScaledByItsSize)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &system).ok()); }).ok());
    place_turned_frame(system);
    ASSERT_TRUE(api_run([&] { system->set_Size(10.0); }).ok());
    ASSERT_FALSE(system->get_ShowSystem()) << "18: bits 1 and 4";

    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(true); }).ok());
    EXPECT_TRUE(system->get_ShowSystem());
    EXPECT_EQ(display.bodies, 4);
    BODY* x_arrow = system->get_XAxisBody();
    expect_box(x_arrow, SPAposition(28.75, 40.0, -1.25), SPAposition(31.25, 50.0, 1.25));
    expect_box(system->get_YAxisBody(), SPAposition(20.0, 38.75, -1.25), SPAposition(30.0, 41.25, 1.25));
    expect_box(system->get_ZAxisBody(), SPAposition(28.75, 38.75, 0.0), SPAposition(31.25, 41.25, 10.0));
    expect_box(system->get_OrigoBody(), SPAposition(28.75, 38.75, -1.25), SPAposition(31.25, 41.25, 1.25));
    // Every regeneration places the bodies again: they stay where they are,
    // and a new size takes the place of the old one.
    system->update_display();
    system->update_display();
    expect_box(x_arrow, SPAposition(28.75, 40.0, -1.25), SPAposition(31.25, 50.0, 1.25));
    ASSERT_TRUE(api_run([&] { system->set_Size(4.0); }).ok());
    system->update_display();
    expect_box(x_arrow, SPAposition(29.5, 40.0, -0.5), SPAposition(30.5, 44.0, 0.5));
    ASSERT_TRUE(api_run([&] { system->set_Size(10.0); }).ok());
    system->update_display();
    const entity_type* code = find_entity_type(x_arrow);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->get_TypeOfEntity(), x_arrow_code);
    ASSERT_NE(find_entitymap(x_arrow), nullptr);
    EXPECT_EQ(find_entitymap(x_arrow)->get_EntityPointer(), system) << "a pick on it finds the system";

    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(true); }).ok());
    EXPECT_EQ(system->get_XAxisBody(), x_arrow) << "built once";
    EXPECT_EQ(display.bodies, 4);

    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(false); }).ok());
    EXPECT_FALSE(system->get_ShowSystem());
    EXPECT_EQ(system->get_XAxisBody(), nullptr);
    EXPECT_EQ(system->get_OrigoBody(), nullptr);
    EXPECT_EQ(display.bodies, 0);
}

// The axis-end widgets stand at the major and minor ends, in the frame's
// plane, only while their switch is on and the Sketch Plane Definition
// panel (13) is shown.
TEST_F(SystemBodies, ACoordinateSystemsAxisWidgetsShowOnlyInItsPanel)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &system).ok()); }).ok());
    place_turned_frame(system);
    ASSERT_TRUE(api_run([&] { system->set_XAxisWidgets(true); }).ok());

    system->update_display();
    EXPECT_FALSE(display.widgets[system_major_end].shown) << "another panel";
    panels.panel = 13;
    system->update_display();
    ASSERT_TRUE(display.widgets[system_major_end].shown);
    EXPECT_NEAR(display.widgets[system_major_end].at.y(), 55.0, 1e-12);
    EXPECT_NEAR(display.widgets[system_major_end].normal.z(), 1.0, 1e-12);
    EXPECT_TRUE(display.widgets[system_major_start].shown);
    EXPECT_FALSE(display.widgets[system_minor_end].shown) << "Y-Axis widgets off";
}

// The measure point's ball is scaled but not turned with the frame; every
// body carries its code. A new system shows its origin and measure point
// widgets (flags 19), not its axis-end widgets.
TEST_F(SystemBodies, ADimensionSystemsFiveBodiesAndItsMeasureWidgets)
{
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] {
        system = new dimension_system3d(dimension_system_name);
        system->set_Size(10.0);
    }).ok());
    place_turned_frame(system);
    place(system, system_measure_point, SPAposition(36.0, 48.0, 5.0));
    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(true); }).ok());
    EXPECT_EQ(display.bodies, 0) << "bit 0 is set already: the creating tool builds";

    ASSERT_TRUE(api_run([&] { system->build_SystemBodies(); }).ok());
    EXPECT_EQ(display.bodies, 5);
    const std::vector<BODY*> bodies = system->get_DisplayBodies();
    ASSERT_EQ(bodies.size(), 5u);
    const int codes[] = {x_arrow_code, y_arrow_code, z_arrow_code, origin_ball_code, measure_ball_code};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        ASSERT_NE(find_entity_type(bodies[i]), nullptr);
        EXPECT_EQ(find_entity_type(bodies[i])->get_TypeOfEntity(), codes[i]);
    }
    expect_box(bodies[0], SPAposition(28.75, 40.0, -1.25), SPAposition(31.25, 50.0, 1.25));
    expect_box(bodies[4], SPAposition(34.75, 46.75, 3.75), SPAposition(37.25, 49.25, 6.25));
    EXPECT_NEAR(system->get_BodyPosition(measure_ball_code).x(), 36.0, 1e-12);
    EXPECT_NEAR(system->get_BodyPosition(origin_ball_code).y(), 40.0, 1e-12);
    EXPECT_NEAR(system->get_BodyPosition(x_arrow_code).x(), 0.0, 1e-12);

    ASSERT_TRUE(display.widgets[system_measure_point].shown);
    EXPECT_NEAR(display.widgets[system_measure_point].at.z(), 5.0, 1e-12);
    EXPECT_TRUE(display.widgets[system_origin].shown);
    EXPECT_FALSE(display.widgets[system_major_end].shown);
    EXPECT_FALSE(display.widgets[system_minor_start].shown);

    // Erased, its bodies go with it.
    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(false); }).ok());
    EXPECT_EQ(display.bodies, 0);
    for (BODY* body : system->get_DisplayBodies()) EXPECT_EQ(body, nullptr);
}

std::vector<std::string> texts_of(const context_menu& menu)
{
    std::vector<std::string> texts;
    for (const auto& item : menu.items()) texts.push_back(item.text + (item.checked ? " [x]" : ""));
    return texts;
}

// "Show System" shows and hides the arrows and the ball; "Edit System" is
// offered unless the system's panel (13) is shown; "Show All" clears the
// user's Hide from its widgets.
TEST_F(SystemBodies, ACoordinateSystemsMenuSwitchesItsBodies)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &system).ok()); }).ok());
    place_turned_frame(system);

    context_menu menu;
    ASSERT_TRUE(system->append_context_menu(nullptr, &menu, 0));
    EXPECT_EQ(texts_of(menu), (std::vector<std::string>{"Show System", "Edit System"}));
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->on_context_menu_command(nullptr, 33004)); }).ok());
    EXPECT_EQ(display.bodies, 4);
    panels.panel = 13;
    context_menu shown;
    ASSERT_TRUE(system->append_context_menu(nullptr, &shown, 0));
    EXPECT_EQ(texts_of(shown), (std::vector<std::string>{"Show System [x]"}));
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->on_context_menu_command(nullptr, 33004)); }).ok());
    EXPECT_EQ(display.bodies, 0);
    EXPECT_EQ(system->get_XAxisBody(), nullptr);
    EXPECT_TRUE(system->on_context_menu_command(nullptr, 33013));
    EXPECT_EQ(display.cleared, 1);
    EXPECT_FALSE(system->on_context_menu_command(nullptr, 33002));
}

// Opened on a free system's dY line, the menu makes it measure Y and offers
// "Drive Dimension (Y)"; a stored system offers no drive. "Show System"
// hides the bodies and builds them again.
TEST_F(SystemBodies, ADimensionSystemsMenuDrivesThePickedLineAndSwitchesItsBodies)
{
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { system = new dimension_system3d(dimension_system_name); }).ok());
    place_turned_frame(system);
    place(system, system_measure_point, SPAposition(36.0, 48.0, 5.0));
    int picked = 0;
    display.line = reinterpret_cast<IVMDisplayObject*>(&picked);
    display.line_of_object = measured_y;

    context_menu menu;
    ASSERT_TRUE(system->append_context_menu(display.line, &menu, 0));
    EXPECT_EQ(system->get_MeasuredParameter(), measured_y);
    const std::vector<std::string> texts = texts_of(menu);
    ASSERT_GE(texts.size(), 3u) << "then the feature's menu";
    EXPECT_EQ(texts[0], "Drive Dimension (Y)");
    EXPECT_EQ(texts[1], "Show System [x]");

    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    system->set_SMPart(part);
    context_menu stored;
    ASSERT_TRUE(system->append_context_menu(display.line, &stored, 0));
    EXPECT_EQ(texts_of(stored)[0], "Show System [x]");
    system->set_SMPart(nullptr);

    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->on_context_menu_command(nullptr, 33004)); }).ok());
    EXPECT_FALSE(system->get_ShowSystem());
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->on_context_menu_command(nullptr, 33004)); }).ok());
    EXPECT_TRUE(system->get_ShowSystem());
    EXPECT_EQ(display.bodies, 5);
}

}  // namespace
