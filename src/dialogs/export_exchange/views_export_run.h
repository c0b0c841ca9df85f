#pragma once
// The export behind the Export Views dialog, dialog side: checks the base
// view, gathers the bodies the view shows (and the flat patterns of the
// chosen parts), asks for the file, saves the settings, lets the views
// drawing compute, join and write the views, regenerates the parts, deletes
// the bodies made for it and tells the user how it went.

#include "dialogs/export_exchange/views_settings.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;
class smpart;

namespace dialogs {

class ExportViewSource;

// Asks for the DXF file with the proposal; nothing on Cancel.
using ViewsFileChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& proposal)>;
std::optional<std::string> ask_views_file(QWidget* parent, const std::string& proposal);

struct ViewsExportRun {
    ExportViewSource* view = nullptr;
    ViewsSettings* settings = nullptr;
    std::string* file_name = nullptr;  // the proposal in, the chosen file out
    bool silent = false;               // from AutoCAD: no messages, no file dialog
    // Whether a part's flat pattern goes into the drawing (the dialog's parts
    // list); null: every part.
    std::function<bool(const smpart&)> pattern_part_chosen;
    // Called before the settings are saved (the dialog takes its controls).
    std::function<void()> take_controls;
    ViewsFileChooser choose_file = ask_views_file;
    QWidget* parent = nullptr;
};

// 1 when the export ran to the writing of the file (written or not), -1 when
// it stopped before (no base view, nothing shown, file dialog cancelled, bad
// scale or spacing, hidden lines not available).
int export_views(const ViewsExportRun& run);

}  // namespace dialogs
