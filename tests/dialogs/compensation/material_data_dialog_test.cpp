/*
 * Checks the dialog that edits a material's two test bends, and the smaller one that works out an
 * inner radius from a pin height. OK in the first fits the coefficients to the bends and writes
 * the material's block to the user's library; a refused entry shows a message and leaves the file
 * unwritten. The height dialog keeps its opening values until OK succeeds.
 */
#include <QLineEdit>

#include "compensation/material_library.h"
#include "dialog_test_support.h"
#include "dialogs/compensation/dialog_material_data.h"
#include "dialogs/compensation/dialog_test_bend_height.h"

namespace {

using dialogs::CDialogMaterialData;
using dialogs::CDialogTestBendHeight;

class MaterialDataDialog : public DialogTest {
protected:
    // Setting the text from code doesn't emit textEdited, which Qt reserves for typing, so the
    // helper emits it to reach the handlers behind it.
    static void type(QWidget& dialog, const char* field, const char* text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(text);
        emit edit->textEdited(text);
    }
};

TEST_F(MaterialDataDialog, DefaultTestBendsReproduceTheLibraryBlock)
{
    CDialogMaterialData dialog(nullptr, *holder_, "Mild Steel");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("UL_1")->text().toStdString(), "99.6");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto library = compensation::MaterialLibrary::parse(read_bytes(user_file("materials_metric.txt")));
    ASSERT_TRUE(library);
    const auto& mild = library->at(0);
    EXPECT_NEAR(mild.RC1, 0.672906, 1e-6);
    EXPECT_NEAR(mild.RC3, 3.255365, 1e-6);
    EXPECT_NEAR(mild.KC, -0.082078, 1e-6);
    // Looks at the raw text as well, since parsing would hide how RM and RE are written.
    EXPECT_NE(read_bytes(user_file("materials_metric.txt")).find("[$RM$410$RM$] [$RE$280$RE$]"), std::string::npos);
}

TEST_F(MaterialDataDialog, ThicknessOfCaseOneIsCaseTwos)
{
    CDialogMaterialData dialog(nullptr, *holder_, "Mild Steel");
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("t_2")->isEnabled());
    // The second thickness field is disabled and follows the first, and Case(2) returns the copied
    // number too.
    type(dialog, "t_1", "3");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("t_2")->text().toStdString(), "3");
    EXPECT_DOUBLE_EQ(dialog.Case(2).t, 3.0);
}

TEST_F(MaterialDataDialog, EqualDieWidthsAreRefusedAndNothingIsWritten)
{
    CDialogMaterialData dialog(nullptr, *holder_, "Mild Steel");
    // Gives case 2 the die width of case 1.
    type(dialog, "W_2", "12");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes().front().text, "Die widths must be different");
    // The fixture puts its library in the program folder, so a file here would mean that the
    // dialog had written one.
    EXPECT_FALSE(std::filesystem::exists(user_file("materials_metric.txt")));
}

TEST_F(MaterialDataDialog, HeightDialogComputesOnOkAndCancelChangesNothing)
{
    CDialogTestBendHeight height(nullptr, 2.0, 30.0, 37.5, 2.4);
    height.reject();
    EXPECT_DOUBLE_EQ(height.Ri(), 2.4);
    CDialogTestBendHeight typed(nullptr, 2.0, 30.0, 37.5, 2.4);
    // A height typed but not confirmed must not show in H().
    typed.findChild<QLineEdit*>("height")->setText("40");
    typed.reject();
    EXPECT_DOUBLE_EQ(typed.H(), 37.5);
    CDialogTestBendHeight accepted(nullptr, 2.0, 30.0, 37.5, 2.4);
    accepted.accept();
    EXPECT_EQ(accepted.result(), QDialog::Accepted);
    EXPECT_NEAR(accepted.Ri(), 1.72, 1e-9);  // rounded to the two places of the length precision
    // The pin of 30 and the sheet of 2 already make 32, so a height of 31 is impossible.
    CDialogTestBendHeight too_small(nullptr, 2.0, 30.0, 31.0, 2.4);
    too_small.accept();
    EXPECT_NE(too_small.result(), QDialog::Accepted);
    EXPECT_EQ(messages_->message_boxes().back().text, "Total height is too small");
}

}  // namespace
