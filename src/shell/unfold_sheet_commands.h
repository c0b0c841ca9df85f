#pragma once
// The document's commands on its unfold sheet: "Snap Settings" (the Snap
// Points dialog), the Start Line dialog and "Flip Direction" (only while the
// Closed or Manual page's Flip button is enabled). Each does nothing while
// the document has no sheet.

class CPlakenorDoc;

namespace shell {

bool is_unfold_sheet_command(int id);
// Carries the command out; true when it is one of the three.
bool run_unfold_sheet_command(CPlakenorDoc& document, int id);

}  // namespace shell
