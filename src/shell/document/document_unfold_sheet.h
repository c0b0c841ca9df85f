#pragma once
// The unfold sheet of a document, as the shell keeps it: made on the first
// request and docked on the right of the main window, shown by the unfold
// pick tool of the document's windows, and gone with the document. The
// sheet's host answers from the running application.

#include <memory>

class CMainFrame;
class CPlakenorDoc;
class CPlakenorView;

namespace dialogs {
class CUnfoldDialogSheet;
}

namespace shell {

class UnfoldSheetSlot {
public:
    explicit UnfoldSheetSlot(CPlakenorDoc& document);
    // Ends the pick tool's hold on the sheet, hides it and deletes it.
    ~UnfoldSheetSlot();
    UnfoldSheetSlot(const UnfoldSheetSlot&) = delete;
    UnfoldSheetSlot& operator=(const UnfoldSheetSlot&) = delete;

    // The sheet, made (and docked in frame, when there is one) on the first
    // request; later requests move it to its stored place.
    dialogs::CUnfoldDialogSheet& GetUnfoldSheet(CMainFrame* frame);
    dialogs::CUnfoldDialogSheet* sheet() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The Unfold command on a window: activates the window's unfold pick tool,
// which is installed with its first use.
bool activate_unfold_tool(CPlakenorView& view, CMainFrame* frame);

// The document's commands on its unfold sheet (unfold_sheet_commands.cpp):
// "Snap Settings" (the Snap Points dialog), the Start Line dialog and "Flip
// Direction" (only while the Closed or Manual page's Flip button is
// enabled). Each does nothing while the document has no sheet.
bool is_unfold_sheet_command(int id);
// Carries the command out; true when it is one of the three.
bool run_unfold_sheet_command(CPlakenorDoc& document, int id);

}  // namespace shell
