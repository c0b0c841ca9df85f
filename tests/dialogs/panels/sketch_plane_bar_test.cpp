// The Sketch Plane panel through its widgets, with the harness's document as
// the active one.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/panels/sketch_plane_bar.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/construction_line_tool.h"

namespace {

// Checks the Sketch Plane panel by clicking its buttons and reading widget states, the active tool
// and the model. The fixture only creates the panel, so each test starts with no plane set and no
// tool added. Widgets are found by object name, which ties the tests to the names the panel gives
// them.
class SketchPlanePanel : public ::testing::Test, TestApplication {
protected:
    SketchPlanePanel() { panel.Create(); }

    QPushButton* button(const char* name) const { return panel.findChild<QPushButton*>(name); }
    // isHidden is true only for a widget hidden in its own right, not for one whose parent is
    // hidden, so each box and edit is checked besides the group. It also works here, where the
    // panel is never shown. A failed ASSERT leaves this helper but not the calling test.
    void expect_grid_hidden_and_disabled() const
    {
        auto* group = panel.findChild<QGroupBox*>("grid_group");
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->isHidden());
        EXPECT_FALSE(group->isEnabled());
        for (const char* name : {"grid", "snap"}) {
            auto* check = panel.findChild<QCheckBox*>(name);
            ASSERT_NE(check, nullptr) << name;
            EXPECT_TRUE(check->isHidden()) << name;
            EXPECT_FALSE(check->isEnabled()) << name;
        }
        for (const char* name : {"grid_spacing", "snap_spacing"}) {
            auto* edit = panel.findChild<QLineEdit*>(name);
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_TRUE(edit->isHidden()) << name;
            EXPECT_FALSE(edit->isEnabled()) << name;
        }
    }

    // Declared before the panel, so it is built first and outlives the panel.
    tool_harness::ToolHarness harness;
    dialogs::CSketchPlaneBar panel;
};

TEST_F(SketchPlanePanel, EveryLoadHidesTheGridAndSelectsTheStoredKind)
{
    ASSERT_TRUE(panel.created());
    EXPECT_TRUE(button("kind_3")->isChecked());  // "Point to Point"
    EXPECT_EQ(button("kind_3")->text(), "Point to Point");
    expect_grid_hidden_and_disabled();
    EXPECT_TRUE(button("finish_sketch")->isHidden());
    EXPECT_FALSE(button("return_to_object")->isHidden());

    // A radio only shows a choice: the next load selects the stored one.
    button("kind_0")->click();
    EXPECT_TRUE(button("kind_0")->isChecked());
    // Loading null still counts as a load: it puts the choice back to kind_3.
    panel.SetSketchPlane(nullptr);
    EXPECT_TRUE(button("kind_3")->isChecked());
    EXPECT_FALSE(button("kind_0")->isChecked());
    EXPECT_EQ(panel.sketch_plane_shown(), nullptr);
    expect_grid_hidden_and_disabled();
}

TEST_F(SketchPlanePanel, ReturnToObjectEndsTheConstructionLineTool)
{
    harness.tools().add_tool(tool_construction_line, std::make_unique<vm_qvl_construction_line_tool>());
    harness.tools().ActivateTool(tool_construction_line, true);
    // Without an active tool here, finding tool_none after the click would prove nothing.
    ASSERT_EQ(harness.tools().get_ActiveToolKind(), tool_construction_line);
    button("return_to_object")->click();
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
}

TEST_F(SketchPlanePanel, ReturnToObjectWithoutTheToolAndFlipSideWithoutAPlaneChangeNothing)
{
    const std::string before = harness.model_text();
    button("return_to_object")->click();
    button("flip_side")->click();
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    // The harness is new for each test, so the count is compared with 0 rather than with an
    // earlier reading.
    EXPECT_EQ(harness.undo_markers(), 0);
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_TRUE(harness.message_box_texts().empty());
}

}  // namespace
