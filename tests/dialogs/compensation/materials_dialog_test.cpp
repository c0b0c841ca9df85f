/*
 * Drives the materials dialog against real library files and checks the grid, the user's file and
 * the current material together. Adding, removing and editing write to the user's library at once,
 * while a backup taken on opening lets Cancel bring the old file back. The current material in the
 * holder changes only on OK, which also passes the choice to the parts of the open document. Each
 * question the dialog asks needs its answer queued before the click that raises it.
 */
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include "compensation/material_library.h"
#include "compensation/parts_material.h"
#include "dialog_test_support.h"
#include "dialogs/compensation/dialog_materials.h"
#include "platform/services/number_text.h"

namespace {

using dialogs::CDialogMaterials;
using services::MessageResult;

class MaterialsDialog : public DialogTest {
protected:
    std::string library_on_disk() { return read_bytes(user_file("materials_metric.txt")); }
    // A library that doesn't parse gives an empty list, so a comparison with expected names fails
    // instead of reading through an empty result.
    std::vector<std::string> names_on_disk()
    {
        std::vector<std::string> names;
        const auto library = compensation::MaterialLibrary::parse(library_on_disk());
        for (std::size_t i = 0; library && i < library->size(); ++i)
            names.push_back(library->at(i).name);
        return names;
    }
    static std::vector<std::string> names_in_grid(CDialogMaterials& dialog)
    {
        std::vector<std::string> names;
        for (int row = 0; row < dialog.Grid().rowCount(); ++row)
            names.push_back(dialog.Grid().item(row, 0)->text().toStdString());
        return names;
    }
    // The button is disabled while the name field is empty, so the name goes in before the click.
    static void add(CDialogMaterials& dialog, const char* name)
    {
        dialog.findChild<QLineEdit*>("new_name")->setText(name);
        click(dialog, "add");
    }
    // Takes rows counted from 1, as SelectedRow() and m_intSelected do, and turns them into the
    // grid's count from 0. Row 2 here is row 1 in calls to Grid().item.
    static void select(CDialogMaterials& dialog, int row) { dialog.Grid().selectRow(row - 1); }
};

TEST_F(MaterialsDialog, OpensWithTheLibraryAndTheCurrentMaterialSelected)
{
    CDialogMaterials dialog(nullptr, *holder_);
    EXPECT_EQ(names_in_grid(dialog), (std::vector<std::string>{"Mild Steel", "Aluminium", "Stainless Steel"}));
    EXPECT_EQ(dialog.Grid().horizontalHeaderItem(1)->text().toStdString(), "Ri [ W=16 t=2 ]");
    // The second value column shows KF to two places.
    EXPECT_EQ(dialog.Grid().item(0, 2)->text().toStdString(), "0.92");
    EXPECT_EQ(dialog.Grid().item(0, 3)->text().toStdString(), "410");
    EXPECT_EQ(dialog.Session().SelectedRow(), 1);
    // The backup is beside the user's library; the program folder's stays as shipped.
    EXPECT_EQ(read_bytes(user_file("materials_metric_copy.txt")),
              read_bytes(folders_.program_folder() / "materials_metric.txt"));
}

TEST_F(MaterialsDialog, AddWritesANewBlockAndRefusesDuplicatesAndTags)
{
    CDialogMaterials dialog(nullptr, *holder_);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("add")->isEnabled());
    add(dialog, "Copper");
    EXPECT_EQ(names_on_disk(), (std::vector<std::string>{"Mild Steel", "Aluminium", "Stainless Steel", "Copper"}));
    // A new material goes to the end of the list, here grid row 3, and starts with an RM of 100.
    EXPECT_EQ(dialog.Grid().item(3, 3)->text().toStdString(), "100");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("new_name")->text().toStdString(), "");
    // The repeated name and the name with tag characters each open one box, and the file stays at
    // four materials.
    add(dialog, "Copper");
    add(dialog, "Bad$M$]name");
    EXPECT_EQ(names_on_disk().size(), 4u);
    EXPECT_EQ(messages_->message_box_count(), 2u);
    // The new material has no test-bend data yet, so OK refuses it (Ri 0).
    select(dialog, 4);
    click(dialog, "ok");
    // The result is still 0 because the dialog was not closed, and the holder keeps its material.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(holder_->GetMaterialName(), "Mild Steel");
}

TEST_F(MaterialsDialog, RemovingAMaterialAboveTheCurrentKeepsItCurrent)
{
    // The current material starts in row 3, so removing row 1 shifts it to row 2.
    ASSERT_TRUE(holder_->SelectMaterial("Stainless Steel"));
    CDialogMaterials dialog(nullptr, *holder_);
    select(dialog, 1);
    select(dialog, 3);
    // Remove row 1 after selecting it; the selected material moves up with the rows.
    select(dialog, 1);
    messages_->queue_answer(MessageResult::ok);
    click(dialog, "remove");
    EXPECT_EQ(names_on_disk(), (std::vector<std::string>{"Aluminium", "Stainless Steel"}));
    // The selection stays at row 1, which now holds Aluminium, and doesn't follow Stainless Steel
    // to its new place.
    EXPECT_EQ(dialog.Session().SelectedName(), "Aluminium");
    select(dialog, 2);
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(holder_->GetMaterialName(), "Stainless Steel");
    // The row number is saved as it stands after the removal, 2 and not the 3 it was on opening.
    EXPECT_EQ(holder_->m_intSelected, 2);
    EXPECT_DOUBLE_EQ(holder_->m_dblSelectedRC1, 0.739066);
    // OK has no more use for the backup and deletes it.
    EXPECT_FALSE(std::filesystem::exists(user_file("materials_metric_copy.txt")));
}

// Stands for the parts of a two-part document.
struct TwoPartsMaterial : compensation::ActivePartsMaterial {
    // Overwrites each part with the given name, so a test can read from the list whether the
    // dialog made the call.
    bool give_every_part(const std::string& material) override
    {
        for (std::string& part : parts)
            part = material;
        return true;
    }
    std::vector<std::string> parts{"Mild Steel", "Mild Steel"};
};

TEST_F(MaterialsDialog, OkGivesEveryPartOfTheDocumentTheChosenMaterial)
{
    TwoPartsMaterial document;
    // The slot is given a plain pointer to a local object, so it has to be emptied before the
    // object goes out of scope.
    NeighbourSlot<compensation::ActivePartsMaterial>::install(&document);
    {
        // The first dialog is cancelled and destroyed within this block, so the unchanged parts
        // are checked before the second one opens.
        CDialogMaterials dialog(nullptr, *holder_);
        select(dialog, 2);
        messages_->queue_answer(MessageResult::ok);
        click(dialog, "cancel");
    }
    EXPECT_EQ(document.parts, (std::vector<std::string>{"Mild Steel", "Mild Steel"}));
    CDialogMaterials dialog(nullptr, *holder_);
    select(dialog, 2);
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(document.parts, (std::vector<std::string>{"Aluminium", "Aluminium"}));
    // Empties the slot while document still exists. The checks above are expectations, not
    // assertions, so a failure among them doesn't skip this line.
    NeighbourSlot<compensation::ActivePartsMaterial>::install(nullptr);
}

TEST_F(MaterialsDialog, RemovingTheCurrentFirstRowSelectsTheMaterialThatTakesItsPlace)
{
    CDialogMaterials dialog(nullptr, *holder_);
    messages_->queue_answer(MessageResult::ok);
    click(dialog, "remove");
    // Row 1 was both current and removed. The selection stays at that position, and Aluminium has
    // moved up into it.
    EXPECT_EQ(dialog.Session().SelectedName(), "Aluminium");
    EXPECT_EQ(dialog.Grid().currentRow(), 0);
}

TEST_F(MaterialsDialog, RemoveAskedAndDeclinedChangesNothing)
{
    CDialogMaterials dialog(nullptr, *holder_);
    const std::string before = library_on_disk();
    // The question is answered with cancel, so the file must keep every byte. The box names the
    // material about to be deleted.
    messages_->queue_answer(MessageResult::cancel);
    click(dialog, "remove");
    EXPECT_EQ(library_on_disk(), before);
    EXPECT_EQ(messages_->message_boxes().back().text, "Delete Mild Steel ?");
}

TEST_F(MaterialsDialog, CancelRestoresTheLibraryAndKeepsTheCurrentMaterial)
{
    // The shipped copy serves as the reference, because the dialog works on the user's file and
    // leaves this one alone.
    const std::string opening = read_bytes(folders_.program_folder() / "materials_metric.txt");
    CDialogMaterials dialog(nullptr, *holder_);
    add(dialog, "Copper");
    // This answer belongs to the remove click below; adding and selecting ask nothing.
    messages_->queue_answer(MessageResult::ok);
    select(dialog, 2);
    click(dialog, "remove");
    select(dialog, 2);  // Stainless Steel now; clicking it must not make it current
    // Makes sure the file really differs before Cancel, as otherwise the restore would prove
    // nothing.
    ASSERT_NE(library_on_disk(), opening);
    messages_->queue_answer(MessageResult::ok);
    click(dialog, "cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(library_on_disk(), opening);
    EXPECT_EQ(holder_->GetMaterialName(), "Mild Steel");
    // The values must belong to the kept name too, not to a row that was clicked in between.
    EXPECT_DOUBLE_EQ(holder_->m_dblSelectedRC3, 3.255365);
    // The backup is deleted once it has been put back.
    EXPECT_FALSE(std::filesystem::exists(user_file("materials_metric_copy.txt")));
}

TEST_F(MaterialsDialog, CancelAnsweredNoKeepsTheDialogOpen)
{
    CDialogMaterials dialog(nullptr, *holder_);
    add(dialog, "Copper");
    // The dialog has to be shown first, or the visibility check below could not tell open from
    // closed.
    dialog.show();
    messages_->queue_answer(MessageResult::cancel);
    click(dialog, "cancel");
    EXPECT_TRUE(dialog.isVisible());
    // Staying open also means nothing is restored yet: Copper is still in the file.
    EXPECT_EQ(names_on_disk().size(), 4u);
}

TEST_F(MaterialsDialog, OkMakesTheSelectedMaterialCurrentWithItsValues)
{
    CDialogMaterials dialog(nullptr, *holder_);
    select(dialog, 2);
    EXPECT_EQ(holder_->GetMaterialName(), "Mild Steel");  // nothing changes before OK
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(holder_->GetMaterialName(), "Aluminium");
    EXPECT_DOUBLE_EQ(holder_->m_dblSelectedKC, 0.078982);
    // The choice made on OK is saved to the profile as well, so it outlasts the holder.
    EXPECT_EQ(services::SettingsProfile::current().raw_text("DialogMaterials", "m_strMaterialName"), "Aluminium");
}

TEST_F(MaterialsDialog, EditingRmRewritesOnlyThatMainLine)
{
    CDialogMaterials dialog(nullptr, *holder_);
    const std::string before = read_bytes(folders_.program_folder() / "materials_metric.txt");
    // Changing the cell is enough to write the file; no button is pressed. Grid row 1 is Aluminium
    // and column 3 is RM.
    dialog.Grid().item(1, 3)->setText("415");
    const std::string after = library_on_disk();
    std::string expected = before;
    const std::string old_value = "[$RM$110.00000000$RM$]";
    // Builds the expected file by swapping one tagged value, written with eight decimals, in the
    // original text. Comparing whole files then catches a change to any other byte.
    expected.replace(expected.find(old_value), old_value.size(), "[$RM$415.00000000$RM$]");
    EXPECT_EQ(after, expected);
}

TEST_F(MaterialsDialog, ResetWritesTheDefaultLibrary)
{
    CDialogMaterials dialog(nullptr, *holder_);
    add(dialog, "Copper");
    messages_->queue_answer(MessageResult::yes);
    click(dialog, "reset");
    // The reset goes to the file at once and matches the shipped library byte for byte, so Copper
    // is gone from the disk and from the grid.
    EXPECT_EQ(library_on_disk(), read_bytes(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "materials_metric.txt"));
    EXPECT_EQ(dialog.Grid().rowCount(), 3);
}

TEST_F(MaterialsDialog, ARefusedLibraryIsReportedAndNotOverwritten)
{
    const std::string broken = "[$M$Mild Steel$M$] [$RI$3$RI$]\r\n";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // dialog opens. The holder was set up earlier and still has a library to fall back on.
    std::ofstream(user_file("materials_metric.txt"), std::ios::binary) << broken;
    CDialogMaterials dialog(nullptr, *holder_);
    ASSERT_EQ(messages_->message_box_count(), 1u);
    // The message tells the user which line was refused.
    EXPECT_NE(messages_->message_boxes().front().text.find("line 1"), std::string::npos);
    EXPECT_EQ(read_bytes(user_file("materials_metric.txt")), broken);
    // Edits go into the library in force; Cancel gives the user's file back as it was.
    add(dialog, "Copper");
    messages_->queue_answer(MessageResult::ok);
    click(dialog, "cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(read_bytes(user_file("materials_metric.txt")), broken);
    // Cancel also takes the added material out of the library held in memory, not just out of the
    // file.
    EXPECT_FALSE(holder_->Library().find("Copper"));
}

}  // namespace

namespace {

class MaterialsDialogInInches : public DialogTest {};

TEST_F(MaterialsDialogInInches, ShowsTheInchLibraryUnderItsHeader)
{
    // The base fixture loaded the holder in metric units. Changing the units before the dialog is
    // constructed is enough for it to turn to the inch library.
    COptionsHolder::GetGeneral().SetUnitsType(options::units_inches);
    dialogs::CDialogMaterials dialog(nullptr, *holder_);
    EXPECT_EQ(dialog.Grid().horizontalHeaderItem(1)->text().toStdString(), "Ri [ W=0.625 ]");
    // Stops here if rows are missing, because the cell read below needs the first one.
    ASSERT_EQ(dialog.Grid().rowCount(), 3);
    // No inch library was installed, so the defaults were written for the user.
    EXPECT_EQ(read_bytes(user_file("materials_inch.txt")),
              read_bytes(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "materials_inch.txt"));
    EXPECT_EQ(dialog.Grid().item(0, 2)->text().toStdString(), "0.92");
}

}  // namespace

namespace {

class MaterialsDialogEditData : public DialogTest {};

TEST_F(MaterialsDialogEditData, StoredTestBendsShowInTheGridAtOnce)
{
    // Makes Aluminium current, so the dialog opens with its row selected and the edit button acts
    // on it.
    ASSERT_TRUE(holder_->SelectMaterial("Aluminium"));
    dialogs::CDialogMaterials dialog(nullptr, *holder_);
    // The data dialog opens modally; change case 1's unfolded length, then OK.
    QTimer::singleShot(0, [] {
        // Runs inside the modal dialog's own event loop. If no dialog is active, the assertion
        // leaves the lambda before the pointer is used.
        auto* data = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(data, nullptr);
        auto* length = data->findChild<QLineEdit*>("UL_1");
        length->setText("100.2");
        // Emitted by hand, since setText alone doesn't count as typing.
        emit length->textEdited("100.2");
        data->accept();
    });
    // The click returns only after the data dialog has closed, so the timer had to be queued
    // before it.
    click(dialog, "edit_data");
    const auto library = compensation::MaterialLibrary::parse(read_bytes(user_file("materials_metric.txt")));
    ASSERT_TRUE(library);
    const double kf = library->at(1).KF;
    // The lower bound is 1 plus the KC of 0.078982 that the library gives Aluminium.
    EXPECT_GT(kf, 1.078982);  // a longer flat length means a larger K-factor
    // The grid is read without reopening the dialog, so its cell must have been refreshed from the
    // stored block.
    EXPECT_EQ(dialog.Grid().item(1, 2)->text().toStdString(), services::format_number(kf, 2, true));
    EXPECT_DOUBLE_EQ(library->at(1).bend1.UL, 100.2);
}

}  // namespace
