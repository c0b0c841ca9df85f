/*
 * Holds a thickness test and the fixed sequence of sheet calls that restarts an unfold.
 */
#include "dialogs/unfold/unfold_page_rules.h"

#include <cmath>

#include "dialogs/unfold/dialog_ref_edge.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"

namespace dialogs {

// NaN fails both comparisons; 5e-9 is positive yet refused.
bool is_positive(double value) { return value > 0.0 && std::fabs(value) >= 1e-8; }

void StartAfresh(CUnfoldDialogSheet& sheet)
{
    sheet.AnalyseStructure(false);
    sheet.ResetUnfold();
    sheet.SetPickFilter();
    sheet.UpdatePageControls();
}

void OnReferenceEdge(CUnfoldDialogSheet& sheet) { ShowRefEdgeDialog(sheet); }

}  // namespace dialogs
