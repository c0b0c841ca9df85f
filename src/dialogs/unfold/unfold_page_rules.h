#pragma once
// Rules the Automatic, Closed and Manual pages share.

namespace dialogs {

class CUnfoldDialogSheet;

// Greater than 0 and at least 1e-8: a thickness a run can use.
bool is_positive(double value);
// A page the user chose starts a new unfold: the old one is forgotten.
void StartAfresh(CUnfoldDialogSheet& sheet);
// "Ref. edge...": choosing among the start surface's candidate edges.
void OnReferenceEdge(CUnfoldDialogSheet& sheet);

}  // namespace dialogs
