// Under a real display (xvfb-run): every kind of change a user makes to a
// part marks the document that holds the part modified, with the "*" in the
// title of each of its windows, and leaves the other open document as it
// was; what changes nothing (a read: an export, Update model, F5, another
// view, a panel shown and closed, a drag that ends where it began, a dialog
// cancelled; a refusal: a flange, lip or drag the part refuses) leaves it
// clean. Save clears the mark. Each row starts from a 100 x 60 x 2 plate
// made through Create Sketch in the first document, saved, with a second
// document open beside it; the change is made the way its tool or command
// makes it, in the first document's window unless the row says otherwise.
// An undo back to the saved change makes the document clean again, a redo
// marks it again.
//
// (A reference dimension driven and an unfold are checked where their own
// window tests drive them: reference_dimension_drive_gl_test.cpp and
// user_road_gl_test.cpp.)

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "back_edge_flange_gl.h"
#include "document_properties_answer.h"
#include "bend_menu_angle_gl.h"
#include "corner_window_gl.h"
#include "tool_roads_gl.h"
#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "dialogs/export_exchange/dialog_export_step.h"
#include "dialogs/export_geo/dialog_export_geo.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dimensions/entities/reference_dimension.h"
#include "display/sketch_display_object_maker.h"
#include "features/flange_bend_feature.h"
#include "model/groups/tree_edits.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "punch/punch_feature_base.h"
#include "shell/frame/child_frame.h"
#include "shell/output/export_commands.h"
#include "shell/view/view_kinds.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"
#include "tools/lip_cutout_creation.h"
#include "window_system_input.h"

namespace {

// The sketch's handle drawn in the 3D window (the other of the pair is the
// flat pattern's).
constexpr int model_handle = 1;

class ChangeMarksDocumentGl : public shell_test::ToolRoadsGl {
public:
    void SetUp() override
    {
        ToolRoadsGl::SetUp();
        if (HasFatalFailure())
            return;
        holding_ = &view_->document();
        app_.main_frame()->ask_save_path = [this](const CPlakenorDoc&) {
            return folders().user_folder() / "holding.krv";
        };
        other_ = app_.new_document();
        ASSERT_NE(other_, nullptr);
        ASSERT_NE(&other_->document(), holding_);
        activate(view_);
    }

    // ---- the rows: each makes what its change needs, then `ready()`, then the change

    // A second plate, a 20 square beside the first, sketched on its plane
    // and the part regenerated, as the sketch tool finishes a sketch.
    void sketch()
    {
        ready();
        sketch_feature* plate = plate_sketch();
        ASSERT_NE(plate, nullptr);
        sketch_feature* square = add_square(part(), plate->get_SketchPlane(), {120.0, 0.0, 0.0}, 20.0);
        ASSERT_NE(square, nullptr);
        // Recorded as the tool records a sketch it finishes.
        record_delta_state_event();
        record_create_entity_event(square);
        ASSERT_FALSE(regenerate_part(part()).status.is_error());
    }
    void flange()
    {
        ready();
        const flange_creation::Result made = shell_test::back_edge_flange(part(), plate_width_);
        ASSERT_TRUE(made.ok) << made.why;
    }
    // The flange made, the document saved, then Edit > Undo with the mouse:
    // the flange goes, and that is a change to save too.
    void undo()
    {
        const feature* newest = part()->get_Feature();
        ASSERT_NE(made_bend(), nullptr);
        ASSERT_NE(part()->get_Feature(), newest);
        ready();
        choose_from_the_menu_bar("Edit", "Undo");
        test_support::settle_events();
        ASSERT_EQ(part()->get_Feature(), newest) << "the undo left the flange";
    }
    // The flange made and undone, the document saved, then Edit > Redo with
    // the mouse: the flange is back, a change to save.
    void redo()
    {
        const feature* newest = part()->get_Feature();
        ASSERT_NE(made_bend(), nullptr);
        choose_from_the_menu_bar("Edit", "Undo");
        test_support::settle_events();
        ASSERT_EQ(part()->get_Feature(), newest);
        ready();
        choose_from_the_menu_bar("Edit", "Redo");
        test_support::settle_events();
        ASSERT_NE(part()->get_Feature(), newest) << "the redo brought no flange back";
    }
    // The plate's part renamed in the Part Manager: the item edited, the
    // name typed, Return.
    void rename()
    {
        ready();
        rename_in_the_part_manager("Bracket");
    }
    // The plate's sketch, held in a group, dragged in the Part Manager's
    // group view onto the group manager.
    void group_drag()
    {
        ASSERT_NO_FATAL_FAILURE(plate_sketch_in_a_group());
        ready();
        drag_plate_sketch_to_the_group_manager();
    }
    void reference_dimension_made()
    {
        ready();
        ASSERT_NE(dimension_by_the_tool(), nullptr);
    }
    // A dimension made, then its line dragged further from the plate.
    void reference_dimension_moved()
    {
        dimensions::reference_dimension* made = dimension_made_and_tool_put_away();
        ASSERT_NE(made, nullptr);
        ready();
        const SPAposition before = made->get_Location();
        ASSERT_NO_FATAL_FAILURE(drag_dimension_line(made, on_screen(160, 30)));
        EXPECT_GT((made->get_Location() - before).len(), 1.0) << "the dimension stayed";
    }
    // File > Document Properties, a comment typed, OK.
    void comment()
    {
        ready();
        ASSERT_NO_FATAL_FAILURE(type_comment("for the rack", "ok"));
        EXPECT_EQ(holding_->root()->get_Comment(), "for the rack");
    }
    void lip()
    {
        ready();
        lip_on_the_first_side();
    }
    void fillet()
    {
        ready();
        EXPECT_FALSE(corners_by_the_tool(services::ids::ID_FILLET).empty());
    }
    void chamfer()
    {
        ready();
        EXPECT_FALSE(corners_by_the_tool(services::ids::ID_CHAMFER).empty());
    }
    void punch()
    {
        ready();
        ASSERT_NE(punch_by_the_tool(PunchTool::left_active), nullptr);
    }
    void pattern()
    {
        punch_feature_ver2* made = punch_by_the_tool(PunchTool::left_active);
        ASSERT_NE(made, nullptr);
        ready();
        pattern_of(made);
    }
    void erase()
    {
        fillet_feature* made = four_fillets(5.0);
        ASSERT_NE(made, nullptr);
        ready();
        erase_feature(made);
    }
    // The bend in the Bend panel, then the other document's window made
    // active: the panel lets go of the bend, so a radius typed and applied
    // in it afterwards changes neither document.
    void panel_apply_after_the_other_window()
    {
        flange_bend_feature* bend = made_bend();
        ASSERT_NE(bend, nullptr);
        ready();
        ASSERT_TRUE(panels_neighbour().show_feature_panel(shell::bar_bend, bend));
        activate(other_);
        auto* panel = dynamic_cast<dialogs::CBendVariablesBar*>(app_.main_frame()->GetVariablesPanel(shell::bar_bend));
        ASSERT_NE(panel, nullptr);
        auto* radius = panel->findChild<QLineEdit*>("radius");
        auto* apply = panel->findChild<QPushButton*>("apply");
        ASSERT_NE(radius, nullptr);
        ASSERT_NE(apply, nullptr);
        type_into(radius, "3");
        test_support::click_widget(*apply);
        EXPECT_EQ(app_.active_view(), other_);
    }
    void sketch_corner_dragged()
    {
        sketch_feature* sketch = plate_sketch();
        ASSERT_NE(sketch, nullptr);
        ready();
        ASSERT_NO_FATAL_FAILURE(drag_corner(sketch, 2, 10.0, 5.0));
        EXPECT_NEAR(sketch->get_VertexPosition(2).x(), 110.0, 1.0);
    }
    void pipe()
    {
        ready();
        pipe_by_its_dialog();
    }

    // Refused: 180 degrees typed for a flange's bend under its sketch, which
    // is measured from the bend (nothing would be left of the flange).
    void angle_refused()
    {
        const flange_creation::Result made =
            shell_test::back_edge_flange(part(), plate_width_, [](flange_creation::Request& request) {
                request.length_method = 2;
                request.sketch_origin = 1;
            });
        ASSERT_TRUE(made.ok) << made.why;
        ASSERT_TRUE(made.anchored);
        test_support::settle_events();
        ready();
        services::ScopedMessageRecorder messages;
        const shell_test::BendMenuAngleEdit seen = shell_test::edit_bend_angle_by_menu(*view_, *made.bend, "180");
        ASSERT_TRUE(seen.dialog_seen);
        EXPECT_EQ(messages->message_box_count(), 1u) << "the refusal says why";
        EXPECT_DOUBLE_EQ(made.bend->get_BendObject()->get_Angle(), 90.0);
    }
    // Refused: the bottom side's far corner dragged back past a cutout 20
    // wide in its middle; the drag is taken back.
    void drag_refused()
    {
        sketch_feature* sketch = plate_sketch();
        ASSERT_NE(sketch, nullptr);
        const lip_cutout::Result cut =
            lip_cutout::apply(sketch, 0, {-10.0, 40.0, 40.0, 0.0, lip_cutout::two_distances});
        ASSERT_TRUE(cut.ok) << cut.why;
        ASSERT_EQ(sketch->get_VertexCount(), 8);
        ready();
        services::ScopedMessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(drag_corner(sketch, 5, -85.2, 0.3));
        EXPECT_GE(messages->beep_count(), 1u) << "the drag was refused";
        EXPECT_NEAR(sketch->get_VertexPosition(5).x(), 100.0, 1e-9);
    }

    // Refused: a flange asked for at 200 degrees, which would run its wall
    // back through the plate.
    void flange_refused()
    {
        ready();
        flange_at_200_degrees_refused();
    }
    // Refused: a cutout 60 deep into the 60 wide plate.
    void lip_refused()
    {
        ready();
        cutout_through_the_plate_refused();
    }
    // Refused inside the model: a rename recorded in an operation that then
    // fails, whose transaction takes the step back without the history
    // hearing of it (as a failed unfold build does).
    void change_rolled_back()
    {
        ready();
        const outcome failed = api_run([&] {
            record_delta_state_event();
            (void)rename_in_tree(part(), "Never");
            sys_error(API_FAILED, "the operation failed after its first step");
        });
        EXPECT_FALSE(failed.ok());
        EXPECT_NE(part()->get_SMPartName(), "Never");
    }
    // Reads: the flat pattern written as GEO, DXF and STEP through their
    // dialogs, from a flat pattern window.
    void export_geo()
    {
        ready();
        CPlakenorView* flat = flat_pattern_window();
        ASSERT_NE(flat, nullptr);
        const std::filesystem::path file = folders().user_folder() / "plate.geo";
        services::ScopedMessageRecorder messages;
        const bool answered = answer_modal<dialogs::CDialogExportGeo>(
            [&](dialogs::CDialogExportGeo& dialog) {
                dialog.set_file_chooser(
                    [&](QWidget*, const std::string&) -> std::optional<std::string> { return file.string(); });
                dialog.accept();
            },
            [&] { EXPECT_TRUE(flat->on_command(services::ids::ID_EXPORT_GEO)); });
        EXPECT_TRUE(answered);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    void export_dxf()
    {
        ready();
        CPlakenorView* flat = flat_pattern_window();
        ASSERT_NE(flat, nullptr);
        const std::filesystem::path file = folders().user_folder() / "plate.dxf";
        services::ScopedMessageRecorder messages;
        const bool answered = answer_modal<dialogs::CDialogExportDXF>(
            [&](dialogs::CDialogExportDXF& dialog) {
                dialog.set_file_chooser(
                    [&](QWidget*, const std::string&) -> std::optional<std::string> { return file.string(); });
                dialog.export_button()->click();
            },
            [&] { EXPECT_TRUE(flat->on_command(services::ids::ID_EXPORT_DXF)); });
        EXPECT_TRUE(answered);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    void export_step()
    {
        ready();
        const std::filesystem::path file = folders().user_folder() / "plate.stp";
        services::ScopedMessageRecorder messages;
        const bool answered = answer_modal<dialogs::CDialogExportStep>(
            [&](dialogs::CDialogExportStep& dialog) {
                dialog.set_translator(KVX_TRANS_PROGRAM);
                dialog.set_file_chooser(
                    [&](QWidget*, const dialogs::ExportFileRequest&) -> std::optional<dialogs::ExportFileAnswer> {
                        return dialogs::ExportFileAnswer{file.string(), 1};
                    });
                dialog.accept();
            },
            [&] { EXPECT_TRUE(shell::run_export_command(shell::ID_EXPORT_STEP, app_.main_frame(), view_)); });
        EXPECT_TRUE(answered);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    // The toolbar's Update model, and F5 in the 3D window.
    void update_model()
    {
        ready();
        click_toolbar_button(services::ids::ID_UPDATE_MODEL);
        test_support::settle_events();
    }
    void f5()
    {
        ready();
        view_->gl_widget()->setFocus();
        test_support::press_key_through_window(*view_->gl_widget(), Qt::Key_F5);
    }
    // Another view of the model, and a flat pattern window opened.
    void views()
    {
        ready();
        for (int preset : {1, 5, 7})
            view_->ApplyPreset(preset);
        ASSERT_NE(flat_pattern_window(), nullptr);
        activate(view_);
    }
    // The Sketch Variables panel docked by a click on the plate, then
    // closed by its close button.
    void sketch_panel_opened_and_closed()
    {
        ready();
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        click(50.0, 30.0);
        QDockWidget* dock = app_.main_frame()->GetVariablesBar(shell::bar_sketch_variables);
        ASSERT_NE(dock, nullptr);
        ASSERT_TRUE(dock->isVisible()) << "the click docked no Sketch Variables panel";
        auto* close = dock->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
        ASSERT_NE(close, nullptr);
        test_support::click_widget(*close);
        EXPECT_FALSE(dock->isVisible());
    }
    // A corner's handle pressed, moved about and let go where it was taken.
    void drag_nowhere()
    {
        sketch_feature* sketch = plate_sketch();
        ASSERT_NE(sketch, nullptr);
        ready();
        ASSERT_NO_FATAL_FAILURE(drag_corner(sketch, 2, 0.0, 0.0));
        EXPECT_NEAR(sketch->get_VertexPosition(2).x(), 100.0, 1e-9);
    }
    // File > Document Properties, a comment typed, Cancel.
    void comment_cancelled()
    {
        ready();
        ASSERT_NO_FATAL_FAILURE(type_comment("for the rack", "cancel"));
        EXPECT_EQ(holding_->root()->get_Comment(), "");
    }

    // A lip, in place of an undone flange: the flange is no longer to redo.
    void lip_after_the_undo()
    {
        const lip_cutout::Result made =
            lip_cutout::apply(plate_sketch(), 0, {10.0, 10.0, 10.0, 0.0, lip_cutout::two_distances});
        ASSERT_TRUE(made.ok) << made.why;
        test_support::settle_events();
    }

    // ---- what the rows share

    // The holding document saved: clean, whatever made it so far.
    void ready()
    {
        ASSERT_TRUE(app_.main_frame()->SaveDocument(*holding_, false));
        test_support::settle_events();
        ASSERT_FALSE(holding_->is_modified());
        expect_titles_marked(false);
    }

    // The holding document is marked as `modified`, in every window's
    // title; the other document never is.
    void expect_marked(bool modified)
    {
        EXPECT_EQ(holding_->is_modified(), modified);
        expect_titles_marked(modified);
        EXPECT_FALSE(other_->document().is_modified()) << "the other document was not changed";
        EXPECT_FALSE(other_->windowTitle().endsWith("*"));
    }
    void expect_titles_marked(bool modified)
    {
        for (CPlakenorView* window : holding_->display().views()) {
            EXPECT_EQ(window->windowTitle().endsWith("*"), modified) << window->windowTitle().toStdString();
        }
    }

    void activate(CPlakenorView* window)
    {
        app_.main_frame()->mdi_area()->setActiveSubWindow(child_frame_of(window));
        test_support::settle_events();
        ASSERT_EQ(app_.active_view(), window);
    }

    flange_bend_feature* made_bend()
    {
        const flange_creation::Result made = shell_test::back_edge_flange(part(), plate_width_);
        EXPECT_TRUE(made.ok) << made.why;
        test_support::settle_events();
        return made.ok ? made.bend : nullptr;
    }

    // The vertex's handle pressed, moved by (dx, dy) in the model in a few
    // steps and let go, the sketch seen from the top.
    void drag_corner(sketch_feature* sketch, int vertex, double dx, double dy)
    {
        auto* maker =
            dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker, nullptr);
        // The first drag's tip was turned off long ago.
        services::SettingsProfile::current().set_int(services::tips_section, "Widget drag", 0);
        ASSERT_TRUE(sketch->edit(1));
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        EntityDisplayObject* handle = maker->sketch_handle_of(sketch, vertex, model_handle);
        ASSERT_NE(handle, nullptr);
        const vm_vec3 from = handle->get_DragOrigin();
        const QPoint press = on_screen(from.x, from.y, from.z);
        view_->OnMouse(vm_mouse_press, vm_button_left, press.x(), press.y(), view_button_left);
        for (double t : {0.25, 0.5, 0.75, 1.0}) {
            const QPoint on_way = on_screen(from.x + dx * t, from.y + dy * t, from.z);
            view_->OnMouse(vm_mouse_move, vm_button_none, on_way.x(), on_way.y(), view_button_left);
        }
        const QPoint release = on_screen(from.x + dx, from.y + dy, from.z);
        view_->OnMouse(vm_mouse_release, vm_button_left, release.x(), release.y(), 0);
        test_support::settle_events();
    }

    // The modal dialog of kind T that `open` brings up, answered by
    // `answer` once it shows; whether it came.
    template <class T, class Answer, class Open>
    static bool answer_modal(Answer answer, Open open)
    {
        bool answered = false;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered)
                return;
            answered = true;
            answer(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        answering.start(20);
        open();
        answering.stop();
        test_support::settle_events();
        return answered;
    }

    // File > Document Properties with the mouse, the text typed key by key
    // into the comment, and the button ("ok" or "cancel") clicked.
    void type_comment(const QString& text, const char* button)
    {
        ASSERT_TRUE(shell_test::answer_document_properties(text, button, [&] {
            choose_from_the_menu_bar("File", "Document Properties...");
        })) << "Document Properties did not come";
    }

    // A flat pattern window on the holding document, made active.
    CPlakenorView* flat_pattern_window()
    {
        CPlakenorView* flat = app_.main_frame()->add_view(view_->shared_document(), shell::view_flat_pattern);
        test_support::settle_events();
        return flat;
    }

    CPlakenorDoc* holding_ = nullptr;
    CPlakenorView* other_ = nullptr;
};

struct ChangeRow {
    const char* kind;
    void (ChangeMarksDocumentGl::*change)();
    bool marks;
};

// The row by its kind, so that the test's name stays the same from run to run.
void PrintTo(const ChangeRow& row, std::ostream* os) { *os << row.kind; }

class ChangeMarksTheDocument : public ChangeMarksDocumentGl, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(ChangeMarksTheDocument, TheDocumentHoldingThePartIsMarkedByAChangeAloneAndSaveClearsIt)
{
    const ChangeRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE((this->*row.change)());
    test_support::settle_events();
    expect_marked(row.marks);
    ASSERT_TRUE(app_.main_frame()->SaveDocument(*holding_, false));
    test_support::settle_events();
    expect_marked(false);
    app_.ExitInstance();
}

std::string row_name(const ::testing::TestParamInfo<ChangeRow>& info) { return info.param.kind; }

using Marks = ChangeMarksDocumentGl;

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeMarksTheDocument,
    ::testing::Values(ChangeRow{"sketch", &Marks::sketch, true}, ChangeRow{"flange", &Marks::flange, true},
                      ChangeRow{"lip", &Marks::lip, true}, ChangeRow{"undo", &Marks::undo, true},
                      ChangeRow{"redo", &Marks::redo, true}, ChangeRow{"fillet", &Marks::fillet, true},
                      ChangeRow{"chamfer", &Marks::chamfer, true}, ChangeRow{"punch", &Marks::punch, true},
                      ChangeRow{"pattern", &Marks::pattern, true}, ChangeRow{"erase", &Marks::erase, true},
                      ChangeRow{"sketch_corner_dragged", &Marks::sketch_corner_dragged, true},
                      ChangeRow{"pipe", &Marks::pipe, true}, ChangeRow{"rename", &Marks::rename, true},
                      ChangeRow{"group_drag", &Marks::group_drag, true},
                      ChangeRow{"reference_dimension_made", &Marks::reference_dimension_made, true},
                      ChangeRow{"reference_dimension_moved", &Marks::reference_dimension_moved, true},
                      ChangeRow{"comment", &Marks::comment, true}),
    row_name);

INSTANTIATE_TEST_SUITE_P(ReadsAndRefusals, ChangeMarksTheDocument,
                         ::testing::Values(ChangeRow{"angle_refused", &Marks::angle_refused, false},
                                           ChangeRow{"drag_refused", &Marks::drag_refused, false},
                                           ChangeRow{"flange_refused", &Marks::flange_refused, false},
                                           ChangeRow{"lip_refused", &Marks::lip_refused, false},
                                           ChangeRow{"change_rolled_back", &Marks::change_rolled_back, false},
                                           ChangeRow{"export_geo", &Marks::export_geo, false},
                                           ChangeRow{"export_dxf", &Marks::export_dxf, false},
                                           ChangeRow{"export_step", &Marks::export_step, false},
                                           ChangeRow{"update_model", &Marks::update_model, false},
                                           ChangeRow{"f5", &Marks::f5, false}, ChangeRow{"views", &Marks::views, false},
                                           ChangeRow{"sketch_panel_opened_and_closed",
                                                     &Marks::sketch_panel_opened_and_closed, false},
                                           ChangeRow{"drag_nowhere", &Marks::drag_nowhere, false},
                                           ChangeRow{"panel_apply_after_the_other_window",
                                                     &Marks::panel_apply_after_the_other_window, false},
                                           ChangeRow{"comment_cancelled", &Marks::comment_cancelled, false}),
                         row_name);

// The mark stands for the history's step: an undo back to the saved one
// makes the document clean again, a redo marks it again, and a new change
// after the undo marks it though it leaves as many steps as were saved.
TEST_F(ChangeMarksDocumentGl, AnUndoBackToTheSavedStepMakesTheDocumentCleanAndARedoMarksItAgain)
{
    ready();
    ASSERT_NE(made_bend(), nullptr);
    expect_marked(true);
    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    expect_marked(false);
    choose_from_the_menu_bar("Edit", "Redo");
    test_support::settle_events();
    expect_marked(true);
    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    expect_marked(false);
    ASSERT_NO_FATAL_FAILURE(lip_after_the_undo());
    expect_marked(true);
    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    expect_marked(false);
    app_.ExitInstance();
}

}  // namespace
