#pragma once
// The Save-As file dialog of the model exports, behind a function so that
// tests answer it.

#include "dialogs/export_exchange/export_file_rules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace dialogs {

struct ExportFileRequest {
    std::string title;
    std::string default_extension;
    std::string proposal;
    std::vector<ExportFileFilter> filters;
    int filter = 1;  // 1-based
};

struct ExportFileAnswer {
    std::string path;
    int filter = 1;  // the filter chosen, 1-based
};

// Nothing on Cancel.
using ExportFileChooser = std::function<std::optional<ExportFileAnswer>(QWidget* parent, const ExportFileRequest&)>;

// The real file dialog: asks before overwriting, no read-only box.
std::optional<ExportFileAnswer> ask_export_file(QWidget* parent, const ExportFileRequest& request);

// The help button of the export dialogs: no help file is installed.
void show_export_help(int topic);

}  // namespace dialogs
