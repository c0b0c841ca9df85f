// The Sketch Variables panel with the sketch tool: a finished outline's
// vertices typed in through the panel's fields, one undo step per Apply,
// F7 and refused values.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <string>
#include <vector>

#include "dialogs/panels/sketch_variables_bar.h"
#include "dialogs/panels/sketch_variables_seams.h"
#include "model/history/history_manager.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "named_child.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "qt_test_application.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point_kinds.h"
#include "platform/kernel/bb/api_block.h"
#include "redo_tells.h"
#include "sketch_variables_fixture.h"
#include "unfitting_fillet_strip.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"

namespace {

using sketch_variables_test::SketchVariables;

TEST_F(SketchVariables, TypingYFiftyForTheUpperVerticesGrowsThePartAndUndoTakesEachBack)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    EXPECT_NEAR(area(sketch), 2400.0, 1e-6);
    EXPECT_EQ(panel.GetSketch(), sketch);
    ASSERT_EQ(panel.row_map().size(), 4u);  // no arcs: one row per vertex
    const int before = harness.undo_markers();

    type_second_value(2, "50");
    EXPECT_EQ(child<QLineEdit>(panel, "value_2").text().toStdString(), "50");
    type_second_value(3, "50");
    EXPECT_NEAR(area(sketch), 3000.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), before + 2);  // one step per Apply

    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(area(sketch), 2400.0, 1e-6);
}

// With an origin point the arc centre's row is measured from it, as the
// vertex rows are.
TEST_F(SketchVariables, ArcCentresAreMeasuredFromTheOriginPointAsVerticesAre)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    // The right side (60, 0) to (60, 40) becomes a half circle about (60, 20).
    ASSERT_TRUE(api_run([&] {
                    ASSERT_TRUE(sketch->set_Radius(1, 20.0, false));
                    ASSERT_TRUE(sketch->apply_to_Body());
                    auto* origin = new snap_point_position(sketch, nullptr, true, SPAposition(10.0, 5.0, 0.0));
                    ASSERT_TRUE(sketch->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0));
                }).ok());
    panel.SetSketch(sketch);
    panel.FillGrid();
    const auto& rows = panel.row_map();
    const auto& grid = child<QTableWidget>(panel, "grid");
    const auto text = [&](int row, int column) { return grid.item(row, column)->text().toStdString(); };
    // Rows: 1, 2, C2, R2, 3, 4 below the heading.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(text(2, 0), "2");
    EXPECT_EQ(text(2, 1), "50");
    EXPECT_EQ(text(2, 2), "-5");
    EXPECT_EQ(text(3, 0), "C2");
    EXPECT_EQ(text(3, 1), "50");
    EXPECT_EQ(text(3, 2), "15");
}

// Records where the panel puts the plane's axes.
struct AxesRecorder : SketchDisplayObjects {
    ENTITY* plane = nullptr;
    SPAposition origin{-1, -1, -1};
    SPAvector x_axis{0, 0, 0};
    bool set_plane_axes(ENTITY* p, const SPAposition& o, const SPAvector& x) override
    {
        plane = p, origin = o, x_axis = x;
        return true;
    }
};

// Filled, the table moves the plane's axes to the origin point it
// measures from, in the plane's own frame.
TEST_F(SketchVariables, FillingTheTableMovesThePlanesAxesToTheOriginPoint)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(api_run([&] {
                    auto* origin = new snap_point_position(sketch, nullptr, true, SPAposition(10.0, 5.0, 0.0));
                    ASSERT_TRUE(sketch->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0));
                }).ok());
    AxesRecorder axes;
    ScopedNeighbour<SketchDisplayObjects> axes_installed{&axes};
    panel.SetSketch(sketch);
    panel.FillGrid();
    auto* plane = dynamic_cast<sketch_plane*>(sketch->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(axes.plane, plane);
    const SPAposition expected = SPAposition(10.0, 5.0, 0.0) * plane->get_InverseCoordinateTransform();
    EXPECT_NEAR(axes.origin.x(), expected.x(), 1e-12);
    EXPECT_NEAR(axes.origin.y(), expected.y(), 1e-12);
    EXPECT_NEAR(axes.origin.z(), expected.z(), 1e-12);
    EXPECT_EQ(axes.x_axis.x(), 1.0);
    EXPECT_EQ(axes.x_axis.y(), 0.0);
    EXPECT_EQ(axes.x_axis.z(), 0.0);
}

TEST_F(SketchVariables, TheHistorysResetMakesThePanelLetGoOfTheSketch)
{
    ASSERT_NE(draw_outline(), nullptr);
    type_second_value(2, "50");
    ASSERT_NE(panel.GetVertexDimensions(), nullptr);
    panel.release_entity();
    EXPECT_EQ(panel.GetSketch(), nullptr);
    EXPECT_EQ(panel.GetVertexDimensions(), nullptr);
    EXPECT_FALSE(child<QLineEdit>(panel, "value_1").isEnabled());
}

TEST_F(SketchVariables, AValueTheVertexRefusesKeepsAndShowsTheOldOne)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    child<QTableWidget>(panel, "grid").selectRow(3);  // vertex 2 at (60, 40)
    child<QRadioButton>(panel, "mode_1").click();     // X, Angle
    const std::string shown = child<QLineEdit>(panel, "value_2").text().toStdString();
    child<QLineEdit>(panel, "value_2").setText("90");  // no point with X kept lies at 90 degrees
    EXPECT_EQ(child<QLineEdit>(panel, "value_2").text().toStdString(), "90");
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(child<QLineEdit>(panel, "value_2").text().toStdString(), shown);
    EXPECT_NEAR(sketch->get_VertexPosition(2).y(), 40.0, 1e-9);
}

// What a rebuild handed the dialogs to tell the user.
struct ToldMessages : DialogsNeighbour {
    bool show_regeneration_messages(const std::vector<std::string>& messages) override
    {
        told.insert(told.end(), messages.begin(), messages.end());
        return true;
    }
    std::vector<std::string> told;
};

// Beside a strip whose fillet does not fit, a corner typed and applied
// tells what the part's rebuild met, as each redo of its step does.
TEST_F(SketchVariables, AnApplyTellsWhatItsRebuildMetAsItsRedoDoes)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    ASSERT_NO_FATAL_FAILURE(test_support::add_strip_with_unfitting_fillet(sketch->get_SMPart()));
    ToldMessages messages;
    ScopedNeighbour<DialogsNeighbour> installed(&messages);
    type_second_value(2, "50");
    EXPECT_NEAR(area(sketch), 2700.0, 1e-6);
    const std::vector<std::string> edit_told = messages.told;
    EXPECT_EQ(edit_told, std::vector<std::string>{test_support::unfitting_fillet_text});
    test_support::expect_each_redo_tells(harness, messages.told, edit_told);
    EXPECT_NEAR(area(sketch), 2700.0, 1e-6);
}

TEST_F(SketchVariables, F7SwapsAbsoluteAndRelativeAsOneUndoStep)
{
    ASSERT_NE(draw_outline(), nullptr);
    child<QTableWidget>(panel, "grid").selectRow(3);
    ASSERT_TRUE(child<QRadioButton>(panel, "absolute").isChecked());
    const int before = harness.undo_markers();
    panel.FlipVertexDimensions();
    EXPECT_TRUE(child<QRadioButton>(panel, "relative").isChecked());
    EXPECT_EQ(harness.undo_markers(), before + 1);
    ASSERT_TRUE(harness.undo());
}

TEST_F(SketchVariables, SnapIsStoredAndOrthoSteersTheToolsNewSide)
{
    panel.SetSnap(false);
    EXPECT_FALSE(panel.IsSnap());
    EXPECT_FALSE(COptionsHolder::GetDesigner().m_blnSnap);
    panel.SetSnap(true);
    EXPECT_TRUE(COptionsHolder::GetDesigner().m_blnSnap);

    panel.SetOrtho(true);
    harness.command(services::ids::ID_CREATE_SKETCH);
    harness.click_model(0, 0);
    harness.click_model(60, 10);  // taken as horizontal
    EXPECT_NEAR(tool->sketch()->get_VertexPosition(1).y(), 0.0, 1e-9);
    harness.move_model(70, 40);  // taken as vertical
    EXPECT_NEAR(tool->sketch()->get_VertexPosition(2).x(), 60.0, 1e-9);
    harness.move_model(80, 20);  // on the diagonal: vertical
    EXPECT_NEAR(tool->sketch()->get_VertexPosition(2).x(), 60.0, 1e-9);
}

// Apply stays enabled, so a click that can set nothing (no vertex chosen)
// or changes nothing (nothing typed) says so in the message line; a typed
// value moves the vertex and needs no word.
TEST_F(SketchVariables, AnApplyThatCanSetNothingOrChangesNothingSaysSo)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    ASSERT_FALSE(child<QLineEdit>(panel, "value_1").isEnabled());
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(panel.message(), "Nothing to apply: select a vertex in the table first.");

    child<QTableWidget>(panel, "grid").selectRow(3);  // vertex 2 at (60, 40)
    EXPECT_EQ(panel.message(), "");
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(panel.message(), "Nothing changed: the vertex already has these values.");
    EXPECT_NEAR(area(sketch), 2400.0, 1e-6);

    type_second_value(2, "50");
    EXPECT_EQ(panel.message(), "");
    EXPECT_NEAR(area(sketch), 60.0 * (40.0 + 50.0) / 2.0, 1e-6);
}

}  // namespace

namespace {

// A corner's X and Y are taken together: X -20 alone would make the plate
// cross itself, with Y 80 it is a plate of 2000; one Apply, one step.
// Whatever cannot stand is refused before anything changes: a text that
// is no number, a value too large, a corner put on another. Each is told
// in the message line with one beep, the outline, the history and the
// saved text as they were.
TEST_F(SketchVariables, APairTypedIsJudgedTogetherAndBadInputChangesNothing)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    child<QTableWidget>(panel, "grid").selectRow(3);  // vertex 2 at (60, 40)
    const int before = harness.undo_markers();
    child<QLineEdit>(panel, "value_1").setText("-20");
    child<QLineEdit>(panel, "value_2").setText("80");
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(panel.message(), "");
    EXPECT_NEAR(area(sketch), 2000.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), before + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(area(sketch), 2400.0, 1e-6);
    // The undo let the panel go of the sketch: shown again, vertex 2 picked.
    panel.SetSketch(sketch);
    child<QTableWidget>(panel, "grid").selectRow(3);

    // 1e308 written out, as a number text is.
    const std::string huge = "1" + std::string(308, '0');
    struct Bad {
        const char* x;
        const char* y;
        const char* told;
    };
    for (const Bad bad :
         {Bad{"abc", "40", "Setting corner 3 to X abc, Y 40 is refused: X \"abc\" is not a number."},
          Bad{"1e308", "40", "Setting corner 3 to X 1e308, Y 40 is refused: X \"1e308\" is not a number."},
          Bad{huge.c_str(), "40", "is too large."}, Bad{"0", "40", "would lie on another corner"},
          Bad{"-20", "40", "would cross itself"}}) {
        SCOPED_TRACE(bad.x);
        harness.history()->clear_RedoList();
        const std::string saved = harness.model_text();
        const std::size_t beeps = harness.beeps();
        child<QLineEdit>(panel, "value_1").setText(bad.x);
        child<QLineEdit>(panel, "value_2").setText(bad.y);
        child<QPushButton>(panel, "apply").click();
        EXPECT_NE(panel.message().find(bad.told), std::string::npos) << panel.message();
        EXPECT_EQ(harness.beeps(), beeps + 1);
        EXPECT_EQ(harness.undo_markers(), before);
        EXPECT_NEAR(area(sketch), 2400.0, 1e-6);
        EXPECT_TRUE(harness.model_text() == saved);
        // The fields show the corner as it stands.
        EXPECT_EQ(child<QLineEdit>(panel, "value_1").text().toStdString(), "60");
    }
}

}  // namespace

namespace {

// The first click of the outline snapped to the plane's origin: corner 1 is
// attached to it, and the part's rebuild would put it back there. Values
// typed for it are refused, shown as typed and at Apply, before anything is
// recorded; the field shows the corner as it stands.
TEST_F(SketchVariables, TypedValuesForACornerAttachedToAReferencePointAreRefused)
{
    sketch_feature* sketch = draw_outline();
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(sketch->has_SnapPoint(0)) << "the first click did not attach corner 1 to the origin";
    child<QTableWidget>(panel, "grid").selectRow(1);  // vertex 0 at (0, 0)
    const int before = harness.undo_markers();
    const std::string saved = harness.model_text();
    const std::size_t beeps = harness.beeps();
    const std::string refused =
        "Setting corner 1 to X 5, Y 0 is refused: corner 1 is attached to a reference point and keeps its place "
        "there.";
    child<QLineEdit>(panel, "value_1").setText("5");
    EXPECT_EQ(panel.message(), refused) << "said as it is typed";
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(panel.message(), refused);
    EXPECT_EQ(harness.beeps(), beeps + 1);
    EXPECT_EQ(harness.undo_markers(), before);
    EXPECT_EQ(sketch->get_VertexPosition(0).x(), 0.0);
    EXPECT_TRUE(harness.model_text() == saved);
    EXPECT_EQ(child<QLineEdit>(panel, "value_1").text().toStdString(), "0");
}

}  // namespace
