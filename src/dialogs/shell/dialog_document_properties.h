#pragma once
// Document Properties: the document's comment and whether the dialog opens
// on every save. The opener hands in the comment and takes it back after
// OK; Cancel leaves both the comment and the setting as they were. It is
// answered from the keyboard: Return is OK and Escape Cancel, Tab moves on
// from the comment, and Shift+Return or Ctrl+Return starts a new line in it.

#include <optional>
#include <string>

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace dialogs {

class CDialogDocumentProperties : public QDialog {
public:
    explicit CDialogDocumentProperties(QWidget* parent = nullptr);

    // Set by the opener before the dialog runs, read after OK.
    std::string m_strComment;

    void showEvent(QShowEvent* event) override;
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* comment_ = nullptr;
    QCheckBox* display_on_save_ = nullptr;
};

// Whether saving a document opens Document Properties ("Display on Save").
bool document_properties_on_save();

// Runs the dialog modally on comment: the edited comment after OK, nothing
// after Cancel.
std::optional<std::string> edit_document_comment(QWidget* parent, const std::string& comment);

}  // namespace dialogs
