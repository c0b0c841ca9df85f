// What the floors below reach of the running application through its
// seams: the active document's tool manager, the active view that shows a
// new part or reference dimension, and the window the tool builders draw in.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dialogs/options/options_designer_page.h"
#include "dialogs/controls/styled_tree.h"
#include "dialogs/features/dialog_move_object.h"
#include "dialogs/features/dialog_split_face.h"
#include "tools/tool_modes.h"
#include "dialogs/features/dialog_part_properties.h"
#include "dialogs/panels/part_manager_bar.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "display/display_seams.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/tool_manager_interface.h"
#include "model/groups/tree_edits.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/child_frame.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"
#include "shell/view/view_kinds.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"

namespace {

// These tests run the whole application inside the test process and compare two routes to the same
// thing. A test starts it with InitInstance, takes the active document, view or main frame, acts
// through a free function, interface or NeighbourSlot that lower code uses, and then reads the
// result from the application's own objects. Where a seam is asked before InitInstance, it has to
// answer null or false. ExitInstance ends each test, while the fixture still owns the application
// object.
class RunningApplicationSeams : public ::testing::Test {
protected:
    // The members are already built when this body runs, so app_ is constructed before
    // ensure_test_application is called. What has to be ready by the time a test calls
    // InitInstance is the Qt application and the program data in folders_.
    RunningApplicationSeams()
    {
        ensure_test_application();
        shell_test::use_program_data(folders_);
    }
    // Declaration order matters: the profile, folders and message recorder are built before app_
    // and destroyed after it, so they are in place for its whole life.
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    CPlakenorApp app_;
};

TEST_F(RunningApplicationSeams, TheActiveDocumentsToolManagerAnswersForIt)
{
    EXPECT_EQ(services::get_active_tool_manager(), nullptr);  // nothing runs yet
    ASSERT_TRUE(app_.InitInstance({}));
    CPlakenorDoc* document = app_.active_document();
    ASSERT_NE(document, nullptr);
    IQVLToolManager* manager = services::get_active_tool_manager();
    // Addresses are compared, so a second manager in the same state would not pass.
    ASSERT_EQ(manager, &document->display().tool_manager());
    EXPECT_EQ(manager->get_Document(), document);
    EXPECT_EQ(manager->get_SinglePick(), &document->display().tool_manager().single_pick());
    // Switching a tool through the interface is the document's switch.
    EXPECT_EQ(manager->ActivateTool(tool_camera, false), tool_none);
    // Asked through the document, not through the interface that made the switch, which shows that
    // both reach one manager.
    EXPECT_TRUE(document->display().tool_manager().IsToolActive(tool_camera));
    EXPECT_EQ(manager->ExitTool(), tool_camera);
    app_.ExitInstance();
    // app_ itself still exists here; it is ExitInstance, not destruction, that makes the seam
    // answer null again.
    EXPECT_EQ(services::get_active_tool_manager(), nullptr);
}

TEST_F(RunningApplicationSeams, TheDisplayObjectsReadTheShownPanelTheSketchOrthoAndTheSketchToolsMode)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame* frame = app_.main_frame();
    ASSERT_NE(frame, nullptr);
    // The panel is shown first, because the tool state read below must name it as the last panel.
    frame->ShowVariablesBar(shell::bar_sketch_variables);
    auto* panel = dynamic_cast<dialogs::CSketchVariablesBar*>(frame->GetVariablesPanel(shell::bar_sketch_variables));
    ASSERT_NE(panel, nullptr);
    panel->SetOrtho(true);
    // current() is stored in a local copy that does not follow later changes, so the state is read
    // again after each switch.
    display::ToolState state = display::tool_states().current();
    EXPECT_EQ(state.last_panel, shell::bar_sketch_variables);
    EXPECT_TRUE(state.ortho);
    ASSERT_EQ(services::get_active_tool_manager()->ActivateTool(tool_sketch, false), tool_none);
    state = display::tool_states().current();
    EXPECT_EQ(state.active_tool, tool_sketch);
    // No pick has been made since the tool was activated, so the mode is still the idle one.
    EXPECT_EQ(state.mode, vm_qvl_sketch_tool::mode_idle);
    panel->SetOrtho(false);
    EXPECT_FALSE(display::tool_states().current().ortho);
    services::get_active_tool_manager()->ExitTool();
    app_.ExitInstance();
}

TEST_F(RunningApplicationSeams, TheActiveViewShowsANewPartAndDimension)
{
    // Asked before InitInstance, when there is no active view to show anything.
    EXPECT_FALSE(add_dimension_to_active_view(nullptr));
    ASSERT_TRUE(app_.InitInstance({}));
    CPlakenorView* view = app_.active_view();
    ASSERT_NE(view, nullptr);
    smpart_manager* root = app_.active_document()->root();
    ASSERT_NE(root, nullptr);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Steel").ok());
    // The part is taken out of the view first, so that being viewed at the end can only come from
    // add_part_to_active_view and not from its creation.
    view->RemoveViewedPart(part);
    ASSERT_FALSE(view->IsPartViewed(part));
    EXPECT_TRUE(add_part_to_active_view(part));
    EXPECT_TRUE(view->IsPartViewed(part));

    // Any model entity stands in for a dimension: the view keeps which ones
    // it shows.
    EXPECT_FALSE(view->HasDimension(root));
    EXPECT_TRUE(add_dimension_to_active_view(root));
    EXPECT_TRUE(view->HasDimension(root));
    // Now a view is active, so the null argument alone must give false.
    EXPECT_FALSE(add_dimension_to_active_view(nullptr));
    app_.ExitInstance();
}

}  // namespace

namespace {

TEST_F(RunningApplicationSeams, ThePartManagerFollowsTheModelAndTheViewsPicks)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame* frame = app_.main_frame();
    dialogs::CPartManagerBar* tree = frame->GetPartManagerBar();
    ASSERT_NE(tree, nullptr);
    smpart_manager* root = app_.active_document()->root();
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Steel").ok());
    // The model's list changes reach the tree once the change is over.
    QCoreApplication::processEvents();
    // Asserted because the next line dereferences the item.
    ASSERT_NE(tree->FindItem(part), nullptr);
    EXPECT_EQ(tree->FindItem(part)->text(0).toStdString(), part->get_SMPartName());

    // A display object clicked in a view selects its entity in the tree.
    static_cast<ToolView*>(app_.active_view())->select_in_part_tree(part);
    EXPECT_EQ(tree->tree().currentItem(), tree->FindItem(part));

    // The erase and properties tools are in the document's manager, the
    // Part Properties dialog behind the properties tool's seam.
    vm_qvl_tool_manager& tools = app_.active_document()->display().tool_manager();
    EXPECT_NE(tools.tool(tool_erase), nullptr);
    EXPECT_NE(tools.tool(tool_properties), nullptr);
    // The cast gives null for an empty slot as well as for another implementation, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<dialogs::PartPropertiesDialogOfWindows*>(NeighbourSlot<PartPropertiesDialog>::installed()),
              nullptr);
    // The move and rotate tool (its Tab modes), the rotate tool and the
    // body pick tool too, with the Move object dialog behind its seam.
    EXPECT_NE(dynamic_cast<MoveRotateToolModes*>(tools.tool(tool_transform)), nullptr);
    EXPECT_NE(tools.tool(tool_rotate), nullptr);
    EXPECT_NE(tools.tool(tool_body_pick), nullptr);
    EXPECT_NE(tools.tool(tool_split_face), nullptr);
    EXPECT_NE(dynamic_cast<dialogs::MoveObjectPanelOfWindows*>(NeighbourSlot<MoveObjectPanel>::installed()), nullptr);
    EXPECT_NE(dynamic_cast<dialogs::SplitFacePanelOfWindows*>(NeighbourSlot<SplitFacePanel>::installed()), nullptr);

    // A copy of the name, taken before the rename, to compare with after the undo.
    const std::string old_name = part->get_SMPartName();
    ASSERT_TRUE(rename_in_tree(part, "Bracket"));
    // The rename has to be the last group in the history; undoing an earlier one would leave the
    // new name or touch the part's creation.
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    QCoreApplication::processEvents();
    // The item is looked up again by its part, so no item pointer is kept across the tree's
    // update.
    ASSERT_NE(tree->FindItem(part), nullptr);
    EXPECT_EQ(tree->FindItem(part)->text(0).toStdString(), old_name);
    app_.ExitInstance();
}

TEST_F(RunningApplicationSeams, TheCreateToolsViewShowsOnlyTheToolObjects)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame* frame = app_.main_frame();
    // Counted before the call, since the new view must add exactly one to those already open.
    const std::size_t windows = frame->views().size();
    CPlakenorView* tools_view = frame->OpenCreateToolsView();
    ASSERT_NE(tools_view, nullptr);
    EXPECT_EQ(frame->views().size(), windows + 1);
    EXPECT_EQ(frame->active_view(), tools_view);
    // The new window is another view of the active document, not a document of its own.
    EXPECT_EQ(&tools_view->document(), app_.active_document());
    EXPECT_EQ(tools_view->GetDisplayType(), shell::view_model);
    EXPECT_TRUE(tools_view->GetViewedParts().empty());
    EXPECT_FALSE(tools_view->GetShowImportedModel());
    EXPECT_FALSE(tools_view->GetShowPipeModel());
    EXPECT_TRUE(tools_view->GetShowToolObjects());
    CChildFrame* child = child_frame_of(tools_view);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->HasCustomTitle());
    EXPECT_EQ(child->windowTitle(), "Korvane Create Tools View");
    app_.ExitInstance();
}

}  // namespace

namespace {

TEST_F(RunningApplicationSeams, TheDesignerGridReachesEverySketchPlaneOfTheActiveModel)
{
    EXPECT_FALSE(NeighbourSlot<dialogs::SketchPlaneGrids>::get().Apply(true, 5.0, true, 1.0));  // nothing runs yet
    ASSERT_TRUE(app_.InitInstance({}));
    smpart_manager* root = app_.active_document()->root();
    ASSERT_NE(root, nullptr);
    std::vector<sketch_plane*> planes;
    // Each plane gets a part of its own, so the setting has to reach across parts and not just the
    // planes of one.
    for (int i = 0; i < 2; ++i) {
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Steel").ok());
        sketch_plane* plane = nullptr;
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        // Spacing 2 and snap off differ from the 5 and on applied below, so these checks cannot
        // pass on values left from before.
        plane->set_GridSpacingX(2.0);
        plane->set_SnapOn(false);
        planes.push_back(plane);
    }
    // One grid spacing and one snap spacing serve both axes: 5.0 must arrive as grid X and Y, 0.5
    // as snap X and Y.
    EXPECT_TRUE(NeighbourSlot<dialogs::SketchPlaneGrids>::get().Apply(true, 5.0, true, 0.5));
    for (const sketch_plane* plane : planes) {
        EXPECT_TRUE(plane->get_GridOn());
        // Exact comparison works because 5.0 and 0.5 have exact binary forms and are expected back
        // unchanged.
        EXPECT_EQ(plane->get_GridSpacingX(), 5.0);
        EXPECT_EQ(plane->get_GridSpacingY(), 5.0);
        EXPECT_TRUE(plane->get_SnapOn());
        EXPECT_EQ(plane->get_SnapSpacingX(), 0.5);
        EXPECT_EQ(plane->get_SnapSpacingY(), 0.5);
    }
    app_.ExitInstance();
}

}  // namespace
