/*
 * Keeps the walk of a manual unfold: the candidate faces with their straight edges, and the steps
 * taken over them. Steps refer to candidates by index, so the candidates have to be collected
 * before the first step. A new step takes its relation from the used and next faces, then gets its
 * direction and record, after which the next faces are searched by comparing straight edges. A
 * return to a face shares the record of its first visit. Cutting back rebuilds the used and next
 * faces from the steps that remain.
 */
#include "unfold_workflow/manual_unfold_set.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/topology/face.h"
#include "unfold/faces/face_queries.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold/geometry/ge_line.h"
#include "unfold_workflow/unfold_service.h"

namespace unfold_workflow {

namespace {

constexpr double direction_angle_tolerance = 1e-8;
// Compared with unit directions, not with points: seen from the origin 1000000 away in
// extreme_points, it lets through a sideways offset of about 0.1.
constexpr double equal_points = 1e-7;
constexpr int snap_on_face_only = snap_on_face;

bool is_round(int kind)
{
    return kind == face_kind_cylinder || kind == face_kind_cone || kind == face_kind_elliptical_cylinder ||
           kind == face_kind_elliptical_cone;
}

bool contains(const std::vector<FACE*>& faces, const FACE* face)
{
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Faces the manual unfold cannot develop: no surface, or a curved face with
// an edge that has no curve (a cone's apex).
bool rejected(FACE* face, int kind)
{
    if (face == nullptr || face->geometry() == nullptr)
        return true;
    if (kind == face_kind_plane || kind == face_kind_cylinder || kind == face_kind_elliptical_cylinder)
        return false;
    return face_has_degenerate_edge(face);
}

GeVector3 to_vector(const SPAvector& v) { return {v.x(), v.y(), v.z()}; }

// The normal pointing into the face's material at a world point, world.
bool inward_normal(FACE* face, const GePoint4& point, GeVector3& inward)
{
    // The normal is asked for in the face's own space, so the world point goes through the inverse
    // owner transform and the normal comes back through the forward one.
    const SPAposition model = point.ToPosition() * get_owner_inverse_transform(face);
    SPAunit_vector outward;
    if (!get_face_normal_at_point(face, model, outward))
        return false;
    inward = to_vector(SPAvector(outward) * get_owner_transform(face)).Negated();
    return inward.Length() > 1e-12;
}

// 2 when the reference vector points away from the material (the face is
// the inner skin of its bend), else 1.
int direction_by_angle(FACE* face, const GePoint4& point, const GeVector3& vector)
{
    // An inward normal of (0,0,-1) with a vector of (0,0,1) makes an angle of pi and gives 2.
    // Exactly square gives 1, as does a normal that cannot be found or a vector of no length.
    GeVector3 inward;
    if (!inward_normal(face, point, inward) || vector.Length() < 1e-12)
        return 1;
    return vector.GetAngle(inward, direction_angle_tolerance) > std::numbers::pi / 2.0 ? 2 : 1;
}

// The extreme points along the first collected segment's direction of all
// collected points lying on that line's half-space ray.
void extreme_points(const GePointArray& starts, const GePointArray& ends, GePoint4& first, GePoint4& last)
{
    const GeVector3 d = ends[0].Subtract(starts[0]).Normalized();
    // Moving the origin 1000000 back along the line lets plain distances order the points. For
    // segments from 0 to 2 and from 5 to 3, the first point stays 0 and the last becomes 5. The
    // lists must hold at least one segment, which GetContactLine checks.
    const GePoint4 origin = starts[0].SubtractVector(d.Scaled(1000000.0));
    first = starts[0];
    last = ends[0];
    const auto take = [&](const GePoint4& x) {
        if (!x.Subtract(origin).Normalized().IsEqual(d, equal_points))
            return;
        if (x.DistanceTo(origin) < first.DistanceTo(origin))
            first = x;
        if (x.DistanceTo(origin) > last.DistanceTo(origin))
            last = x;
    };
    for (int i = 0; i < starts.GetSize(); ++i) {
        take(starts[i]);
        take(ends[i]);
    }
}

}  // namespace

GeManualUnfold::~GeManualUnfold()
{
    // The step has to leave the list before its record is released, since ReleaseRecord keeps a
    // record that some step still holds. A record shared by several visits is thus deleted once,
    // with the last of them.
    while (!steps_.empty()) {
        GeUnfoldFace* record = steps_.back().record;
        steps_.pop_back();
        ReleaseRecord(record);
    }
}

void GeManualUnfold::ReleaseRecord(GeUnfoldFace* record)
{
    if (record == nullptr)
        return;
    for (const ManualStep& step : steps_)
        if (step.record == record)
            return;
    delete record;
}

void GeManualUnfold::CollectCandidateFaces(const std::vector<FACE*>& faces)
{
    // The three lists run in parallel by candidate index, so a face enters all of them or none.
    candidates_.clear();
    edge_starts_.clear();
    edge_ends_.clear();
    const COptionsUnfolder& options = unfolder_settings();
    for (FACE* face : faces) {
        const int kind = unfold_workflow::GetFaceKind(face);
        if (rejected(face, kind) || contains(candidates_, face))
            continue;
        const bool spline_ok =
            kind == face_kind_spline && (!options.m_blnCheckIfSplineIsSingelCurved || is_face_single_curved(face));
        if (kind != face_kind_plane && !is_round(kind) && !spline_ok)
            continue;
        candidates_.push_back(face);
        GePointArray starts, ends;
        // A face without straight edges stays a candidate with empty lists; FindAdjoiningFaces
        // then finds it no neighbours.
        get_straight_edge_end_points(face, starts, ends, options.GetSplineCurveTol());
        edge_starts_.push_back(std::move(starts));
        edge_ends_.push_back(std::move(ends));
    }
}

bool GeManualUnfold::FindCandidate(const FACE* face, int& index) const
{
    if (face == nullptr)
        return false;
    const auto found = std::find(candidates_.begin(), candidates_.end(), face);
    if (found == candidates_.end())
        return false;
    index = static_cast<int>(found - candidates_.begin());
    return true;
}

FACE* GeManualUnfold::GetCandidate(int index) const
{
    return index >= 0 && index < GetCandidateCount() ? candidates_[static_cast<std::size_t>(index)] : nullptr;
}

int GeManualUnfold::GetFaceKind(const FACE* face) const { return unfold_workflow::GetFaceKind(face); }

bool GeManualUnfold::IsUsed(const FACE* face) const { return contains(used_faces_, face); }

StepRelation GeManualUnfold::GetRelation(const FACE* face) const
{
    if (face == nullptr)
        return step_not_adjoining;
    // Tested before the next faces, so a used face counts as a return even when it is also named
    // as next. With nothing used yet, a face is a start.
    if (used_faces_.empty() || IsUsed(face))
        return step_start_or_return;
    return contains(next_faces_, face) ? step_continuation : step_not_adjoining;
}

void GeManualUnfold::AddActiveToUsed()
{
    if (active_face_ != nullptr && !IsUsed(active_face_))
        used_faces_.push_back(active_face_);
}

void GeManualUnfold::UpdateNextFaces() { FindAdjoiningFaces(active_face_, next_faces_); }

void GeManualUnfold::FindAdjoiningFaces(const FACE* face, std::vector<FACE*>& faces)
{
    faces.clear();
    const COptionsUnfolder& options = unfolder_settings();
    // The one value t serves as the limit for angles as well as for distances.
    const double t = options.GetToleranceToConection();
    const double tn = options.GetToleranceToConectionNormaler();
    int p = -1;
    if (!FindCandidate(face, p))
        return;
    const GePointArray& is = edge_starts_[static_cast<std::size_t>(p)];
    const GePointArray& js = edge_ends_[static_cast<std::size_t>(p)];
    if (is.GetSize() == 0)
        return;
    const int kind_p = GetFaceKind(face);
    for (int f = 0; f < GetCandidateCount(); ++f) {
        FACE* other = candidates_[static_cast<std::size_t>(f)];
        if (f == p || IsUsed(other) || contains(settings_.built_faces, other))
            continue;
        const int kind_f = GetFaceKind(other);
        const bool plane_and_cylinder = (kind_p == face_kind_plane && kind_f == face_kind_cylinder) ||
                                        (kind_p == face_kind_cylinder && kind_f == face_kind_plane);
        if (settings_.add_filter && !plane_and_cylinder)
            continue;
        const GePointArray& ks = edge_starts_[static_cast<std::size_t>(f)];
        const GePointArray& ls = edge_ends_[static_cast<std::size_t>(f)];
        bool matched = false;
        GePoint4 contact_p, contact_f;
        // The first pair of edges that fits ends both loops, and the contact points and gaps come
        // from that pair.
        for (int a = 0; a < is.GetSize() && a < js.GetSize() && !matched; ++a) {
            const GePoint4& i = is[a];
            const GePoint4& j = js[a];
            for (int b = 0; b < ks.GetSize() && b < ls.GetSize() && !matched; ++b) {
                const GePoint4& k = ks[b];
                const GePoint4& l = ls[b];
                const double angle = j.Subtract(i).GetAngle(l.Subtract(k), direction_angle_tolerance);
                if (!(angle < t || std::fabs(angle - std::numbers::pi) < t))
                    continue;
                const GeLine ij(i, j);
                const GeLine kl(k, l);
                GePoint4 foot;
                const double di = kl.ProjectPoint(i, foot);
                const double dj = kl.ProjectPoint(j, foot);
                if (di < 0.0 || dj < 0.0 || di >= t || dj >= t)
                    continue;
                // Tested both ways round because one segment may lie inside the other: with ij
                // from 3 to 5 and kl from 0 to 10, neither k nor l is on ij, but i is on kl.
                const bool touches = (ij.IsPointOnLine(k, t) && ij.IsPointOnLine(l, t) &&
                                      (ij.IsPointOnSegment(k, t) || ij.IsPointOnSegment(l, t))) ||
                                     (kl.IsPointOnLine(i, t) && kl.IsPointOnLine(j, t) &&
                                      (kl.IsPointOnSegment(i, t) || kl.IsPointOnSegment(j, t)));
                if (!touches)
                    continue;
                // Segments that only meet end to end do not adjoin.
                const double span =
                    std::max(std::max(i.DistanceTo(k), i.DistanceTo(l)), std::max(j.DistanceTo(k), j.DistanceTo(l)));
                // The span is the largest distance from an end of one to an end of the other.
                // Segments from 0 to 4 and 4 to 7 span 7, and 4 + 3 - 7 = 0 refuses them; 0 to 4
                // and 2 to 7 give 4 + 5 - 7 = 2, a real overlap.
                if (std::fabs(i.DistanceTo(j) + k.DistanceTo(l) - span) < t)
                    continue;
                matched = true;
                contact_p = i;
                contact_f = k;
                GePoint4 unused;
                // The gap can only grow here, and ManualSession passes it on as the connection
                // tolerance, so a search made merely to ask has to restore it, as
                // GetSelectableFaces does.
                const double gaps[] = {ij.ProjectPoint(k, unused), ij.ProjectPoint(l, unused), di, dj};
                for (double gap : gaps)
                    largest_contact_gap_ = std::max(largest_contact_gap_, gap);
            }
        }
        if (!matched)
            continue;
        if (settings_.add_filter) {
            GeVector3 np, nf;
            // With the filter on, the inward normals at the contact must be parallel or opposite
            // within tn. If either normal cannot be found, the face is kept.
            if (inward_normal(const_cast<FACE*>(face), contact_p, np) && inward_normal(other, contact_f, nf)) {
                const double angle = np.GetAngle(nf, direction_angle_tolerance);
                if (angle >= tn && std::fabs(angle - std::numbers::pi) >= tn)
                    continue;
            }
        }
        faces.push_back(other);
    }
}

// Works on the last two steps, so the active face must already be in the list. Besides returning
// the line it sets the four contact points, which MakeRecord reads right after.
std::unique_ptr<GeLine> GeManualUnfold::GetContactLine()
{
    if (steps_.size() < 2)
        return nullptr;
    const auto prev = static_cast<std::size_t>(steps_[steps_.size() - 2].face);
    const auto active = static_cast<std::size_t>(steps_.back().face);
    if (edge_starts_[prev].GetSize() != edge_ends_[prev].GetSize() ||
        edge_starts_[active].GetSize() != edge_ends_[active].GetSize())
        return nullptr;
    const double t = unfolder_settings().GetToleranceToConection();
    GePointArray prev_starts, prev_ends, active_starts, active_ends;
    for (int a = 0; a < edge_starts_[prev].GetSize(); ++a) {
        const GeLine pl(edge_starts_[prev][a], edge_ends_[prev][a]);
        for (int b = 0; b < edge_starts_[active].GetSize(); ++b) {
            const GeLine al(edge_starts_[active][b], edge_ends_[active][b]);
            std::unique_ptr<GeLine> overlap;
            // Overlapping pairs are gathered because a contact may be split: one edge from 0 to 10
            // against edges from 0 to 4 and 6 to 10 gives the ends 0 and 10 for both faces.
            if (!pl.GetOverlap(&al, overlap, t, 2) || overlap == nullptr)
                continue;
            prev_starts.Add(edge_starts_[prev][a]);
            prev_ends.Add(edge_ends_[prev][a]);
            active_starts.Add(edge_starts_[active][b]);
            active_ends.Add(edge_ends_[active][b]);
        }
    }
    if (prev_starts.GetSize() == 0)
        return nullptr;
    extreme_points(prev_starts, prev_ends, prev_contact_start_, prev_contact_end_);
    extreme_points(active_starts, active_ends, active_contact_start_, active_contact_end_);
    const GeLine prev_line(prev_contact_start_, prev_contact_end_);
    const GeLine active_line(active_contact_start_, active_contact_end_);
    std::unique_ptr<GeLine> overlap;
    if (!prev_line.GetOverlap(&active_line, overlap, t, 2))
        return nullptr;
    return overlap;
}

// The caller takes ownership of the record and stores it in a step, from where ReleaseRecord
// deletes it. Without a contact line, as for the first step, the record is given no chain points
// and no connection point.
GeUnfoldFace* GeManualUnfold::MakeRecord(FACE* face, int direction, GeUnfoldFace* previous)
{
    auto record = std::make_unique<GeUnfoldFace>();
    record->SetFace(face, true);
    record->SetSide(direction, false);
    record->SetMode("MANUAL");
    if (std::unique_ptr<GeLine> line = GetContactLine()) {
        if (GetFaceKind(face) == face_kind_plane)
            record->SetConnectionLine(line->GetStart(), line->GetEnd());
        record->SetChainPoints({prev_contact_start_, prev_contact_end_, active_contact_start_, active_contact_end_});
        record->SetConnectionPoint(line->GetStart().Add(line->GetEnd()).Scaled(0.5));
    }
    record->SetPrevious(previous);
    record->SetTolerance(settings_.bend_lines_tolerance, false);
    record->SetFaceAndSettings(face, snap_on_face_only, 4, 2, settings_.bend_line_count);
    record->SetShowBendLines(settings_.show_bend_lines);
    return record.release();
}

void GeManualUnfold::MakeStep(FACE* face, int index, bool from_list)
{
    ManualStep step;
    step.face = index;
    // Read before the face joins the used faces, or a new face would look like a return.
    step.relation = GetRelation(face);
    step.kind = GetFaceKind(face);
    active_face_ = face;
    active_index_ = index;
    int earlier = -1;
    // Looks for active_index_, set just above. The new step is not in the list yet, so a hit is an
    // earlier visit.
    if (FindActiveStep(earlier, true)) {
        // A return shares the first visit's data and record.
        const ManualStep& first = steps_[static_cast<std::size_t>(earlier)];
        step.direction = first.direction;
        step.point = first.point;
        step.vector = first.vector;
        step.record = first.record;
    } else {
        step.point = get_face_centre_and_normal(face, step.vector);
        // Faces from a list and round faces get their direction from the side the material is on;
        // of the faces picked singly, a spline goes by its sense and a plane starts with 2.
        if (from_list || is_round(step.kind))
            step.direction = direction_by_angle(face, step.point, step.vector);
        else if (step.kind == face_kind_spline)
            step.direction = face->sense() == FORWARD ? 2 : 1;
        else
            step.direction = 2;
        // The record chains to the record before; its contact line is
        // looked for with the new step in place.
        GeUnfoldFace* previous = GetLastFaceRecord();
        // The previous record had to be fetched before this push, because GetLastFaceRecord reads
        // the last step, which is now the new one.
        steps_.push_back(step);
        steps_.back().record = MakeRecord(face, step.direction, previous);
        AddActiveToUsed();
        return;
    }
    steps_.push_back(step);
    AddActiveToUsed();
}

void GeManualUnfold::StepToFace(FACE* face)
{
    int index = -1;
    if (!FindCandidate(face, index))
        return;
    MakeStep(face, index, false);
    UpdateNextFaces();
}

bool GeManualUnfold::BuildFromFaceList(const std::vector<FACE*>& faces)
{
    if (candidates_.empty())
        return false;
    for (std::size_t n = 0; n < faces.size(); ++n) {
        int index = -1;
        if (!FindCandidate(faces[n], index))
            continue;
        MakeStep(faces[n], index, true);
        // Naming the next list face as the sole next face makes GetRelation call it a continuation
        // without an edge search. The list A, B, A, C gives start, continuation, return,
        // continuation.
        if (n + 1 < faces.size())
            next_faces_ = {faces[n + 1]};
        else
            UpdateNextFaces();
    }
    return true;
}

void GeManualUnfold::CutBackToFace(FACE* face)
{
    int index = -1;
    if (!FindCandidate(face, index))
        return;
    const auto first = std::find_if(steps_.begin(), steps_.end(), [&](const ManualStep& s) { return s.face == index; });
    if (first == steps_.end())
        return;
    // The first visit goes as well: with steps A, B, C, B, a cut back to B leaves A.
    const auto keep = static_cast<std::size_t>(first - steps_.begin());
    while (steps_.size() > keep) {
        GeUnfoldFace* record = steps_.back().record;
        steps_.pop_back();
        ReleaseRecord(record);
    }
    // The active face and the used faces are rebuilt before the search for next faces, which reads
    // both. With no step left they are empty, and the next face taken is a start again.
    active_face_ = steps_.empty() ? nullptr : GetCandidate(steps_.back().face);
    active_index_ = steps_.empty() ? -1 : steps_.back().face;
    used_faces_.clear();
    for (const ManualStep& s : steps_)
        if (FACE* f = GetCandidate(s.face); f != nullptr && !IsUsed(f))
            used_faces_.push_back(f);
    next_faces_.clear();
    UpdateNextFaces();
}

void GeManualUnfold::SetStepDirection(int index, int direction)
{
    if (index >= 0 && index < GetStepCount())
        steps_[static_cast<std::size_t>(index)].direction = direction;
}

GeUnfoldFace* GeManualUnfold::GetLastFaceRecord() const { return steps_.empty() ? nullptr : steps_.back().record; }

std::vector<FACE*> GeManualUnfold::GetSelectableFaces(bool include_last) const
{
    std::vector<FACE*> faces;
    const int last_face = steps_.empty() ? -1 : steps_.back().face;
    const std::size_t count = include_last || steps_.empty() ? steps_.size() : steps_.size() - 1;
    auto* self = const_cast<GeManualUnfold*>(this);
    // FindAdjoiningFaces can raise the gap, so it is saved here and put back after the loop;
    // asking for the choice must not alter the engine's tolerance.
    const double gap = largest_contact_gap_;
    for (std::size_t n = 0; n < count; ++n) {
        const ManualStep& s = steps_[n];
        FACE* face = GetCandidate(s.face);
        if (face == nullptr || s.face == last_face || contains(faces, face))
            continue;
        std::vector<FACE*> adjoining;
        self->FindAdjoiningFaces(face, adjoining);
        if (!adjoining.empty() || s.direction != 0)
            faces.push_back(face);
    }
    self->largest_contact_gap_ = gap;
    for (FACE* face : next_faces_)
        if (!contains(faces, face))
            faces.push_back(face);
    return faces;
}

bool GeManualUnfold::FindActiveStep(int& step, bool include_last) const
{
    // The empty test keeps size() - 1 from wrapping round. The search runs from the front, so the
    // first visit is the one found.
    const std::size_t count = include_last || steps_.empty() ? steps_.size() : steps_.size() - 1;
    for (std::size_t n = 0; n < count; ++n)
        if (steps_[n].face == active_index_) {
            step = static_cast<int>(n);
            return true;
        }
    return false;
}

bool GeManualUnfold::GetActiveStepInfo(int& kind, int& direction, GePoint4& point, GeVector3& vector) const
{
    int n = -1;
    if (!FindActiveStep(n, true))
        return false;
    const ManualStep& s = steps_[static_cast<std::size_t>(n)];
    kind = s.kind;
    direction = s.direction;
    point = s.point;
    vector = s.vector;
    return true;
}

void GeManualUnfold::SetActiveDirection(int direction)
{
    // Returns hold a copy of the direction, so the visits of the active face are changed together
    // to stay in step.
    for (ManualStep& s : steps_)
        if (s.face == active_index_)
            s.direction = direction;
}

void GeManualUnfold::ReanalyseFollowingRecords()
{
    int first = -1;
    if (!FindActiveStep(first, true) || steps_[static_cast<std::size_t>(first)].record == nullptr)
        return;
    // Later visits of the active face share its record, which FlipManualDirection has analysed
    // already, so they are passed over.
    for (std::size_t n = static_cast<std::size_t>(first) + 1; n < steps_.size(); ++n)
        if (steps_[n].record != nullptr && steps_[n].face != active_index_)
            steps_[n].record->Reanalyse();
}

bool GeManualUnfold::CalculateThickness(FACE* face, double& thickness) const
{
    ENTITY_LIST faces;
    // Offers the candidates alone as possible opposite faces, so a face left out of the list
    // cannot set the thickness.
    for (FACE* candidate : candidates_)
        faces.add(candidate);
    return find_opposite_face_thickness(face, faces, thickness);
}

}  // namespace unfold_workflow
