// Under a real display (xvfb-run): in the window of a plate made through
// Create Sketch, a 40 x 30 plate sketched free at (0, 100) on the same
// plane, seen from the top, with the Sketch Variables panel closed by its
// Close button. A click on that plate shows the Sketch Variables panel with
// its points and shows its handles; a click on one of its corner handles
// then takes that corner into the panel's Vertex Dimensions group, its X
// and Y in the two value fields, and changes nothing in the model.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include <string>

#include "dialogs/panels/sketch_variables_bar.h"
#include "display/sketch_display_object_maker.h"
#include "event_waits.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "plate_window_gl.h"
#include "shell/frame/frame_panels.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "text_differences.h"

namespace {

// The handle drawn in the 3D window (the other of the pair is the flat's).
constexpr int model_view_handle = 1;

class SketchPanelClickGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        smpart* part = root_->get_FirstSMPart();
        sketch_feature* made = plate_sketch();
        ASSERT_NE(made, nullptr);
        auto* plane = dynamic_cast<sketch_plane*>(made->get_SketchPlane());
        ASSERT_NE(plane, nullptr);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &plate_).ok());
        ASSERT_TRUE(api_run([&] {
                        plate_->reset_Vertices();
                        plate_->set_VertexCount(4);
                        for (int i = 0; i < 4; ++i)
                            plate_->move_Vertex(i, corners[i]);
                        plate_->create_VertexDimensions(4);
                    }).ok());
        ASSERT_TRUE(plate_->rebuild_Wire(true).ok());
        root_->get_HistoryManager()->clear_RedoList();
        maker_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker_, nullptr);
        panel_ = dynamic_cast<dialogs::CSketchVariablesBar*>(
            app_.main_frame()->GetVariablesPanel(shell::bar_sketch_variables));
        ASSERT_NE(panel_, nullptr);

        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
        // The panel the drawing of the first plate left open, closed as the
        // user closes it.
        if (panel_->isVisible()) {
            auto* close = panel_->findChild<QPushButton*>("close");
            ASSERT_NE(close, nullptr);
            test_support::click_widget(*close);
        }
        ASSERT_FALSE(panel_->isVisible());
    }

    // A click in the middle of the free plate's top face.
    void click_the_plate() { click(on_screen(20.0, 115.0)); }

    // A click on the model view's handle of the free plate's vertex.
    void click_corner_handle(int vertex)
    {
        EntityDisplayObject* handle = maker_->sketch_handle_of(plate_, vertex, model_view_handle);
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(handle->get_Visible());
        const vm_vec3 at = handle->get_DragOrigin();
        click(on_screen(at.x, at.y, at.z));
    }

    double field_value(const char* name) const
    {
        auto* field = panel_->findChild<QLineEdit*>(name);
        if (field == nullptr) {
            ADD_FAILURE() << "no field " << name;
            return 0.0;
        }
        EXPECT_TRUE(field->isEnabled()) << name;
        bool number = false;
        const double value = field->text().toDouble(&number);
        EXPECT_TRUE(number) << name << " shows \"" << field->text().toStdString() << "\"";
        return value;
    }

    static inline const SPAposition corners[4] = {{0, 100, 0}, {40, 100, 0}, {40, 130, 0}, {0, 130, 0}};
    sketch_feature* plate_ = nullptr;
    display::SketchDisplayObjectMaker* maker_ = nullptr;
    dialogs::CSketchVariablesBar* panel_ = nullptr;
};

TEST_F(SketchPanelClickGl, AClickOnASketchShowsItsPointsInTheSketchVariablesPanel)
{
    click_the_plate();
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_EQ(panel_->GetSketch(), plate_);
    // The table: a heading row, then X and Y of each corner.
    auto* grid = panel_->findChild<QTableWidget*>("grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 5);
    for (int vertex = 0; vertex < 4; ++vertex)
        for (int column : {1, 2}) {
            const QTableWidgetItem* cell = grid->item(vertex + 1, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text().toDouble(), column == 1 ? corners[vertex].x() : corners[vertex].y())
                << "vertex " << vertex << " shows \"" << cell->text().toStdString() << "\"";
        }
    EntityDisplayObject* handle = maker_->sketch_handle_of(plate_, 0, model_view_handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->get_Visible());
    EXPECT_EQ(panel_->GetVertexDimensions(), nullptr) << "no vertex picked yet";
    app_.ExitInstance();
}

TEST_F(SketchPanelClickGl, AClickOnACornerHandleTakesThatCornerIntoThePanelAndChangesNothing)
{
    click_the_plate();
    ASSERT_EQ(panel_->GetSketch(), plate_);
    const std::string saved_before = model_test::save_text_undated(root_);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    for (int vertex : {2, 0, 3, 1}) {
        SCOPED_TRACE("vertex " + std::to_string(vertex));
        click_corner_handle(vertex);
        EXPECT_TRUE(panel_->isVisible());
        EXPECT_EQ(panel_->GetSketch(), plate_);
        ASSERT_EQ(panel_->GetVertexDimensions(), plate_->get_VertexDimensions(vertex));
        EXPECT_NEAR(field_value("value_1"), corners[vertex].x(), 1e-9);
        EXPECT_NEAR(field_value("value_2"), corners[vertex].y(), 1e-9);
        EXPECT_NEAR((plate_->get_VertexPosition(vertex) - corners[vertex]).len(), 0.0, 1e-9);
    }
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "a click records nothing";
    plate_->deselect_VertexDimensions();
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

}  // namespace
