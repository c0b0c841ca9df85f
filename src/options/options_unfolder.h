#pragma once
// The Unfolder options: colours of the unfold workflows, what is built from
// an unfold result, the settings the unfold sheet and Edit Bend keep between
// runs, and the point counts and tolerances of the unfold geometry. Section
// "OptionsUnfolder"; the list is unfolder_options.def.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "options/visual_objects.h"

class COptionsSheet;
class COptionsUnfolder;

// What the Unfolder options need of the unfold sheet that registered itself.
// The registration ends when either side goes away, so the options never call
// a sheet that no longer exists.
class CUnfoldDialogSheetLink {
public:
    CUnfoldDialogSheetLink() = default;
    CUnfoldDialogSheetLink(const CUnfoldDialogSheetLink&) = delete;
    CUnfoldDialogSheetLink& operator=(const CUnfoldDialogSheetLink&) = delete;

    // True when the arrow was redrawn (and with it the active view).
    virtual bool UpdateDirectionArrow() = 0;
    virtual void UpdatePageTexts() = 0;

protected:
    virtual ~CUnfoldDialogSheetLink();

private:
    friend class COptionsUnfolder;
    COptionsUnfolder* registered_with_ = nullptr;
};

class COptionsUnfolder {
public:
    using RgbColor = options::RgbColor;
    static constexpr std::string_view section = "OptionsUnfolder";

#define OPTION(type, key, setter, mm, in, correction, flags, block) type key{};
#include "options/unfolder_options.def"
#undef OPTION

    // Read by the unfold sheet; no profile value of its own.
    bool m_blnUnfoldManualCalculateThickness = false;
    COptionsSheet* m_pOptionsSheet = nullptr;

    COptionsUnfolder();
    COptionsUnfolder(const COptionsUnfolder&) = delete;
    COptionsUnfolder& operator=(const COptionsUnfolder&) = delete;
    ~COptionsUnfolder();

    static std::span<const options::OptionRow<COptionsUnfolder>> Rows();

    void LoadSettings(bool defaults_only);
    void SaveSettings();
    bool ReadOptionSetBlock(const std::string& file, std::string_view set_name);
    void WriteOptionSetBlock(std::vector<std::string>& lines) const;
    void UpdateMaterials(bool refresh);

    // The unfold sheet registration (null when none is registered).
    void SetUnfoldSheet(CUnfoldDialogSheetLink* sheet);
    void UnregisterUnfoldSheet(CUnfoldDialogSheetLink* sheet);
    CUnfoldDialogSheetLink* GetUnfoldSheet() const { return m_pUnfoldSheet; }

    // Counted references to the page's objects (null while not available).
    std::shared_ptr<options::VisualTag> GetArrowDisplayStyle() const { return m_tagUnfold; }
    std::shared_ptr<options::VisualTag> GetUnfoldStyle2() const { return m_tagUnfolded; }
    std::shared_ptr<options::MaterialProps> GetAutRefMaterial() const { return m_matAutRef; }
    std::shared_ptr<options::MaterialProps> GetAutOppMaterial() const { return m_matAutOpp; }
    std::shared_ptr<options::MaterialProps> GetManSelMaterial() const { return m_matManSel; }
    std::shared_ptr<options::MaterialProps> GetManCurMaterial() const { return m_matManCur; }
    std::shared_ptr<options::MaterialProps> GetManCanMaterial() const { return m_matManCan; }
    std::shared_ptr<options::MaterialProps> GetManUnfoldedMaterial() const { return m_matManUnfolded; }
    std::shared_ptr<options::MaterialProps> GetDirPlusMaterial() const { return m_matDirPlus; }
    std::shared_ptr<options::MaterialProps> GetWidgetsMaterial() const { return m_matWidgets; }
    std::shared_ptr<options::MaterialProps> GetHighlightMaterial() const { return m_matHighlight; }
    std::shared_ptr<options::DrawingProps> GetPointLineStyle() const { return m_stylePointLine; }

    int GetDirSize() const { return m_intDirSize; }
    int GetAutoTile() const { return m_blnAutoTile != 0 ? 1 : 0; }
    bool GetCreateParametricPart() const { return m_blnCreateParametricPart != 0; }
    bool GetSimplifyBendEnds() const { return m_blnCreateParametricPart != 0 && m_blnSimplifyBendEnds != 0; }
    bool GetCreateCutoutFeatures() const { return m_blnCreateCutoutFeatures; }
    bool GetSetMaterialToUnfoldedFaces() const { return m_blnSetMaterialToUnfoldedFaces; }
    bool GetAutomaticMergeFaces() const { return m_blnAutomaticMergeFaces; }
    bool GetCheckFacesToImportedBodies() const { return m_blnCheckFacesToImportedBodies; }
    double GetDrawBendLinesIf() const { return m_dblDrawBendLinesIf; }
    std::string GetUnfoldPartNameDefault() const { return m_strUnfoldPartNameDefault; }

    double GetToleranceToSingelCurvedSurface() const { return m_dblToleranceToSingelCurvedSurface; }
    double GetCylLineTolerance() const { return m_dblCylLineTolerance; }
    double GetCylNormalTolerance() const { return m_dblCylNormalTolerance; }
    double GetCylParallelTolerance() const { return m_dblCylParallelTolerance; }
    double GetCylPlaneTolerance() const { return m_dblCylPlaneTolerance; }
    // 0.05 under the spline setting "CATIA" (exact case), else the stored value.
    double GetCylCenterTolerance() const
    {
        return m_strSplineUnfoldSettingsName == "CATIA" ? 0.05 : m_dblCylCenterTolerance;
    }
    double GetToleranceToPlane() const { return m_dblToleranceToPlane; }
    double GetPlanePointsTolerance() const { return m_dblPlanePointsTolerance; }
    double GetToleranceToConection() const { return m_dblToleranceToConection; }
    double GetToleranceToConectionNormaler() const { return m_dblToleranceToConectionNormaler; }
    double GetSplineCurveTol() const { return m_dblSplineCurveTol; }
    double GetSplineArcTolerance() const { return m_dblSplineArcTolerance; }
    double GetSearchConcentricTol() const { return m_dblSearchConcentricTol; }
    double GetSearchParallelTol() const { return m_dblSearchParallelTol; }
    double GetSearchBendAngleTol() const { return m_dblSearchBendAngleTol; }
    double GetSearchRadiusTol() const { return m_dblSearchRadiusTol; }
    static double get_zero() { return 0.0; }

#define OPTION(type, key, setter, mm, in, correction, flags, block) OPTIONS_SAVER_DECL_##flags(type, setter)
#include "options/unfolder_options.def"
#undef OPTION

private:
    CUnfoldDialogSheetLink* m_pUnfoldSheet = nullptr;

    std::shared_ptr<options::VisualTag> m_tagUnfold;
    std::shared_ptr<options::VisualTag> m_tagUnfolded;
    std::shared_ptr<options::MaterialProps> m_matAutRef;
    std::shared_ptr<options::MaterialProps> m_matAutOpp;
    std::shared_ptr<options::MaterialProps> m_matDirPlus;
    std::shared_ptr<options::MaterialProps> m_matManSel;
    std::shared_ptr<options::MaterialProps> m_matManCur;
    std::shared_ptr<options::MaterialProps> m_matManCan;
    std::shared_ptr<options::MaterialProps> m_matManUnfolded;
    std::shared_ptr<options::MaterialProps> m_matWidgets;
    std::shared_ptr<options::MaterialProps> m_matHighlight;
    std::shared_ptr<options::DrawingProps> m_stylePointLine;
};
