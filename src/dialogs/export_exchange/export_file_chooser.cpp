/*
 * Runs Qt's save dialog for a model export and turns its outcome into a path with a 1-based filter
 * number, or nothing on Cancel; the help function just shows a message.
 */
#include "dialogs/export_exchange/export_file_chooser.h"

#include "platform/services/messages.h"

#include <QFileDialog>
#include <QStringList>

namespace dialogs {

std::optional<ExportFileAnswer> ask_export_file(QWidget* parent, const ExportFileRequest& request)
{
    QStringList filters;
    for (const ExportFileFilter& f : request.filters)
        filters << QString::fromStdString(f.text);
    QFileDialog dialog(parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // Filter 2 selects filters[1]; a number outside the list leaves the dialog's own choice.
    if (request.filter >= 1 && request.filter <= filters.size())
        dialog.selectNameFilter(filters[request.filter - 1]);
    dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
    dialog.selectFile(QString::fromStdString(request.proposal));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    ExportFileAnswer answer;
    answer.path = dialog.selectedFiles().front().toStdString();
    // indexOf gives -1 for a text that is not in the list, which becomes 0 here and then falls
    // back to 1.
    answer.filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filter < 1)
        answer.filter = 1;
    return answer;
}

void show_export_help(int topic)
{
    services::message_box("Help topic " + std::to_string(topic) + " is not available in this version.");
}

}  // namespace dialogs
