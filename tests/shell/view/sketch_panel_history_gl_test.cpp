// Under a real display (xvfb-run): the Sketch Variables panel open on a
// 100 x 60 plate made through Create Sketch lists the plate's 4 corners. A
// lip 10 long, 10 from either end of the bottom side, made with the
// Lip/Cutout tool (values typed, OK clicked), gives the sketch 8 vertices;
// Edit > Undo takes it back to 4 and Edit > Redo brings the 8 again. After
// each, with no click on the panel, its table lists the sketch's vertices
// as they stand, each at its place.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QRegularExpression>
#include <QTableWidget>

#include <string>
#include <vector>

#include "dialogs/panels/sketch_variables_bar.h"
#include "event_waits.h"
#include "lip_cutout_window_gl.h"
#include "sketch/sketch_feature.h"

namespace {

// The number a cell of the table begins with (it goes on with the unit).
double leading_number(const QTableWidgetItem* cell)
{
    static const QRegularExpression number("^\\s*-?[0-9]+(\\.[0-9]*)?");
    const QRegularExpressionMatch found = number.match(cell->text());
    EXPECT_TRUE(found.hasMatch()) << cell->text().toStdString();
    return found.captured(0).toDouble();
}

class SketchPanelHistoryGl : public shell_test::LipCutoutWindowGl {
protected:
    SketchPanelHistoryGl() : LipCutoutWindowGl(60.0) {}

    dialogs::CSketchVariablesBar* panel() const
    {
        return dynamic_cast<dialogs::CSketchVariablesBar*>(
            app_.main_frame()->GetVariablesPanel(shell::bar_sketch_variables));
    }

    // The panel is shown and its table lists the sketch's vertices, one row
    // each at the vertex's place, `count` of them.
    void expect_listed(const sketch_feature& sketch, int count, const char* after)
    {
        SCOPED_TRACE(after);
        ASSERT_EQ(sketch.get_VertexCount(), count);
        EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), shell::bar_sketch_variables);
        EXPECT_TRUE(app_.main_frame()->GetVariablesBar(shell::bar_sketch_variables)->isVisible());
        dialogs::CSketchVariablesBar* shown = panel();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetSketch(), &sketch);
        auto* grid = shown->findChild<QTableWidget*>("grid");
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), count + 1) << "a heading row and one row a vertex";
        ASSERT_EQ(shown->row_map().size(), static_cast<std::size_t>(count));
        for (int row = 1; row <= count; ++row) {
            const int vertex = row - 1;
            EXPECT_EQ(grid->item(row, 0)->text().toStdString(), std::to_string(vertex + 1));
            const SPAposition at = sketch.get_VertexPosition(vertex);
            EXPECT_NEAR(leading_number(grid->item(row, 1)), at.x(), 1e-3) << "vertex " << vertex + 1;
            EXPECT_NEAR(leading_number(grid->item(row, 2)), at.y(), 1e-3) << "vertex " << vertex + 1;
        }
    }
};

TEST_F(SketchPanelHistoryGl, ThePanelListsTheSketchsVerticesAfterALipAnUndoAndARedoWithoutAClick)
{
    sketch_feature* sketch = plate_sketch();
    ASSERT_NE(sketch, nullptr);
    // The plate selected, as a click on it selects it: its panel opens.
    ASSERT_TRUE(sketch->edit(1));
    test_support::settle_events();
    ASSERT_NO_FATAL_FAILURE(expect_listed(*sketch, 4, "the plate"));

    ASSERT_NO_FATAL_FAILURE(make_lip_with_the_tool({22.5, 0.0, 2.0}, {false, "10", "10", "10"}));
    test_support::settle_events();
    ASSERT_NO_FATAL_FAILURE(expect_listed(*sketch, 8, "the lip's OK"));
    // The lip stands out of the bottom side between x 10 and 90.
    EXPECT_NEAR(sketch->get_VertexPosition(2).y(), -10.0, 1e-9);

    choose_from_the_menu_bar("Edit", "Undo");
    test_support::settle_events();
    ASSERT_NO_FATAL_FAILURE(expect_listed(*sketch, 4, "Undo"));

    choose_from_the_menu_bar("Edit", "Redo");
    test_support::settle_events();
    ASSERT_NO_FATAL_FAILURE(expect_listed(*sketch, 8, "Redo"));
    app_.ExitInstance();
}

}  // namespace
