/*
 * Runs a modal file dialog in save mode and returns the one chosen path, or nothing when the user
 * cancels or no file is selected.
 */
#include "dialogs/export_common/save_file_name.h"

#include <QFileDialog>

namespace dialogs {

std::optional<std::string> ask_save_file_name(QWidget* parent, const std::string& proposal, const std::string& filter,
                                              const std::string& default_suffix)
{
    QFileDialog dialog(parent, QString(), QString::fromStdString(proposal), QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(default_suffix));
    // The constructor takes the proposal as its starting directory; this call makes it the
    // selected file name.
    dialog.selectFile(QString::fromStdString(proposal));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace dialogs
