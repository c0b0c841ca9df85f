// The main window's furniture offscreen: the toolbars and their stored
// layout, the docked panels and the arrangements of document windows.

#include <gtest/gtest.h>

#include <QApplication>

#include "qt_test_application.h"
#include <QDockWidget>
#include <QMdiArea>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <string>

#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/objects/part_regeneration.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_camera.h"
#include "platform/services/command_ids.h"
#include "platform/services/settings_profile.h"
#include "shell/frame/child_frame.h"
#include "shell/frame/frame_tiling.h"
#include "dialogs/panels/measure_bar.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/panels/relief_bar.h"
#include "dialogs/panels/sketch_plane_bar.h"
#include "shell/frame/measure_panel_of_main_frame.h"
#include "tools/measure_tool.h"
#include "tools/tool_manager.h"
#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "dialogs/panels/variables_bar.h"
#include "shell/frame/sketch_panel_of_main_frame.h"
#include "shell/view/view_keys.h"
#include "model/history/history_manager.h"
#include "shell/frame/main_frame.h"
#include "shell/view/view_displayed_objects.h"
#include "shell/view/view_seams.h"

namespace {

using namespace shell;

// Every value of the "Toolbars" section, by name.
std::map<std::string, int> stored_toolbar_values()
{
    // The third argument, -12345, is a number no test here expects, so a value that was not stored
    // stands out from a stored 0 or 1.
    std::map<std::string, int> values;
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    for (const ToolbarKind& kind : toolbar_kinds())
        for (const std::string& name :
             {"blnShowToolbar" + std::string(kind.word), "blnToolbar" + std::string(kind.word) + "Default",
              "blnToolbar" + std::string(kind.word) + "Style", "blnToolbar" + std::string(kind.word) + "IsFloating",
              "lngToolbar" + std::string(kind.word) + "X", "lngToolbar" + std::string(kind.word) + "Y"})
            values[name] = profile.get_int("Toolbars", name, -12345);
    return values;
}

// The test profile is a member, so it is in place before SetUp runs and outlasts the frames, which
// are locals of the test bodies. Two frames made in one test therefore share the same settings,
// and another test starts with a profile of its own.
class Frame : public ::testing::Test {
protected:
    void SetUp() override { ensure_test_application(); }
    services::ScopedTestProfile profile_;
};

TEST_F(Frame, FirstStartLinesTheToolbarsUpAndStoresTheirPlaces)
{
    CMainFrame frame(nullptr);
    frame.show();
    QApplication::processEvents();
    const ToolbarBit top_row[] = {toolbar_standard, toolbar_export,  toolbar_view, toolbar_preset_views_drop_down,
                                  toolbar_tubrix,   toolbar_unfolder};
    // Starting at -1 lets the first toolbar stand at x = 0 and still pass the strict comparison.
    // After that, every toolbar must lie to the right of the one before it in top_row, so the
    // order of that array is the order expected on screen.
    int last_x = -1;
    // The standard toolbar sets the row: the others must have the same y, so a toolbar wrapped
    // into a second row fails here although its area is still the top one.
    const int row_y = frame.toolbar(toolbar_standard)->y();
    for (ToolbarBit bit : top_row) {
        QToolBar* bar = frame.toolbar(bit);
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->y(), row_y);
        EXPECT_GT(bar->x(), last_x);
        last_x = bar->x();
    }
    EXPECT_TRUE(frame.toolbar(toolbar_preset_views)->isHidden());
    EXPECT_EQ(frame.toolBarArea(frame.toolbar(toolbar_designer)), Qt::LeftToolBarArea);
    EXPECT_EQ(frame.toolBarArea(frame.toolbar(toolbar_sketch_plane)), Qt::LeftToolBarArea);
    // 511 is 1 + 2 + 4 + ... + 256, the nine lowest bits, one for each toolbar this test names.
    // Hidden toolbars count as created too.
    EXPECT_EQ(frame.created_toolbars(), 511);
    // Subtracting a bit clears it here because it is known to be set in 511. The preset views
    // toolbar is the one that starts hidden.
    EXPECT_EQ(frame.visible_toolbars(), 511 - toolbar_preset_views);

    const std::map<std::string, int> stored = stored_toolbar_values();
    for (const ToolbarKind& kind : toolbar_kinds()) {
        const std::string word = kind.word;
        EXPECT_EQ(stored.at("blnToolbar" + word + "Default"), 0) << word;
        // The frame is still open at this point, so the layout must have been written by the first
        // start itself and not by closing the window.
        EXPECT_EQ(stored.at("blnShowToolbar" + word), kind.bit == toolbar_preset_views ? 0 : 1) << word;
    }
    EXPECT_EQ(stored.at("blnToolbarStandardStyle"), dock_bar_top);
    EXPECT_EQ(stored.at("blnToolbarDesignerStyle"), dock_bar_left);
}

TEST_F(Frame, ResetTwiceGivesTheSameLayout)
{
    CMainFrame frame(nullptr);
    // The frame is shown before the layout is disturbed, so the commands below act on toolbars
    // that have already been placed.
    frame.show();
    // Disorder first: one toolbar hidden, one shown that starts hidden.
    frame.run_command(services::ids::ID_TOOLBAR_VIEW);
    frame.run_command(services::ids::ID_TOOLBAR_PRESET_VIEWS);
    // Adding a toolbar the window already holds moves it, so this takes the standard toolbar from
    // the top to the bottom area.
    frame.addToolBar(Qt::BottomToolBarArea, frame.toolbar(toolbar_standard));

    ASSERT_TRUE(frame.run_command(services::ids::ID_TOOLBARS_RESET));
    QApplication::processEvents();
    // The whole section is compared, stored x and y included. A reset that started from the
    // current positions instead of the default ones would shift something the second time and show
    // up in the comparison below.
    const std::map<std::string, int> first = stored_toolbar_values();
    ASSERT_TRUE(frame.run_command(services::ids::ID_TOOLBARS_RESET));
    QApplication::processEvents();
    EXPECT_EQ(stored_toolbar_values(), first);

    EXPECT_TRUE(frame.toolbar(toolbar_preset_views)->isHidden());
    EXPECT_FALSE(frame.toolbar(toolbar_view)->isHidden());
    EXPECT_EQ(frame.toolBarArea(frame.toolbar(toolbar_standard)), Qt::TopToolBarArea);
    EXPECT_EQ(first.at("blnToolbarStandardStyle"), dock_bar_top);
    EXPECT_EQ(first.at("blnShowToolbarPresetViews"), 0);
    EXPECT_EQ(frame.visible_toolbars(), 511 - toolbar_preset_views);
}

TEST_F(Frame, ALayoutLeftBehindComesBackAtTheNextStart)
{
    {
        // The inner block ends the first frame before the second one is made, so what the second
        // shows can come from the profile alone.
        CMainFrame frame(nullptr);
        frame.show();
        frame.run_command(services::ids::ID_TOOLBAR_IMPORT_EXPORT);  // hidden
        frame.addToolBar(Qt::BottomToolBarArea, frame.toolbar(toolbar_designer));
        frame.close();  // stores the layout
    }
    // The stored values are checked before the second frame exists. If this test fails, that tells
    // a layout written wrongly from one read back wrongly.
    const std::map<std::string, int> stored = stored_toolbar_values();
    EXPECT_EQ(stored.at("blnShowToolbarExport"), 0);
    EXPECT_EQ(stored.at("blnToolbarDesignerStyle"), dock_bar_bottom);

    CMainFrame again(nullptr);
    again.show();
    EXPECT_TRUE(again.toolbar(toolbar_export)->isHidden());
    // The bit mask must agree with the widget: isHidden asks the toolbar, visible_toolbars gives
    // the frame's own account.
    EXPECT_EQ(again.visible_toolbars() & toolbar_export, 0);
    // A toolbar the user docked elsewhere stays there, also Designer.
    EXPECT_EQ(again.toolBarArea(again.toolbar(toolbar_designer)), Qt::BottomToolBarArea);
    // Toolbars the user left alone must return to their usual sides even though one of their
    // neighbours has moved.
    EXPECT_EQ(again.toolBarArea(again.toolbar(toolbar_standard)), Qt::TopToolBarArea);
    EXPECT_EQ(again.toolBarArea(again.toolbar(toolbar_sketch_plane)), Qt::LeftToolBarArea);
}

TEST_F(Frame, AFloatingToolbarFloatsWhereItWasAndOnScreen)
{
    // The stored places are reckoned from the available area of the screen, so the cases hold for
    // whatever size and origin the test platform gives it.
    const QRect desktop = QApplication::primaryScreen()->availableGeometry();
    struct Case {
        int x, y;
        bool on_the_spot;
    };
    const Case cases[] = {
        {desktop.left() + 120, desktop.top() + 90, true},
        {desktop.right() + 5000, desktop.bottom() + 5000, false},  // off to the right and below: pulled back
    };
    for (const Case& c : cases) {
        services::SettingsProfile& profile = services::SettingsProfile::current();
        // Default 0 marks the stored values as the ones to use. All five are written again in each
        // round and before the frame is made, so nothing the previous frame may have stored
        // decides the outcome.
        profile.set_int("Toolbars", "blnToolbarViewDefault", 0);
        profile.set_int("Toolbars", "blnToolbarViewIsFloating", 1);
        profile.set_int("Toolbars", "blnToolbarViewStyle", 0);
        profile.set_int("Toolbars", "lngToolbarViewX", c.x);
        profile.set_int("Toolbars", "lngToolbarViewY", c.y);
        CMainFrame frame(nullptr);
        frame.show();
        QToolBar* view = frame.toolbar(toolbar_view);
        EXPECT_TRUE(view->isFloating());
        // The exact position is compared just for the place that fits. For the one pulled back the
        // test leaves open where it lands and asks only that it be on the screen.
        if (c.on_the_spot) {
            EXPECT_EQ(view->pos(), QPoint(c.x, c.y));
        }
        // The whole rectangle must be inside, not just the corner, so pulling back has to allow
        // for the toolbar's width and height.
        EXPECT_TRUE(desktop.contains(view->geometry())) << c.x;
    }
}

TEST_F(Frame, ValuesNoFrameWroteTakeTheDefaultPlace)
{
    struct Case {
        const char* name;
        int value;
    };
    const Case cases[] = {
        {"blnToolbarUnfolderStyle", 12345},  // no dock bar
        {"lngToolbarUnfolderX", 9999999},    // far beyond any screen
        {"blnToolbarUnfolderStyle", 0},      // "floating" side, yet not floating
    };
    for (const Case& c : cases) {
        // A new profile for each case keeps the bad value of one from spoiling the next; it gives
        // way to the fixture's profile at the end of the round.
        services::ScopedTestProfile fresh;
        services::SettingsProfile& profile = services::SettingsProfile::current();
        // The layout is sound at first, docked at the bottom, and then a single value is spoilt.
        // Finding the toolbar at the top therefore proves that the one bad value rejected the
        // whole layout: with a spoilt x, the valid bottom side is given up as well.
        profile.set_int("Toolbars", "blnToolbarUnfolderDefault", 0);
        profile.set_int("Toolbars", "blnToolbarUnfolderStyle", dock_bar_bottom);
        profile.set_int("Toolbars", c.name, c.value);
        EXPECT_TRUE(load_toolbar_layout(toolbar_unfolder).use_default) << c.name;
        CMainFrame frame(nullptr);
        EXPECT_EQ(frame.toolBarArea(frame.toolbar(toolbar_unfolder)), Qt::TopToolBarArea) << c.name;
    }
    // A sound stored layout is taken as it stands.
    services::SettingsProfile::current().set_int("Toolbars", "blnToolbarUnfolderDefault", 0);
    // No x, y or floating value is stored here, so a side that is a dock bar is enough for the
    // layout to be accepted.
    services::SettingsProfile::current().set_int("Toolbars", "blnToolbarUnfolderStyle", dock_bar_right);
    EXPECT_EQ(load_toolbar_layout(toolbar_unfolder).style, dock_bar_right);
}

TEST_F(Frame, ToolbarTogglesShowAndHideAndCheckTheirItems)
{
    CMainFrame frame(nullptr);
    frame.show();
    // Two commands switch the pipe toolbar, so it appears twice. The toolbars listed must be
    // visible at the start, because the loop expects the item checked before it runs the command.
    const int toggles[][2] = {
        {services::ids::ID_TOOLBAR_STANDARD, toolbar_standard},
        {services::ids::ID_TOOLBAR_PIPE_TOOLS, toolbar_tubrix},
        {services::ids::ID_TOOLBAR_PIPE_TOOLS_HIDDEN, toolbar_tubrix},
        {services::ids::ID_TOOLBAR_CONSTRUCTION_LINES, toolbar_sketch_plane},
        {services::ids::ID_TOOLBAR_PRESET_VIEWS_DROP_DOWN, toolbar_preset_views_drop_down},
    };
    for (const auto& [command, bit] : toggles) {
        const auto kind = static_cast<ToolbarBit>(bit);
        EXPECT_TRUE(frame.state_of(command).checked) << command;
        frame.run_command(command);
        EXPECT_TRUE(frame.toolbar(kind)->isHidden()) << command;
        EXPECT_FALSE(frame.state_of(command).checked) << command;
        EXPECT_EQ(frame.visible_toolbars() & bit, 0) << command;
        // The second run brings the toolbar back, which tests showing it and also restores the
        // state that the second row for the pipe toolbar relies on.
        frame.run_command(command);
        EXPECT_FALSE(frame.toolbar(kind)->isHidden()) << command;
        EXPECT_NE(frame.visible_toolbars() & bit, 0) << command;
    }
}

TEST_F(Frame, AFloatingPanelHandsItsPlaceToTheNextOne)
{
    CMainFrame frame(nullptr);
    frame.show();
    EXPECT_EQ(frame.GetVariablesBarIndex(), bar_part_manager);
    EXPECT_TRUE(frame.GetVariablesBar(bar_part_manager)->isVisible());
    // Panel numbers start at 1 and run up to and including the count. Number 0 means no panel, and
    // it gives null just as 15 does.
    for (int index = 1; index <= variables_bar_count; ++index)
        ASSERT_NE(frame.GetVariablesBar(index), nullptr) << index;
    EXPECT_EQ(frame.GetVariablesBar(0), nullptr);
    EXPECT_EQ(frame.GetVariablesBar(15), nullptr);

    frame.ShowVariablesBar(bar_fillet);
    QDockWidget* fillet = frame.GetVariablesBar(bar_fillet);
    fillet->setFloating(true);
    fillet->move(140, 110);
    QApplication::processEvents();
    // The corner is read back after the events have run instead of being taken as (140,110),
    // because the window system may place a floating window slightly elsewhere. What counts is
    // that the next panel appears at the same corner.
    const QPoint corner = fillet->pos();

    frame.ShowVariablesBar(bar_bend);
    QDockWidget* bend = frame.GetVariablesBar(bar_bend);
    // Showing one panel hides the one before it, so the index, the single visible dock and the
    // floating state have to change together.
    EXPECT_EQ(frame.GetVariablesBarIndex(), bar_bend);
    EXPECT_TRUE(fillet->isHidden());
    EXPECT_TRUE(bend->isFloating());
    EXPECT_EQ(bend->pos(), corner);
    EXPECT_EQ(bend->windowTitle(), "Bend");
    for (int index = 1; index <= variables_bar_count; ++index)
        if (index != bar_bend) {
            EXPECT_TRUE(frame.GetVariablesBar(index)->isHidden()) << index;
        }

    // Asking for no panel hides the current one without putting another in its place, and the
    // index goes to 0.
    frame.ShowVariablesBar(bar_none);
    EXPECT_EQ(frame.GetVariablesBarIndex(), 0);
    for (int index = 1; index <= variables_bar_count; ++index)
        EXPECT_TRUE(frame.GetVariablesBar(index)->isHidden()) << index;

    // The model asks for the Part Manager back.
    PanelsOfMainFrame panels;
    // The neighbour is installed for this scope. The panels object is declared before it and so
    // outlives the installation that points to it.
    ScopedNeighbour<PanelsNeighbour> installed(&panels);
    panels_neighbour().show_part_manager_bar();
    EXPECT_TRUE(frame.GetVariablesBar(bar_part_manager)->isVisible());
    // PanelsOfMainFrame is made without being given a frame, so it matters that the main frame
    // found globally is the one under test.
    EXPECT_EQ(get_main_frame(), &frame);
}

// A panel that counts how often it was told to let go of its entity.
struct ReleaseCountingPanel : dialogs::CVariablesBar {
    // The test expects exactly 1, so a panel that is skipped and a panel told twice both fail.
    int releases = 0;
    // The override replaces the base class's release, so nothing but the counter changes.
    void release_entity() override { ++releases; }
};

TEST_F(Frame, EveryDockHoldsAPanelAndTheHistorysResetReachesEachOne)
{
    CMainFrame frame(nullptr);
    for (int index = 1; index <= variables_bar_count; ++index) {
        ASSERT_NE(frame.GetVariablesPanel(index), nullptr) << index;
        // A panel has to be created, not just present in its dock, although the frame is not shown
        // in this test.
        EXPECT_TRUE(frame.GetVariablesPanel(index)->created()) << index;
    }
    EXPECT_EQ(frame.GetVariablesPanel(0), nullptr);
    auto* fillet = new ReleaseCountingPanel;
    auto* bend = new ReleaseCountingPanel;
    // The dock widget becomes the parent of the panel put into it, so the test does not delete the
    // two. They replace the panels the frame made for these docks.
    frame.GetVariablesBar(bar_fillet)->setWidget(fillet);
    frame.GetVariablesBar(bar_bend)->setWidget(bend);

    PanelsOfMainFrame panels;
    ScopedNeighbour<PanelsNeighbour> installed(&panels);
    // Neither dock is visible, since the frame was not shown, so the reset has to go through the
    // docks by number and not stop at the panel on screen.
    reset_tools_for_history();
    EXPECT_EQ(fillet->releases, 1);
    EXPECT_EQ(bend->releases, 1);
}

TEST_F(Frame, F8AndF9ActOnTheShownSketchPanelOnlyAndF7WithoutAVertexDoesNothing)
{
    CMainFrame frame(nullptr);
    frame.show();
    SketchPanelOfMainFrame keys;
    ScopedNeighbour<SketchPanelKeys> installed(&keys);
    auto* panel = dynamic_cast<dialogs::CSketchVariablesBar*>(frame.GetVariablesPanel(bar_sketch_variables));
    ASSERT_NE(panel, nullptr);
    // The snap setting is read first because its starting value is not taken for granted; later it
    // is compared with its opposite.
    const bool snap = panel->IsSnap();
    // The key reports true although the panel is hidden and nothing changes, so the result does
    // not tell whether the panel acted. The ortho state has to be looked at as well.
    EXPECT_TRUE(run_sketch_panel_key(8));  // hidden panel: nothing
    EXPECT_FALSE(panel->IsOrtho());
    frame.ShowVariablesBar(bar_sketch_variables);
    QApplication::processEvents();
    EXPECT_TRUE(run_sketch_panel_key(8));
    EXPECT_TRUE(panel->IsOrtho());
    EXPECT_TRUE(run_sketch_panel_key(9));
    EXPECT_EQ(panel->IsSnap(), !snap);
    // With no vertex chosen, F7 still reports true, and the panel must not have made any vertex
    // dimensions.
    EXPECT_TRUE(run_sketch_panel_key(7));
    EXPECT_EQ(panel->GetVertexDimensions(), nullptr);
}

TEST_F(Frame, TheBendAndReliefDocksHoldTheirPanelsWhichTheModelShowsByNumber)
{
    CMainFrame frame(nullptr);
    frame.show();
    auto* bend = dynamic_cast<dialogs::CBendVariablesBar*>(frame.GetVariablesPanel(bar_bend));
    auto* relief = dynamic_cast<dialogs::CReliefBar*>(frame.GetVariablesPanel(bar_relief));
    ASSERT_NE(bend, nullptr);
    ASSERT_NE(relief, nullptr);
    PanelsOfMainFrame panels;
    // A null entity shows the panel with nothing in it and counts as success; an entity of the
    // wrong kind is refused further down.
    EXPECT_TRUE(panels.show_feature_panel(bar_bend, nullptr));
    QApplication::processEvents();
    EXPECT_TRUE(frame.GetVariablesBar(bar_bend)->isVisible());
    EXPECT_TRUE(panels.show_feature_panel(bar_relief, nullptr));
    QApplication::processEvents();
    EXPECT_TRUE(frame.GetVariablesBar(bar_relief)->isVisible());
    // The relief panel took the place of the bend panel, although both were asked for through the
    // neighbour and not through the frame.
    EXPECT_FALSE(frame.GetVariablesBar(bar_bend)->isVisible());
    // A part is no flange bend, relief, fillet, chamfer nor sketch.
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    // The panel number and the kind of entity must match. A part fits none of the panels tried
    // here, so each call returns false.
    EXPECT_FALSE(panels.show_feature_panel(bar_bend, part));
    EXPECT_FALSE(panels.show_feature_panel(bar_fillet, part));
    EXPECT_FALSE(panels.show_feature_panel(bar_chamfer, part));
    EXPECT_FALSE(panels.show_feature_panel(bar_sketch_variables, part));
    // A refused entity must not be kept: the bend panel still has no feature after being offered
    // the part.
    EXPECT_EQ(bend->GetFeature(), nullptr);
}

TEST_F(Frame, TheSketchPlaneDockHoldsTheSketchPlanePanelWithNoPlane)
{
    CMainFrame frame(nullptr);
    auto* panel = dynamic_cast<dialogs::CSketchPlaneBar*>(frame.GetVariablesPanel(bar_sketch_plane));
    // The cast gives null both for an empty dock and for a panel of another class, so this one
    // check covers both.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->created());
    EXPECT_EQ(panel->sketch_plane_shown(), nullptr);
    EXPECT_EQ(panel->line_kind_index(), dialogs::CSketchPlaneBar::default_line_kind_index);
}

TEST_F(Frame, TheMeasureCommandOpensTheMeasureToolWithItsPanelAndEndingItShowsThePartManager)
{
    // As in the automatic setup test below, the display classes must be started before a window
    // draws the regenerated part.
    vm_start_up();
    CMainFrame frame(nullptr);
    frame.show();
    MeasurePanelOfMainFrame measure_panel;
    ScopedNeighbour<MeasurePanel> installed(&measure_panel);
    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Measured"));
    // Declared after the frame, so it ends before the frame does, while the frame still holds the
    // document moved into it below.
    model_test::active_root active(document->root());
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(document->root(), &part, 2.0, 3.0, "Steel").ok());
    auto* plates = new objects_test::plate_feature(part, "Plates");
    objects_test::add_flat(plates, true, 0, 0, 30, 40);
    // The part is regenerated before its document goes into the frame, so the window opens on
    // finished geometry.
    regenerate_part(part);
    CPlakenorView* view = frame.add_document(std::move(document));
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(frame.run_command(services::ids::ID_MEASURE));
    // Showing the dock and telling the tool both go through events, so they are processed before
    // anything is checked.
    QApplication::processEvents();
    vm_qvl_tool_manager& tools = view->tool_manager();
    EXPECT_EQ(tools.get_ActiveToolKind(), tool_measure);
    auto* panel = dynamic_cast<dialogs::CMeasureBar*>(frame.GetVariablesPanel(bar_measure));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(frame.GetVariablesBar(bar_measure)->isVisible());
    // The panel must work with the tool of this very view, not with some other instance of the
    // same class.
    EXPECT_EQ(panel->GetMeasureTool(), dynamic_cast<vm_qvl_measure_tool*>(tools.tool(tool_measure)));
    EXPECT_TRUE(panel->IsNewMeasurement());

    // Closing the panel switches the tool off; the Part Manager comes back.
    frame.GetVariablesBar(bar_measure)->hide();
    QApplication::processEvents();
    // No command was run to end the tool: hiding the dock is enough, which is what happens when
    // the user closes the panel.
    EXPECT_EQ(tools.get_ActiveToolKind(), tool_none);
    EXPECT_TRUE(frame.GetVariablesBar(bar_part_manager)->isVisible());
    // The panel must also let go of what it was measuring, or it would still hold an entity after
    // the tool has ended.
    EXPECT_EQ(panel->GetEntity(), nullptr);
}

TEST_F(Frame, TheSketchPlaneDefinitionDockHoldsItsPanelWithNoPart)
{
    CMainFrame frame(nullptr);
    auto* panel =
        dynamic_cast<dialogs::CSketchPlaneDefinitionBar*>(frame.GetVariablesPanel(bar_sketch_plane_definition));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->created());
    // The frame has no document here, so the panel has to cope with having no part at all.
    EXPECT_EQ(panel->part_shown(), nullptr);
}

TEST(Tiling, PlacesOfTileLeftAndTileTop)
{
    struct Case {
        TileSide side;
        // "windows" counts the slots the small strip is divided into, plus the large one; "shown"
        // counts the rectangles returned. With 3 windows and 2 shown in 900 x 600, the strip 300
        // wide has two slots 300 high, and the lower one stays free.
        int width, height, windows, shown;
        std::vector<QRect> places;
    };
    // Sizes are cut to whole pixels. For 1000 x 700 with four windows, two thirds of 1000 is 666
    // and one third is 333, and 700 / 3 gives 233, so the small windows start at y = 0, 233 and
    // 466 and a pixel is left over at the right and at the bottom.
    const Case cases[] = {
        {TileSide::left, 900, 600, 1, 1, {QRect(0, 0, 600, 600)}},
        {TileSide::left, 900, 600, 3, 2, {QRect(0, 0, 600, 600), QRect(600, 0, 300, 300)}},
        {TileSide::left,
         1000,
         700,
         4,
         4,
         {QRect(0, 0, 666, 700), QRect(666, 0, 333, 233), QRect(666, 233, 333, 233), QRect(666, 466, 333, 233)}},
        {TileSide::top, 900, 600, 2, 2, {QRect(0, 0, 900, 400), QRect(0, 400, 900, 200)}},
        {TileSide::top, 1000, 700, 3, 3, {QRect(0, 0, 1000, 466), QRect(0, 466, 500, 233), QRect(500, 466, 500, 233)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tile_rectangles(c.side, c.width, c.height, c.windows, c.shown), c.places) << c.width << c.windows;
}

// Cascade: two thirds of the area each, a step apart, starting again at the
// top left where the next would leave the area.
TEST(Tiling, PlacesOfCascade)
{
    struct Case {
        int width, height, shown, step;
        std::vector<QRect> places;
    };
    // Two thirds of 900 x 600 is 600 x 400, which leaves 300 x 200 to move in. With a step of 20
    // the height runs out first: a twelfth window at 220 would end at 620, beyond 600.
    const Case cases[] = {
        {900, 600, 1, 20, {QRect(0, 0, 600, 400)}},
        {900, 600, 3, 20, {QRect(0, 0, 600, 400), QRect(20, 20, 600, 400), QRect(40, 40, 600, 400)}},
        // 300 x 200 of room: eleven places from 0 to 200, then the top left again.
        {900, 600, 12, 20, {}},
        // A step wider than the room: every window at the top left.
        {90, 60, 2, 40, {QRect(0, 0, 60, 40), QRect(0, 0, 60, 40)}},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> places = cascade_rectangles(c.width, c.height, c.shown, c.step);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.shown));
        // An empty list means the case has no full list of places to compare; it is covered by the
        // general rules below and by the two places picked out after the loop.
        if (!c.places.empty()) {
            EXPECT_EQ(places, c.places) << c.width << " " << c.shown;
        }
        for (const QRect& place : places) {
            // Multiplying by three avoids a rounded division: a window may not be narrower than a
            // third of the area, nor lower.
            EXPECT_GE(place.width() * 3, c.width);
            EXPECT_GE(place.height() * 3, c.height);
            EXPECT_TRUE(QRect(0, 0, c.width, c.height).contains(place)) << place.x() << " " << place.y();
        }
    }
    // Counting from 0, place 10 is the eleventh: 10 steps of 20 give 200, the last that fits.
    // Place 11 is back at the top left.
    EXPECT_EQ(cascade_rectangles(900, 600, 12, 20)[10], QRect(200, 200, 600, 400));
    EXPECT_EQ(cascade_rectangles(900, 600, 12, 20)[11], QRect(0, 0, 600, 400));
}

// The application comes first: a widget cannot be made before it.
class Windows : public ::testing::Test, private TestApplication {
protected:
    void SetUp() override
    {
        // Without a border and scroll bars the viewport is exactly as large as the area, so the
        // tiling can be checked against round numbers from 900 x 600.
        area_.setFrameShape(QFrame::NoFrame);
        area_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_.resize(900, 600);
        area_.show();
    }
    // The new window becomes the active one, so the last one added is the one a test tiles from.
    // The area takes over the window, and the window its empty widget.
    CChildFrame* add_window()
    {
        auto* frame = new CChildFrame;
        frame->setWidget(new QWidget);
        area_.addSubWindow(frame);
        frame->show();
        area_.setActiveSubWindow(frame);
        return frame;
    }
    QMdiArea area_;
};

TEST_F(Windows, TileLeftWithOneWindowLeavesTheRightThirdEmpty)
{
    // The expected rectangles follow from this size, so the test stops here if the style leaves
    // the viewport smaller.
    ASSERT_EQ(area_.viewport()->size(), QSize(900, 600));
    CChildFrame* only = add_window();
    only->showMaximized();
    // Tiling has to bring the window out of its maximized state first, or the rectangle would not
    // take effect. The 600 is two thirds of 900, even with nothing to fill the rest.
    only->OnTileLeft();
    EXPECT_FALSE(only->isMaximized());
    EXPECT_EQ(only->geometry(), QRect(0, 0, 600, 600));
}

TEST_F(Windows, TileLeftKeepsTheSlotOfAMinimizedWindow)
{
    CChildFrame* minimized = add_window();
    CChildFrame* other = add_window();
    CChildFrame* active = add_window();
    minimized->showMinimized();
    area_.setActiveSubWindow(active);
    // The minimized window is counted too. That makes two slots of 300 in the right strip, so the
    // other window is 300 high and not 600.
    EXPECT_EQ(active->CountSiblingWindows(), 3);
    active->OnTileLeft();
    EXPECT_EQ(active->geometry(), QRect(0, 0, 600, 600));
    EXPECT_EQ(other->geometry(), QRect(600, 0, 300, 300));
    EXPECT_TRUE(minimized->isMinimized());
}

TEST_F(Windows, TileTopWithTwoWindows)
{
    CChildFrame* other = add_window();
    CChildFrame* active = add_window();
    // The windows are tiled to the left first, so that the result of Tile Top cannot be owed to
    // where they happened to stand.
    active->TileLeftInstant(true);
    active->OnTileTop();
    EXPECT_EQ(active->geometry(), QRect(0, 0, 900, 400));
    // The upper window takes 400 of the 600, and the single other one gets the full width of the
    // remaining 200.
    EXPECT_EQ(other->geometry(), QRect(0, 400, 900, 200));
}

TEST_F(Windows, ACustomTitleStandsAsItIs)
{
    CChildFrame* frame = add_window();
    frame->widget()->setWindowTitle("Part1");
    // Until a custom title is set, the frame's title follows that of the widget inside it.
    frame->UpdateTitle();
    EXPECT_EQ(frame->windowTitle(), "Part1");
    frame->SetCustomTitle("Korvane Create Tools View");
    EXPECT_TRUE(frame->HasCustomTitle());
    EXPECT_EQ(frame->windowTitle(), "Korvane Create Tools View");
}

vm_vec3 direction_of(CPlakenorView& view)
{
    vm_vec3 direction;
    vm_vec3 up;
    // The camera yields both vectors; the up vector is dropped because the tests compare just
    // where the view looks.
    get_view_direction(view.vis_view().camera(), direction, up);
    return direction;
}

// The kinds of the objects a window holds, counted: {2: n, 3: m}.
std::map<int, int> held_kinds(CPlakenorView& view)
{
    std::map<int, int> kinds;
    vm_display_list& host = view.vis_view().host();
    // Kinds that do not occur have no entry in the map, so comparing it with {{3, 6}} also proves
    // that the window holds no objects of kind 2.
    for (std::size_t i = 0; i < host.get_Count(); ++i)
        ++kinds[object_view_kind(host.get_DisplayObject(i).get())];
    return kinds;
}

TEST_F(Frame, AutomaticSetupOfThreePartsGivesFourWindows)
{
    vm_start_up();  // the bodies' display objects are made by class
    CMainFrame frame(nullptr);
    frame.resize(1200, 900);
    frame.show();
    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Three"));
    model_test::active_root active(document->root());
    // Part n has n plates, so each window's objects tell which part it shows.
    std::vector<smpart*> parts(3);
    for (std::size_t n = 0; n < parts.size(); ++n) {
        ASSERT_TRUE(api_qvl_create_smpart(document->root(), &parts[n], 2.0, 3.0, "Steel").ok());
        auto* plates = new objects_test::plate_feature(parts[n], "Plates");
        // The index starts at 0 and the loop includes n, so the parts get 1, 2 and 3 plates, side
        // by side in steps of 10. Together that makes the 6 objects the model window must hold.
        for (std::size_t i = 0; i <= n; ++i)
            objects_test::add_flat(plates, true, 10.0 * i, 0, 10.0 * i + 10, 5);
        regenerate_part(parts[n]);
    }
    CPlakenorView* first = frame.add_document(std::move(document));
    EXPECT_EQ(held_kinds(*first), (std::map<int, int>{{3, 6}}));
    // The direction is kept by value before the setup, since the model window has to look the same
    // way afterwards.
    const vm_vec3 old_direction = direction_of(*first);

    ASSERT_TRUE(frame.run_command(services::ids::ID_AUTOMATIC_SETUP));
    const std::vector<CPlakenorView*> views = frame.views();
    // Three parts give three flat pattern windows, and the model window makes four.
    ASSERT_EQ(views.size(), 4u);
    CPlakenorView* model = frame.active_view();
    EXPECT_EQ(model->GetDisplayType(), view_model);
    EXPECT_NEAR(direction_of(*model).x, old_direction.x, 1e-9);
    EXPECT_NEAR(direction_of(*model).z, old_direction.z, 1e-9);
    EXPECT_EQ(held_kinds(*model), (std::map<int, int>{{3, 6}}));
    std::vector<smpart*> flat_parts;
    ViewedPartsOfWindows seam;
    const QSize area = frame.mdi_area()->viewport()->size();
    for (CPlakenorView* view : views) {
        EXPECT_EQ(&view->document(), &first->document());
        if (view == model)
            continue;
        EXPECT_EQ(view->GetDisplayType(), view_flat_pattern);
        const std::vector<ENTITY*> viewed = view->GetViewedParts();
        ASSERT_EQ(viewed.size(), 1u);
        auto* part = static_cast<smpart*>(viewed[0]);
        flat_parts.push_back(part);
        // Each part is asked about, so a window that showed its own part and another one as well
        // would fail.
        for (smpart* other : parts)
            EXPECT_EQ(view->IsPartViewed(other), other == part);
        EXPECT_FALSE(view->GetShowImportedModel());
        EXPECT_FALSE(view->GetShowPipeModel());
        // It draws the flat pattern of its part alone, and the display
        // objects of the other parts' features stay out of it.
        const int plates = static_cast<int>(std::find(parts.begin(), parts.end(), part) - parts.begin()) + 1;
        // The number of plates identifies the part: the part at index 1 must give exactly 2
        // objects of kind 2, and none of kind 3 may be left from the model view.
        EXPECT_EQ(held_kinds(*view), (std::map<int, int>{{2, plates}}));
        // The recorder draws with this view's camera, and the seam is asked about that drawing.
        // The same feature must be shown in one window and left out in the others.
        vm_draw_recorder drawing(view->vis_view().camera(), 100, 100);
        for (smpart* other : parts)
            EXPECT_EQ(seam.is_part_shown(other->get_FirstFeature(), &drawing), other == part);
        EXPECT_NEAR(direction_of(*view).z, 1.0, 1e-9);
        // Tile Left: the flat pattern windows share the right third, one above the other.
        const QRect placed = child_frame_of(view)->geometry();
        // The same factor is cut to a whole pixel here as in the tiling, so the left edge is
        // compared exactly. The right edge and the height get a pixel of tolerance for rounding.
        EXPECT_EQ(placed.x(), static_cast<int>(area.width() * 0.6666666666666666));
        EXPECT_NEAR(placed.right(), area.width() - 1, 1);
        EXPECT_NEAR(placed.height(), area.height() / 3.0, 1.0);
    }
    // The flat pattern windows come in the order of the parts, once the model window is left out.
    EXPECT_EQ(flat_parts, parts);
    // One above the other, from the top to the bottom of the area.
    std::vector<int> tops;
    for (CPlakenorView* view : views)
        if (view != model)
            tops.push_back(child_frame_of(view)->geometry().y());
    // Sorting leaves open which part's window is on top; the test asks just for a gapless column
    // starting at 0, one third and two thirds of the height.
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops[0], 0);
    EXPECT_NEAR(tops[1], area.height() / 3.0, 1.0);
    EXPECT_NEAR(tops[2], area.height() * 2 / 3.0, 1.0);
    EXPECT_EQ(child_frame_of(model)->geometry(),
              QRect(0, 0, static_cast<int>(area.width() * 0.6666666666666666), area.height()));

    // New Window keeps the kind of the active window.
    frame.mdi_area()->setActiveSubWindow(child_frame_of(views[1]));
    // New Window copies the active window, so the test makes sure that the activation has taken
    // hold before running it.
    ASSERT_EQ(frame.active_view(), views[1]);
    frame.run_command(services::ids::ID_WINDOW_NEW);
    EXPECT_EQ(frame.views().size(), 5u);
    EXPECT_EQ(frame.active_view()->GetDisplayType(), view_flat_pattern);
    EXPECT_NEAR(direction_of(*frame.active_view()).z, 1.0, 1e-9);
}

TEST_F(Frame, AutomaticSetupWithoutPartsMakesNoWindow)
{
    CMainFrame frame(nullptr);
    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Empty"));
    frame.add_document(std::move(document));
    frame.run_command(services::ids::ID_AUTOMATIC_SETUP);
    // The one window is that of the document itself: with no parts the setup adds neither a model
    // window nor a flat pattern.
    EXPECT_EQ(frame.views().size(), 1u);
}

// The panels shown one after the other, each after every other, in a window
// of 1024 x 768: the window keeps its height (two docks shown at once for a
// moment asked for both panels' heights together, and it grew).
TEST_F(Frame, ShowingThePanelsInTurnKeepsTheWindowsHeight)
{
    CMainFrame frame(nullptr);
    frame.resize(1024, 768);
    frame.show();
    QApplication::processEvents();
    // The height is taken once the events have run, not assumed to be 768, because the window may
    // settle at another size when it is first shown.
    const int height = frame.height();
    for (int from = 1; from <= variables_bar_count; ++from)
        for (int to = 1; to <= variables_bar_count; ++to) {
            // Every ordered pair is tried, a panel after itself included, because the height could
            // depend on which panel is being replaced. Events run after each change, so the layout
            // settles before the height is compared.
            frame.ShowVariablesBar(from);
            QApplication::processEvents();
            frame.ShowVariablesBar(to);
            QApplication::processEvents();
            ASSERT_EQ(frame.height(), height) << "from panel " << from << " to panel " << to;
        }
}

}  // namespace
