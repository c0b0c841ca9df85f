// The Sketch Variables panel's "Origin" and "Vertex" picks on a finished
// outline: the check starts the sketch tool's pick, the point a click would
// take is lit under the cursor, the click takes it as one undo step that
// undo takes back to the byte.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

#include "display/draw_options.h"
#include "model/history/history_manager.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point.h"
#include "sketch_variables_fixture.h"
#include "tools/sketch_tool_drawing.h"

namespace {

using sketch_variables_test::SketchVariables;

// What the sketch tool itself draws in the view.
std::vector<vm_recorded_primitive> drawn_by_tool(tool_harness::ToolHarness& harness, const vm_qvl_sketch_tool& tool)
{
    std::vector<vm_recorded_primitive> found;
    for (const vm_recorded_primitive& p : harness.draw())
        if (p.object == static_cast<const IVMDisplayObject*>(&tool.drawing()))
            found.push_back(p);
    return found;
}

std::string cell(QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item == nullptr ? std::string() : item->text().toStdString();
}

class SketchVariablesPicks : public SketchVariables {
protected:
    QCheckBox& origin_check() { return child<QCheckBox>(panel, "origin_pick"); }
    QCheckBox& vertex_check() { return child<QCheckBox>(panel, "vertex_pick"); }
    QTableWidget& grid() { return child<QTableWidget>(panel, "grid"); }
    // The one lit point the tool draws; fails the test when there is not
    // exactly one.
    vm_vec3 lit_point()
    {
        std::vector<vm_recorded_primitive> drawn = drawn_by_tool(harness, *tool);
        std::vector<vm_vec3> points;
        for (const vm_recorded_primitive& p : drawn)
            if (p.kind == vm_primitive_kind::points)
                points.insert(points.end(), p.points.begin(), p.points.end());
        EXPECT_EQ(points.size(), 1u);
        return points.empty() ? vm_vec3{} : points.front();
    }
    // The last step undone and done again gives the text after it back;
    // undone for good (its redo dropped), the text before it.
    void expect_undo_exact(const std::string& before, const std::string& after)
    {
        ASSERT_TRUE(harness.undo());
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(harness.model_text(), after);
        ASSERT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        EXPECT_EQ(harness.model_text(), before);
    }
};

TEST_F(SketchVariablesPicks, TheOriginPickLightsTheSnapPointAndTakesItAsOneUndoStep)
{
    dialog.offset_lines = true;
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    grid().selectRow(3);  // vertex 2 at (60, 40)
    const int markers = harness.undo_markers();
    const std::string before = harness.model_text();

    origin_check().click();
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_TRUE(tool->picking_origin());
    EXPECT_TRUE(origin_check().isChecked());
    EXPECT_FALSE(origin_check().isEnabled());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(30, 20)), "Select Origin");

    // Beside the crossing of the lines x = 60 and y = 0.
    harness.move_model(59.2, 0.7);
    ASSERT_TRUE(tool->hover_valid());
    const vm_vec3 lit = lit_point();
    EXPECT_NEAR(lit.x, 60.0, 1e-6);
    EXPECT_NEAR(lit.y, 0.0, 1e-6);
    // The sketch plane lies on the sheet's upper face, a thickness of 2 up.
    EXPECT_NEAR(lit.z, 2.0, 1e-6);
    const std::vector<vm_recorded_primitive> drawn = drawn_by_tool(harness, *tool);
    const display::DrawOptions options = display::current_options();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().look.color, options.highlight);
    EXPECT_EQ(drawn.front().look.point_size, options.point_size + 2);

    harness.click_model(59.2, 0.7);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(origin_check().isChecked());
    EXPECT_TRUE(origin_check().isEnabled());
    ASSERT_NE(sketch->get_OriginSnapPoint(), nullptr);
    SPAposition origin;
    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    EXPECT_NEAR(origin.x(), 60.0, 1e-9);
    EXPECT_NEAR(origin.y(), 0.0, 1e-9);
    // The table measures from the new origin: vertex 1 (0, 0) at (-60, 0),
    // vertex 3 (60, 40) at (0, 40).
    EXPECT_EQ(cell(grid(), 1, 1).substr(0, 3), "-60");
    EXPECT_EQ(cell(grid(), 3, 2).substr(0, 2), "40");
    EXPECT_EQ(cell(grid(), 3, 1).substr(0, 1), "0");
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    snap_point* picked = sketch->get_OriginSnapPoint();
    const std::string after_pick = harness.model_text();

    // Undo measures from the plane's origin again, redo from the pick.
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(sketch->get_OriginSnapPoint(), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers);
    ASSERT_TRUE(sketch->get_ReferencePosition(origin) == false);
    EXPECT_NEAR(origin.x(), 0.0, 1e-9);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(sketch->get_OriginSnapPoint(), picked);
    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    EXPECT_NEAR(origin.x(), 60.0, 1e-9);
    expect_undo_exact(before, after_pick);
}

TEST_F(SketchVariablesPicks, ASecondOriginPickReplacesTheFirstAndUndoBringsTheFirstBack)
{
    dialog.offset_lines = true;
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    grid().selectRow(1);
    origin_check().click();
    harness.click_model(59.2, 0.7);
    snap_point* first = sketch->get_OriginSnapPoint();
    ASSERT_NE(first, nullptr);

    origin_check().click();
    harness.click_model(0.6, 39.5);  // the crossing of x = 0 and y = 40
    SPAposition origin;
    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    EXPECT_NEAR(origin.x(), 0.0, 1e-9);
    EXPECT_NEAR(origin.y(), 40.0, 1e-9);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(sketch->get_OriginSnapPoint(), first);
    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    EXPECT_NEAR(origin.x(), 60.0, 1e-9);
    EXPECT_NEAR(origin.y(), 0.0, 1e-9);
}

TEST_F(SketchVariablesPicks, TheVertexPickMeasuresTheSelectedVertexFromThePickedOneAsOneStep)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    // Vertex 4 (0, 40) measured from the vertex before it, then vertex 3
    // (60, 40) made relative too.
    grid().selectRow(4);
    child<QRadioButton>(panel, "relative").click();
    grid().selectRow(3);
    child<QRadioButton>(panel, "relative").click();
    ASSERT_TRUE(vertex_check().isEnabled());
    // From vertex 2 (60, 0): 0 across, 40 up.
    EXPECT_EQ(child<QLineEdit>(panel, "value_1").text().toStdString(), "0");
    EXPECT_EQ(child<QLineEdit>(panel, "value_2").text().toStdString(), "40");
    const int old_reference = sketch->get_VertexDimensions(2)->get_ReferenceVertex();
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();

    vertex_check().click();
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_TRUE(tool->picking_reference_vertex());
    // Vertex 4 is measured from vertex 3: taking it would go round in a
    // circle, so nothing is lit and a click takes nothing.
    harness.move_model(1.0, 39.0);
    EXPECT_FALSE(tool->hover_valid());
    EXPECT_TRUE(drawn_by_tool(harness, *tool).empty());
    harness.click_model(1.0, 39.0);
    EXPECT_TRUE(tool->picking_reference_vertex());
    EXPECT_EQ(harness.undo_markers(), markers);

    // Vertex 1 at the origin is lit and taken.
    harness.move_model(1.5, 1.0);
    ASSERT_TRUE(tool->hover_valid());
    const vm_vec3 lit = lit_point();
    EXPECT_NEAR(lit.x, 0.0, 1e-6);
    EXPECT_NEAR(lit.y, 0.0, 1e-6);
    harness.click_model(1.5, 1.0);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(vertex_check().isChecked());
    const sketch_vertex_dimensions* dimensions = sketch->get_VertexDimensions(2);
    ASSERT_NE(dimensions, nullptr);
    EXPECT_EQ(dimensions->get_ReferenceVertex(), 0);
    // The vertex stays where it is; its values now run from (0, 0).
    EXPECT_NEAR(sketch->get_VertexPosition(2).x(), 60.0, 1e-9);
    EXPECT_NEAR(sketch->get_VertexPosition(2).y(), 40.0, 1e-9);
    EXPECT_NEAR(dimensions->get_DoubleParameter(sketch_vertex_dimensions::distance_x_parameter), 60.0, 1e-9);
    EXPECT_NEAR(dimensions->get_DoubleParameter(sketch_vertex_dimensions::distance_y_parameter), 40.0, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const std::string picked = harness.model_text();

    expect_undo_exact(before, picked);
    EXPECT_EQ(sketch->get_VertexDimensions(2)->get_ReferenceVertex(), old_reference);
}

TEST_F(SketchVariablesPicks, WithoutAShownSketchNeitherPickStarts)
{
    origin_check().setEnabled(true);
    origin_check().click();
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(tool->picking_origin());
    EXPECT_FALSE(origin_check().isChecked());
    EXPECT_EQ(harness.undo_markers(), 0);
}

}  // namespace
