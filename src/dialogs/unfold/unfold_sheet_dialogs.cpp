// The launchers of the sheet's settings dialogs that the document's
// commands and the pages share.

#include "dialogs/unfold/dialog_snap_points.h"
#include "dialogs/unfold/dialog_start_line.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_sheet_host.h"

namespace dialogs {

namespace {

void focus_main_view(CUnfoldDialogSheet& sheet)
{
    if (sheet.Host() != nullptr)
        sheet.Host()->FocusMainView();
}

}  // namespace

void ShowSnapPointsDialog(CUnfoldDialogSheet& sheet)
{
    CDialogSnapPoints dialog(sheet, &sheet);
    dialog.exec();
    focus_main_view(sheet);
}

void ShowStartLineDialog(CUnfoldDialogSheet& sheet)
{
    CDialogStartLine dialog(sheet, &sheet);
    dialog.exec();
    focus_main_view(sheet);
}

}  // namespace dialogs
