/*
 * Runs a manual unfold over a set of candidate faces. The candidates are converted to surfaces
 * once, by the first call that needs them, and both the surfaces and a failure are kept for later
 * calls. Produce hands the surfaces, the order of the walk and the chosen reference edge to the
 * engine; Recompute calls it with throwaway results to learn whether the newest face lies over
 * others. The free functions flip the direction of the active face and give its arrow.
 */
#include "unfold_workflow/manual_session.h"

#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold_workflow/manual_unfold_run.h"

namespace unfold_workflow {

namespace {

// How far a flat face may reach into another before it lies over it.
constexpr double overlap_tolerance = 1e-3;

}  // namespace

ManualSession::ManualSession(const ManualSetSettings& settings, const std::vector<FACE*>& faces)
{
    set_.SetSettings(settings);
    set_.CollectCandidateFaces(faces);
}

bool ManualSession::GetManualConnectionTolerance(double& tolerance) const
{
    tolerance = set_.GetLargestContactGap();
    return true;
}

void ManualSession::UpdateReferenceEdges()
{
    reference_starts_.RemoveAll();
    reference_ends_.RemoveAll();
    reference_index = -1;
    if (set_.GetStepCount() == 0)
        return;
    // A failed conversion is not tried again; its text stays in cache_error_ for Recompute to
    // report.
    if (!cached_input_ && !cache_failed_)
        cache_failed_ = !convert_manual_candidates(set_, cached_input_, cache_error_);
    const GeSurface* surface = cached_input_ ? cached_input_->GetAt(set_.GetStep(0).face) : nullptr;
    if (surface == nullptr)
        return;
    surface->GetStraightCurveEnds(reference_starts_, reference_ends_, unfolder_settings().GetSplineCurveTol());
    // Starts and ends are read in pairs by one index, so lists of unequal size leave the index at
    // -1, and Produce then passes default points.
    if (reference_starts_.GetSize() > 0 && reference_starts_.GetSize() == reference_ends_.GetSize())
        reference_index = 0;
}

bool ManualSession::Produce(GeUnfold& unfold, GeDatabase& input, GeDatabase& output, GeFlatPattern& pattern,
                            double thickness, std::string& error)
{
    // The input may be the cached one, still flipped from an earlier run, so the directions are
    // set anew.
    apply_manual_directions(set_, input);
    std::vector<int> order, partners;
    build_manual_order(set_, order, partners);
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetUnfoldSheet(this);
    unfold.SetThickness(thickness);
    unfold.SetUnfoldOrder(order);
    unfold.SetPartners(partners);
    GePoint4 start, end;
    if (reference_index >= 0 && reference_index < reference_starts_.GetSize()) {
        start = reference_starts_[reference_index];
        end = reference_ends_[reference_index];
    }
    const int produced = unfold.ProduceFlatPatern(start, end);
    // Unhooks the session before either return, so the caller's engine object is not left linked
    // to it.
    unfold.SetUnfoldSheet(nullptr);
    if (produced != 0)
        return true;
    error = unfold.GetErrorText();
    if (error.empty())
        error = "Error: Unfold failed.";
    return false;
}

bool ManualSession::Recompute(double thickness, std::string& error, bool& last_overlaps)
{
    last_overlaps = false;
    if (!cached_input_ && !cache_failed_)
        cache_failed_ = !convert_manual_candidates(set_, cached_input_, cache_error_);
    if (cache_failed_) {
        error = cache_error_;
        return false;
    }
    if (set_.GetStepCount() == 0)
        return true;
    GeDatabase output;
    GeFlatPattern pattern;
    GeUnfold unfold;
    if (!Produce(unfold, *cached_input_, output, pattern, thickness, error))
        return false;
    last_overlaps = flat_face_overlaps_others(output, set_.GetStep(set_.GetStepCount() - 1).face, overlap_tolerance);
    return true;
}

void FlipManualDirection(ManualSession& session)
{
    GeManualUnfold& set = session.Set();
    int kind = 0, direction = 0;
    GePoint4 point;
    GeVector3 vector;
    if (!set.GetActiveStepInfo(kind, direction, point, vector))
        return;
    direction = direction + 1 > 2 ? 1 : direction + 1;
    set.SetActiveDirection(direction);
    if (GeUnfoldFace* record = set.GetLastFaceRecord()) {
        // The side has to be set before the record is analysed; the later records come after that,
        // since they chain back to this one.
        record->SetSide(direction, false);
        record->Reanalyse();
        set.ReanalyseFollowingRecords();
    }
}

bool GetManualDirectionArrow(const ManualSession& session, SPAposition& origin, SPAvector& direction)
{
    int kind = 0, side = 0;
    GePoint4 point;
    GeVector3 vector;
    if (!session.Set().GetActiveStepInfo(kind, side, point, vector) || (side != 1 && side != 2) ||
        vector.Length() < 1e-12)
        return false;
    // The length check above keeps a near-zero vector from being normalised. A vector (0,0,3)
    // gives (0,0,1) for direction 1 and (0,0,-1) for direction 2.
    const GeVector3 d = side == 2 ? vector.Normalized().Negated() : vector.Normalized();
    origin = point.ToPosition();
    direction = SPAvector(d.x, d.y, d.z);
    return true;
}

}  // namespace unfold_workflow
