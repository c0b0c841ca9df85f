// The document's commands on its unfold sheet.

#include "shell/document/document_unfold_sheet.h"

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "platform/services/command_ids.h"
#include "shell/document/document.h"

namespace shell {

namespace {

namespace ids = services::ids;

constexpr int start_line_command = 32858;

}  // namespace

bool is_unfold_sheet_command(int id)
{
    return id == ids::ID_SNAP_SETTINGS || id == start_line_command || id == ids::ID_FLIP_DIRECTION;
}

// True means the id belongs here, even when there is no sheet or flipping is not possible, so the
// caller need not look further.
bool run_unfold_sheet_command(CPlakenorDoc& document, int id)
{
    if (!is_unfold_sheet_command(id))
        return false;
    dialogs::CUnfoldDialogSheet* sheet = document.unfold_sheet_slot().sheet();
    if (sheet == nullptr)
        return true;
    // The last branch takes the flip command without naming it, relying on the check above. An id
    // added to is_unfold_sheet_command needs its own branch here, or it would flip the direction.
    if (id == ids::ID_SNAP_SETTINGS)
        dialogs::ShowSnapPointsDialog(*sheet);
    else if (id == start_line_command)
        dialogs::ShowStartLineDialog(*sheet);
    else if (sheet->CanFlipDirection())
        sheet->FlipDirection();
    return true;
}

}  // namespace shell
