#pragma once
// The unfold sheet of a document: the modeless window through which the user
// unfolds a 3D body into a flat pattern. It holds the whole state of one
// unfold; its four pages (Select, Automatic, Closed, Manual) are views onto
// that state. The unfold pick tool shows it and hands it the picked faces;
// the runs go through the headless unfold service, so the sheet itself only
// keeps what the user sees and chooses.

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "dialogs/unfold/unfold_codes.h"
#include "dialogs/unfold/unfold_face_marks.h"
#include "dialogs/unfold/unfold_sheet_settings.h"
#include "options/options_unfolder.h"
#include "tools/unfold_pick_tool.h"
#include "unfold/geometry/ge_point_array.h"
#include "unfold_workflow/unfold_service.h"

class BODY;
class ENTITY;
class FACE;
class QTabWidget;

namespace unfold_workflow {
class DirectionArrow;
}

namespace dialogs {

class CUnfoldPage;
class CUnfoldSelectPage;
class CUnfoldAutomaticPage;
class CUnfoldClosedPage;
class CUnfoldManualPage;
class UnfoldSheetHost;

class CUnfoldDialogSheet : public QWidget, public UnfoldSheetForTool, public CUnfoldDialogSheetLink {
public:
    // The caption is "Unfolder"; the settings are read from the Unfolder options.
    explicit CUnfoldDialogSheet(QWidget* parent = nullptr);
    ~CUnfoldDialogSheet() override;
    CUnfoldDialogSheet(const CUnfoldDialogSheet&) = delete;
    CUnfoldDialogSheet& operator=(const CUnfoldDialogSheet&) = delete;

    // The application around the sheet; null runs it headless.
    void SetHost(UnfoldSheetHost* host) { host_ = host; }
    UnfoldSheetHost* Host() const { return host_; }

    // The pick tool's side.
    void AttachPickTool(UnfoldPickToolLink* tool) override;
    UnfoldPickToolLink* AttachedPickTool() const override { return m_pPickTool; }
    // Shows or hides the sheet's window (the dock around it, when docked).
    void ShowSheet(bool show) override;
    bool IsSheetVisible() const override;
    void ClearPickFilter() override { m_blnPickFilter = false; }
    void SetPickFilter() { m_blnPickFilter = true; }
    bool GetPickFilter() const override { return m_blnPickFilter; }
    // 1 Automatic, 2 Closed, 3 Manual; anything else the Select page.
    void ShowPage(int mode) override;
    // run false takes the direction arrow and the colours of the last
    // analysis or walk off the faces; run true colours the faces of the
    // current one (the analysis' order and opposite faces, or the walk).
    void AnalyseStructure(bool run) override;
    // Takes the unfolded colour off the faces of the last builds and
    // forgets them (the pick tool's end).
    void RestoreUnfoldFaces() override;
    // Forgets the current unfold; any number of calls is harmless.
    void ResetUnfold() override;
    bool OnFacePicked(ENTITY* face) override;
    std::vector<UnfoldSnapPoint> GetShownSnapPoints() const override;
    std::string GetSnapKindText(int kind) const override { return GetSnapKindName(kind); }
    // The closed unfold's start point at a snap point: the start face's
    // ruling through it, the face record's connection point; then redraws.
    bool PickStartPoint(const vm_vec3& point) override;
    // The Closed page: the snap points, the bend lines (one lying on the
    // start line takes its place) and the start line; the Manual page: the
    // walk's bend lines when they are to be shown; the reference edge while
    // its button is enabled.
    UnfoldToolDrawing GetToolDrawing() const override;

    // Flips the unfold direction (the Closed page's and the Manual page's
    // Flip, the arrow picked, the Flip Direction command) and redraws.
    void FlipDirection();
    // Whether the active page is the Closed or Manual page with its Flip
    // button enabled (the Flip Direction command's rule).
    bool CanFlipDirection() const;

    // The direction arrow on the face being unfolded (the manual unfold's
    // active face, a closed start face): placed from the service's
    // direction, hidden when there is none or no compensation. The options'
    // side calls it when the unfold colours change.
    bool UpdateDirectionArrow() override;
    // The arrow's body; null while none was shown.
    BODY* ArrowBody() const;

    // The manual unfold. A face added on the Select page starts a new walk;
    // a refused face leaves the walk as it was and says why.
    bool AddManualFace(FACE* face);
    void RemoveManualFace(FACE* face);
    // Turns the finished automatic analysis into a manual walk of its face
    // order; false when there is none to turn.
    bool ConvertToManual();
    // Hands the pick tool the faces a pick may take next (add mode) or the
    // faces walked (remove mode), always with the arrow's faces.
    void ShowPickableFaces(bool add_mode);
    void ClearPickableFaces();
    void UpdatePageTexts() override;

    void LoadSettings();
    void SaveSettings();
    void RestorePosition();
    void SavePosition(bool forget);
    // The close box: forget the unfold, keep the settings and the place,
    // hide, and end the pick tool.
    void OnClose();

    // The active page's compensation label: the label's caption and the
    // current compensation method.
    void UpdateCompensationLabel();
    void ShowMessage(const std::string& text);
    std::string GetMessageText() const;
    // Shows the recognised structure and enables the active page's controls.
    void UpdatePageControls();

    // The part name: the active frame's title, the default name with the
    // lowest free number, and the checks a run makes.
    void UpdateDefaultPartName();
    void SetDefaultPartName();
    bool ValidatePartName(std::string& error) const;
    // The same checks for any name: not empty, and free in the model.
    bool CheckPartName(const std::string& name, std::string& error) const;
    bool GetPartName(std::string& name) const;
    // Writes the part-name field without counting as the user's edit.
    void WritePartName(const std::string& name);

    // The Unfold button's run and build; false with the reason shown on
    // the active page.
    bool RunUnfold();
    bool BuildPartFromUnfold();
    // After a build: the faces it unfolded take the unfolded material (when
    // the Unfolder options ask for it) until the pick tool ends.
    void HighlightUnfoldFaces();
    // The snap points and bend lines of the face being unfolded (the
    // closed face, or the walk's last face) for the pick tool; clear
    // empties them. True when a face record gave them.
    bool CollectFaceMarks(bool clear);
    // The closed snap settings of m_settings to the service and its closed
    // face, whose snap points and bend lines follow at once.
    void ApplyClosedSettings();
    // The sheet thickness of the run.
    double GetThickness() const { return service_.GetThickness(); }
    void SetThickness(double thickness) { service_.SetThickness(thickness); }
    // The workflow the sheet drives (the same the tests drive directly).
    unfold_workflow::UnfoldService& Service() { return service_; }
    const unfold_workflow::UnfoldService& Service() const { return service_; }

    int ActivePageIndex() const;
    CUnfoldPage& Page(int index) const;
    CUnfoldPage& ActivePage() const { return Page(ActivePageIndex()); }
    CUnfoldSelectPage& SelectPage() const { return *m_pageSelect; }

    // Whether a pick started an unfold; the pages enable their controls by it.
    bool HasInput() const { return m_blnAutomaticReady || m_blnClosedReady; }
    // How many candidate reference edges the start surface offers.
    int ReferenceEdgeCount() const { return service_.GetReferenceEdgeCount(); }
    // The compensation method index of the options (0: no compensation).
    static int CompensationMethod();

    // Runs body with m_blnUserEvents cleared, restoring its old value after.
    template <class Body>
    void WithoutUserEvents(Body body)
    {
        const bool saved = m_blnUserEvents;
        m_blnUserEvents = false;
        body();
        m_blnUserEvents = saved;
    }

    // The state the pages read and write (names as the sheet always had).
    UnfoldPickToolLink* m_pPickTool = nullptr;
    int m_nMode = unfold_page_select;
    bool m_blnUserEvents = true;
    int m_nInteraction = interaction_none;
    bool m_blnManualMode = false;
    bool m_blnAnalysed = false;
    std::string m_strCompLabel;
    std::string m_strMessage;
    int m_nPartCounter = 1;
    bool m_blnShowSnapPoints = false;
    bool m_blnStartFaceSet = false;
    bool m_blnClosedReady = false;
    bool m_blnAutomaticReady = false;
    std::string m_strStartFaceKind;
    bool m_blnPickFilter = true;
    UnfoldSheetSettings m_settings;
    // The manual walk's face lists as last handed out, the active face's
    // kind, and whether the pick tool's selection is the sheet's.
    std::vector<ENTITY*> m_candidateFaces;
    std::vector<ENTITY*> m_setFaces;
    std::vector<ENTITY*> m_nextFaces;
    int m_nActiveFaceKind = 0;
    bool m_blnToolSelection = false;
    bool m_blnConverting = false;
    // The faces the builds unfolded, and which of them wear the unfolded
    // colour; kept until the pick tool ends.
    std::vector<FACE*> m_builtFaces;
    std::vector<unsigned char> m_builtFaceMarked;
    // The arrow's display object wears the plus-direction material.
    bool m_blnArrowStyle = false;
    // What CollectFaceMarks gathered: snap points with their kinds, and
    // the bend lines to draw.
    GePointArray m_snapPoints;
    std::vector<int> m_snapKinds;
    GePointArray m_bendLineStarts;
    GePointArray m_bendLineEnds;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnPageChanged(int index);
    // Takes the answer of a pick on the Select page.
    bool StartUnfold(const unfold_workflow::FaceAnalysis& analysis);
    // After a change of the walk: the lists, the arrow and the page.
    void RefreshManualWalk(bool add_mode);
    void AfterManualChange(bool first_face, bool thickness_needs_entry);
    void RemoveArrow();
    std::vector<ENTITY*> ArrowFaces() const;

    UnfoldSheetHost* host_ = nullptr;
    unfold_workflow::UnfoldService service_;
    std::unique_ptr<unfold_workflow::DirectionArrow> arrow_;
    UnfoldFaceMarks analysis_marks_;
    QTabWidget* tabs_;
    CUnfoldSelectPage* m_pageSelect;
    CUnfoldAutomaticPage* m_pageAutomatic;
    CUnfoldClosedPage* m_pageClosed;
    CUnfoldManualPage* m_pageManual;
};

// The sheet's small settings dialogs, run modally for the sheet; the main
// view gets the keyboard focus back afterwards.
void ShowSnapPointsDialog(CUnfoldDialogSheet& sheet);
void ShowStartLineDialog(CUnfoldDialogSheet& sheet);

}  // namespace dialogs
