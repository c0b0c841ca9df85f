// The Measure Tool panel with the real Measure tool in a real tool manager:
// what it shows of an edge, its "New measurement" button, and hiding it
// while the tool runs.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "dialogs/panels/measure_bar.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/measure_tool.h"

namespace {

// The tool manager owns the measure tool while the fixture keeps a plain pointer to it. The seam
// is installed as the MeasurePanel for the fixture's lifetime, which lets the running tool reach
// the panel under test. The seam is built on the panel and the installation on the seam, so the
// members must stay in this order: they are destroyed in reverse.
class MeasurePanelTest : public ::testing::Test, TestApplication {
protected:
    MeasurePanelTest()
    {
        panel.Create();
        auto made = std::make_unique<vm_qvl_measure_tool>();
        // The pointer is taken before the move, after which made is null.
        tool = made.get();
        harness.tools().add_tool(tool_measure, std::move(made));
    }
    ~MeasurePanelTest() override
    {
        // The tool is ended while the panel and the seam still exist, since members are destroyed
        // only after this body has run. The edges the tests made go last.
        harness.tools().ActivateTool(tool_none, true);
        for (ENTITY* e : made)
            api_del_entity(e);
    }
    QString label(const char* name) const { return panel.findChild<QLabel*>(name)->text(); }
    EDGE* circle(double radius)
    {
        EDGE* edge = nullptr;
        EXPECT_TRUE(api_curve_arc(SPAposition(0, 0, 0), radius, 0.0, 0.0, edge).ok());
        made.push_back(edge);
        return edge;
    }

    tool_harness::ToolHarness harness;
    dialogs::CMeasureBar panel;
    dialogs::MeasurePanelOfBar seam{panel};
    ScopedNeighbour<MeasurePanel> installed{&seam};
    vm_qvl_measure_tool* tool = nullptr;
    std::vector<ENTITY*> made;
};

TEST_F(MeasurePanelTest, ACircleOfRadiusFiveIsDescribedAsAnArc)
{
    panel.SetEntity(circle(5.0));
    EXPECT_EQ(label("entity"), "Arc\nRadius = 5");
    EXPECT_EQ(panel.short_entity_text(), "Arc (Radius = 5)");
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(3, 4, 0), line).ok());
    made.push_back(line);
    panel.SetEntity(line);
    // The line runs from the origin to (3, 4, 0), so its length is sqrt(9 + 16) = 5.
    EXPECT_EQ(label("entity"), "Line\nLength = 5");
    panel.SetEntity(nullptr);
    EXPECT_EQ(label("entity"), "");
}

TEST_F(MeasurePanelTest, TheToolSetsThePanelUpAndItsButtonStartsANewMeasurement)
{
    harness.tools().ActivateTool(tool_measure, true);
    EXPECT_EQ(panel.GetMeasureTool(), tool);
    EXPECT_TRUE(panel.IsNewMeasurement());
    EXPECT_TRUE(panel.GetCloseToolOnHide());
    EXPECT_EQ(label("distance"), "dX = 0\ndY = 0\ndZ = 0\nL = 0");
    EXPECT_TRUE(panel.findChild<QGroupBox*>("entity_group")->isEnabled());

    // Activation left the flag true, so it is cleared first; otherwise the check after the click
    // would pass without the button doing anything.
    tool->set_NewMeasurement(false);
    panel.findChild<QPushButton*>("new_measurement")->click();
    EXPECT_TRUE(tool->is_NewMeasurement());
}

TEST_F(MeasurePanelTest, InSelectOriginModeTheControlsAreDisabledAndNoEntityIsDescribed)
{
    // The mode is set before activation, because it is the activation that sets up the panel's
    // controls.
    tool->set_SelectOriginMode(1);
    harness.tools().ActivateTool(tool_measure, true);
    EXPECT_FALSE(panel.findChild<QPushButton*>("new_measurement")->isEnabled());
    EXPECT_FALSE(panel.findChild<QGroupBox*>("distance_group")->isEnabled());
    panel.SetEntity(circle(5.0));
    // The same circle reads "Arc\nRadius = 5" outside this mode.
    EXPECT_EQ(label("entity"), "");
}

TEST_F(MeasurePanelTest, HidingThePanelWhileTheToolRunsSwitchesItOff)
{
    panel.show();
    harness.tools().ActivateTool(tool_measure, true);
    // Hiding ends the tool because activation set the close-on-hide flag. The flag is cleared
    // along the way, so a later hide finds nothing to close.
    panel.hide();
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(panel.GetCloseToolOnHide());

    // After the tool ended, hiding does nothing.
    panel.show();
    harness.tools().ActivateTool(tool_sketch, true);
    panel.hide();
    // The panel keeps its pointer to the measure tool even after that tool has ended.
    EXPECT_EQ(panel.GetMeasureTool(), tool);
}

}  // namespace
