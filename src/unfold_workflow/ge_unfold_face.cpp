// The face record's settings, links and bend line accessors. The snap points
// are computed in ge_unfold_face_snap_points.cpp.

#include "unfold_workflow/ge_unfold_face.h"

#include <cmath>

#include "platform/kernel/topology/face.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_surface.h"

namespace unfold_workflow {

GeUnfoldFace::GeUnfoldFace() = default;

// Must run whenever face_ changes: the analysis uses transform_ to bring the face's geometry into
// model coordinates and inverse_transform_ to take model points back to the face.
void GeUnfoldFace::TakeTransforms()
{
    transform_ = ge_kernel::get_owner_transform(face_);
    inverse_transform_ = transform_.inverse();
}

void GeUnfoldFace::ClearBendLines()
{
    // All seven lists go together: an analysis that leaves a face's bend
    // lines alone (a face it does not develop) must not hand out the old
    // face's marks, flags or directions.
    bend_starts_.RemoveAll();
    bend_ends_.RemoveAll();
    bend_angles_.clear();
    bend_flips_.clear();
    bend_marks_.clear();
    bend_real_.clear();
    bend_directions_.RemoveAll();
    reference_direction_ = GeVector3();
    bend_lines_valid_ = false;
}

void GeUnfoldFace::SetFace(FACE* face, bool update)
{
    if (face == nullptr)
        return;
    // AnalysedFace prefers the linked surface's face to face_, so the link has to go or the
    // analysis would carry on with the old face.
    if (surface_ != nullptr) {
        // The results belong to the surface's face: a new face starts afresh.
        surface_ = nullptr;
        snap_points_.RemoveAll();
        snap_kinds_.clear();
        ClearBendLines();
        axis_limits_set_ = false;
    }
    face_ = face;
    TakeTransforms();
    if (update)
        UpdateSnapPoints();
}

// Each value is judged alone: one out of range leaves its setting as it was and does not stop the
// others, and the answer is true either way. Passing 0 is therefore a way to keep a setting.
bool GeUnfoldFace::StoreSurfaceSettings(int snap_types, int quadrant_divisions, int curve_point_count,
                                        int bend_line_count)
{
    if (snap_types > 0 && snap_types <= snap_all_kinds)
        snap_types_ = snap_types;
    // Quadrant points need whole quarter turns here, unlike the single setter.
    if (quadrant_divisions > 3 && quadrant_divisions % 4 == 0)
        quadrant_divisions_ = quadrant_divisions;
    if (curve_point_count > 1)
        curve_point_count_ = curve_point_count;
    if (bend_line_count > 1)
        bend_line_count_ = bend_line_count;
    return true;
}

// The face follows from the surface, so a null surface leaves the record without a face, while the
// settings are still stored. The transforms come before UpdateSnapPoints so that they belong to
// the new face.
void GeUnfoldFace::SetSurface(GeSurface* surface, int snap_types, int quadrant_divisions, int curve_point_count,
                              int bend_line_count)
{
    surface_ = surface;
    face_ = surface != nullptr ? surface->GetFace() : nullptr;
    if (face_ != nullptr)
        TakeTransforms();
    StoreSurfaceSettings(snap_types, quadrant_divisions, curve_point_count, bend_line_count);
    UpdateSnapPoints();
}

void GeUnfoldFace::SetFaceAndSettings(FACE* face, int snap_types, int quadrant_divisions, int curve_point_count,
                                      int bend_line_count)
{
    surface_ = nullptr;
    if (face == nullptr)
        return;
    face_ = face;
    TakeTransforms();
    StoreSurfaceSettings(snap_types, quadrant_divisions, curve_point_count, bend_line_count);
    UpdateSnapPoints();
}

namespace {

// Stores the value when accepted and recomputes on request.
template <typename T>
bool accept(bool accepted, T& field, T value, bool update, GeUnfoldFace& record)
{
    // A refused value changes nothing and triggers no recomputation, even when update is set.
    if (!accepted)
        return false;
    // The field is a reference into the record, so storing comes first and the recomputation finds
    // the new value in place.
    field = value;
    if (update)
        record.UpdateSnapPoints();
    return true;
}

}  // namespace

bool GeUnfoldFace::SetSnapTypes(int mask, bool update)
{
    return accept(mask > 0 && mask <= snap_all_kinds, snap_types_, mask, update, *this);
}

bool GeUnfoldFace::SetQuadrantDivisions(int n, bool update)
{
    // Any count from 4 up passes here, so 6 is accepted, while StoreSurfaceSettings would ignore
    // it and take 8.
    return accept(n >= 4, quadrant_divisions_, n, update, *this);
}

bool GeUnfoldFace::SetCurvePointCount(int n, bool update)
{
    return accept(n >= 2, curve_point_count_, n, update, *this);
}

bool GeUnfoldFace::SetBendLineCount(int n, bool update) { return accept(n >= 3, bend_line_count_, n, update, *this); }

bool GeUnfoldFace::SetTolerance(double value, bool update)
{
    // Only the size is compared: 1e-9 is refused and the old tolerance stays, and a NaN fails the
    // comparison as well.
    return accept(std::fabs(value) >= 1e-8, tolerance_, value, update, *this);
}

// The side decides which way normals point in the analysis: 1 turns a flat face's normal round, 2
// turns the reference normal of a cone.
bool GeUnfoldFace::SetSide(int side, bool update) { return accept(side == 1 || side == 2, side_, side, update, *this); }

void GeUnfoldFace::SetConnectionPoint(const GePoint4& point)
{
    connection_point_ = point;
    connection_point_set_ = true;
}

void GeUnfoldFace::SetConnectionLine(const GePoint4& start, const GePoint4& end)
{
    connection_start_ = start;
    connection_end_ = end;
    connection_line_set_ = true;
}

// Point a bounds the start of each cone ruling and b its end, see GetRulingThroughPoint. Without
// an apex the old apex_ value stays in place but is not used, since apex_set_ is false.
void GeUnfoldFace::SetAxisLimits(const GePoint4& a, const GePoint4& b, bool has_apex, const GePoint4& apex)
{
    axis_limit_a_ = a;
    axis_limit_b_ = b;
    axis_limits_set_ = true;
    apex_set_ = has_apex;
    if (has_apex)
        apex_ = apex;
}

void GeUnfoldFace::SetParameterRange(const ParameterRange& range)
{
    param_range_ = range;
    param_range_set_ = true;
}

// When no range was set, range is left untouched and the caller has to look at the answer.
bool GeUnfoldFace::GetParameterRange(ParameterRange& range) const
{
    if (!param_range_set_)
        return false;
    range = param_range_;
    return true;
}

bool GeUnfoldFace::BendLinesUsable() const { return bend_lines_valid_ && !bend_starts_.IsEmpty(); }

void GeUnfoldFace::SetFirstBendLine(double angle, bool flip, const GeVector3& direction)
{
    // front() on an empty vector is undefined, so the angle and flip lists are tested themselves
    // and not only the start points.
    if (!BendLinesUsable() || bend_angles_.empty() || bend_flips_.empty())
        return;
    bend_angles_.front() = angle;
    bend_flips_.front() = flip ? 1 : 0;
    // Only the first line's direction can be replaced; SetLastBendLine leaves the directions
    // alone.
    if (!bend_directions_.IsEmpty())
        bend_directions_.SetAt(direction.ToPoint(), 0);
}

void GeUnfoldFace::SetLastBendLine(double angle, bool flip)
{
    if (!BendLinesUsable() || bend_angles_.empty() || bend_flips_.empty())
        return;
    bend_angles_.back() = angle;
    bend_flips_.back() = flip ? 1 : 0;
}

void GeUnfoldFace::SetFirstBendLineReal(bool real)
{
    if (bend_lines_valid_ && !bend_real_.empty())
        bend_real_.front() = real ? 1 : 0;
}

void GeUnfoldFace::SetLastBendLineReal(bool real)
{
    if (bend_lines_valid_ && !bend_real_.empty())
        bend_real_.back() = real ? 1 : 0;
}

GePointArray GeUnfoldFace::GetSnapPoints(std::vector<int>& kinds) const
{
    kinds.clear();
    // Kinds are matched to points by index, so lists of different length are not handed out: both
    // results come back empty.
    if (snap_points_.GetSize() != static_cast<int>(snap_kinds_.size()))
        return {};
    kinds = snap_kinds_;
    return snap_points_;
}

void GeUnfoldFace::GetBendLines(GePointArray& starts, GePointArray& ends, std::vector<double>& angles,
                                std::vector<unsigned char>& flips) const
{
    // The outputs are written only when all four lists have the same length, otherwise they keep
    // what the caller had in them. The directions are not part of the test, because a flat
    // starting face holds one direction without any bend line.
    const int n = bend_starts_.GetSize();
    if (!bend_lines_valid_ || bend_ends_.GetSize() != n || static_cast<int>(bend_angles_.size()) != n ||
        static_cast<int>(bend_flips_.size()) != n)
        return;
    starts = bend_starts_;
    ends = bend_ends_;
    angles = bend_angles_;
    flips = bend_flips_;
}

std::unique_ptr<GeLine> GeUnfoldFace::GetFirstBendLine() const
{
    if (!BendLinesUsable() || bend_ends_.IsEmpty())
        return nullptr;
    return std::make_unique<GeLine>(bend_starts_.GetAt(0), bend_ends_.GetAt(0));
}

std::unique_ptr<GeLine> GeUnfoldFace::GetLastBendLine() const
{
    // One index is used in both arrays, so unequal lengths give no line rather than a read past
    // the end.
    if (!BendLinesUsable() || bend_starts_.GetSize() != bend_ends_.GetSize())
        return nullptr;
    const int last = bend_starts_.GetSize() - 1;
    return std::make_unique<GeLine>(bend_starts_.GetAt(last), bend_ends_.GetAt(last));
}

bool GeUnfoldFace::GetBendLineRealFlags(std::vector<unsigned char>& flags) const
{
    if (!bend_lines_valid_ || bend_real_.empty())
        return false;
    flags = bend_real_;
    return true;
}

// Not const, unlike the other result getters: without valid bend lines it runs the analysis with
// the stored count and tolerance. On a flat face that can also edit the first or last bend line of
// the previous face.
bool GeUnfoldFace::GetBendLineMarks(std::vector<unsigned char>& marks)
{
    if (!bend_lines_valid_)
        Reanalyse();
    if (!bend_lines_valid_ || bend_marks_.empty())
        return false;
    marks = bend_marks_;
    return true;
}

}  // namespace unfold_workflow
