// Under a real display (xvfb-run), with the mouse and the keys through the
// program's window: a docked panel belongs to the part it shows.
//
// A saved part whose last step edited its bend's angle is opened and that
// step undone, which docks the Bend panel on the bend; File > Close (No)
// makes the panel let go of it, the Part Manager taking its place; the file
// opened again shows in a panel that holds nothing of the closed document;
// and an Apply in the Bend panel then changes nothing in any document, with
// the first empty document closed or still open. Another document's window
// made active lets the panel go, so its Apply changes nothing either.
//
// With an empty document and a second one holding a plate and a flange, a
// click on the bend in the Part Manager, then Undo, the Fillet button, or a
// click on the plate and the Sketch Variables panel's Close: the second
// document's window stays the active one, though the keyboard focus was in
// the panel that gave its place to another.
//
// The Bend panel on the flange's bend, or the Sketch Variables panel on the
// plate's sketch; the part erased, or the entity undone out of the model;
// the panel brought forward again and its Apply clicked: nothing changes in
// either document, with one message at most.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "box_answers.h"
#include "dialogs/controls/styled_tree.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/panels/part_manager_bar.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/operations/erase_entities.h"
#include "sketch/sketch_feature.h"
#include "model/objects/part_regeneration.h"
#include "shell/document/file_open_rules.h"
#include "shell/frame/panel_owners.h"
#include "view/back_edge_flange_gl.h"
#include "view/part_manager_click_gl.h"
#include "view/plate_window_gl.h"
#include "widget_clicks.h"
#include "window_system_input.h"

namespace {

using namespace shell;
using shell_test::BoxAnswers;

constexpr double plate_width = 60.0;
constexpr int bend_angle_parameter = 5;
constexpr int bend_radius_parameter = 4;

class PanelOwnerGl : public shell_test::PlateWindowGl {
protected:
    PanelOwnerGl() : PlateWindowGl(plate_width) {}

    // The program as it starts: its empty first document's window in view_.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_program()); }

    CMainFrame& frame() const { return *app_.main_frame(); }
    dialogs::CBendVariablesBar& bend_panel() const
    {
        return *dynamic_cast<dialogs::CBendVariablesBar*>(frame().GetVariablesPanel(bar_bend));
    }

    // A new document's window with the plate and a 90 degree flange on its
    // back edge; view_ and root_ on it.
    CPlakenorView* document_with_a_flange()
    {
        view_ = app_.new_document();
        if (view_ == nullptr)
            return nullptr;
        make_plate();
        const flange_creation::Result made = shell_test::back_edge_flange(root_->get_FirstSMPart(), plate_width);
        EXPECT_TRUE(made.ok) << made.why;
        test_support::settle_events();
        return made.ok ? view_ : nullptr;
    }

    flange_bend_feature* bend_of(smpart_manager* root) const
    {
        const auto bends = shell_test::features_of<flange_bend_feature>(root->get_FirstSMPart());
        return bends.empty() ? nullptr : bends.front();
    }

    // Saved: a plate, a flange, then its bend's angle changed to 120 as the
    // bend's Edit Dimension does it, the last step of the history. The
    // document that made it is closed again.
    std::filesystem::path saved_part_whose_last_step_edited_the_bend()
    {
        CPlakenorView* maker = document_with_a_flange();
        if (maker == nullptr)
            return {};
        flange_bend_feature* bend = bend_of(root_);
        if (bend == nullptr) {
            ADD_FAILURE() << "the flange made no bend";
            return {};
        }
        record_delta_state_event();
        const double before = bend->get_DoubleParameter(bend_angle_parameter);
        double taken = before;
        bend->set_DoubleParameter(bend_angle_parameter, 120.0, taken, 0);
        record_change_double_event(bend, bend_angle_parameter, before, taken);
        (void)regenerate_part(root_->get_FirstSMPart());
        test_support::settle_events();
        const std::filesystem::path file = folders().user_folder() / "bend_edited.krv";
        frame().ask_save_path = [file](const CPlakenorDoc&) { return file; };
        if (!frame().SaveDocument(maker->document(), true) || !frame().CloseDocument(maker->document())) {
            ADD_FAILURE() << "the part could not be saved and closed";
            return {};
        }
        test_support::settle_events();
        return file;
    }

    // File > Open with the mouse, the File Open dialog answered with the
    // file; the window it opens, which becomes the active one.
    CPlakenorView* open_with_the_menu(const std::filesystem::path& file)
    {
        app_.ask_open_choice = [file](const OpenChoice&) { return OpenChoice{file, 1}; };
        const std::size_t windows = frame().views().size();
        choose_from_the_menu_bar("File", "Open...");
        if (!test_support::run_events_until([&] { return frame().views().size() == windows + 1; })) {
            ADD_FAILURE() << "File > Open opened no window";
            return nullptr;
        }
        return app_.active_view();
    }

    // The panel brought forward as a user can at any time: its entry in the
    // menu of the dock areas.
    void bring_forward_through_the_dock_menu(const QString& caption)
    {
        std::unique_ptr<QMenu> menu(frame().createPopupMenu());
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions())
            if (item->text() == caption) {
                item->trigger();
                test_support::settle_events();
                return;
            }
        FAIL() << "no " << caption.toStdString() << " in the dock areas' menu";
    }

    // A click through the main window on a widget of it.
    static void click(QWidget& widget) { test_support::click_through_window(widget, widget.rect().center()); }

    // A click through the main window on the first field, list or table
    // of the shown panel that takes the focus from a click; the focus is
    // then in the panel.
    void click_into_the_shown_panel()
    {
        QDockWidget* dock = frame().GetVariablesBar(frame().GetVariablesBarIndex());
        ASSERT_NE(dock, nullptr);
        ASSERT_TRUE(dock->isVisible());
        for (QWidget* widget : dock->widget()->findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) &&
                qobject_cast<QAbstractButton*>(widget) == nullptr && widget->width() > 4 && widget->height() > 4) {
                click(*widget);
                ASSERT_TRUE(dock->isAncestorOf(QApplication::focusWidget())) << "the click left no focus in the panel";
                return;
            }
        FAIL() << "the shown panel has nothing that takes the focus";
    }

    // A click on the command's shown toolbar button through the main window.
    void click_toolbar_button_through_window(int command)
    {
        QAction* action = frame().action(command);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(test_support::run_events_until([action] { return action->isEnabled(); }));
        for (QToolBar* bar : frame().findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action); button != nullptr && button->isVisible()) {
                click(*button);
                return;
            }
        FAIL() << "no shown toolbar button for " << command;
    }
};

// ---- section: a panel of a closed document ---------------------------------------------

struct ClosedDocumentRow {
    const char* name;
    // Whether the empty first document stays open through the road.
    bool first_document_stays;
};

void PrintTo(const ClosedDocumentRow& row, std::ostream* os) { *os << row.name; }

class ClosedDocumentPanelGl : public PanelOwnerGl, public ::testing::WithParamInterface<ClosedDocumentRow> {};

TEST_P(ClosedDocumentPanelGl, TheBendPanelLetsGoOfAClosedDocumentsBendAndItsApplyChangesNothing)
{
    CPlakenorDoc* first = &view_->document();
    smpart_manager* first_root = first->root();
    const std::filesystem::path file = saved_part_whose_last_step_edited_the_bend();
    ASSERT_FALSE(file.empty());
    if (!GetParam().first_document_stays) {
        frame().mdi_area()->setActiveSubWindow(frame().mdi_area()->subWindowList().front());
        ASSERT_EQ(&app_.active_view()->document(), first);
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_TRUE(frame().views().empty()) << "the empty document closed without asking";
    }

    CPlakenorView* opened = open_with_the_menu(file);
    ASSERT_NE(opened, nullptr);
    smpart_manager* opened_root = opened->document().root();
    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    ASSERT_EQ(frame().GetVariablesBarIndex(), bar_bend) << "the undone bend edit docks the Bend panel";
    ASSERT_NE(bend_panel().GetFeature(), nullptr);
    ASSERT_EQ(bend_panel().shown_model(), opened_root);

    {
        const BoxAnswers answers({QMessageBox::No});
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_EQ(answers.texts().size(), 1u) << "the undone step is a change to ask about";
    }
    EXPECT_EQ(bend_panel().GetFeature(), nullptr) << "the panel let go of the closed document's bend";
    EXPECT_EQ(frame().GetVariablesBarIndex(), bar_part_manager) << "the Part Manager took its place";

    CPlakenorView* reopened = open_with_the_menu(file);
    ASSERT_NE(reopened, nullptr);
    CPlakenorDoc& document = reopened->document();
    smpart_manager* reopened_root = document.root();
    EXPECT_TRUE(bend_panel().GetFeature() == nullptr || bend_panel().shown_model() == reopened_root)
        << "the panel shows the reopened part or nothing";
    const double angle = bend_of(reopened_root)->get_DoubleParameter(bend_angle_parameter);
    EXPECT_DOUBLE_EQ(angle, 120.0) << "the file keeps the edited angle";
    const HistoryStamp reopened_history = history_stamp_of(reopened_root);
    const HistoryStamp first_history = GetParam().first_document_stays ? history_stamp_of(first_root) : HistoryStamp{};

    // The Bend panel brought forward, Angle 45 typed, Apply clicked.
    ASSERT_NO_FATAL_FAILURE(bring_forward_through_the_dock_menu("Bend"));
    ASSERT_TRUE(frame().GetVariablesBar(bar_bend)->isVisible());
    auto* angle_field = bend_panel().findChild<QLineEdit*>("angle");
    auto* apply = bend_panel().findChild<QPushButton*>("apply");
    ASSERT_NE(angle_field, nullptr);
    ASSERT_NE(apply, nullptr);
    {
        const BoxAnswers answers({QMessageBox::Ok});
        type_into(angle_field, "45");
        click(*apply);
        EXPECT_LE(answers.texts().size(), 1u) << "one message or none";
    }
    EXPECT_DOUBLE_EQ(bend_of(reopened_root)->get_DoubleParameter(bend_angle_parameter), angle);
    EXPECT_TRUE(history_stamp_of(reopened_root) == reopened_history) << "nothing recorded in the reopened document";
    EXPECT_FALSE(document.is_modified());
    if (GetParam().first_document_stays) {
        EXPECT_TRUE(history_stamp_of(first_root) == first_history) << "nothing recorded in the first document";
        EXPECT_FALSE(first->is_modified());
    }
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Road, ClosedDocumentPanelGl,
                         ::testing::Values(ClosedDocumentRow{"first_document_closed", false},
                                           ClosedDocumentRow{"first_document_open", true}),
                         [](const ::testing::TestParamInfo<ClosedDocumentRow>& info) {
                             return std::string(info.param.name);
                         });

// The Bend panel on the second document's bend, the empty first document's
// window made active: the second document is left, so the panel lets go of
// its bend and the Part Manager takes its place. The Bend panel brought
// forward again, a radius typed and applied: nothing is recorded in either
// document, and the bend keeps its radius.
TEST_F(PanelOwnerGl, ActivatingAnotherDocumentsWindowLetsThePanelGoAndItsApplyChangesNothing)
{
    CPlakenorView* empty = view_;
    smpart_manager* empty_root = empty->document().root();
    CPlakenorView* working = document_with_a_flange();
    ASSERT_NE(working, nullptr);
    flange_bend_feature* bend = bend_of(root_);
    ASSERT_NE(bend, nullptr);
    const double radius = bend->get_DoubleParameter(bend_radius_parameter);
    ASSERT_TRUE(panels_neighbour().show_feature_panel(bar_bend, bend));
    test_support::settle_events();
    frame().mdi_area()->setActiveSubWindow(frame().mdi_area()->subWindowList().front());
    ASSERT_EQ(app_.active_view(), empty);
    EXPECT_EQ(bend_panel().GetFeature(), nullptr) << "the panel let go of the document left";
    EXPECT_EQ(frame().GetVariablesBarIndex(), bar_part_manager);
    const HistoryStamp empty_history = history_stamp_of(empty_root);
    const HistoryStamp working_history = history_stamp_of(root_);

    ASSERT_NO_FATAL_FAILURE(bring_forward_through_the_dock_menu("Bend"));
    auto* radius_field = bend_panel().findChild<QLineEdit*>("radius");
    auto* apply = bend_panel().findChild<QPushButton*>("apply");
    ASSERT_NE(radius_field, nullptr);
    ASSERT_NE(apply, nullptr);
    {
        const BoxAnswers answers({QMessageBox::Ok});
        type_into(radius_field, QString::number(radius + 2.0));
        click(*apply);
        EXPECT_LE(answers.texts().size(), 1u) << "one message or none";
    }
    EXPECT_DOUBLE_EQ(bend->get_DoubleParameter(bend_radius_parameter), radius);
    EXPECT_TRUE(history_stamp_of(empty_root) == empty_history) << "the Apply reached the active window's document";
    EXPECT_FALSE(empty->document().is_modified());
    EXPECT_TRUE(history_stamp_of(root_) == working_history) << "the Apply reached the document left";
    EXPECT_EQ(app_.active_view(), empty) << "the Apply left the active window where it was";
    app_.ExitInstance();
}

// ---- section: the active window stays ---------------------------------------------------

enum class Command { undo, fillet, sketch_panel_close };

struct ActiveWindowRow {
    const char* name;
    Command command;
};

void PrintTo(const ActiveWindowRow& row, std::ostream* os) { *os << row.name; }

class ActiveWindowStaysGl : public PanelOwnerGl, public ::testing::WithParamInterface<ActiveWindowRow> {};

TEST_P(ActiveWindowStaysGl, ACommandAfterAClickInAPanelLeavesTheActiveWindowWhereItWas)
{
    CPlakenorView* empty = view_;
    CPlakenorView* working = document_with_a_flange();
    ASSERT_NE(working, nullptr);
    ASSERT_NE(&working->document(), &empty->document());
    ASSERT_EQ(app_.active_view(), working);
    flange_bend_feature* bend = bend_of(root_);
    ASSERT_NE(bend, nullptr);

    // The bend clicked in the Part Manager.
    ASSERT_NO_FATAL_FAILURE(shell_test::click_in_the_part_manager(frame(), bend));
    EXPECT_EQ(app_.active_view(), working) << "the click on the bend";
    // A click into the panel shown now leaves the keyboard focus in it.
    ASSERT_NO_FATAL_FAILURE(click_into_the_shown_panel());

    switch (GetParam().command) {
    case Command::undo:
        test_support::press_key_through_window(frame(), Qt::Key_Z, Qt::ControlModifier);
        break;
    case Command::fillet:
        ASSERT_NO_FATAL_FAILURE(click_toolbar_button_through_window(services::ids::ID_FILLET));
        break;
    case Command::sketch_panel_close: {
        // The plate clicked in its window docks the Sketch Variables panel.
        test_support::click_through_window(*working->gl_widget(), on_screen(20.0, 20.0));
        ASSERT_EQ(frame().GetVariablesBarIndex(), bar_sketch_variables);
        EXPECT_EQ(app_.active_view(), working) << "the click on the plate";
        auto* close = frame().GetVariablesPanel(bar_sketch_variables)->findChild<QPushButton*>("close");
        ASSERT_NE(close, nullptr);
        click(*close);
        break;
    }
    }
    test_support::settle_events();
    EXPECT_EQ(app_.active_view(), working);
    EXPECT_EQ(frame().mdi_area()->currentSubWindow()->widget(), working);
    EXPECT_TRUE(frame().windowTitle().contains(working->windowTitle())) << frame().windowTitle().toStdString();
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Commands, ActiveWindowStaysGl,
                         ::testing::Values(ActiveWindowRow{"undo", Command::undo},
                                           ActiveWindowRow{"fillet", Command::fillet},
                                           ActiveWindowRow{"sketch_panel_close", Command::sketch_panel_close}),
                         [](const ::testing::TestParamInfo<ActiveWindowRow>& info) {
                             return std::string(info.param.name);
                         });

// ---- bad input: an Apply after the part went ---------------------------------------------

enum class Gone { part_erased, undone };

struct GoneRow {
    const char* name;
    int panel;
    Gone gone;
};

void PrintTo(const GoneRow& row, std::ostream* os) { *os << row.name; }

class ApplyAfterThePartWentGl : public PanelOwnerGl, public ::testing::WithParamInterface<GoneRow> {};

TEST_P(ApplyAfterThePartWentGl, TheApplyChangesNothingInEitherDocument)
{
    CPlakenorDoc& first = view_->document();
    smpart_manager* first_root = first.root();
    CPlakenorView* working = document_with_a_flange();
    ASSERT_NE(working, nullptr);
    smpart* part = root_->get_FirstSMPart();
    const GoneRow& row = GetParam();
    if (row.panel == bar_bend) {
        ASSERT_TRUE(panels_neighbour().show_feature_panel(bar_bend, bend_of(root_)));
    } else {
        // The plate clicked in its window docks the Sketch Variables panel.
        test_support::click_through_window(*working->gl_widget(), on_screen(20.0, 20.0));
    }
    ASSERT_EQ(frame().GetVariablesBarIndex(), row.panel);
    dialogs::CVariablesBar* panel = frame().GetVariablesPanel(row.panel);
    ASSERT_EQ(panel->shown_part(), part);

    if (row.gone == Gone::part_erased) {
        ENTITY_LIST erased;
        erased.add(part);
        ASSERT_TRUE(erase_entities(erased, false));
    } else {
        // Undone until the panel's entity is out of the model: the flange
        // for its bend, the flange and the plate for the plate's sketch.
        for (int undo = row.panel == bar_bend ? 1 : 2; undo > 0; --undo)
            test_support::press_key_through_window(frame(), Qt::Key_Z, Qt::ControlModifier);
    }
    test_support::settle_events();
    const HistoryStamp working_history = history_stamp_of(root_);
    const HistoryStamp first_history = history_stamp_of(first_root);
    const bool working_modified = working->document().is_modified();

    ASSERT_NO_FATAL_FAILURE(bring_forward_through_the_dock_menu(row.panel == bar_bend ? "Bend" : "Sketch Variables"));
    if (auto* angle = panel->findChild<QLineEdit*>("angle"))
        type_into(angle, "45");
    auto* apply = panel->findChild<QPushButton*>("apply");
    ASSERT_NE(apply, nullptr);
    {
        const BoxAnswers answers({QMessageBox::Ok});
        click(*apply);
        EXPECT_LE(answers.texts().size(), 1u) << "one message or none";
    }
    EXPECT_TRUE(history_stamp_of(root_) == working_history) << "nothing recorded in the part's document";
    EXPECT_TRUE(history_stamp_of(first_root) == first_history) << "nothing recorded in the other document";
    EXPECT_EQ(working->document().is_modified(), working_modified);
    EXPECT_FALSE(first.is_modified());
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(BadInput, ApplyAfterThePartWentGl,
                         ::testing::Values(GoneRow{"bend_part_erased", bar_bend, Gone::part_erased},
                                           GoneRow{"bend_undone", bar_bend, Gone::undone},
                                           GoneRow{"sketch_part_erased", bar_sketch_variables, Gone::part_erased},
                                           GoneRow{"sketch_undone", bar_sketch_variables, Gone::undone}),
                         [](const ::testing::TestParamInfo<GoneRow>& info) { return std::string(info.param.name); });

}  // namespace
