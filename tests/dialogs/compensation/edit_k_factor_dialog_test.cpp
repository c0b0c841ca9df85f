/*
 * Drives the K-factor table editor on a copy of the shipped table and compares its grid with the
 * file on disk. The grid has one heading row of angles and one heading column of ratios around the
 * K-factors, which are shown as percentages but stored as fractions. Edits stay in the grid until
 * OK, or until Cancel is answered with yes. Answers to message boxes are queued before the call
 * that opens the box.
 */
#include <QTableWidget>

#include "compensation/compensation_table.h"
#include "dialog_test_support.h"
#include "dialogs/compensation/dialog_edit_k_factor.h"

namespace {

using dialogs::CDialogEditKFactor;
using services::MessageIcon;
using services::MessageResult;

class EditKFactorDialog : public DialogTest {
protected:
    EditKFactorDialog()
    {
        std::ifstream shipped(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Standard.kkf", std::ios::binary);
        std::ofstream copy(table_path_, std::ios::binary);
        copy << shipped.rdbuf();
    }
    // The file is named before the dialog is shown, so call this once per dialog and before
    // looking at its cells.
    void open(CDialogEditKFactor& dialog)
    {
        dialog.SetFileName(table_path_.string());
        dialog.show();
    }
    // The marker text tells a cell without an item from a cell whose text is empty.
    static std::string cell(CDialogEditKFactor& dialog, int row, int column)
    {
        const QTableWidgetItem* item = dialog.Grid().item(row, column);
        return item == nullptr ? std::string("<none>") : item->text().toStdString();
    }
    // Setting the text makes the table widget report a changed item, so the dialog's own checks
    // run as they do for a typed value. The cell must already have an item.
    static void type(CDialogEditKFactor& dialog, int row, int column, const char* text)
    {
        dialog.Grid().item(row, column)->setText(text);
    }
    // The K-factor the file holds for the angle column and ratio row.
    double k_on_disk(std::size_t column, std::size_t row)
    {
        // Parses the file afresh, so the answer doesn't depend on the dialog. The indices leave
        // out the headings: grid row 4, column 3 is column 2, row 3 here. A file that can't be
        // read gives -1, which matches no expected factor.
        compensation::CompensationTable table;
        if (!table.ReadFromFile(table_path_.string()) || table.Grid() == nullptr)
            return -1.0;
        return table.Grid()->cells.at(column).at(row);
    }

    // Built from the base class's folders, which exist by then, and ready before the constructor's
    // body copies the table to it.
    std::filesystem::path table_path_ = user_file("Edited.kkf");
};

TEST_F(EditKFactorDialog, ShowsAnglesRatiosAndPercentages)
{
    CDialogEditKFactor dialog;
    open(dialog);
    ASSERT_TRUE(dialog.TableRead());
    // Eleven ratios and six angles, each with one heading added, make 12 rows and 7 columns.
    EXPECT_EQ(dialog.Grid().rowCount(), 12);
    EXPECT_EQ(dialog.Grid().columnCount(), 7);
    EXPECT_EQ(cell(dialog, 0, 1), "30");
    EXPECT_EQ(cell(dialog, 0, 6), "180");
    EXPECT_EQ(cell(dialog, 1, 0), "0.25");
    EXPECT_EQ(cell(dialog, 11, 0), "10");
    // The stored 0.349 appears as 34.9.
    EXPECT_EQ(cell(dialog, 1, 1), "34.9");
    EXPECT_EQ(cell(dialog, 4, 3), "65");
    EXPECT_EQ(messages_->message_box_count(), 0u);
    EXPECT_FALSE(dialog.Modified());
}

TEST_F(EditKFactorDialog, ZeroAndNegativeAreRefusedAndAboveOneHundredWarns)
{
    CDialogEditKFactor dialog;
    open(dialog);
    for (const char* refused : {"0", "-5", "abc"}) {
        // Each refused text opens one box and the cell gets its old value back, so the dialog
        // still counts as unmodified.
        type(dialog, 1, 1, refused);
        EXPECT_EQ(cell(dialog, 1, 1), "34.9") << refused;
    }
    ASSERT_EQ(messages_->message_box_count(), 3u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "A K-factor has to be greater than 0");
    EXPECT_EQ(messages_->message_boxes()[0].icon, MessageIcon::error);
    EXPECT_FALSE(dialog.Modified());
    // A value above 100 is only warned about: it stays in the cell and counts as an edit.
    type(dialog, 1, 1, "150");
    EXPECT_EQ(cell(dialog, 1, 1), "150");
    ASSERT_EQ(messages_->message_box_count(), 4u);
    EXPECT_EQ(messages_->message_boxes()[3].icon, MessageIcon::warning);
    EXPECT_NE(messages_->message_boxes()[3].text.find("greater than 100%"), std::string::npos);
    EXPECT_TRUE(dialog.Modified());
}

TEST_F(EditKFactorDialog, OkWritesTheEditedCellsAndKeepsTheComments)
{
    const std::string before = read_bytes(table_path_);
    CDialogEditKFactor dialog;
    open(dialog);
    type(dialog, 4, 3, "70");     // ratio 1.0, 90 degrees
    type(dialog, 11, 6, "97,5");  // ratio 10, 180 degrees, decimal comma
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Percentages are divided by 100 on writing, and 97,5 with a decimal comma becomes 0.975. The
    // untouched first cell keeps its 0.349.
    EXPECT_DOUBLE_EQ(k_on_disk(2, 3), 0.70);
    EXPECT_DOUBLE_EQ(k_on_disk(5, 10), 0.975);
    EXPECT_DOUBLE_EQ(k_on_disk(0, 0), 0.349);
    const std::string after = read_bytes(table_path_);
    // The text before the line of angles and the text from the end marker on must match byte for
    // byte; only the numbers between them may differ.
    EXPECT_EQ(after.substr(0, after.find("  30")), before.substr(0, before.find("  30")));
    EXPECT_EQ(after.substr(after.find("; End of table")), before.substr(before.find("; End of table")));
}

TEST_F(EditKFactorDialog, CancelAfterAnEditAsksAndYesSaves)
{
    CDialogEditKFactor dialog;
    open(dialog);
    type(dialog, 2, 2, "55");
    // With yes, Cancel saves and ends as accepted, just as OK would.
    messages_->queue_answer(MessageResult::yes);
    dialog.reject();
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "Do you want to save the changes?");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(k_on_disk(1, 1), 0.55);
}

TEST_F(EditKFactorDialog, CancelAnsweredNoOrWithoutEditsLeavesTheFile)
{
    const std::string before = read_bytes(table_path_);
    {
        CDialogEditKFactor dialog;
        open(dialog);
        // Without an edit there is nothing to ask, so no box opens.
        dialog.reject();
        EXPECT_EQ(messages_->message_box_count(), 0u);
    }
    CDialogEditKFactor dialog;
    open(dialog);
    type(dialog, 2, 2, "55");
    messages_->queue_answer(MessageResult::no);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(read_bytes(table_path_), before);
}

TEST_F(EditKFactorDialog, AnUnreadableTableIsNeverWrittenOver)
{
    // Taking out the seven characters of one factor, two spaces and five for the number, leaves a
    // row shorter than the angle line, which the reader refuses.
    std::string broken = read_bytes(table_path_);
    // The row of ratio 1 loses one of its six K-factors.
    broken.erase(broken.find("  0.650"), 7);
    {
        // The inner block closes the stream, so the broken text is on disk before the dialog opens
        // it.
        std::ofstream out(table_path_, std::ios::binary | std::ios::trunc);
        out << broken;
    }
    CDialogEditKFactor dialog;
    open(dialog);
    EXPECT_FALSE(dialog.TableRead());
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "Can't import file");
    EXPECT_EQ(dialog.Grid().rowCount(), 0);
    // Even OK writes nothing when the table was not read. Rejected is also the result a dialog
    // starts with.
    dialog.accept();
    EXPECT_EQ(read_bytes(table_path_), broken);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
