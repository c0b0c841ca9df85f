#pragma once
// The unfold sheet's working copies of the Unfolder options: read when the
// sheet is made (and on request), changed by the sheet and its settings
// dialogs, written back when the sheet closes. The thickness is read but
// never written back, so every new sheet starts from the default thickness.

#include <string>

class COptionsUnfolder;

namespace dialogs {

struct UnfoldSheetSettings {
    std::string m_strPartNameDefault;
    double m_dblThickness = 0.0;
    double m_dblThicknessStep = 0.0;
    int m_nClosedCurOsnapMode = 0;
    int m_nClosedNbOsnapPointsQua = 0;
    int m_nClosedNbOsnapPointsOnCurve = 0;
    int m_nClosedNbOsnapPointsOnFace = 0;
    bool m_blnClosedShowBendLines = false;
    bool m_blnManualShowBendLines = false;
    int m_nManualNbOfBendLines = 0;
    double m_dblManualBendLinesTol = 0.0;
    double m_dblManualBendLinesTolSnap = 0.0;
    bool m_blnManualAddFilter = false;
    // The start line's look, kept for the sheet's life (not an option).
    int m_nStartLineWidth = 5;
    unsigned m_rgbStartLineColour = 0xFF0000;  // 0xRRGGBB: red

    void Load(const COptionsUnfolder& options);
    // Writes every copy but the thickness into the options and the profile.
    void Save(COptionsUnfolder& options) const;
};

}  // namespace dialogs
