// The Dimension System panel over a dimension system the dimension system
// tool placed on a sketched 100 x 50 plate: its defaults, the axis it
// measures, "Select >>", and Solve and Store driving the plate's length
// (the sketch plane's offset line 100 from its y axis).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/dimension_system_bar.h"
#include "dimensions/systems/dimension_system3d.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "qt_test_application.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/dimension_system_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

using dimensions::dimension_system3d;

struct Plate100By50 : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// TestApplication is a base class and so is built before the panel member; Qt needs its
// application object before the first widget.
class DimensionSystemPanel : public ::testing::Test, TestApplication {
protected:
    DimensionSystemPanel()
    {
        panel.Create();
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto made = std::make_unique<vm_qvl_dimension_system_tool>();
        // The raw pointer is taken before ownership moves to the harness and is good for as long
        // as the harness keeps the tool.
        tool = made.get();
        harness.tools().add_tool(tool_dimension_system, std::move(made));
    }
    // Kept out of the constructor because ASSERT macros return from the function they stand in,
    // which needs a void function. The last check confirms that the tool handed its new system to
    // the panel.
    void make_plate_and_system()
    {
        ASSERT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        system = tool->add_DimensionSystem(harness.root()->get_FirstSMPart());
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(panel.GetDimensionSystem(), system);
    }
    // Searches the construction entities of the part's sketch planes for the first offset line at
    // distance 100, or gives null. It finds the length only while that is still 100, so a test has
    // to fetch the line before solving.
    offset_line* length_line() const
    {
        smpart* part = harness.root()->get_FirstSMPart();
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (auto* plane = dynamic_cast<sketch_plane*>(f))
                for (construction_entity* e = plane->get_ConstructionEntity(); e != nullptr;
                     e = e->get_NextConstructionEntity())
                    if (auto* line = dynamic_cast<offset_line*>(e);
                        line != nullptr && std::fabs(line->get_Distance() - 100) < 1e-9)
                        return line;
        return nullptr;
    }
    // The axis along which the system measures the plate's length.
    int length_axis() const
    {
        // Parameters 31 and 32 hold the signed measures along axis 0 and 1. The inner fabs lets
        // -100 count as the length, while a width of 50 misses by 50. The result is -1 when
        // neither axis fits.
        for (int axis = 0; axis < 2; ++axis)
            if (std::fabs(std::fabs(system->get_DoubleParameter(31 + axis)) - 100.0) < 1e-6)
                return axis;
        return -1;
    }

    tool_harness::ToolHarness harness;
    Plate100By50 plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    dialogs::CDimensionSystemBar panel;
    dialogs::DimensionSystemPanelOfBar seam{panel};
    // The leading :: is needed: inside this class the bare name means the fixture itself. Members
    // are destroyed in reverse order, so this goes before the seam it points to, and the seam
    // before its panel.
    ScopedNeighbour<::DimensionSystemPanel> installed{&seam};
    vm_qvl_dimension_system_tool* tool = nullptr;
    dimension_system3d* system = nullptr;
};

TEST_F(DimensionSystemPanel, ANewPanelWantsFiftyAndChoosingYMeasuresParameter32)
{
    EXPECT_EQ(panel.findChild<QLineEdit*>("wanted")->text(), "50");
    make_plate_and_system();
    // A selection set by code does not emit Qt's activated signal, so the handler is called
    // directly. Index 1 selects parameter 31 + 1 = 32.
    panel.findChild<QComboBox*>("axis")->setCurrentIndex(1);
    panel.OnAxis();
    EXPECT_EQ(system->get_MeasuredParameter(), 32);
}

TEST_F(DimensionSystemPanel, TheSizeAndTheFiveDisplayOptionsReachTheSystem)
{
    make_plate_and_system();
    // Bodies are built first so that switching the system off later has something to take away;
    // the panel is then loaded again from the system.
    system->build_SystemBodies();
    panel.SetDimensionSystem(system);
    const auto box = [&](const char* name) { return panel.findChild<QCheckBox*>(name); };
    // A new system shows its bodies, dimensions and measure widgets.
    EXPECT_TRUE(box("system")->isChecked());
    EXPECT_TRUE(box("dimensions")->isChecked());
    EXPECT_TRUE(box("measure_widgets")->isChecked());
    EXPECT_FALSE(box("x_axis_widgets")->isChecked());
    EXPECT_FALSE(box("y_axis_widgets")->isChecked());
    EXPECT_EQ(panel.findChild<QLineEdit*>("size")->text().toDouble(), system->get_Size());

    // One box goes on and another off, while the dimensions box is left alone: its bit must
    // survive, which shows that the options are written separately.
    box("x_axis_widgets")->click();
    box("measure_widgets")->click();
    EXPECT_TRUE(system->get_DisplayOption(dimension_system3d::x_axis_widgets_bit));
    EXPECT_FALSE(system->get_DisplayOption(dimension_system3d::measure_widgets_bit));
    EXPECT_TRUE(system->get_DisplayOption(dimension_system3d::show_dimensions_bit));
    // Switching the system off takes its bodies away.
    box("system")->click();
    EXPECT_FALSE(system->get_ShowSystem());
    // The list may keep its slots; what counts is that no slot still points to a body.
    for (BODY* body : system->get_DisplayBodies())
        EXPECT_EQ(body, nullptr);

    QLineEdit* size = panel.findChild<QLineEdit*>("size");
    size->setText("25");
    panel.OnSize();
    EXPECT_DOUBLE_EQ(system->get_Size(), 25.0);
    // Zero draws nothing: refused while typing, the size stays.
    size->setText("0");
    panel.OnSize();
    EXPECT_DOUBLE_EQ(system->get_Size(), 25.0);
}

// The Size arrows step by the sketch snap and never below 0.0001.
TEST_F(DimensionSystemPanel, TheSizeArrowsStepBySnapAndStopAboveZero)
{
    make_plate_and_system();
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const double snap = COptionsHolder::GetDesigner().m_dblSketchSnap;
    // With a step of 0 the first checks below would pass although the arrows did nothing.
    ASSERT_GT(snap, 0.0);
    QLineEdit* size = panel.findChild<QLineEdit*>("size");
    auto* arrows = panel.findChild<dialogs::SpinArrows*>("size_spin");
    ASSERT_NE(arrows, nullptr);
    size->setText("25");
    panel.OnSize();

    arrows->up()->click();
    EXPECT_NEAR(size->text().toDouble(), 25.0 + snap, 1e-9);
    EXPECT_NEAR(system->get_Size(), 25.0 + snap, 1e-9);
    // Two steps down from 25 + snap cross the start and end at 25 - snap.
    arrows->down()->click();
    arrows->down()->click();
    EXPECT_NEAR(system->get_Size(), 25.0 - snap, 1e-9);

    // A step that would end below 0.0001 leaves field and system alone.
    const double small = snap / 2;
    // Half a step is the start, so one step down would give -snap / 2. QString::number writes six
    // significant digits by default, and half the snap has to fit in them for the check at 1e-12.
    size->setText(QString::number(small));
    panel.OnSize();
    EXPECT_NEAR(system->get_Size(), small, 1e-12);
    arrows->down()->click();
    EXPECT_NEAR(size->text().toDouble(), small, 1e-12);
    EXPECT_NEAR(system->get_Size(), small, 1e-12);
}

TEST_F(DimensionSystemPanel, SolveWithoutADrivenEntitySaysSo)
{
    make_plate_and_system();
    panel.OnSolve();
    panel.OnStore();
    // Comparing the whole list also shows that making the plate and the system raised no message
    // box.
    EXPECT_EQ(harness.message_box_texts(), (std::vector<std::string>{"No entity to change.", "No entity to change."}));
}

TEST_F(DimensionSystemPanel, SolveDrivesTheLengthOnceAndStoringTwiceRemovesTheConstraintAgain)
{
    make_plate_and_system();
    // Which axis carries the length depends on how the system was placed, so it is looked up
    // instead of assumed.
    const int axis = length_axis();
    ASSERT_GE(axis, 0);
    panel.findChild<QComboBox*>("axis")->setCurrentIndex(axis);
    panel.OnAxis();
    offset_line* length = length_line();
    ASSERT_NE(length, nullptr);
    system->set_DrivenEntity(length, 36);
    // The measure may be negative along its axis. For -100 the wanted value is typed as -120,
    // which lengthens the plate in the same direction; the offset line's own distance becomes 120
    // in either case.
    const double sign = system->get_DoubleParameter(31 + axis) < 0 ? -1.0 : 1.0;
    panel.findChild<QLineEdit*>("wanted")->setText(QString::number(120.0 * sign));
    const int markers = harness.undo_markers();
    panel.OnSolve();
    EXPECT_NEAR(length->get_Distance(), 120.0, 1e-4);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(harness.message_box_texts().front(), "Constraint Solved OK");

    // Store works as a switch: the first call puts the constraint in the part and changes the
    // button's text, the second takes it out again.
    panel.OnStore();
    EXPECT_TRUE(system->is_stored_in_part());
    EXPECT_EQ(panel.findChild<QPushButton*>("store")->text(), "Remove Constraint");
    // "Select >>" on a stored system unchecks itself.
    panel.findChild<QPushButton*>("select")->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand, as it would be after a
    // press.
    panel.OnSelect();
    EXPECT_FALSE(panel.IsSelecting());
    panel.OnStore();
    EXPECT_FALSE(system->is_stored_in_part());
    EXPECT_EQ(harness.message_box_texts().back(), "Constraint Removed");
    // Removing the constraint leaves the system itself in existence, and it is read here under its
    // plain name.
    EXPECT_EQ(system->get_FeatureName(), "Dimension System");
}

}  // namespace
