// The manual unfold of the unfold service: faces added and removed one at a
// time, each new face's flat pattern recomputed so that a face that would
// lie over the pattern is refused before it is taken.

#include <algorithm>
#include <cmath>

#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/string_table.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold/engine/unfold_string_ids.h"
#include "unfold_workflow/manual_session.h"
#include "unfold_workflow/manual_unfold_run.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow/unfold_service_compensation.h"

namespace unfold_workflow {

namespace {

const char* const not_adjoining = "Error: The face does not adjoin the faces unfolded so far.";
const char* const overlapping = "Error: The face would lie over the flat pattern.";

// The faces of the active part when it holds the face, else the faces of
// the face's own body.
std::vector<FACE*> part_faces_of(FACE* face)
{
    // The faces collected here become the candidates of the manual set. A face that the active
    // part's collection leaves out makes the whole list be rebuilt from its own body.
    std::vector<FACE*> faces;
    const bool only_single_curved = unfolder_settings().m_blnCheckIfSplineIsSingelCurved;
    const ENTITY_LIST active = collect_active_part_faces(only_single_curved);
    for (ENTITY* e : active)
        faces.push_back(static_cast<FACE*>(e));
    if (std::find(faces.begin(), faces.end(), face) != faces.end())
        return faces;
    faces.clear();
    // A face can lack a shell, lump or body, so each link is checked for null. With no body, or
    // when listing fails, the result is just the face itself, never an empty list.
    const SHELL* shell = face->shell();
    const LUMP* lump = shell != nullptr ? shell->lump() : nullptr;
    BODY* body = lump != nullptr ? lump->body() : nullptr;
    ENTITY_LIST listed;
    if (body != nullptr && api_get_faces(body, listed).ok())
        for (ENTITY* e : listed)
            faces.push_back(static_cast<FACE*>(e));
    else
        faces.push_back(face);
    return faces;
}

}  // namespace

const GeManualUnfold* UnfoldService::GetManualSet() const { return manual_ ? &manual_->Set() : nullptr; }
GeManualUnfold* UnfoldService::GetManualSet() { return manual_ ? &manual_->Set() : nullptr; }

void UnfoldService::SetManualAddFilter(bool on)
{
    // Kept on the service as well as in the running set, so that StartManualSet can hand it to the
    // next set.
    manual_add_filter_ = on;
    if (manual_) {
        ManualSetSettings settings = manual_->Set().GetSettings();
        settings.add_filter = on;
        manual_->Set().SetSettings(settings);
    }
}

void UnfoldService::StartManualSet(FACE* face)
{
    // Copied before Reset, so the list given to the new set does not depend on what Reset does to
    // the service's state.
    const std::vector<FACE*> built = GetBuiltFaces();
    Reset();
    const COptionsUnfolder& options = unfolder_settings();
    ManualSetSettings settings;
    settings.add_filter = manual_add_filter_;
    settings.bend_lines_tolerance = options.m_dblUnfoldManualBendLinesTol;
    settings.bend_line_count = options.m_intUnfoldManualNbOfBendLines;
    settings.show_bend_lines = options.m_blnUnfoldManualShowBendLines;
    settings.built_faces = built;
    // Must come after Reset, which forgets the unfold going on.
    manual_ = std::make_unique<ManualSession>(settings, part_faces_of(face));
    FaceAnalysis& a = MutableAnalysis();
    a.used = true;
    a.structure = UnfoldStructure::manual;
    a.analysed = true;
}

bool UnfoldService::ConvertToManual()
{
    std::vector<FACE*> order;
    double thickness = 0.0;
    // The order and the thickness are taken into locals first, because StartManualSet resets the
    // analysis they come from.
    if (!TakeOrderedFaces(order, thickness))
        return false;
    std::erase(order, nullptr);
    if (order.empty())
        return false;
    // The first face that is not null decides which part's faces the set works on.
    StartManualSet(order.front());
    if (!manual_->Set().BuildFromFaceList(order) || manual_->Set().GetStepCount() == 0) {
        Reset();
        return false;
    }
    // The analysis has already measured the sheet, so its value is carried over instead of being
    // measured again.
    SetThickness(compensation_off() ? 0.0 : thickness);
    manual_->UpdateReferenceEdges();
    // StartManualSet has set used, structure and analysed; the remaining fields need the finished
    // walk. The kind is that of the active face.
    FaceAnalysis& a = MutableAnalysis();
    a.face_kind = GetFaceKind(manual_->Set().GetActiveFace());
    a.face_kind_name = GetFaceKindName(a.face_kind);
    a.thickness = GetThickness();
    a.reference_edge_count = manual_->ReferenceStarts().GetSize();
    return true;
}

ManualFaceAnswer UnfoldService::AddManualFace(FACE* face)
{
    ManualFaceAnswer answer;
    const std::vector<FACE*>& built = GetBuiltFaces();
    // Returns with taken false and no message, which the caller reads as ignored.
    if (face == nullptr || std::find(built.begin(), built.end(), face) != built.end())
        return answer;
    const int kind = GetFaceKind(face);
    if (kind == face_kind_none || kind == face_kind_other) {
        answer.message = services::load_string(unfold_string_ids::unsupported_surface);
        return answer;
    }
    // Remembered so that a refused first face can drop the set created for it, while a refused
    // later face leaves the existing set alone.
    const bool starts = !manual_;
    if (starts)
        StartManualSet(face);
    GeManualUnfold& set = manual_->Set();
    int index = -1;
    if (!set.FindCandidate(face, index)) {
        if (starts)
            Reset();
        answer.message = services::load_string(unfold_string_ids::unsupported_surface);
        return answer;
    }
    // Asked before the step is made, while the walk still ends where it did before this face.
    const StepRelation relation = set.GetRelation(face);
    if (relation == step_not_adjoining) {
        answer.message = not_adjoining;
        return answer;
    }
    // Both values describe the walk before the step and must be read ahead of StepToFace: one
    // decides whether the overlap check is needed, the other is put back if the face is refused.
    const bool new_face = !set.IsUsed(face);
    const double gap = set.GetLargestContactGap();
    set.StepToFace(face);
    FaceAnalysis& a = MutableAnalysis();
    a.face_kind = kind;
    a.face_kind_name = GetFaceKindName(kind);
    // A count of 1 means this face starts the walk, also in a set emptied by RemoveManualFace, so
    // the thickness is found here.
    if (set.GetStepCount() == 1) {
        double found = 0.0;
        if (!calculate_start_thickness()) {
            // The thickness the user typed stands.
        } else if (compensation_off()) {
            SetThickness(0.0);
        } else if (set.CalculateThickness(face, found) && std::fabs(found) > 1e-8) {
            // Only the size counts: a measured -2.0 becomes 2.0, while a result within 1e-8 of
            // zero is treated as not measured and the user is asked.
            SetThickness(std::fabs(found));
        } else {
            answer.thickness_needs_entry = true;
        }
        a.thickness = GetThickness();
        a.thickness_needs_entry = answer.thickness_needs_entry;
        manual_->UpdateReferenceEdges();
        a.reference_edge_count = manual_->ReferenceStarts().GetSize();
    } else if (new_face) {
        std::string error;
        bool overlaps = false;
        // A walk the engine cannot develop is the run's to report; only a
        // face lying over the pattern is refused here.
        if (manual_->Recompute(GetThickness(), error, overlaps) && overlaps) {
            // The face was not in the walk before, so its first step is the one just made and
            // cutting back to it removes nothing else. The contact gap is restored separately.
            set.CutBackToFace(face);
            set.SetLargestContactGap(gap);
            answer.message = overlapping;
            return answer;
        }
    }
    answer.taken = true;
    return answer;
}

void UnfoldService::RemoveManualFace(FACE* face)
{
    if (!manual_ || face == nullptr)
        return;
    manual_->Set().CutBackToFace(face);
    // Reference edges are refreshed when the walk gets its first step and when it becomes empty;
    // cutting later steps leaves them. The emptied set itself is kept for the next face.
    if (manual_->Set().GetStepCount() == 0)
        manual_->UpdateReferenceEdges();
}

}  // namespace unfold_workflow
