// Under a real display (xvfb-run), with the mouse and the keys of a user:
// the main window follows the active document, whatever road activates it.
//
// Two documents, each with a 100 x 60 plate, their windows tiled side by
// side. In the first, a click on the plate docks the Sketch Variables panel
// with its handles shown, or the Flange button starts the flange tool with
// its dialog. Then the second document's window is made the active one by
// the Window menu, by Ctrl+Tab or by a click into it: the first document's
// tool ends (its dialog goes), its handles are hidden, the panel lets go of
// its sketch and the Part Manager shows the second document; the Sketch
// Variables panel brought forward again changes nothing in either document.
//
// A bend clicked in the Part Manager shows its dimensions with the Bend
// panel; the Punch button docks the Punch panel, and the bend's dimensions
// go with the Bend panel.
//
// Two windows tiled side by side keep filling the window area when a wider
// panel docks and when it goes again, until one is moved by hand.
//
// The main window's title reads "Korvane" and the active window's title.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "box_answers.h"
#include "dialogs/controls/styled_tree.h"
#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "dialogs/panels/part_manager_bar.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "dimensions/entities/feature_dimension_drawing.h"
#include "display/feature_dimension_object_maker.h"
#include "display/sketch_display_object_maker.h"
#include "features/feature_dimension_rows.h"
#include "features/flange_bend_feature.h"
#include "features/flange_bend_placement.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/panel_owners.h"
#include "view/back_edge_flange_gl.h"
#include "view/flange_tray_window_gl.h"
#include "view/part_manager_click_gl.h"
#include "view/flange_dialog_gl.h"
#include "view/plate_window_gl.h"
#include "widget_clicks.h"
#include "window_system_input.h"

namespace {

using shell::history_stamp_of;
using shell::HistoryStamp;

// The handle drawn in the 3D window (the other of the pair is the flat's).
constexpr int model_view_handle = 1;

class WindowsFollowGl : public shell_test::PlateWindowGl {
protected:
    WindowsFollowGl() : PlateWindowGl(60.0) {}

    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(bring_main_window_forward());
        sketches_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(sketches_, nullptr);
    }

    CMainFrame& frame() const { return *app_.main_frame(); }

    // File > New with the mouse, a plate sketched in it; its window.
    CPlakenorView* second_document_with_a_plate()
    {
        const std::size_t windows = frame().views().size();
        choose_from_the_menu_bar("File", "New");
        if (!test_support::run_events_until([&] { return frame().views().size() == windows + 1; })) {
            ADD_FAILURE() << "File > New opened no window";
            return nullptr;
        }
        CPlakenorView* first = view_;
        view_ = app_.active_view();
        make_plate();
        test_support::settle_events();
        CPlakenorView* second = view_;
        view_ = first;
        root_ = first->document().root();
        return second;
    }

    // The window's entry in the Window menu, clicked with the mouse.
    void choose_window_from_the_menu(const CPlakenorView& view)
    {
        const QString title = view.windowTitle();
        QMenuBar* bar = frame().menuBar();
        for (QAction* entry : bar->actions())
            if (entry->text().remove('&') == "Window")
                test_support::click_widget(*bar, bar->actionGeometry(entry).center());
        QMenu* menu = nullptr;
        ASSERT_TRUE(test_support::run_events_until([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        }));
        for (QAction* entry : menu->actions())
            if (entry->text().remove('&').endsWith(" " + title) && !entry->isSeparator()) {
                test_support::click_widget(*menu, menu->actionGeometry(entry).center());
                return;
            }
        FAIL() << "no entry for " << title.toStdString() << " in the Window menu";
    }

    // Ctrl held, Tab pressed and let go, Ctrl let go: the window area's
    // next window.
    void control_tab()
    {
        QWindow* window = frame().windowHandle();
        QTest::keyPress(window, Qt::Key_Control, Qt::NoModifier);
        QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
        test_support::settle_events();
    }

    void tile_side_by_side() { choose_from_the_menu_bar("Window", "Tile Vertical"); }

    // Whether any corner handle of the sketch is drawn in a 3D window.
    bool handles_shown(const sketch_feature* sketch) const
    {
        for (int vertex = 0; vertex < 4; ++vertex)
            if (EntityDisplayObject* handle = sketches_->sketch_handle_of(sketch, vertex, model_view_handle);
                handle != nullptr && handle->get_Visible())
                return true;
        return false;
    }

    display::SketchDisplayObjectMaker* sketches_ = nullptr;
};

// ---- the roads that activate another document's window ------------------------------------

enum class Road { window_menu, control_tab, click };
enum class AtWork { sketch_panel, flange_tool };

struct LeaveRow {
    const char* name;
    Road road;
    AtWork at_work;
};

void PrintTo(const LeaveRow& row, std::ostream* os) { *os << row.name; }

class LeaveDocumentGl : public WindowsFollowGl, public ::testing::WithParamInterface<LeaveRow> {};

TEST_P(LeaveDocumentGl, TheDocumentLeftEndsItsToolHidesItsHandlesAndItsPanelLetsGo)
{
    CPlakenorView* first = view_;
    CPlakenorView* second = second_document_with_a_plate();
    ASSERT_NE(second, nullptr);
    ASSERT_NO_FATAL_FAILURE(tile_side_by_side());
    ASSERT_NO_FATAL_FAILURE(choose_window_from_the_menu(*first));
    ASSERT_EQ(app_.active_view(), first);
    sketch_feature* sketch = plate_sketch();
    ASSERT_NE(sketch, nullptr);
    auto* sketch_panel =
        dynamic_cast<dialogs::CSketchVariablesBar*>(frame().GetVariablesPanel(shell::bar_sketch_variables));
    ASSERT_NE(sketch_panel, nullptr);

    const LeaveRow& row = GetParam();
    if (row.at_work == AtWork::sketch_panel) {
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        test_support::click_through_window(*first->gl_widget(), on_screen(50.0, 30.0));
        ASSERT_EQ(frame().GetVariablesBarIndex(), shell::bar_sketch_variables);
        ASSERT_EQ(sketch_panel->GetSketch(), sketch);
        ASSERT_TRUE(handles_shown(sketch));
    } else {
        click_toolbar_button(services::ids::ID_FLANGE);
        ASSERT_EQ(first->tool_manager().get_ActiveToolKind(), tool_flange);
        ASSERT_NE(shell_test::flange_settings_dialog(), nullptr);
        ASSERT_TRUE(shell_test::flange_settings_dialog()->isVisible());
    }
    const HistoryStamp first_history = history_stamp_of(root_);
    const HistoryStamp second_history = history_stamp_of(second->document().root());

    switch (row.road) {
    case Road::window_menu:
        ASSERT_NO_FATAL_FAILURE(choose_window_from_the_menu(*second));
        break;
    case Road::control_tab:
        control_tab();
        break;
    case Road::click:
        test_support::click_through_window(*second->gl_widget(), QPoint(4, 4));
        break;
    }
    ASSERT_EQ(app_.active_view(), second);
    EXPECT_EQ(first->tool_manager().get_ActiveToolKind(), tool_none) << "the first document's tool ended";
    if (dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog()) {
        EXPECT_FALSE(dialog->isVisible()) << "the flange tool's dialog went with it";
    }
    EXPECT_FALSE(handles_shown(sketch)) << "the first document's handles are hidden";
    EXPECT_EQ(frame().GetVariablesBarIndex(), shell::bar_part_manager);
    EXPECT_EQ(sketch_panel->GetSketch(), nullptr) << "the panel let go of the first document's sketch";
    EXPECT_TRUE(frame().windowTitle().startsWith("Korvane - " + second->windowTitle()))
        << frame().windowTitle().toStdString();

    // The panel brought forward through the dock areas' menu: its Apply
    // reaches neither document.
    {
        const std::unique_ptr<QMenu> menu(frame().createPopupMenu());
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions())
            if (item->text() == "Sketch Variables")
                item->trigger();
        test_support::settle_events();
    }
    auto* apply = sketch_panel->findChild<QPushButton*>("apply");
    ASSERT_NE(apply, nullptr);
    {
        const shell_test::BoxAnswers answers({QMessageBox::Ok});
        test_support::click_through_window(*apply, apply->rect().center());
    }
    EXPECT_TRUE(history_stamp_of(root_) == first_history) << "nothing recorded in the first document";
    EXPECT_TRUE(history_stamp_of(second->document().root()) == second_history)
        << "nothing recorded in the second document";
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LeaveDocumentGl,
    ::testing::Values(LeaveRow{"window_menu_sketch_panel", Road::window_menu, AtWork::sketch_panel},
                      LeaveRow{"control_tab_sketch_panel", Road::control_tab, AtWork::sketch_panel},
                      LeaveRow{"click_sketch_panel", Road::click, AtWork::sketch_panel},
                      LeaveRow{"window_menu_flange_tool", Road::window_menu, AtWork::flange_tool},
                      LeaveRow{"control_tab_flange_tool", Road::control_tab, AtWork::flange_tool},
                      LeaveRow{"click_flange_tool", Road::click, AtWork::flange_tool}),
    [](const ::testing::TestParamInfo<LeaveRow>& info) { return std::string(info.param.name); });

// ---- a panel's dimensions go with it --------------------------------------------------------

enum class BendShown { in_its_panel, selected_in_the_part_manager };

struct BendRow {
    const char* name;
    BendShown road;
};

void PrintTo(const BendRow& row, std::ostream* os) { *os << row.name; }

class BendDimensionsGl : public shell_test::flange_tray_window::FlangeTrayWindowGl,
                         public ::testing::WithParamInterface<BendRow> {};

TEST_P(BendDimensionsGl, GoWhenThePunchPanelDocks)
{
    using shell_test::flange_tray_window::back_preset;
    using shell_test::flange_tray_window::plate_length;
    using shell_test::flange_tray_window::plate_width;
    CMainFrame& frame = *app_.main_frame();
    view_->tool_manager().ActivateTool(tool_flange, true);
    ASSERT_NO_FATAL_FAILURE(flange_on_edge_at(back_preset, 2.0, plate_length / 2.0, plate_width));
    view_->tool_manager().ActivateTool(tool_none, true);
    test_support::settle_events();
    flange_bend_feature* bend = shell_test::features_of<flange_bend_feature>(part()).front();
    auto* dimensions = dynamic_cast<display::FeatureDimensionObjectMaker*>(&dimensions::feature_dimension_drawing());
    ASSERT_NE(dimensions, nullptr);
    const auto bend_dimensions_shown = [&] {
        for (const int kind : {FeatureDimensionRows::model_view, FeatureDimensionRows::flat_pattern_view})
            for (const int parameter :
                 {flange_placement::width_id, flange_placement::distance1_id, flange_placement::distance2_id})
                if (EntityDisplayObject* object = dimensions->object_of(bend, kind, parameter);
                    object != nullptr && object->get_Visible())
                    return true;
        return false;
    };

    if (GetParam().road == BendShown::in_its_panel) {
        ASSERT_NE(bend_panel_of_top_bend(), nullptr);
        ASSERT_EQ(frame.GetVariablesBarIndex(), shell::bar_bend);
    } else {
        ASSERT_NO_FATAL_FAILURE(shell_test::show_the_part_manager(frame));
        ASSERT_NO_FATAL_FAILURE(shell_test::click_in_the_part_manager(frame, bend));
    }
    ASSERT_TRUE(bend_dimensions_shown()) << "the bend shows its dimensions";

    click_toolbar_button(services::ids::ID_PUNCH);
    ASSERT_EQ(frame.GetVariablesBarIndex(), shell::bar_punch);
    EXPECT_FALSE(bend_dimensions_shown()) << "the bend's dimensions went with the panel that showed them";
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Roads, BendDimensionsGl,
                         ::testing::Values(BendRow{"bend_panel", BendShown::in_its_panel},
                                           BendRow{"part_manager_selection", BendShown::selected_in_the_part_manager}),
                         [](const ::testing::TestParamInfo<BendRow>& info) { return std::string(info.param.name); });

// ---- tiled windows refit --------------------------------------------------------------------

TEST_F(WindowsFollowGl, TiledWindowsFillTheAreaAsPanelsOfAnotherWidthDock)
{
    ASSERT_NO_FATAL_FAILURE(shell_test::show_the_part_manager(frame()));
    ASSERT_NE(open_new_window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tile_side_by_side());
    QMdiArea& area = *frame().mdi_area();
    const auto expect_tiled = [&](const char* when) {
        SCOPED_TRACE(when);
        const QSize size = area.viewport()->size();
        const QList<QMdiSubWindow*> windows = area.subWindowList();
        ASSERT_EQ(windows.size(), 2);
        int widths = 0;
        for (const QMdiSubWindow* window : windows) {
            EXPECT_LE(window->geometry().right(), size.width() - 1) << "past the area's right edge";
            EXPECT_EQ(window->geometry().top(), 0);
            EXPECT_EQ(window->geometry().height(), size.height());
            widths += window->geometry().width();
        }
        EXPECT_EQ(widths, size.width()) << "the two fill the area side by side";
    };
    expect_tiled("tiled");
    const int tiled_width = area.viewport()->width();

    // The plate clicked: the Sketch Variables panel, wider than the Part
    // Manager, docks.
    view_->ApplyPreset(1);
    view_->OnZoomExtents();
    test_support::settle_events();
    test_support::click_through_window(*app_.active_view()->gl_widget(),
                                       app_.active_view()->gl_widget()->rect().center());
    ASSERT_EQ(frame().GetVariablesBarIndex(), shell::bar_sketch_variables);
    ASSERT_TRUE(test_support::run_events_until([&] { return area.viewport()->width() != tiled_width; }))
        << "the panel's dock kept the area's width";
    expect_tiled("with the wider panel");

    // Its Close: the Part Manager comes back, and the area with it.
    auto* close = frame().GetVariablesPanel(shell::bar_sketch_variables)->findChild<QPushButton*>("close");
    ASSERT_NE(close, nullptr);
    test_support::click_through_window(*close, close->rect().center());
    ASSERT_TRUE(test_support::run_events_until([&] { return area.viewport()->width() == tiled_width; }));
    expect_tiled("with the Part Manager again");

    // A window moved by hand stays where the user put it.
    QMdiSubWindow* moved = area.subWindowList().front();
    moved->setGeometry(QRect(10, 10, 200, 150));
    frame().ShowVariablesBar(shell::bar_sketch_variables);
    ASSERT_TRUE(test_support::run_events_until([&] { return area.viewport()->width() != tiled_width; }));
    EXPECT_EQ(moved->geometry(), QRect(10, 10, 200, 150));
    app_.ExitInstance();
}

// ---- the title ------------------------------------------------------------------------------

TEST_F(WindowsFollowGl, TheTitleReadsKorvaneWithTheActiveWindowsTitle)
{
    EXPECT_EQ(frame().windowTitle(), "Korvane - " + view_->windowTitle());
    const std::filesystem::path file = folders().user_folder() / "plate.krv";
    frame().ask_save_path = [file](const CPlakenorDoc&) { return file; };
    choose_from_the_menu_bar("File", "Save As...");
    test_support::settle_events();
    EXPECT_EQ(frame().windowTitle(), "Korvane - plate");
    choose_from_the_menu_bar("File", "Close");
    test_support::settle_events();
    EXPECT_EQ(frame().windowTitle(), "Korvane");
    app_.ExitInstance();
}

}  // namespace
