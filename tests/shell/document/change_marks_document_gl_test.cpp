// Under a real display (xvfb-run): every kind of change a user makes to a
// part marks the document that holds the part modified, with the "*" in the
// title of each of its windows, and leaves the other open document as it
// was; a change the part refuses, taken back by the tool, leaves the mark as
// it was; Save clears it. Each row starts from a 100 x 60 x 2 plate made
// through Create Sketch in the first document, saved, with a second
// document open beside it; the change is made the way its tool or command
// makes it, in the first document's window unless the row says otherwise.
//
// (A reference dimension driven and an unfold are checked where their own
// window tests drive them: reference_dimension_drive_gl_test.cpp and
// user_road_gl_test.cpp.)

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "back_edge_flange_gl.h"
#include "bend_menu_angle_gl.h"
#include "corner_window_gl.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/pipes/pipe_builder_call.h"
#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/pipes/pipe_kind_table.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "display/sketch_display_object_maker.h"
#include "features/flange_bend_feature.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/operations/erase_entities.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "punch/punch_feature_base.h"
#include "shell/frame/child_frame.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"
#include "tools/lip_cutout_creation.h"

namespace {

// The sketch's handle drawn in the 3D window (the other of the pair is the
// flat pattern's).
constexpr int model_handle = 1;

class ChangeMarksDocumentGl : public shell_test::CornerWindowGl {
public:
    void SetUp() override
    {
        CornerWindowGl::SetUp();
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
    void lip()
    {
        ready();
        const lip_cutout::Result made =
            lip_cutout::apply(plate_sketch(), 0, {10.0, 10.0, 10.0, 0.0, lip_cutout::two_distances});
        ASSERT_TRUE(made.ok) << made.why;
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
        ASSERT_NE(punch_by_the_tool(), nullptr);
    }
    void pattern()
    {
        punch_feature_ver2* made = punch_by_the_tool();
        ASSERT_NE(made, nullptr);
        ready();
        ENTITY_LIST patterned;
        patterned.add(made);
        ASSERT_TRUE(NeighbourSlot<PatternsNeighbour>::get().create_rectangular_pattern(patterned));
    }
    void erase()
    {
        fillet_feature* made = four_fillets(5.0);
        ASSERT_NE(made, nullptr);
        ready();
        ENTITY_LIST erased;
        erased.add(made);
        ASSERT_TRUE(erase_entities(erased, false));
    }
    // The bend in the Bend panel, then the other document's window made
    // active before the radius is typed and applied.
    void panel_apply_from_the_other_window()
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
        pipe_dialogs::KernelPipeBuilders builders;
        pipe_dialogs::PipeParameterDialog dialog(pipe_dialogs::pipe_kind(pipe_dialogs::PipeKindId::No07),
                                                 pipe_dialogs::pipe_units_in_force(), builders);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(holding_->GetPipeBodies().empty());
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

    // A punch of diameter 10 placed with the punch tool seen from the top:
    // a click on the plate's face, one on the snap marker at its corner
    // (0, 0) for the origin, one at (30, 20) for the punch; null when none
    // was made.
    punch_feature_ver2* punch_by_the_tool()
    {
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_punch, true);
        auto* tool = dynamic_cast<vm_qvl_punch_tool*>(tools.tool(tool_punch));
        if (tool == nullptr)
            return nullptr;
        tool->SetCircular(10.0);
        click(50.0, 30.0);
        sketch_plane* plane = tool->get_SketchPlane();
        EXPECT_NE(plane, nullptr) << "the face was not taken";
        if (plane == nullptr)
            return nullptr;
        hover(on_screen(60.0, 30.0, top));  // the snap markers are made
        snap_point* marker = nullptr;
        (void)plane->find_nearest_SnapPoint(SPAposition(0.0, 0.0, top) * plane->get_ModelToSketchTransform(), marker,
                                            0xffff);
        SPAposition corner(0.0, 0.0, top);
        if (marker != nullptr)
            (void)marker->get_LocalPosition(corner);
        corner = corner * plane->get_SketchToModelTransform();
        PlateWindowGl::click(on_screen(corner) + QPoint(3, -3));
        EXPECT_TRUE(tool->is_Placing()) << "the origin was not taken";
        click(30.0, 20.0);
        test_support::settle_events();
        return tool->get_LastPunch();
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
        auto* maker = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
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

    CPlakenorDoc* holding_ = nullptr;
    CPlakenorView* other_ = nullptr;
};

struct ChangeRow {
    const char* kind;
    void (ChangeMarksDocumentGl::*change)();
    bool refused;
};

// The row by its kind, so that the test's name stays the same from run to run.
void PrintTo(const ChangeRow& row, std::ostream* os) { *os << row.kind; }

class ChangeMarksTheDocument : public ChangeMarksDocumentGl, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(ChangeMarksTheDocument, TheDocumentHoldingThePartIsMarkedUnlessRefusedAndSaveClearsIt)
{
    const ChangeRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE((this->*row.change)());
    test_support::settle_events();
    expect_marked(!row.refused);
    ASSERT_TRUE(app_.main_frame()->SaveDocument(*holding_, false));
    test_support::settle_events();
    expect_marked(false);
    app_.ExitInstance();
}

std::string row_name(const ::testing::TestParamInfo<ChangeRow>& info) { return info.param.kind; }

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeMarksTheDocument,
    ::testing::Values(ChangeRow{"sketch", &ChangeMarksDocumentGl::sketch, false},
                      ChangeRow{"flange", &ChangeMarksDocumentGl::flange, false},
                      ChangeRow{"lip", &ChangeMarksDocumentGl::lip, false},
                      ChangeRow{"undo", &ChangeMarksDocumentGl::undo, false},
                      ChangeRow{"fillet", &ChangeMarksDocumentGl::fillet, false},
                      ChangeRow{"chamfer", &ChangeMarksDocumentGl::chamfer, false},
                      ChangeRow{"punch", &ChangeMarksDocumentGl::punch, false},
                      ChangeRow{"pattern", &ChangeMarksDocumentGl::pattern, false},
                      ChangeRow{"erase", &ChangeMarksDocumentGl::erase, false},
                      ChangeRow{"panel_apply", &ChangeMarksDocumentGl::panel_apply_from_the_other_window, false},
                      ChangeRow{"sketch_corner_dragged", &ChangeMarksDocumentGl::sketch_corner_dragged, false},
                      ChangeRow{"pipe", &ChangeMarksDocumentGl::pipe, false},
                      ChangeRow{"angle_refused", &ChangeMarksDocumentGl::angle_refused, true},
                      ChangeRow{"drag_refused", &ChangeMarksDocumentGl::drag_refused, true}),
    row_name);

}  // namespace
