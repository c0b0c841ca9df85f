/*
 * Answers geometric questions about a flat face bounded by loops and turns those loops into edge
 * lists for the kernel. Distances come from the vector between two points and its angle to the
 * normal, with the first point found on a face standing for its plane. The tests for opposite and
 * continuing faces add conditions on the normals to that distance. Containment is decided by
 * counting loops, and the inward side of an edge by containment corrected with ray crossings.
 * ReOrderLoops records the outer loop that MakeAcisLoops prefers; without it the largest area
 * decides.
 */
#include "unfold/geometry/ge_plane_surface.h"

#include <algorithm>
#include <cmath>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// The plane-analysis tolerances of the Unfolder options (their defaults
// without an options holder), read at each call.
double plane_normal_tol()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().m_dblStructureAnalyzePlaneSurfaceNormalTol
                                        : 0.001;
}

double plane_thickness_tol()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().m_dblStructureAnalyzePlaneSurfaceThicknessTol
                                        : 0.0001;
}

// Calls fn with the start-end distance of every loop curve that has both ends.
template <typename Fn>
void for_each_chord(const GeSurface& s, Fn fn)
{
    for (int l = 0; l < s.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = s.GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            GePoint4 a, b;
            const GeCurve* c = loop->GetCurve(i);
            if (c != nullptr && c->GetStartPoint(a) && c->GetEndPoint(b))
                fn(a.DistanceTo(b));
        }
    }
}

}  // namespace

std::unique_ptr<GeEntity> GePlaneSurface::Clone() const { return ClonePlane(); }

std::unique_ptr<GePlaneSurface> GePlaneSurface::ClonePlane() const
{
    auto copy = std::make_unique<GePlaneSurface>();
    for (int i = 0; i < GetLoopCount(); ++i)
        copy->AddLoop(GetLoop(i)->CloneLoop());
    copy->normal_ = normal_;
    copy->face_area_ = face_area_;
    // The bending data is cloned, not shared, and a face without any yields a copy without any.
    if (bending_ != nullptr)
        copy->bending_ = bending_->CloneInformation();
    copy->has_source_mark_ = has_source_mark_;
    copy->source_mark_ = source_mark_;
    copy->has_measure_side_ = has_measure_side_;
    copy->measure_side_ = measure_side_;
    copy->has_outer_loop_ = has_outer_loop_;
    copy->outer_loop_ = outer_loop_;
    copy->CopySurfaceState(*this);
    return copy;
}

// Normals pointing the same way or opposite ways both count; a surface that is not a plane is
// never parallel.
bool GePlaneSurface::IsParallel(const GeSurface& other) const
{
    const auto* plane = dynamic_cast<const GePlaneSurface*>(&other);
    if (plane == nullptr)
        return false;
    const double tol = plane_normal_tol();
    return normal_.IsEqual(plane->normal_, tol) || normal_.Negated().IsEqual(plane->normal_, tol);
}

// As the planes are parallel, any point of each will do. On false, distance is left unchanged.
bool GePlaneSurface::DistanceTo(const GeSurface& other, double& distance) const
{
    GePoint4 p1, p2;
    if (!IsParallel(other) || !GetFirstPoint(p1) || !other.GetFirstPoint(p2))
        return false;
    distance = DistanceBetweenPoints(p1, p2);
    return true;
}

// Length times cosine gives the part of the vector along the normal: (3, 0, 4) against (0, 0, 1)
// is 5 times 0.8, so 4. The sign is dropped, so the side is not known.
double GePlaneSurface::DistanceBetweenPoints(const GePoint4& first, const GePoint4& other_first) const
{
    const GeVector3 v = first.Subtract(other_first);
    return std::fabs(std::cos(v.GetAngle(normal_, 1e-8)) * v.Length());
}

// For callers that already hold a first point of each face, which saves searching the loops again.
// A null point means there is none.
bool GePlaneSurface::DistanceToPlane(const GePoint4* first, const GePlaneSurface& other, const GePoint4* other_first,
                                     double& distance) const
{
    if (!IsParallel(other) || first == nullptr || other_first == nullptr)
        return false;
    distance = DistanceBetweenPoints(*first, *other_first);
    return true;
}

// Does not check that the planes are parallel; the caller must have done so.
bool GePlaneSurface::DistanceToParallelPlane(const GePoint4* first, const GePoint4* other_first,
                                             double& distance) const
{
    if (first == nullptr || other_first == nullptr)
        return false;
    distance = DistanceBetweenPoints(*first, *other_first);
    return true;
}

// Avoids the arc cosine and cosine of DistanceBetweenPoints and bounds how far the estimate may be
// from its result. For (3, 0, 4) and normal (0, 0, 1) the estimate is 4 with an error of 5e-13; an
// error of 0 means the exact number.
bool GePlaneSurface::EstimateDistanceToParallelPlane(const GePoint4* first, const GePoint4* other_first,
                                                     double& estimate, double& error) const
{
    if (first == nullptr || other_first == nullptr)
        return false;
    // The cosine DistanceBetweenPoints takes the angle of, worked out as
    // GetAngle does; where GetAngle rounds the angle to 0, a right angle or
    // pi, or meets a zero length, the exact number is cheap enough.
    constexpr double angle_tolerance = 1e-8;
    const GeVector3 v = first->Subtract(*other_first);
    const double lv = v.Length();
    const double ln = normal_.Length();
    const auto exactly = [&] {
        estimate = DistanceBetweenPoints(*first, *other_first);
        error = 0.0;
        return true;
    };
    if (lv < angle_tolerance || ln < angle_tolerance)
        return exactly();
    const double c = v.Dot(normal_) / lv / ln;
    if (std::fabs(c - 1.0) < angle_tolerance || std::fabs(c) < angle_tolerance ||
        std::fabs(c + 1.0) < angle_tolerance)
        return exactly();
    // cos(acos(c)) stays within a few units of 1e-16 of c for |c| <= 1 (both
    // functions round within an ulp, and the cosine's slope is at most 1);
    // the bound is taken a hundredfold.
    estimate = std::fabs(c) * lv;
    error = 1e-13 * lv;
    return true;
}

double GePlaneSurface::NormalTolerance() { return plane_normal_tol(); }

// Requires the distance to match the thickness, the normals to oppose each other and the other
// face to lie on the back side. With this face at z = 0, normal up and thickness 2, a downward
// face at z = -2 passes and one at z = 2 does not.
bool GePlaneSurface::IsOppositeFace(const GeSurface& other, double thickness) const
{
    double d = 0.0;
    if (!DistanceTo(other, d) || std::fabs(d - thickness) >= plane_thickness_tol())
        return false;
    const auto* plane = dynamic_cast<const GePlaneSurface*>(&other);
    if (plane == nullptr || !normal_.IsEqual(plane->normal_.Negated(), plane_normal_tol()))
        return false;
    GePoint4 p;
    // The result needs no check, as DistanceTo has already found this point.
    other.GetFirstPoint(p);
    // Unit vector from the foot on this plane to p; it equals the normal when the other face lies
    // in front.
    const GeVector3 w = p.Subtract(ProjectPoint(p)).Normalized();
    // The opposite face lies behind this one, against its normal.
    return !w.IsEqual(normal_, ge::point_tol);
}

bool GePlaneSurface::ContinuesPlane(const GeSurface& other) const
{
    const auto* plane = dynamic_cast<const GePlaneSurface*>(&other);
    double d = 0.0;
    // Stricter than IsParallel: the normals must agree in direction, so the back of a sheet does
    // not count as a continuation. The null test has to come first.
    return plane != nullptr && normal_.IsEqual(plane->normal_, plane_normal_tol()) && DistanceTo(other, d) &&
           d < plane_thickness_tol();
}

void GePlaneSurface::Transform(const GeMatrix4& m, bool flatten_z)
{
    GeSurface::Transform(m, flatten_z);
    if (bending_ != nullptr)
        bending_->Transform(m, flatten_z);
    // The point and direction belong to the face and have to move with it.
    if (has_reference_direction_) {
        reference_point_ = reference_point_.Transform(m);
        reference_direction_ = reference_direction_.TransformDirection(m);
    }
}

void GePlaneSurface::SetReferenceDirection(const GePoint4& point, const GeVector3& direction)
{
    reference_point_ = point;
    reference_direction_ = direction;
    has_reference_direction_ = true;
}

bool GePlaneSurface::GetReferenceDirection(GePoint4& point, GeVector3& direction) const
{
    if (!has_reference_direction_)
        return false;
    point = reference_point_;
    direction = reference_direction_;
    return true;
}

double GePlaneSurface::DistanceToPoint(const GePoint4& p) const
{
    GePoint4 a;
    return DistanceToPoint(GetFirstPoint(a) ? &a : nullptr, p);
}

// Returns 0 when there is no first point, which cannot be told from a point lying on the plane.
double GePlaneSurface::DistanceToPoint(const GePoint4* first, const GePoint4& p) const
{
    if (first == nullptr)
        return 0.0;
    const GeVector3 v = p.Subtract(*first);
    // Nearly coincident points have no dependable angle, so their distance is returned as it is.
    if (v.Length() < 1e-6)
        return v.Length();
    return std::fabs(std::cos(v.GetAngle(normal_, 1e-8)) * v.Length());
}

GePoint4 GePlaneSurface::ProjectPoint(const GePoint4& p) const
{
    GePoint4 a;
    return ProjectPoint(GetFirstPoint(a) ? &a : nullptr, p);
}

// The distance has no sign, so p is shifted both ways and the result nearer the plane is kept. For
// the plane z = 0 and p at z = 3 the candidates are z = 6 and z = 0. The normal must have unit
// length for the shift to equal d; without a first point d is 0 and p comes back unchanged.
GePoint4 GePlaneSurface::ProjectPoint(const GePoint4* first, const GePoint4& p) const
{
    const double d = DistanceToPoint(first, p);
    const GePoint4 p1 = p.AddVector(normal_.Scaled(d));
    const GePoint4 p2 = p.AddVector(normal_.Scaled(-d));
    return DistanceToPoint(first, p2) <= DistanceToPoint(first, p1) ? p2 : p1;
}

int GePlaneSurface::FindLargestLoop() const
{
    int best = -1;
    // Starts far below zero so that a loop with zero or moderately negative area can still be
    // chosen. The first of equal loops wins, and -1 means there are no loops.
    double largest = -1000000.0;
    for (int i = 0; i < GetLoopCount(); ++i) {
        const double area = GetLoop(i)->GetArea(normal_);
        if (area > largest) {
            largest = area;
            best = i;
        }
    }
    return best;
}

// Appends the outer loop's edges first, then those of the other loops. On false edge_lists may
// already have received some lists, so the caller has to look at the result before using them.
bool GePlaneSurface::MakeAcisLoops(std::vector<ENTITY_LIST>& edge_lists) const
{
    switch (m_state) {
    case 8:
    case 32:
    case 64:
    case 128:
    case 264:
    case 528:
        break;
    default:
        return false;
    }
    const int outer = has_outer_loop_ ? outer_loop_ : FindLargestLoop();
    // Covers the -1 from FindLargestLoop as well as a recorded index that no longer fits the loop
    // count.
    if (outer < 0 || outer >= GetLoopCount())
        return false;
    static constexpr const char* bad_entities = "Bad entities found. Unfolded\ngeometry incomplete.";
    ENTITY_LIST edges;
    if (!GetLoop(outer)->CollectAcisEdges(edges)) {
        services::message_box(bad_entities);
        return false;
    }
    edge_lists.push_back(edges);
    bool complete = true;
    for (int i = 0; i < GetLoopCount(); ++i) {
        if (i == outer)
            continue;
        // The list is reused, so without clearing it a hole would also carry the edges of the loop
        // before it.
        edges.clear();
        if (GetLoop(i)->CollectAcisEdges(edges)) {
            edge_lists.push_back(edges);
        } else {
            // A hole that cannot be made would leave a flat part without it.
            services::message_box(bad_entities);
            complete = false;
        }
    }
    return complete;
}

bool GePlaneSurface::HasOverlappingStraightEdge(const ENTITY_LIST& edges, double straightness_tol,
                                                double overlap_tol) const
{
    if (edges.iteration_count() == 0)
        return false;
    // Keeps a zero or negative tolerance from the caller from making the comparison meaningless.
    straightness_tol = std::max(straightness_tol, 1e-8);
    overlap_tol = std::max(overlap_tol, 1e-8);
    for (int i = 0; i < GetLoopCount(); ++i)
        if (GetLoop(i)->OverlapsStraightEdge(edges, straightness_tol, overlap_tol))
            return true;
    return false;
}

// Each loop containing p flips the answer: inside the outer loop only gives true, inside a hole as
// well flips it back to false. The order of the loops does not matter.
bool GePlaneSurface::IsPointInFace(const GePoint4& p) const
{
    bool inside = false;
    for (int i = 0; i < GetLoopCount(); ++i)
        if (GetLoop(i)->IsPointInside(p))
            inside = !inside;
    return inside;
}

// A line through the joint of two curves can meet both there, so coinciding points are merged
// before counting. points is replaced, not extended.
int GePlaneSurface::CountRayCrossings(const GePoint4& p, const GeVector3& d, GePointArray& points) const
{
    double tol = get_fuzz();
    double shortest = 1e15;
    for_each_chord(*this, [&shortest](double d) {
        if (d >= 1e-8 && d < shortest)
            shortest = d;
    });
    // Ties the merging distance to the smallest edge so that separate crossings are not joined: a
    // shortest chord of 0.002 limits it to 0.0002. With no usable chord the general tolerance
    // stands.
    if (0.1 * shortest < tol)
        tol = 0.1 * shortest;
    GePointArray crossings;
    for (int l = 0; l < GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i)
            if (const GeCurve* c = loop->GetCurve(i))
                c->IntersectLine(p, d, crossings);
    }
    points = crossings.RemoveDuplicates(tol);
    return points.GetSize();
}

// Works in the xy plane, since the chord is turned about z. q receives a unit vector perpendicular
// to the chord, and is left alone when the curve is null or lacks an end.
bool GePlaneSurface::GetInwardDirection(const GeCurve* curve, GeVector3& q) const
{
    GePoint4 s, e;
    if (curve == nullptr || !curve->GetStartPoint(s) || !curve->GetEndPoint(e))
        return false;
    double m = 0.0;
    for_each_chord(*this, [&m](double d) {
        if (d > 1e-8 && d > m)
            m = d;
    });
    const GePoint4 mid = s.AddVector(e.Subtract(s).Scaled(0.5));
    const GeVector3 z(0.0, 0.0, 1.0);
    GeVector3 w = s.Subtract(e);
    w.Rotate(ge::half_pi, z);
    // A thousand times the longest chord should carry the point well past the face; with 10 as the
    // longest, it lies 10000 away.
    const double reach = 1000.0 * std::max(w.Length(), m);
    const GePoint4 far_point = mid.AddVector(w.Normalized().Scaled(reach));
    // w leads to the far point, so it points inward only if that point is in the face; otherwise
    // its opposite is taken.
    GeVector3 result = IsPointInFace(far_point) ? w : w.Negated();
    result.Normalize();
    // A ray slightly off the chord's normal, so it does not run along a
    // neighbouring edge: an odd number of crossings before the far point
    // means the far point's side was misjudged.
    GeVector3 k = w.Normalized();
    k.Rotate(0.02150825087768676, z);
    GePointArray crossings;
    CountRayCrossings(mid, k, crossings);
    // Crossings beyond the far point say nothing about the stretch between it and the edge, so
    // they are left out.
    const double limit = far_point.DistanceTo(mid);
    int nearer = 0;
    for (const GePoint4& c : crossings.Points())
        if (c.DistanceTo(mid) < limit)
            ++nearer;
    if (nearer % 2 == 1)
        result = result.Negated();
    q = result;
    return true;
}

// Stops at the first loop that cannot be ordered; loops before it have then already been changed
// and the recorded outer loop is not updated.
bool GePlaneSurface::ReOrderLoops()
{
    if (GetLoopCount() == 0)
        return false;
    for (int i = 0; i < GetLoopCount(); ++i)
        if (!GetLoop(i)->ReOrder())
            return false;
    int outer = -1;
    // The outer loop is the one with the longest bounding box diagonal, the first one on a tie.
    // Loops without any extent are never chosen.
    double largest = 1e-16;
    for (int i = 0; i < GetLoopCount(); ++i) {
        GePoint4 lo, hi;
        GetLoop(i)->GetBoundingBox(lo, hi);
        const double diagonal = hi.Subtract(lo).Length();
        if (diagonal > largest) {
            largest = diagonal;
            outer = i;
        }
    }
    if (outer < 0) {
        // Clearing the flag makes MakeAcisLoops choose by area instead of using an old index.
        has_outer_loop_ = false;
        return false;
    }
    outer_loop_ = outer;
    has_outer_loop_ = true;
    // Has to wait until the outer loop is known, since that one alone keeps the direction ReOrder
    // gave it.
    for (int i = 0; i < GetLoopCount(); ++i)
        if (i != outer)
            GetLoop(i)->ReverseLines();
    return true;
}
