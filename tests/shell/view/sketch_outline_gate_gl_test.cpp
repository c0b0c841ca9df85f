// Under a real display (xvfb-run), with the mouse and the keyboard: in the
// window of a plate made through Create Sketch, a second plate sketched on
// the same plane, seen from the top. The middle handle of its arc side
// dragged through the plate is refused with a beep, the outline, the
// history and the saved text as they were. On a notched plate, Remove
// Vertex chosen from a corner handle's context menu, which would make the
// new side cross the notch, is refused in a message box that says so,
// leaving nothing changed. A corner beside the arc typed X and Y in the
// Sketch Variables panel and applied is one step: Undo from the Edit menu
// gives the saved text back to the last digit, and Redo the text after.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

#include "dialogs/panels/sketch_variables_bar.h"
#include "display/sketch_display_object_maker.h"
#include "event_waits.h"
#include "menu_choice_gl.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "plate_window_gl.h"
#include "shell/frame/frame_panels.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "text_differences.h"

namespace {

// The handle drawn in the 3D window (the other of the pair is the flat's).
constexpr int model_view_handle = 1;

class SketchOutlineGateGl : public shell_test::PlateWindowGl {
protected:
    // A second plate on the plate's plane: corners counterclockwise, its
    // side `arc_side` (when not -1) bulging out by `sag`.
    void sketch_plate(const std::vector<SPAposition>& corners, int arc_side = -1, double sag = 0.0)
    {
        smpart* part = root_->get_FirstSMPart();
        auto* plane = dynamic_cast<sketch_plane*>(plate_sketch()->get_SketchPlane());
        ASSERT_NE(plane, nullptr);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &plate_).ok());
        const int n = static_cast<int>(corners.size());
        ASSERT_TRUE(api_run([&] {
                        plate_->reset_Vertices();
                        plate_->set_VertexCount(n);
                        for (int i = 0; i < n; ++i)
                            plate_->move_Vertex(i, corners[static_cast<std::size_t>(i)]);
                        if (arc_side >= 0) {
                            const SPAposition a = corners[static_cast<std::size_t>(arc_side)];
                            const SPAposition b = corners[static_cast<std::size_t>((arc_side + 1) % n)];
                            const SPAvector chord = b - a;
                            const double h = 0.5 * chord.len();
                            const SPAvector out = SPAvector(chord.y(), -chord.x(), 0.0) / chord.len();
                            const SPAposition middle = a + 0.5 * chord + sag * out;
                            const double r = (h * h + sag * sag) / (2.0 * sag);
                            plate_->set_SegmentArc(arc_side, middle - r * out, middle, r);
                        }
                        plate_->create_VertexDimensions(n);
                    }).ok());
        ASSERT_TRUE(plate_->rebuild_Wire(true).ok());
        // The part rebuilt with it, as finishing a sketch rebuilds it: the
        // construction lines take the model's new extent.
        ASSERT_TRUE(regenerate_part(part).messages.empty());
        root_->get_HistoryManager()->clear_RedoList();
        maker_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker_, nullptr);
        panel_ = dynamic_cast<dialogs::CSketchVariablesBar*>(
            app_.main_frame()->GetVariablesPanel(shell::bar_sketch_variables));
        ASSERT_NE(panel_, nullptr);
        // The drag tip was turned off long ago.
        services::SettingsProfile::current().set_int(services::tips_section, "Widget drag", 0);
        ASSERT_TRUE(plate_->edit(1));
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    QPoint handle_pixel(int id) const
    {
        EntityDisplayObject* handle = maker_->sketch_handle_of(plate_, id, model_view_handle);
        if (handle == nullptr || !handle->get_Visible()) {
            ADD_FAILURE() << "no handle " << id << " shown";
            return {};
        }
        const vm_vec3 at = handle->get_DragOrigin();
        return on_screen(at.x, at.y, at.z);
    }

    // Pressed on the handle, moved in steps to where the model point `to`
    // is seen, let go there.
    void drag_handle(int id, const SPAposition& to)
    {
        const QPoint from = handle_pixel(id);
        const QPoint end = on_screen(to.x(), to.y(), to.z());
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (double t : {0.25, 0.5, 0.75, 1.0}) {
            const QPoint on_way = from + (end - from) * t;
            send(QEvent::MouseMove, on_way, Qt::NoButton, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }

    // A right click on the handle; the item of the menu that comes up
    // chosen with the keyboard. False when the menu had no such item.
    bool choose_from_handle_menu(int id, const std::string& item)
    {
        const shell_test::MenuChoice choice(item);
        const QPoint at = handle_pixel(id);
        hover(at);
        send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        test_support::settle_events();
        return choice.found();
    }

    std::vector<SPAposition> corners_now() const
    {
        std::vector<SPAposition> corners;
        for (int i = 0; i < plate_->get_VertexCount(); ++i)
            corners.push_back(plate_->get_VertexPosition(i));
        return corners;
    }

    void expect_same_corners(const std::vector<SPAposition>& was) const
    {
        const std::vector<SPAposition> now = corners_now();
        ASSERT_EQ(now.size(), was.size());
        for (std::size_t i = 0; i < was.size(); ++i) {
            EXPECT_EQ(now[i].x(), was[i].x()) << "corner " << i;
            EXPECT_EQ(now[i].y(), was[i].y()) << "corner " << i;
        }
    }

    history_manager* history() const { return root_->get_HistoryManager(); }

    sketch_feature* plate_ = nullptr;
    display::SketchDisplayObjectMaker* maker_ = nullptr;
    dialogs::CSketchVariablesBar* panel_ = nullptr;
};

TEST_F(SketchOutlineGateGl, AnArcsMiddleDraggedThroughThePlateIsRefused)
{
    sketch_plate({{0, 100, 0}, {60, 100, 0}, {60, 140, 0}, {0, 140, 0}}, 1, 8.0);
    ASSERT_GT(plate_->get_Radius(1), 0.0);
    services::ScopedMessageRecorder messages;
    const std::vector<SPAposition> corners = corners_now();
    const double radius = plate_->get_Radius(1);
    const event_qvl* newest = history()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);

    drag_handle(~1, {-40, 120, 2});

    expect_same_corners(corners);
    EXPECT_EQ(plate_->get_Radius(1), radius);
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest) << "a refused drag leaves no step";
    EXPECT_EQ(messages->beep_count(), 1u);
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

TEST_F(SketchOutlineGateGl, RemoveVertexFromTheMenuThatWouldCrossTheNotchIsRefused)
{
    sketch_plate({{0, 100, 0}, {100, 100, 0}, {100, 200, 0}, {0, 200, 0}, {0, 170, 0}, {90, 150, 0}, {0, 130, 0}});
    services::ScopedMessageRecorder messages;
    const std::vector<SPAposition> corners = corners_now();
    const event_qvl* newest = history()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);

    ASSERT_TRUE(choose_from_handle_menu(2, "Remove Vertex")) << "the corner's menu offers Remove Vertex";

    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text,
              "Removing corner 3 is refused: the outline of \"" + plate_->get_FeatureName() + "\" would cross itself.");
    expect_same_corners(corners);
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

TEST_F(SketchOutlineGateGl, ACornerBesideAnArcTypedXAndYIsOneStepUndoneAndRedoneToTheDigit)
{
    sketch_plate({{0, 100, 0}, {60, 100, 0}, {60, 140, 0}, {0, 140, 0}}, 1, 8.0);
    services::ScopedMessageRecorder messages;
    ASSERT_TRUE(panel_->isVisible());
    ASSERT_EQ(panel_->GetSketch(), plate_);
    // Corner 2, beside the arc, picked in the table with the mouse.
    auto* grid = panel_->findChild<QTableWidget*>("grid");
    ASSERT_NE(grid, nullptr);
    QTableWidgetItem* row = grid->item(2, 0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->text().toStdString(), "2");
    test_support::click_widget(*grid->viewport(), grid->visualItemRect(row).center());
    ASSERT_EQ(panel_->GetVertexDimensions(), plate_->get_VertexDimensions(1));
    history()->clear_RedoList();
    const event_qvl* newest = history()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text(root_);

    type_into(panel_->findChild<QLineEdit*>("value_1"), "62");
    type_into(panel_->findChild<QLineEdit*>("value_2"), "95");
    test_support::click_widget(*panel_->findChild<QPushButton*>("apply"));

    EXPECT_EQ(plate_->get_VertexPosition(1).x(), 62.0);
    EXPECT_EQ(plate_->get_VertexPosition(1).y(), 95.0);
    EXPECT_EQ(panel_->message(), "");
    // The part rebuilt without a word: the corner beside the arc stays
    // where it was typed.
    EXPECT_EQ(messages->message_box_count(), 0u);
    ASSERT_NE(history()->get_LastAddedUndoEvent(), newest);
    const std::string saved_after = model_test::save_text(root_);

    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    EXPECT_EQ(plate_->get_VertexPosition(1).x(), 60.0);
    EXPECT_EQ(plate_->get_VertexPosition(1).y(), 100.0);
    choose_from_the_menu_bar("Edit", "Redo");
    test_support::settle_events();
    const std::string redone = model_test::save_text(root_);
    EXPECT_TRUE(model_test::without_save_date(redone) == model_test::without_save_date(saved_after))
        << test_support::differing_lines(saved_after, redone);
    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    history()->clear_RedoList();
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest) << "one Apply, one step";
    const std::string undone = model_test::save_text(root_);
    EXPECT_TRUE(model_test::without_save_date(undone) == model_test::without_save_date(saved_before))
        << test_support::differing_lines(saved_before, undone);
    app_.ExitInstance();
}

}  // namespace
