/*
 * Copies the Unfolder options into the sheet's working settings and back, member by member. Load
 * reads the option members directly, while Save goes through their setters. Changes made in
 * between stay in the copy until Save runs. A new setting that is to persist needs a line in both
 * lists.
 */
#include "dialogs/unfold/unfold_sheet_settings.h"

#include "options/options_unfolder.h"

namespace dialogs {

// The start line's width and colour are not touched, so loading again keeps the current look.
void UnfoldSheetSettings::Load(const COptionsUnfolder& options)
{
    m_strPartNameDefault = options.m_strUnfoldPartNameDefault;
    m_dblThickness = options.m_dblUnfoldDefaultThickness;
    m_dblThicknessStep = options.m_dblUnfoldThicknessSnap;
    m_nClosedCurOsnapMode = options.m_intUnfoldClosedCurOsnapMode;
    m_nClosedNbOsnapPointsQua = options.m_intUnfoldClosedNbOsnapPointsQua;
    m_nClosedNbOsnapPointsOnCurve = options.m_intUnfoldClosedNbOsnapPointsOnCurve;
    m_nClosedNbOsnapPointsOnFace = options.m_intUnfoldClosedNbOsnapPointsOnFace;
    m_blnClosedShowBendLines = options.m_blnUnfoldClosedShowBendLines;
    m_blnManualShowBendLines = options.m_blnUnfoldManualShowBendLines;
    m_nManualNbOfBendLines = options.m_intUnfoldManualNbOfBendLines;
    m_dblManualBendLinesTol = options.m_dblUnfoldManualBendLinesTol;
    m_dblManualBendLinesTolSnap = options.m_dblUnfoldManualBendLinesTolSnap;
    m_blnManualAddFilter = options.m_blnUnfoldManualAddFilter;
}

// With a default thickness of 1.5 and a sheet changed to 2.0, the option stays at 1.5 and the next
// Load brings 1.5 back.
void UnfoldSheetSettings::Save(COptionsUnfolder& options) const
{
    options.SetUnfoldPartNameDefault(m_strPartNameDefault);
    options.SetUnfoldThicknessSnap(m_dblThicknessStep);
    options.SetUnfoldClosedCurOsnapMode(m_nClosedCurOsnapMode);
    options.SetUnfoldClosedNbOsnapPointsQua(m_nClosedNbOsnapPointsQua);
    options.SetUnfoldClosedNbOsnapPointsOnCurve(m_nClosedNbOsnapPointsOnCurve);
    options.SetUnfoldClosedNbOsnapPointsOnFace(m_nClosedNbOsnapPointsOnFace);
    options.SetUnfoldClosedShowBendLines(m_blnClosedShowBendLines);
    options.SetUnfoldManualShowBendLines(m_blnManualShowBendLines);
    options.SetUnfoldManualNbOfBendLines(m_nManualNbOfBendLines);
    options.SetUnfoldManualBendLinesTol(m_dblManualBendLinesTol);
    options.SetUnfoldManualBendLinesTolSnap(m_dblManualBendLinesTolSnap);
    options.SetUnfoldManualAddFilter(m_blnManualAddFilter);
}

}  // namespace dialogs
