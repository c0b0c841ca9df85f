/*
 * Carries one unfold from the picked face to the built part. A pick on the Select page resets the
 * old unfold, lets the service analyse the face and opens the page that suits the answer; picks on
 * the Manual page grow or shrink a walk of faces instead. RunUnfold and then BuildPartFromUnfold
 * pass the work to the service. The sheet's flags, face lists, snap points and bend lines mirror
 * the service's state, so they are gathered again after a change there and emptied together in
 * ResetUnfold. Messages and control updates go to the active page, which is why a page switch
 * comes before them.
 */
#include "dialogs/unfold/unfold_dialog_sheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/shell/window_position.h"
#include "dialogs/unfold/dialog_part_name.h"
#include "dialogs/unfold/unfold_automatic_page.h"
#include "dialogs/unfold/unfold_closed_page.h"
#include "dialogs/unfold/unfold_manual_page.h"
#include "dialogs/unfold/unfold_progress.h"
#include "dialogs/unfold/unfold_select_page.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"
#include "options/visual_objects.h"
#include "tools/tool_manager.h"
#include "unfold_workflow/direction_arrow.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace dialogs {

namespace {

// The key under which the window position is restored, stored and forgotten; the three uses must
// agree.
constexpr std::string_view position_name = "UnfoldDialogSheet";
// Beyond this the default part names are not numbered further.
constexpr int part_counter_limit = 100000;
// Stays a const char*: the conditional expressions below mix it with std::string, and a
// string_view would not convert to that implicitly.
constexpr const char* cancelled_text = "The unfold was cancelled; nothing was changed.";

}  // namespace

CUnfoldDialogSheet::CUnfoldDialogSheet(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("UnfoldDialogSheet");
    setWindowTitle(QString::fromStdString(services::load_string(41576)));
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("pages");
    layout->addWidget(tabs_);
    m_pageSelect = new CUnfoldSelectPage(this);
    m_pageAutomatic = new CUnfoldAutomaticPage(this);
    m_pageClosed = new CUnfoldClosedPage(this);
    m_pageManual = new CUnfoldManualPage(this);
    // The tabs must be added in the order of UnfoldPageIndex, because tab indexes are used
    // directly as page codes in Page, ShowPage and the page tests.
    tabs_->addTab(m_pageSelect, "Select");
    tabs_->addTab(m_pageAutomatic, "Automatic");
    tabs_->addTab(m_pageClosed, "Closed");
    tabs_->addTab(m_pageManual, "Manual");
    // Keeps the bare caption before any method name is joined to it; UpdateCompensationLabel
    // builds on this copy.
    m_strCompLabel = m_pageSelect->CompensationText();
    // Connected after the tabs are added: the first addTab makes page 0 current and emits
    // currentChanged, which would otherwise activate a page before the settings are loaded and the
    // pages initialised.
    connect(tabs_, &QTabWidget::currentChanged, this, &CUnfoldDialogSheet::OnPageChanged);
    LoadSettings();
    service_.SetThickness(m_settings.m_dblThickness);
    WithoutUserEvents([this] { m_pageSelect->InitPage(); });
    m_pageAutomatic->InitPage();
    m_pageClosed->InitPage();
    m_pageManual->InitPage();
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetUnfolder().SetUnfoldSheet(this);
}

// Leaves the options' side first, so that it no longer holds a pointer to a sheet being taken
// down. The colours come off the faces next, and the reset ends the unfold. The reset may call the
// host to withdraw the arrow, so a host that is set must still be alive here.
CUnfoldDialogSheet::~CUnfoldDialogSheet()
{
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetUnfolder().UnregisterUnfoldSheet(this);
    // Faces still coloured get their own look back (the document may
    // close with the tool active).
    analysis_marks_.Clear();
    restore_unfolded_faces(m_builtFaces, m_builtFaceMarked);
    ResetUnfold();
}

void CUnfoldDialogSheet::AttachPickTool(UnfoldPickToolLink* tool) { m_pPickTool = tool; }

void CUnfoldDialogSheet::ShowSheet(bool show)
{
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget())) {
        dock->setVisible(show);
        setVisible(show);
        if (show)
            dock->raise();
        return;
    }
    setVisible(show);
    if (show)
        raise();
}

bool CUnfoldDialogSheet::IsSheetVisible() const { return isVisible(); }

int CUnfoldDialogSheet::ActivePageIndex() const { return tabs_->currentIndex(); }

// An index outside 1 to 3, the -1 of an empty tab widget included, gives the Select page, so
// callers get a valid page whatever the tab index.
CUnfoldPage& CUnfoldDialogSheet::Page(int index) const
{
    switch (index) {
    case unfold_page_automatic:
        return *m_pageAutomatic;
    case unfold_page_closed:
        return *m_pageClosed;
    case unfold_page_manual:
        return *m_pageManual;
    default:
        return *m_pageSelect;
    }
}

// Modes 1 to 3 are page indexes already; another value, say 7, becomes 0. The direct call to
// OnPageChanged is needed because setCurrentIndex emits no signal for the page that is already
// current.
void CUnfoldDialogSheet::ShowPage(int mode)
{
    const int index = mode >= unfold_page_automatic && mode <= unfold_page_manual ? mode : unfold_page_select;
    // A page asked for again is activated again, as a switch to it would.
    if (tabs_->currentIndex() == index)
        OnPageChanged(index);
    else
        tabs_->setCurrentIndex(index);
}

void CUnfoldDialogSheet::OnPageChanged(int index) { Page(index).OnSetActive(); }

void CUnfoldDialogSheet::LoadSettings()
{
    if (COptionsHolder::HasGeneral())
        m_settings.Load(COptionsHolder::GetUnfolder());
}

void CUnfoldDialogSheet::SaveSettings()
{
    if (COptionsHolder::HasGeneral())
        m_settings.Save(COptionsHolder::GetUnfolder());
}

void CUnfoldDialogSheet::RestorePosition()
{
    // A docked sheet is placed by the main frame.
    if (isWindow())
        restore_window_position(*this, position_name);
    raise();
}

// Forgetting overwrites the stored position with the none pair, docked or not; storing a real
// position is left to a sheet that is its own window.
void CUnfoldDialogSheet::SavePosition(bool forget)
{
    if (forget) {
        services::save_dialog_position(position_name, {services::DialogPosition::none, services::DialogPosition::none});
        return;
    }
    if (isWindow())
        store_window_position(*this, position_name);
}

// The colours come off before the reset, which does not touch them, and the position is stored
// while the window is still shown. The tool is switched last, when the sheet has nothing left to
// give up; without a pick tool or a tool manager that step is skipped.
void CUnfoldDialogSheet::OnClose()
{
    AnalyseStructure(false);
    ResetUnfold();
    SaveSettings();
    SavePosition(false);
    ShowSheet(false);
    if (m_pPickTool != nullptr)
        if (vm_qvl_tool_manager* manager = m_pPickTool->GetToolManager())
            manager->ActivateTool(tool_none, true);
}

void CUnfoldDialogSheet::closeEvent(QCloseEvent* event)
{
    // The sheet lives as long as its document; closing only hides it.
    event->ignore();
    OnClose();
}

// A show writes the frame's title into the part-name field again, replacing what stood there;
// without a host or a title the field keeps its text.
void CUnfoldDialogSheet::showEvent(QShowEvent* event)
{
    UpdateDefaultPartName();
    QWidget::showEvent(event);
}

// Empties the service together with the sheet's copies of its faces, so that no list keeps
// pointers from the old unfold. The colours of the analysis and of built faces stay:
// AnalyseStructure(false) and RestoreUnfoldFaces take those off.
void CUnfoldDialogSheet::ResetUnfold()
{
    service_.Reset();
    RemoveArrow();
    m_candidateFaces.clear();
    m_setFaces.clear();
    m_nextFaces.clear();
    m_nActiveFaceKind = 0;
    m_blnAutomaticReady = false;
    m_blnClosedReady = false;
    m_strStartFaceKind.clear();
    CollectFaceMarks(true);
    SetPickFilter();
}

// A manual walk takes precedence: while the service has a manual set, its faces are coloured and
// the reference and opposite faces are not asked for.
void CUnfoldDialogSheet::AnalyseStructure(bool run)
{
    // The service analyses a start face when it is picked; the sheet shows
    // what it found as face colours.
    if (!run) {
        RemoveArrow();
        analysis_marks_.Clear();
    } else if (const unfold_workflow::GeManualUnfold* set = service_.GetManualSet()) {
        analysis_marks_.Show(manual_walk_marks(*set));
    } else {
        std::vector<FACE*> reference, opposite;
        service_.GetAnalysisFaces(reference, opposite);
        analysis_marks_.Show(analysis_marks(reference, opposite));
    }
    if (host_ != nullptr)
        host_->RedrawViews();
}

void CUnfoldDialogSheet::RestoreUnfoldFaces()
{
    // The flags tell by index which faces wear the colour, so the restore must see both lists
    // before they are emptied, and they must be emptied together.
    restore_unfolded_faces(m_builtFaces, m_builtFaceMarked);
    m_builtFaces.clear();
    m_builtFaceMarked.clear();
    // The picks the service ignores are the faces listed here: once the
    // list is emptied they may be unfolded again.
    service_.ForgetBuiltFaces();
    if (host_ != nullptr)
        host_->RedrawViews();
}

// The old marks go first, so a missing face record leaves nothing stale to draw. The
// show-bend-lines choice is read back from the record into the settings, from where SaveSettings
// stores it.
bool CUnfoldDialogSheet::CollectFaceMarks(bool clear)
{
    m_snapPoints.RemoveAll();
    m_snapKinds.clear();
    m_bendLineStarts.RemoveAll();
    m_bendLineEnds.RemoveAll();
    if (clear)
        return false;
    const unfold_workflow::GeManualUnfold* set = service_.GetManualSet();
    const unfold_workflow::GeUnfoldFace* record = set != nullptr ? set->GetLastFaceRecord() : service_.GetClosedFace();
    if (record == nullptr)
        return false;
    (set != nullptr ? m_settings.m_blnManualShowBendLines : m_settings.m_blnClosedShowBendLines) =
        record->GetShowBendLines();
    m_snapPoints = record->GetSnapPoints(m_snapKinds);
    GePointArray starts, ends;
    std::vector<double> angles;
    std::vector<unsigned char> flips, real;
    record->GetBendLines(starts, ends, angles, flips);
    record->GetBendLineRealFlags(real);
    // Flat faces show their bend through the face before them, not here.
    const std::string kind = record->GetKind();
    if (kind == "PLANE" || kind == "SPLINE_PLANE")
        return true;
    // Flags that do not match the lines say nothing: every line is shown.
    const bool flags_match = real.size() == static_cast<std::size_t>(starts.GetSize());
    for (int i = 0; i < starts.GetSize() && i < ends.GetSize(); ++i) {
        if (flags_match && real[static_cast<std::size_t>(i)] == 0)
            continue;
        m_bendLineStarts.Add(starts[i]);
        m_bendLineEnds.Add(ends[i]);
    }
    return true;
}

std::vector<UnfoldSnapPoint> CUnfoldDialogSheet::GetShownSnapPoints() const
{
    std::vector<UnfoldSnapPoint> points;
    // Snap points are offered for the start point of a closed unfold only.
    if (!IsSheetVisible() || !m_blnShowSnapPoints || ActivePageIndex() != unfold_page_closed ||
        service_.GetClosedFace() == nullptr)
        return points;
    // Points and kinds are paired by index, and the loop stops at the end of the shorter list.
    for (int i = 0; i < m_snapPoints.GetSize() && i < static_cast<int>(m_snapKinds.size()); ++i)
        points.push_back(
            {{m_snapPoints[i].x, m_snapPoints[i].y, m_snapPoints[i].z}, m_snapKinds[static_cast<std::size_t>(i)]});
    return points;
}

bool CUnfoldDialogSheet::PickStartPoint(const vm_vec3& point)
{
    if (!service_.SetClosedStartPoint(SPAposition(point.x, point.y, point.z)))
        return false;
    if (host_ != nullptr)
        host_->RedrawViews();
    return true;
}

// Returns true when the pick was taken. The order of the tests matters: the arrow is asked before
// the page, since its faces are handed to the pick tool along with the walk's and must flip the
// direction rather than join or leave the walk. Only a pick that reaches the end, past the tests
// for the other three pages, starts a new unfold.
bool CUnfoldDialogSheet::OnFacePicked(ENTITY* face)
{
    ShowMessage({});
    const auto& built = service_.GetBuiltFaces();
    if (face == nullptr || !IsSheetVisible() || std::ranges::find(built, face) != built.end()) {
        m_blnShowSnapPoints = false;
        return false;
    }
    // A click on the arrow turns the direction round.
    if (arrow_ != nullptr && arrow_->Owns(face)) {
        FlipDirection();
        return true;
    }
    const int page = ActivePageIndex();
    if (page == unfold_page_manual && is_FACE(face)) {
        if (m_pageManual->RemoveMode()) {
            RemoveManualFace(static_cast<FACE*>(face));
            return true;
        }
        return AddManualFace(static_cast<FACE*>(face));
    }
    if (page == unfold_page_automatic || page == unfold_page_closed || page == unfold_page_manual)
        return false;
    const services::WaitCursor waiting;
    if (!is_FACE(face)) {
        m_blnShowSnapPoints = false;
        ShowMessage(services::load_string(41514));
        return false;
    }
    // Clears the colours and then the state of the previous unfold, before the service is given
    // anything for the new one.
    AnalyseStructure(false);
    ResetUnfold();
    // The model root, the add filter and the closed settings reach the service before PickFace, so
    // the analysis works with the choices in force now.
    service_.SetModelRoot(host_ != nullptr ? host_->ModelRoot() : nullptr);
    service_.SetManualAddFilter(m_settings.m_blnManualAddFilter);
    ApplyClosedSettings();
    UnfoldProgressWindow progress(this);
    const unfold_workflow::FaceAnalysis analysis = service_.PickFace(static_cast<FACE*>(face), progress.Callback());
    // Cancelling is checked before the analysis is looked at: whatever PickFace returned by then
    // is dropped and the sheet goes back to having no unfold.
    if (progress.WasCancelled()) {
        ResetUnfold();
        ShowMessage(cancelled_text);
        return false;
    }
    return StartUnfold(analysis);
}

bool CUnfoldDialogSheet::StartUnfold(const unfold_workflow::FaceAnalysis& analysis)
{
    using unfold_workflow::UnfoldStructure;
    m_blnAnalysed = analysis.analysed;
    m_strMessage = analysis.message;
    m_blnManualMode = false;
    // A face the workflow refuses or cannot analyse (a body that is not
    // sheet metal, a face it cannot develop) leaves the sheet on the Select
    // page with the reason, rather than a page of empty controls.
    const bool automatic = analysis.used && analysis.analysed && analysis.structure == UnfoldStructure::automatic;
    // Unlike an automatic start, a closed or manual one is accepted without the analysed flag. The
    // page opens, but RunUnfold refuses to go on while m_blnAnalysed is false.
    const bool closed = analysis.used && analysis.structure == UnfoldStructure::closed;
    const bool manual = analysis.used && analysis.structure == UnfoldStructure::manual;
    if (manual) {
        // A body of one face: the walk starts with it on the Manual page.
        m_blnManualMode = true;
        m_blnShowSnapPoints = false;
        m_strMessage.clear();
        // The page is switched before AfterManualChange, because the arrow is shown and the
        // controls are updated according to the active page. The same order holds in
        // AddManualFace.
        WithoutUserEvents([&] { ShowPage(unfold_page_manual); });
        AfterManualChange(true, analysis.thickness_needs_entry);
        return true;
    }
    if (!automatic && !closed) {
        m_blnShowSnapPoints = false;
        const std::string reason = analysis.message;
        ResetUnfold();
        ShowMessage(reason);
        return false;
    }
    m_strStartFaceKind = analysis.face_kind_name;
    // Set before the page is shown, since the pages enable their controls by HasInput, which reads
    // these two flags. At most one of them is true, as the structure has a single value.
    m_blnAutomaticReady = automatic;
    m_blnClosedReady = closed;
    m_blnStartFaceSet = closed;
    m_blnShowSnapPoints = closed;
    CollectFaceMarks(false);
    if (analysis.analysed)
        AnalyseStructure(true);
    WithoutUserEvents([&] { ShowPage(automatic ? unfold_page_automatic : unfold_page_closed); });
    if (closed && analysis.analysed && analysis.thickness_needs_entry) {
        services::message_box(services::load_string(61609));
        if (QLineEdit* field = ActivePage().ThicknessField())
            field->setFocus();
    }
    UpdatePageControls();
    ClearPickFilter();
    return true;
}

bool CUnfoldDialogSheet::RunUnfold()
{
    std::string error;
    if (!ValidatePartName(error)) {
        // The user may mend the name; Cancel ends the run with the reason.
        CDialogPartName ask(*this, this);
        if (ask.exec() != QDialog::Accepted) {
            ShowMessage(error);
            return false;
        }
        ShowMessage({});
    }
    const int page = ActivePageIndex();
    const bool automatic = page == unfold_page_automatic && !m_blnManualMode;
    const bool closed = page == unfold_page_closed && !m_blnManualMode;
    const bool manual = page == unfold_page_manual && m_blnManualMode;
    if (!automatic && !closed && !manual)
        return true;
    const unfold_workflow::GeManualUnfold* set = service_.GetManualSet();
    if (manual && set == nullptr) {
        ShowMessage(services::load_string(41512));
        return false;
    }
    if (!m_blnAnalysed) {
        ShowMessage(services::load_string(41513));
        return false;
    }
    // A walk is judged by its steps because ConvertToManual clears both flags behind HasInput. The
    // set cannot be null in the manual case: the check above has returned by then.
    if (manual ? set->GetStepCount() == 0 : !HasInput()) {
        ShowMessage(services::load_string(41512));
        return false;
    }
    // Read at the end of the checks, so the service gets the field's text as it stands after the
    // name dialog.
    service_.SetPartName(m_pageSelect->PartName());
    const services::WaitCursor waiting;
    UnfoldProgressWindow progress(this);
    const services::Result result = service_.Run(progress.Callback());
    if (result.ok())
        return true;
    // The service's own message comes first, then the cancel text, and the general failure string
    // when there is neither.
    ShowMessage(!result.message().empty() ? result.message()
                : result.was_cancelled()  ? cancelled_text
                                          : services::load_string(41525));
    return false;
}

// Relies on the service adding new faces at the end of its built list: with 4 faces before the
// build and 7 after it, entries 4, 5 and 6 are new. They are listed with flag 0, not coloured yet;
// HighlightUnfoldFaces does the colouring later.
bool CUnfoldDialogSheet::BuildPartFromUnfold()
{
    const std::size_t built_before = service_.GetBuiltFaces().size();
    const services::WaitCursor waiting;
    UnfoldProgressWindow progress(this);
    const unfold_workflow::UnfoldBuildResult result = service_.Build(progress.Callback());
    if (!result.result.ok()) {
        ShowMessage(!result.result.message().empty() ? result.result.message()
                    : result.result.was_cancelled()  ? cancelled_text
                                                     : services::load_string(41525));
        return false;
    }
    // The faces this build unfolded, to be coloured as such.
    const std::vector<FACE*>& built = service_.GetBuiltFaces();
    for (std::size_t i = built_before; i < built.size(); ++i) {
        m_builtFaces.push_back(built[i]);
        m_builtFaceMarked.push_back(0);
    }
    if (host_ != nullptr)
        host_->PartBuilt(result.part);
    return true;
}

void CUnfoldDialogSheet::HighlightUnfoldFaces()
{
    highlight_unfolded_faces(m_builtFaces, m_builtFaceMarked);
    if (host_ != nullptr)
        host_->RedrawViews();
}

BODY* CUnfoldDialogSheet::ArrowBody() const { return arrow_ != nullptr ? arrow_->Body() : nullptr; }

// A hidden arrow still has its body but gives no faces here, so an empty list means that there is
// no arrow to pick.
std::vector<ENTITY*> CUnfoldDialogSheet::ArrowFaces() const
{
    std::vector<ENTITY*> faces;
    if (arrow_ != nullptr && arrow_->IsShown())
        faces.assign(arrow_->Faces().begin(), arrow_->Faces().end());
    return faces;
}

// The host takes the body out of the views while the arrow still exists, since the body is reached
// through it. The style flag describes the display object that goes with it, so the next arrow
// starts from false.
void CUnfoldDialogSheet::RemoveArrow()
{
    if (arrow_ == nullptr)
        return;
    if (host_ != nullptr && arrow_->Body() != nullptr) {
        host_->ShowArrowBody(arrow_->Body(), false);
        host_->RedrawViews();
    }
    arrow_.reset();
    m_blnArrowStyle = false;
}

// Returns false when nothing is being unfolded or the arrow cannot be placed; an arrow that is
// merely hidden counts as success. Hiding keeps the object and its body, so the host can be told
// to stop showing that body, and a later call places the same arrow again.
bool CUnfoldDialogSheet::UpdateDirectionArrow()
{
    const int page = ActivePageIndex();
    const bool unfolding = service_.GetManualSet() != nullptr || m_blnClosedReady;
    if (!unfolding)
        return false;
    SPAposition origin;
    SPAvector direction;
    // The arrow shows on the page that can flip it, and only where the
    // side of the sheet matters: with compensation.
    const bool shown = (page == unfold_page_manual || page == unfold_page_closed) && CompensationMethod() != 0 &&
                       service_.GetDirectionArrow(origin, direction);
    if (!shown) {
        if (arrow_ != nullptr)
            arrow_->Hide();
    } else {
        if (arrow_ == nullptr)
            arrow_ = std::make_unique<unfold_workflow::DirectionArrow>();
        double eye = 0.0;
        const double extent = get_active_camera_extent(eye);
        // Without options the arrow takes size 5; its scale also depends on the extent of the
        // active camera.
        const int size = COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().GetDirSize() : 5;
        const double scale = unfold_workflow::GetDirectionArrowScale(1, extent, size);
        if (!arrow_->Place(origin, direction, scale))
            return false;
    }
    if (host_ != nullptr) {
        if (arrow_ != nullptr && arrow_->Body() != nullptr)
            host_->ShowArrowBody(arrow_->Body(), shown);
        host_->RedrawViews();
    }
    // The shell made the arrow's display object: it takes the direction's colour.
    if (arrow_ != nullptr)
        mark_direction_arrow(arrow_->Body(), service_.GetDirection(), m_blnArrowStyle);
    return true;
}

// Empties the tool's selection only when the sheet made it, which m_blnToolSelection records; a
// selection from elsewhere is left alone.
void CUnfoldDialogSheet::ClearPickableFaces()
{
    if (!m_blnToolSelection)
        return;
    if (m_pPickTool != nullptr)
        m_pPickTool->ShowSelection({});
    m_blnToolSelection = false;
}

// In add mode the candidates are offered. If there are none, an empty walk offers the set's own
// candidate faces, while a walk that has faces offers just the arrow. Remove mode offers the
// walked faces. Three candidates and an arrow of two faces make a selection of five. When a walk
// has nothing to offer, the sheet's old selection is cleared and so is the pick filter.
void CUnfoldDialogSheet::ShowPickableFaces(bool add_mode)
{
    const std::vector<ENTITY*> arrow_faces = ArrowFaces();
    std::vector<ENTITY*> faces;
    if (const unfold_workflow::GeManualUnfold* set = service_.GetManualSet()) {
        ClearPickableFaces();
        if (!add_mode) {
            if (m_setFaces.empty()) {
                ClearPickFilter();
                return;
            }
            faces = m_setFaces;
        } else if (!m_candidateFaces.empty()) {
            faces = m_candidateFaces;
        } else if (m_setFaces.empty()) {
            faces.assign(set->GetCandidateFaces().begin(), set->GetCandidateFaces().end());
        } else if (arrow_faces.empty()) {
            ClearPickFilter();
            return;
        }
    } else if (arrow_faces.empty()) {
        return;
    } else {
        ClearPickableFaces();
    }
    faces.insert(faces.end(), arrow_faces.begin(), arrow_faces.end());
    if (m_pPickTool != nullptr)
        m_pPickTool->ShowSelection(faces);
    SetPickFilter();
    m_blnToolSelection = true;
}

// The lists are filled first and the arrow is brought up to date before the end, because
// ShowPickableFaces reads both. A direction of 0 removes the arrow altogether instead of hiding
// it.
void CUnfoldDialogSheet::RefreshManualWalk(bool add_mode)
{
    m_candidateFaces.clear();
    m_setFaces.clear();
    m_nextFaces.clear();
    m_nActiveFaceKind = 0;
    if (const unfold_workflow::GeManualUnfold* set = service_.GetManualSet()) {
        for (FACE* f : set->GetSelectableFaces(false))
            m_candidateFaces.push_back(f);
        std::vector<FACE*> faces;
        set->GetUsedFaces(faces);
        m_setFaces.assign(faces.begin(), faces.end());
        set->GetNextFaces(faces);
        m_nextFaces.assign(faces.begin(), faces.end());
        if (FACE* active = set->GetActiveFace())
            m_nActiveFaceKind = unfold_workflow::GetFaceKind(active);
    }
    if (service_.GetDirection() == 0)
        RemoveArrow();
    else
        UpdateDirectionArrow();
    AnalyseStructure(true);
    CollectFaceMarks(false);
    ShowPickableFaces(add_mode);
}

void CUnfoldDialogSheet::AfterManualChange(bool first_face, bool thickness_needs_entry)
{
    RefreshManualWalk(true);
    // ToggleAdd switches the mode over, so it must be called only while add mode is off. The next
    // faces come from the refresh above; with none left the walk cannot go on and the mode stays
    // as it is.
    if (!m_pageManual->AddMode() && !m_nextFaces.empty())
        m_pageManual->ToggleAdd();
    const unfold_workflow::GeManualUnfold* set = service_.GetManualSet();
    // The step count matters as well as first_face: ConvertToManual passes true too, but a
    // converted walk of five faces has five steps and does not show the thickness here.
    if (first_face && set != nullptr && set->GetStepCount() == 1)
        m_pageManual->ShowSheetThickness();
    WithoutUserEvents([this] { UpdatePageControls(); });
    // A missing thickness is asked for only when a compensation method is chosen; with method 0
    // the user is not interrupted.
    if (thickness_needs_entry && CompensationMethod() != 0) {
        services::message_box(services::load_string(61609));
        if (QLineEdit* field = m_pageManual->ThicknessField())
            field->setFocus();
    }
}

bool CUnfoldDialogSheet::AddManualFace(FACE* face)
{
    if (face == nullptr)
        return false;
    const bool on_select = ActivePageIndex() == unfold_page_select;
    if (on_select) {
        AnalyseStructure(false);
        ResetUnfold();
    }
    service_.SetManualAddFilter(m_settings.m_blnManualAddFilter);
    // Worked out before the face is added, because the call itself changes the step count.
    const bool first = service_.GetManualSet() == nullptr || service_.GetManualSet()->GetStepCount() == 0;
    const unfold_workflow::ManualFaceAnswer answer = service_.AddManualFace(face);
    // A refusal returns before any of the flags below is set, so the sheet's view of the walk
    // stays as it was.
    if (!answer.taken) {
        if (!answer.message.empty()) {
            m_strMessage = answer.message;
            ShowMessage(answer.message);
        }
        return false;
    }
    m_blnManualMode = true;
    m_blnAnalysed = true;
    m_strMessage.clear();
    if (on_select)
        WithoutUserEvents([this] { ShowPage(unfold_page_manual); });
    AfterManualChange(first, answer.thickness_needs_entry);
    return true;
}

void CUnfoldDialogSheet::RemoveManualFace(FACE* face)
{
    if (face == nullptr || service_.GetManualSet() == nullptr)
        return;
    service_.RemoveManualFace(face);
    m_strMessage.clear();
    // False keeps the walked faces on offer, so that another one can be removed straight away.
    RefreshManualWalk(false);
    m_blnUserEvents = false;
    UpdatePageControls();
    m_blnUserEvents = true;
}

bool CUnfoldDialogSheet::ConvertToManual()
{
    if (!m_blnAnalysed || !m_blnAutomaticReady)
        return false;
    const services::WaitCursor waiting;
    // The automatic analysis is forgotten by the conversion.
    const bool saved_mode = m_blnManualMode;
    // Both flags are raised before the service converts, so code that runs during the conversion
    // already sees manual mode. A failure puts the old mode back; on success m_blnConverting stays
    // up until the page has been refreshed as well.
    m_blnConverting = true;
    m_blnManualMode = true;
    if (!service_.ConvertToManual()) {
        m_blnManualMode = saved_mode;
        m_blnConverting = false;
        return false;
    }
    // From here HasInput is false, and a run depends on the steps of the walk.
    m_blnAutomaticReady = false;
    m_blnClosedReady = false;
    m_blnAnalysed = true;
    AfterManualChange(true, false);
    m_blnConverting = false;
    return true;
}

// The service turns first, since the arrow, the snap points and the bend lines are all read back
// from it afterwards.
void CUnfoldDialogSheet::FlipDirection()
{
    service_.FlipDirection();
    UpdateDirectionArrow();
    CollectFaceMarks(false);
    UpdatePageControls();
}

bool CUnfoldDialogSheet::CanFlipDirection() const
{
    const int page = ActivePageIndex();
    return (page == unfold_page_closed || page == unfold_page_manual) && Page(page).FlipEnabled();
}

void CUnfoldDialogSheet::ApplyClosedSettings()
{
    unfold_workflow::ClosedUnfoldSettings closed;
    closed.snap_types = m_settings.m_nClosedCurOsnapMode;
    closed.quadrant_points = m_settings.m_nClosedNbOsnapPointsQua;
    closed.curve_points = m_settings.m_nClosedNbOsnapPointsOnCurve;
    closed.face_points = m_settings.m_nClosedNbOsnapPointsOnFace;
    closed.show_bend_lines = m_settings.m_blnClosedShowBendLines;
    closed.bend_line_tolerance = m_settings.m_dblManualBendLinesTol;
    // The settings must reach the service before the marks are collected, as these come from its
    // closed face. During a manual walk the marks belong to the walk's last face and are left
    // alone.
    service_.SetClosedSettings(closed);
    if (service_.GetManualSet() == nullptr)
        CollectFaceMarks(false);
}

void CUnfoldDialogSheet::UpdatePageTexts()
{
    UpdateCompensationLabel();
    UpdatePageControls();
}

// Without options this is 0, no compensation, so the direction arrow stays hidden and a walk does
// not prompt for a missing thickness.
int CUnfoldDialogSheet::CompensationMethod()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetCompensation().m_intCompensationMethod : 0;
}

// Starts from the saved caption each time; adding to the label's present text would pile up method
// names.
void CUnfoldDialogSheet::UpdateCompensationLabel()
{
    const std::string method = COptionsHolder::HasGeneral() ? COptionsHolder::GetCompensation().GetMethodName() : "";
    ActivePage().SetCompensationText(m_strCompLabel + " " + method);
}

// The text goes to the page that is active now, so a caller that changes the page has to do so
// first.
void CUnfoldDialogSheet::ShowMessage(const std::string& text) { ActivePage().SetMessage(text); }

std::string CUnfoldDialogSheet::GetMessageText() const { return ActivePage().Message(); }

void CUnfoldDialogSheet::UpdatePageControls()
{
    switch (ActivePageIndex()) {
    case unfold_page_automatic:
        m_pageAutomatic->UpdateControls();
        break;
    case unfold_page_closed:
        m_pageClosed->UpdateControls();
        break;
    case unfold_page_manual:
        m_pageManual->UpdateControls();
        break;
    default:
        break;
    }
}

void CUnfoldDialogSheet::WritePartName(const std::string& name)
{
    WithoutUserEvents([&] { m_pageSelect->SetPartName(name); });
}

// Cuts the title at its last dot and adds the counter from 2 upwards: "plate.a.sat" gives
// "plate.a" with counter 1 and "plate.a_3" with counter 3. Whether the name is free is not checked
// here; ValidatePartName does that before a run.
void CUnfoldDialogSheet::UpdateDefaultPartName()
{
    if (host_ == nullptr)
        return;
    const std::optional<std::string> title = host_->ActiveFrameTitle();
    if (!title)
        return;
    std::string name = *title;
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    if (m_nPartCounter > 1)
        name += "_" + std::to_string(m_nPartCounter);
    WritePartName(name);
}

// With the default "Part" and the names "Part 1" and "Part 2" taken, a counter of 1 moves on to 3
// and "Part 3" is written. The counter is a member, so the next search starts at 3 and not at 1.
// The last number tried is 99999; after that the field is left unchanged.
void CUnfoldDialogSheet::SetDefaultPartName()
{
    const smpart_manager* root = host_ != nullptr ? host_->ModelRoot() : nullptr;
    if (root == nullptr)
        return;
    while (m_nPartCounter < part_counter_limit) {
        const std::string name = m_settings.m_strPartNameDefault + " " + std::to_string(m_nPartCounter);
        if (root->is_NewPartName(name)) {
            WritePartName(name);
            return;
        }
        ++m_nPartCounter;
    }
}

bool CUnfoldDialogSheet::ValidatePartName(std::string& error) const
{
    return CheckPartName(m_pageSelect->PartName(), error);
}

// Error is emptied on entry, so it holds text only after a failure. Without a host or a model
// there is nothing to compare with, and any name that is not empty passes.
bool CUnfoldDialogSheet::CheckPartName(const std::string& name, std::string& error) const
{
    error.clear();
    if (name.empty()) {
        error = services::load_string(41522);
        return false;
    }
    const smpart_manager* root = host_ != nullptr ? host_->ModelRoot() : nullptr;
    if (root == nullptr || root->is_NewPartName(name))
        return true;
    error = services::load_string(41521);
    return false;
}

// On failure the caller's name is left untouched and the reason is dropped; ValidatePartName is
// the call that gives it.
bool CUnfoldDialogSheet::GetPartName(std::string& name) const
{
    std::string error;
    if (!ValidatePartName(error))
        return false;
    name = m_pageSelect->PartName();
    return true;
}

}  // namespace dialogs
