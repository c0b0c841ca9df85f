// The systems and the main frame's panels: the model reads which panel the
// frame shows, a coordinate system is edited with its part in the Sketch
// Plane Definition panel (and shows its axis-end widgets only there), a
// dimension system in the Dimension System panel (offscreen).

#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <memory>

#include "dialogs/panels/dimension_system_bar.h"
#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "dimensions/systems/system_display_seam.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/start/vm_start_up.h"
#include "qt_test_application.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/main_frame.h"
#include "sketch/snap_point_kinds.h"

namespace {

using namespace dimensions;
using namespace shell;

// Which reference widgets the systems show now.
struct ShownWidgets : SystemDisplayObjects {
    // Keyed by widget id alone, so the entity is ignored and the last call for an id wins. Reading
    // an id that was never placed or hidden creates a false entry, so EXPECT_FALSE on it passes
    // both for a hidden widget and for one never placed.
    std::map<int, bool> shown;
    bool place_widget(ENTITY*, int id, const SPAposition&, const SPAvector&) override
    {
        shown[id] = true;
        return true;
    }
    bool hide_widget(ENTITY*, int id) override
    {
        shown[id] = false;
        return true;
    }
};

// Stands a main frame and a one-part model side by side; the systems reach the frame only through
// the installed neighbours. GoogleTest builds a new fixture for each test, so neither the shown
// panel nor the widget record carries over.
class SystemPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this comes before
        // the frame.
        ensure_test_application();
        vm_start_up();
        frame = std::make_unique<CMainFrame>(nullptr);
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Part").ok());
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when the root may never have been
        // created.
        if (root != nullptr)
            root->lose();
    }
    // Builds the system inside one api_run. The inner ASSERT leaves only the lambda, so if
    // creation fails the caller still gets a null pointer back, with the failure already recorded.
    coordinate_system3d* placed_system()
    {
        coordinate_system3d* system = nullptr;
        EXPECT_TRUE(api_run([&] {
                        ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &system).ok());
                        part->set_PartCoordinateSystem3D(system);
                        const auto place = [&](ParameterId id, const SPAposition& p) {
                            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
                        };
                        // Both axes start at the origin; the major one ends at (1, 0, 0) and the
                        // minor one at (0, 1, 0), which gives a unit right-angled frame in the XY
                        // plane.
                        place(system_origin, {0, 0, 0});
                        place(system_major_start, {0, 0, 0});
                        place(system_major_end, {1, 0, 0});
                        place(system_minor_start, {0, 0, 0});
                        place(system_minor_end, {0, 1, 0});
                        // Only the X switch is set here. The tests rely on the Y switch staying
                        // off to see that each axis answers to its own switch.
                        system->set_XAxisWidgets(true);
                    }).ok());
        return system;
    }
    static std::vector<std::string> texts_of(const context_menu& menu)
    {
        // Keeps the menu's order, so comparing the result checks the order of the items as well as
        // their texts.
        std::vector<std::string> texts;
        for (const auto& item : menu.items())
            texts.push_back(item.text);
        return texts;
    }

    services::ScopedTestProfile profile;
    std::unique_ptr<CMainFrame> frame;
    PanelsOfMainFrame panels;
    // Holds the address of the member above it. Members are destroyed in reverse order, so this
    // holder goes before the panels it points to; the display holder and the widgets below follow
    // the same rule.
    ScopedNeighbour<PanelsNeighbour> installed{&panels};
    ShownWidgets widgets;
    ScopedNeighbour<SystemDisplayObjects> display{&widgets};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
};

TEST_F(SystemPanels, TheModelReadsWhichPanelTheMainFrameShows)
{
    frame->ShowVariablesBar(bar_measure);
    // The expected values are plain numbers rather than the bar constants, so the test pins what
    // the model receives for each panel, with 0 for no panel.
    EXPECT_EQ(panels_neighbour().shown_panel(), 8);
    frame->ShowVariablesBar(bar_sketch_plane_definition);
    EXPECT_EQ(panels_neighbour().shown_panel(), 13);
    frame->ShowVariablesBar(bar_none);
    EXPECT_EQ(panels_neighbour().shown_panel(), 0);
}

// Edited, the system's part fills the Sketch Plane Definition panel, which
// the frame then shows; there the axis-end widgets of the "X-Axis widgets"
// switch appear, and the menu no longer offers "Edit System". Hiding the
// system there brings the Part Manager back.
TEST_F(SystemPanels, EditingACoordinateSystemOpensItsPartsPanelAndShowsItsAxisWidgetsThere)
{
    coordinate_system3d* system = placed_system();
    frame->ShowVariablesBar(bar_part_manager);
    system->update_display();
    EXPECT_FALSE(widgets.shown[system_major_end]) << "another panel is shown";
    context_menu before;
    ASSERT_TRUE(system->append_context_menu(nullptr, &before, 0));
    EXPECT_EQ(texts_of(before), (std::vector<std::string>{"Show System", "Edit System"}));

    EXPECT_TRUE(system->on_context_menu_command(nullptr, 33051));
    EXPECT_EQ(frame->GetVariablesBarIndex(), bar_sketch_plane_definition);
    // The frame hands out its panels by a common type; the cast yields null if another kind of
    // panel sits at this index, which the next check catches.
    auto* bar = dynamic_cast<dialogs::CSketchPlaneDefinitionBar*>(frame->GetVariablesPanel(bar_sketch_plane_definition));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->part_shown(), part);
    // No update_display call stands between the command and these checks, so the command itself
    // has to refresh the widgets once the panel has changed.
    EXPECT_TRUE(widgets.shown[system_major_start]);
    EXPECT_TRUE(widgets.shown[system_major_end]);
    EXPECT_FALSE(widgets.shown[system_minor_end]) << "Y-Axis widgets off";
    context_menu there;
    ASSERT_TRUE(system->append_context_menu(nullptr, &there, 0));
    EXPECT_EQ(texts_of(there), (std::vector<std::string>{"Show System"}));

    // The same command is sent twice: the first leaves the system shown, the second hides it. The
    // state in between is asserted, since otherwise the second call would not be known to be the
    // hiding one.
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->on_context_menu_command(nullptr, 33004)); }).ok());
    ASSERT_TRUE(system->get_ShowSystem());
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->on_context_menu_command(nullptr, 33004)); }).ok());
    EXPECT_FALSE(system->get_ShowSystem());
    EXPECT_EQ(frame->GetVariablesBarIndex(), bar_part_manager);
    EXPECT_FALSE(widgets.shown[system_major_end]);

    // A pick on the system edits it too.
    EXPECT_TRUE(system->on_display_object_select(nullptr, nullptr));
    EXPECT_EQ(frame->GetVariablesBarIndex(), bar_sketch_plane_definition);
}

TEST_F(SystemPanels, EditingADimensionSystemShowsItInTheDimensionSystemPanelUnlessItIsSuppressed)
{
    // This system is never attached to the part, so losing the root would not be enough; the test
    // loses it itself at the end.
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { system = new dimension_system3d(dimension_system_name); }).ok());
    auto* bar = dynamic_cast<dialogs::CDimensionSystemBar*>(frame->GetVariablesPanel(bar_dimension_system));
    ASSERT_NE(bar, nullptr);
    frame->ShowVariablesBar(bar_part_manager);

    EXPECT_TRUE(system->on_display_object_select(nullptr, nullptr));
    EXPECT_EQ(frame->GetVariablesBarIndex(), bar_dimension_system);
    EXPECT_EQ(bar->GetDimensionSystem(), system);

    // A press on the system to drag it shows it there as well.
    bar->SetDimensionSystem(nullptr);
    // Both the panel's system and the shown panel are reset before the next way of editing; left
    // as they were, the checks after it would pass on the earlier result.
    frame->ShowVariablesBar(bar_part_manager);
    EXPECT_TRUE(system->on_widget_press(nullptr, nullptr));
    EXPECT_EQ(frame->GetVariablesBarIndex(), bar_dimension_system);
    EXPECT_EQ(bar->GetDimensionSystem(), system);
    (void)system->on_widget_drag(nullptr, nullptr);

    bar->SetDimensionSystem(nullptr);
    frame->ShowVariablesBar(bar_part_manager);
    system->set_SuppressedBit(true);
    // For a suppressed system the refusal has to show in three places: the return value, the frame
    // still on the Part Manager and the panel still without a system.
    EXPECT_FALSE(system->edit(1));
    EXPECT_EQ(frame->GetVariablesBarIndex(), bar_part_manager);
    EXPECT_EQ(bar->GetDimensionSystem(), nullptr);
    system->lose();
}

}  // namespace
