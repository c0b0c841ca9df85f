/*
 * Runs the heel dialog against a heel.txt that the fixture writes anew for each test. The dialog
 * must be given its folder before show(), fills its edits from the file, and rewrites the file
 * only when OK accepts the values. The tests compare the file byte for byte and follow the drawing
 * beside the edits.
 */
#include "dialogs/press_brake_tools/dialog_edit_heel.h"
#include "dialogs/press_brake_tools/tool_kind_drawing_widget.h"

#include "tools_dialog_fixture.h"

namespace {

using dialogs::CDialogEditHeel;

class EditHeelDialog : public ToolsDialogTest {
protected:
    // original_ is declared below, but member initializers run before the constructor body, so it
    // already has its text here.
    EditHeelDialog() { std::ofstream(folders_.user_folder() / "heel.txt", std::ios::binary) << original_; }
    const std::string original_ = "[$Width$12$Width$][$Angle$30$Angle$]\n[$Height$5$Height$]\n[$Radius$2$Radius$]\n";
};

TEST_F(EditHeelDialog, ACommaValueIsWrittenWithAPointAndTheDialogCloses)
{
    CDialogEditHeel dialog;
    dialog.m_strHeelFolder = folders_.user_folder().string();
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(dialog, "heel_width")->text().toStdString(), "12");
    type(dialog, "heel_height", "1,5");
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The whole file is rewritten in the dialog's own order, Angle first, with eight decimals: the
    // typed 1,5 becomes 1.50000000 and the untouched 12 becomes 12.00000000.
    EXPECT_EQ(bytes_of(folders_.user_folder() / "heel.txt"),
              "[$Angle$30.00000000$Angle$]\n[$Height$1.50000000$Height$]\n[$Width$12.00000000$Width$]\n"
              "[$Radius$2.00000000$Radius$]\n");
    EXPECT_DOUBLE_EQ(dialog.m_dblHeelHeight, 1.5);
}

TEST_F(EditHeelDialog, CancelAndRefusedValuesLeaveTheFileIdentical)
{
    CDialogEditHeel dialog;
    dialog.m_strHeelFolder = folders_.user_folder().string();
    dialog.show();
    type(dialog, "heel_width", "0");
    EXPECT_FALSE(child<QPushButton>(dialog, "ok")->isEnabled());
    // A width equal to the radius of 2 is still allowed; 0 is not.
    type(dialog, "heel_width", "2");
    EXPECT_TRUE(child<QPushButton>(dialog, "ok")->isEnabled());
    type(dialog, "heel_angle", "90");
    EXPECT_FALSE(child<QPushButton>(dialog, "ok")->isEnabled());
    type(dialog, "heel_angle", "89.9");
    type(dialog, "heel_radius", "x");
    // Calling accept() directly bypasses the button, so the dialog itself has to refuse the radius
    // x.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(bytes_of(folders_.user_folder() / "heel.txt"), original_);
    click(dialog, "cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(bytes_of(folders_.user_folder() / "heel.txt"), original_);
}

}  // namespace

namespace {

// The heel's drawing beside the edits shows the file's values and follows
// what is typed.
TEST_F(EditHeelDialog, TheDrawingShowsTheHeelAsTyped)
{
    CDialogEditHeel dialog;
    dialog.m_strHeelFolder = folders_.user_folder().string();
    dialog.show();
    auto* drawing = dialog.findChild<dialogs::ToolKindDrawingWidget*>("drawing");
    ASSERT_NE(drawing, nullptr);
    // Measures the Width dimension as drawn, from end to end. Without such a dimension it gives 0,
    // which fails both checks below.
    const auto width_drawn = [&] {
        for (const auto& d : drawing->drawing().dimensions)
            if (d.symbol == "Width")
                return d.b.x - d.a.x;
        return 0.0;
    };
    EXPECT_EQ(drawing->drawing().dimensions.size(), 4u);
    EXPECT_DOUBLE_EQ(width_drawn(), 12.0);
    type(dialog, "heel_width", "14");
    EXPECT_DOUBLE_EQ(width_drawn(), 14.0);
}

}  // namespace
