/*
 * Checks through the real modal dialog that OK returns the edited comment and stores the
 * display-on-save choice, and that Cancel does neither. The steps must be queued before the call
 * that opens the dialog, because that call blocks until a button closes it.
 */
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/shell/dialog_document_properties.h"
#include "modal_driver.h"

namespace {

class DocumentPropertiesTest : public ShellDialogTest {};

void edit_and_press(const char* comment, bool display_on_save, const char* button)
{
    // Captures by copy, since the steps run after this function has returned.
    when_modal([=](QWidget& dialog) {
        dialog.findChild<QPlainTextEdit*>("comment")->setPlainText(comment);
        dialog.findChild<QCheckBox*>("display_on_save")->setChecked(display_on_save);
        dialog.findChild<QPushButton*>(button)->click();
    });
}

TEST_F(DocumentPropertiesTest, OkGivesTheEditedCommentAndStoresDisplayOnSave)
{
    EXPECT_TRUE(dialogs::document_properties_on_save());  // the default
    edit_and_press("Bracket, revision B", false, "ok");
    const auto edited = dialogs::edit_document_comment(nullptr, "Bracket");
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(*edited, "Bracket, revision B");
    EXPECT_FALSE(dialogs::document_properties_on_save());
}

TEST_F(DocumentPropertiesTest, CancelKeepsTheCommentAndTheSetting)
{
    // Both inputs are changed before Cancel, so a leak of either one would show.
    edit_and_press("changed", false, "cancel");
    EXPECT_FALSE(dialogs::edit_document_comment(nullptr, "Bracket").has_value());
    EXPECT_TRUE(dialogs::document_properties_on_save());
}

}  // namespace
