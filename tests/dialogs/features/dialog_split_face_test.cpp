// The Split Face dialog through its controls, with the split face tool
// driven in the harness on an imported 40 x 30 x 20 box: three points "On
// Curve" put a snap point a quarter along each edge, so the top splits at
// x = 10 into 300 and 900 mm². Stored settings out of range are corrected,
// count texts that are no valid count change nothing, the last checked kind
// stays checked, and hiding the dialog keeps the choices for the next time.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include "dialogs/features/dialog_split_face.h"
#include "imported_box_document.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/split_face_tool.h"

namespace {

using dialogs::CDialogSplitFace;

// Counts the dialog's calls in place of the split face tool, for the tests that run the dialog
// alone.
struct RecordingClient : SplitFaceClient {
    int restarts = 0;
    int changes = 0;
    void Restart() override { ++restarts; }
    void SettingsChanged() override { ++changes; }
};

// Joins the real tool, the harness and the real panel, so a click in the view brings up the dialog
// and its controls act on the tool's own settings.
class SplitFaceDialogWithTool : public ::testing::Test, public TestApplication {
protected:
    SplitFaceDialogWithTool()
    {
        auto splitter = std::make_unique<vm_qvl_split_face_tool>();
        // The plain pointer is taken before the move, which leaves splitter empty. It stays usable
        // only while the harness keeps the tool.
        tool = splitter.get();
        harness.tools().add_tool(tool_split_face, std::move(splitter));
        EXPECT_TRUE(harness.show_body(imported.box));
    }

    // The dialog as the tool showed it for the box's top.
    CDialogSplitFace& pick_top()
    {
        harness.tools().ActivateTool(tool_split_face, true);
        // Clicks the pixel where the model point (25, 15, 20) appears, which lies inside the top
        // face and away from its edges.
        harness.click(harness.pixel_of(25, 15, 20));
        EXPECT_TRUE(tool->face_picked());
        EXPECT_NE(panel.dialog(), nullptr);
        // The dialog belongs to the panel; the reference is good only while the panel lives.
        return *panel.dialog();
    }

    // Built in this order and destroyed in reverse: the profile outlasts the panel, and the panel
    // is uninstalled before it is destroyed. The panel gets no main window here.
    services::ScopedTestProfile profile;
    tool_harness::ToolHarness harness;
    imported_box::ImportedBoxDocument imported{harness};
    dialogs::SplitFacePanelOfWindows panel{[] { return static_cast<QWidget*>(nullptr); }};
    ScopedNeighbour<SplitFacePanel> panel_installed{&panel};
    vm_qvl_split_face_tool* tool = nullptr;
};

TEST_F(SplitFaceDialogWithTool, ThreeOnCurvePointsSplitTheTopAQuarterAlongInOneUndoStep)
{
    CDialogSplitFace& dialog = pick_top();
    ASSERT_TRUE(dialog.isVisible());
    // The stored defaults: ends and quadrant points; a plane offers centres.
    EXPECT_TRUE(dialog.check(split_snap::end)->isChecked());
    EXPECT_TRUE(dialog.check(split_snap::quadrant)->isChecked());
    EXPECT_TRUE(dialog.check(split_snap::centre)->isEnabled());
    EXPECT_FALSE(dialog.check(split_snap::perpendicular)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.on_curve_edit().isEnabled());

    // On Curve is checked before the other two are cleared, because the dialog refuses to clear
    // the last checked kind.
    dialog.check(split_snap::on_curve)->click();
    EXPECT_TRUE(dialog.on_curve_edit().isEnabled());
    // Three points divide an edge into four equal parts; on the 40 long edge they lie at x = 10,
    // 20 and 30.
    dialog.on_curve_edit().setText("3");
    dialog.check(split_snap::end)->click();
    dialog.check(split_snap::quadrant)->click();
    EXPECT_FALSE(dialog.quadrant_edit().isEnabled());
    // The tool's settings change with each click and edit, without any OK.
    EXPECT_EQ(tool->points().settings().snap_bits, split_snap::on_curve);
    EXPECT_EQ(tool->points().settings().on_curve_count, 3);

    // Near the front edge a quarter along: its on-curve point (10, 0, 20).
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(10.6, 0.6, 20)), "Select Start Point");
    harness.click(harness.pixel_of(10.6, 0.6, 20));
    ASSERT_TRUE(tool->start_set());
    // The click was 0.6 off in both directions, so a match within 1e-9 shows that the point was
    // snapped and not taken from the mouse.
    EXPECT_NEAR((tool->start_point() - SPAposition(10, 0, 20)).len(), 0.0, 1e-9);
    harness.move(harness.pixel_of(9.4, 29.4, 20));
    // Moving alone already sets the end point; the click that follows confirms it and carries out
    // the split.
    ASSERT_TRUE(tool->end_set());
    EXPECT_NEAR((tool->end_point() - SPAposition(10, 30, 20)).len(), 0.0, 1e-9);
    // Counted after the start point was set, so the single added marker belongs to the click that
    // splits.
    const int markers = harness.undo_markers();
    harness.click(harness.pixel_of(9.4, 29.4, 20));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(imported.document.bodies.size(), 1u);
    // The line at x = 10 divides the 40 x 30 top into 10 * 30 = 300 and 30 * 30 = 900.
    const std::vector<double> parts = imported_box::areas_at_height(imported.document.bodies[0], 20);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(parts[0], 300.0, 1e-6);
    EXPECT_NEAR(parts[1], 900.0, 1e-6);

    // Hidden after the split: the choices are kept for the next time.
    auto& stored = services::SettingsProfile::current();
    // The default of -1 is no valid value for either setting, so a missing entry would fail the
    // check.
    EXPECT_EQ(stored.get_int("SplitFace", "m_intCurOsnapMode", -1), split_snap::on_curve);
    EXPECT_EQ(stored.get_int("SplitFace", "m_intEditOnCurve", -1), 3);
    EXPECT_TRUE(stored.contains("Dlg position", "lngSplitFaceDialogX"));
    // A second dialog, never attached to a tool, reads the choices back from the profile.
    CDialogSplitFace next;
    EXPECT_EQ(next.settings().snap_bits, split_snap::on_curve);
    EXPECT_EQ(next.on_curve_edit().text().toStdString(), "3");
}

TEST_F(SplitFaceDialogWithTool, CancelHidesTheDialogAndTheToolWaitsForAFaceAgain)
{
    CDialogSplitFace& dialog = pick_top();
    ASSERT_TRUE(dialog.isVisible());
    // Cancel must reach the tool as well as hide the window: the picked face is dropped and the
    // prompt asks for one again.
    dialog.OnCancel();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(tool->face_picked());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(25, 15, 20)), "Select Face ");
}

// Runs the dialog without tool or harness; the client records what it reports.
class SplitFaceDialog : public ::testing::Test, public TestApplication {
protected:
    services::ScopedTestProfile profile;
    RecordingClient client;
};

TEST_F(SplitFaceDialog, StoredSettingsOutOfRangeAreCorrected)
{
    // The stored values go in first, followed by what the dialog should show and hand on after
    // correcting them.
    struct Row {
        int bits, on_curve, quadrants;
        double tolerance;
        int shown_bits;
        const char *on_curve_text, *quadrant_text;
        double used_tolerance;
    };
    // The first row breaks each rule: no kind checked gives ends and quadrants, 1 point becomes 2,
    // 2 quadrants become 4, and 1e-12 is raised to 1e-8. The second row is valid and passes
    // unchanged.
    const Row rows[] = {
        {0, 1, 2, 1e-12, split_snap::end | split_snap::quadrant, "2", "4", 1e-8},
        {split_snap::middle, 5, 8, 0.5, split_snap::middle, "5", "8", 0.5},
    };
    for (const Row& row : rows) {
        auto& stored = services::SettingsProfile::current();
        stored.set_int("SplitFace", "m_intCurOsnapMode", row.bits);
        stored.set_int("SplitFace", "m_intEditOnCurve", row.on_curve);
        stored.set_int("SplitFace", "m_intEditQua", row.quadrants);
        stored.set_double("SplitFace", "m_dblSingelCurvedTolerance", row.tolerance);
        CDialogSplitFace dialog;
        SplitFaceSettings tools_settings;
        // The dialog is built after the profile is filled, and attaching it writes the corrected
        // values into the settings it is given.
        dialog.attach(&tools_settings, true, &client);
        EXPECT_EQ(tools_settings.snap_bits, row.shown_bits);
        EXPECT_EQ(dialog.check(split_snap::middle)->isChecked(), (row.shown_bits & split_snap::middle) != 0);
        EXPECT_EQ(dialog.on_curve_edit().text().toStdString(), row.on_curve_text);
        EXPECT_EQ(dialog.quadrant_edit().text().toStdString(), row.quadrant_text);
        EXPECT_DOUBLE_EQ(tools_settings.curved_tolerance, row.used_tolerance);
    }
}

TEST_F(SplitFaceDialog, CountTextsThatAreNoValidCountChangeNothingAndTheSpinsStepToValidOnes)
{
    CDialogSplitFace dialog;
    SplitFaceSettings tools_settings;
    dialog.attach(&tools_settings, true, &client);
    dialog.check(split_snap::on_curve)->click();
    // Quadrant points come in multiples of four, at least four.
    dialog.quadrant_edit().setText("6");
    // 6 is no multiple of four, so the count stays at 4 although the field shows 6. Up then gives
    // 8, and down from 6 gives 4.
    EXPECT_EQ(tools_settings.quadrant_count, 4);
    dialog.quadrant_up().click();
    EXPECT_EQ(dialog.quadrant_edit().text().toStdString(), "8");
    EXPECT_EQ(tools_settings.quadrant_count, 8);
    dialog.quadrant_edit().setText("6");
    dialog.quadrant_down().click();
    EXPECT_EQ(dialog.quadrant_edit().text().toStdString(), "4");
    EXPECT_EQ(tools_settings.quadrant_count, 4);
    // On curve: at least two points; text that is no integer is ignored.
    for (const char* unreadable : {"", "abc", "1", "2.5", "-3"}) {
        // None of these texts replaces the count of 2, and neither does the 1, which is a number
        // but below the minimum.
        dialog.on_curve_edit().setText(unreadable);
        EXPECT_EQ(tools_settings.on_curve_count, 2) << unreadable;
    }
    dialog.on_curve_edit().setText("2");
    // Already at the minimum, so the step down changes nothing.
    dialog.on_curve_down().click();
    EXPECT_EQ(dialog.on_curve_edit().text().toStdString(), "2");
    dialog.on_curve_up().click();
    EXPECT_EQ(dialog.on_curve_edit().text().toStdString(), "3");
    EXPECT_EQ(tools_settings.on_curve_count, 3);
}

TEST_F(SplitFaceDialog, TheLastCheckedKindStaysCheckedAndCentresNeedAPlane)
{
    CDialogSplitFace dialog;
    SplitFaceSettings tools_settings;
    // The false says that the face is not a plane, which disables the centre kind.
    dialog.attach(&tools_settings, false, &client);
    EXPECT_FALSE(dialog.check(split_snap::centre)->isEnabled());
    dialog.check(split_snap::end)->click();
    // Clearing the ends leaves the quadrant kind as the only one.
    EXPECT_EQ(tools_settings.snap_bits, split_snap::quadrant);
    dialog.check(split_snap::quadrant)->click();
    // Qt has already cleared the box when its click is handled, so the dialog has to check it
    // again. Otherwise no kind would be left to snap to.
    EXPECT_TRUE(dialog.check(split_snap::quadrant)->isChecked());
    EXPECT_EQ(tools_settings.snap_bits, split_snap::quadrant);
    EXPECT_TRUE(dialog.quadrant_edit().isEnabled());
    // This is the total since attaching, with both clicks included.
    EXPECT_EQ(client.changes, 2);
}

TEST_F(SplitFaceDialog, ThePanelOutlivesTheMainWindowThatDeletedItsDialog)
{
    // Created with new because the test deletes it by hand while the panel still exists.
    auto* main_window = new QWidget;
    {
        dialogs::SplitFacePanelOfWindows panel([main_window] { return main_window; });
        SplitFaceSettings tools_settings;
        panel.show(tools_settings, true, &client);
        ASSERT_NE(panel.dialog(), nullptr);
        // The window is the dialog's parent, and Qt deletes children along with their parent.
        EXPECT_EQ(panel.dialog()->parentWidget(), main_window);
        // The application closes its main window first, with its children.
        delete main_window;
        // The panel must notice that its dialog is gone. A pointer kept past this would be deleted
        // a second time when the panel is destroyed at the end of the block.
        EXPECT_EQ(panel.dialog(), nullptr);
    }
}

}  // namespace
