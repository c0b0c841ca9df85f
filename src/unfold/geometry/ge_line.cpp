/*
 * Holds a straight segment as two end points, works out direction, length and midpoint from them
 * on request, and answers overlap, crossing and projection questions. The overlap tests share one
 * path: align_segments turns both segments the same way, ProjectPoint brings one onto the other's
 * line, and order_segments puts the one that starts first in front, so that comparing distances is
 * enough. Crossings come from GetIntersection, which treats lines as infinite; its callers narrow
 * the result with IsPointOnSegment. The source points are a second pair of ends that moves with
 * the segment, and clones share the kernel edge pointer.
 */
#include "unfold/geometry/ge_line.h"

#include <cmath>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_dxf.h"
#include "unfold/geometry/ge_kernel.h"

namespace {

bool is_finite(const GePoint4& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The two segments of an overlap test with their unit directions, the
// other's ends swapped when it runs the opposite way. False when the lines
// are degenerate or not parallel within tol.
struct SegmentPair {
    GePoint4 s1, e1, s2, e2;
    GeVector3 d1, d2;
};

bool align_segments(const GeLine& self, const GeLine* other, double tol, SegmentPair& pair)
{
    if (other == nullptr || self.GetLength() < ge::zero_length || other->GetLength() < ge::zero_length)
        return false;
    pair = {self.GetStart(), self.GetEnd(),       other->GetStart(),
            other->GetEnd(), self.GetDirection(), other->GetDirection()};
    // The angle runs from 0 to pi, so tol acts here as an angle in radians, while the callers also
    // use it as a distance.
    const double a = pair.d1.GetAngle(pair.d2, ge::zero_length);
    const bool same = std::fabs(a) < tol;
    const bool opposite = std::fabs(a - ge::pi) < tol;
    if (!same && !opposite)
        return false;
    if (opposite)
        std::swap(pair.s2, pair.e2);
    return true;
}

// The direction tests and the exchange of roles shared by the overlap
// predicates: both ends of the second segment must lie along d1 from s1,
// and the segment that starts first becomes the first.
bool order_segments(SegmentPair& p, double tol)
{
    // When an end of the second segment coincides with s1 it gives no direction, so the other
    // end's direction stands in for it below.
    const GeVector3 u1 = p.s2.Subtract(p.s1).Normalized();
    const GeVector3 u2 = p.e2.Subtract(p.s1).Normalized();
    const GeVector3 a = u1.Length() >= ge::zero_length ? u1 : u2;
    const GeVector3 b = u2.Length() >= ge::zero_length ? u2 : u1;
    const auto along = [&](const GeVector3& v) { return v.IsEqual(p.d1, tol) || v.IsEqual(p.d1.Negated(), tol); };
    if (!along(a) || !along(b))
        return false;
    // The second segment starts behind s1, so the roles change. With the first from 0 to 10 and
    // the second from -3 to 5, the first becomes -3 to 5 and the second 0 to 10.
    if (u1.IsEqual(p.d1.Negated(), tol)) {
        std::swap(p.s1, p.s2);
        std::swap(p.e1, p.e2);
    }
    return true;
}

}  // namespace

GeLine::GeLine(EDGE* edge)
{
    if (edge == nullptr)
        return;
    const SPAtransf t = ge_kernel::get_owner_transform(edge);
    start_ = GePoint4(edge->start_pos() * t);
    end_ = GePoint4(edge->end_pos() * t);
    // The edge itself is not kept: edge_ stays null until MakeAcisEdge makes one.
    SetSourcePoints(start_, end_);
}

std::unique_ptr<GeCurve> GeLine::CloneCurve() const
{
    auto copy = std::make_unique<GeLine>(start_, end_);
    copy->CopyAppearance(*this);
    copy->source_start_ = source_start_;
    copy->source_end_ = source_end_;
    copy->has_source_points_ = has_source_points_;
    // Only the pointer is copied, so both lines refer to the same kernel edge.
    copy->edge_ = edge_;
    return copy;
}

int GeLine::WriteDxf(std::string& file, int, int& handle) const
{
    ge_dxf::AppendEntityHeader(file, "LINE", handle);
    ge_dxf::AppendPoint(file, 10, start_);
    ge_dxf::AppendPoint(file, 11, end_);
    // A group code 0 announces the next entity, so whatever is appended next must begin with the
    // value that belongs to it.
    file += "  0\n";
    return 1;
}

void GeLine::GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const
{
    minimum = {std::fmin(start_.x, end_.x), std::fmin(start_.y, end_.y), std::fmin(start_.z, end_.z), 0.0};
    maximum = {std::fmax(start_.x, end_.x), std::fmax(start_.y, end_.y), std::fmax(start_.z, end_.z), 0.0};
}

void GeLine::Translate(const GeVector3& offset)
{
    start_ = start_.AddVector(offset);
    end_ = end_.AddVector(offset);
    if (has_source_points_) {
        source_start_ = source_start_.AddVector(offset);
        source_end_ = source_end_.AddVector(offset);
    }
}

bool GeLine::Transform(const GeMatrix4& m, bool flatten_z)
{
    start_ = start_.Transform(m);
    end_ = end_.Transform(m);
    // Only the segment is flattened; the source points keep their transformed z.
    if (flatten_z) {
        start_.z = 0.0;
        end_.z = 0.0;
    }
    if (has_source_points_) {
        source_start_ = source_start_.Transform(m);
        source_end_ = source_end_.Transform(m);
    }
    return true;
}

bool GeLine::GetStartPoint(GePoint4& p) const
{
    p = start_;
    return true;
}

bool GeLine::GetEndPoint(GePoint4& p) const
{
    p = end_;
    return true;
}

// Treats direction as a ray from origin and adds at most one point to out, returning how many were
// added.
int GeLine::IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const
{
    if (GetLength() < ge::zero_length || direction.Length() < ge::zero_length)
        return 0;
    const GeLine ray(origin, origin.AddVector(direction));
    GePoint4 x;
    if (GetIntersection(ray, x)) {
        // The crossing is ahead when it is no nearer to the point one step back than to the one a
        // step forward. With origin 0 and step 1, a crossing at 3 is 4 from -1 and 2 from 1, so it
        // counts; one at -3 does not. A crossing at the origin itself is excluded below.
        const bool ahead = x.DistanceTo(origin.SubtractVector(direction)) >= x.DistanceTo(origin.AddVector(direction));
        if (IsPointOnSegment(x, ge::segment_tol) && !x.AsVector().IsEqual(origin, ge::point_tol) && ahead) {
            out.Add(x);
            return 1;
        }
        return 0;
    }
    // No crossing means parallel or skew. Only a segment on the ray's own line passes both tests
    // that follow, and its midpoint stands for the whole shared stretch.
    const double a = GetDirection().GetAngle(direction.Normalized(), ge::zero_length);
    GePoint4 foot;
    const bool along = std::fabs(a) < ge::zero_length || std::fabs(a - ge::pi) < ge::zero_length;
    // ProjectPoint's -1 for a short line would pass this comparison; the length check at the top
    // rules it out.
    if (along && ProjectPoint(origin, foot) < ge::zero_length) {
        out.Add(GetMidPoint());
        return 1;
    }
    return 0;
}

bool GeLine::MakeAcisEdge(bool only_active, double)
{
    if (only_active && !IsActive())
        return false;
    // Infinite or NaN coordinates never reach the kernel, and clearing edge_ keeps an edge from an
    // earlier call from passing for the current one.
    if (!is_finite(start_) || !is_finite(end_)) {
        edge_ = nullptr;
        return false;
    }
    EDGE* made = nullptr;
    if (!api_mk_ed_line(start_.ToPosition(), end_.ToPosition(), made).ok())
        made = nullptr;
    edge_ = made;
    return edge_ != nullptr;
}

GePoint4 GeLine::GetMidPoint() const { return start_.AddVector(GetDirection().Scaled(GetLength() / 2.0)); }

GeVector3 GeLine::GetDirection() const { return end_.Subtract(start_).Normalized(); }

double GeLine::GetLength() const { return end_.Subtract(start_).Length(); }

void GeLine::SetSourcePoints(const GePoint4& start, const GePoint4& end)
{
    source_start_ = start;
    source_end_ = end;
    has_source_points_ = true;
}

bool GeLine::GetSourcePoints(GePoint4& start, GePoint4& end) const
{
    if (!has_source_points_)
        return false;
    start = source_start_;
    end = source_end_;
    return true;
}

bool GeLine::HasSameEndPoints(const GeLine* other, double tol) const
{
    if (other == nullptr)
        return false;
    // Each end may match either end of the other line, so direction does not matter.
    const auto near = [tol](const GePoint4& a, const GePoint4& b) { return a.DistanceTo(b) < tol; };
    return (near(start_, other->start_) || near(start_, other->end_)) &&
           (near(end_, other->start_) || near(end_, other->end_));
}

bool GeLine::IsOverlapping(const GeLine* other, double tol) const
{
    SegmentPair p;
    if (!align_segments(*this, other, tol, p))
        return false;
    if (p.s2.DistanceTo(p.s1) < tol && p.e2.DistanceTo(p.e1) < tol)
        return true;
    // ProjectPoint writes only x, y and z, so starting from copies keeps each point's w.
    GePoint4 fs = p.s2;
    GePoint4 fe = p.e2;
    const double ds = ProjectPoint(p.s2, fs);
    const double de = ProjectPoint(p.e2, fe);
    if (ds >= tol || de >= tol)
        return false;
    p.s2 = fs;
    p.e2 = fe;
    if (!order_segments(p, tol))
        return false;
    // After ordering, the second segment starts o along the first, whose length is g. A start at 4
    // on a length of 10 overlaps; a start at 10 only touches and does not count.
    const double g = p.e1.DistanceTo(p.s1);
    const double o = p.s2.DistanceTo(p.s1);
    return o <= g && std::fabs(o - g) >= ge::zero_length;
}

bool GeLine::IsOverlappingAny(const GePointArray& starts, const GePointArray& ends, double tol) const
{
    if (starts.IsEmpty() || starts.GetSize() != ends.GetSize())
        return false;
    for (int i = 0; i < starts.GetSize(); ++i) {
        // A candidate too short to have a direction is refused by align_segments and counts as no
        // overlap.
        const GeLine candidate(starts[i], ends[i]);
        if (IsOverlapping(&candidate, tol))
            return true;
    }
    return false;
}

bool GeLine::GetOverlap(const GeLine* other, std::unique_ptr<GeLine>& overlap, double tol, int type) const
{
    overlap.reset();
    SegmentPair p;
    if (!align_segments(*this, other, tol, p))
        return false;
    if (p.s2.AsVector().IsEqual(p.s1, tol) && p.e2.AsVector().IsEqual(p.e1, tol)) {
        overlap = type == 2 ? std::make_unique<GeLine>(p.s2, p.e2) : std::make_unique<GeLine>(p.s1, p.e1);
        return true;
    }
    // The segment that is moved decides where the result lies: type 2 projects this line onto the
    // other, any other value projects the other onto this one. d1 is then taken afresh, since
    // order_segments measures against it.
    if (type == 2) {
        GePoint4 fs = p.s1;
        GePoint4 fe = p.e1;
        if (other->ProjectPoint(p.s1, fs) > tol || other->ProjectPoint(p.e1, fe) > tol)
            return false;
        p.s1 = fs;
        p.e1 = fe;
        p.d1 = fe.Subtract(fs).Normalized();
    } else {
        GePoint4 fs = p.s2;
        GePoint4 fe = p.e2;
        if (ProjectPoint(p.s2, fs) > tol || ProjectPoint(p.e2, fe) > tol)
            return false;
        p.s2 = fs;
        p.e2 = fe;
        p.d2 = fe.Subtract(fs).Normalized();
    }
    if (!order_segments(p, tol))
        return false;
    const double g = p.e1.DistanceTo(p.s1);
    const double o = p.s2.DistanceTo(p.s1);
    if (o > g || std::fabs(o - g) < ge::zero_length)
        return false;
    // The overlap begins at the later start and stops at whichever end comes first. Segments 0 to
    // 10 and 4 to 14 give k = 14 and g = 10, so the result runs from 4 to 10.
    const double k = p.e2.DistanceTo(p.s1);
    overlap = std::make_unique<GeLine>(p.s2, k > g ? p.e1 : p.e2);
    return true;
}

bool GeLine::GetIntersection(const GeLine& other, GePoint4& point) const
{
    if (GetLength() < ge::zero_length || other.GetLength() < ge::zero_length)
        return false;
    // Both directions point from end to start, so t and s below are negative towards the end.
    const GeVector3 d1 = start_.Subtract(end_).Normalized();
    const GeVector3 d2 = other.start_.Subtract(other.end_).Normalized();
    if (d1.IsEqual(d2, ge::point_tol) || d1.IsEqual(d2.Negated(), ge::point_tol))
        return false;
    // The nearest points of the two lines; lines that do not meet within
    // 1e-7 (skew lines) have no crossing.
    const GeVector3 w0 = start_.Subtract(other.start_);
    // Closest points of two lines with unit directions; the denominator falls to zero as they
    // become parallel. For (0,0)-(2,0) and (1,-1)-(1,1), b = 0, d = 1 and e = -1, so t = -1 and s
    // = -1, and both points are (1,0).
    const double b = d1.Dot(d2);
    const double denominator = 1.0 - b * b;
    if (std::fabs(denominator) < 1e-18)
        return false;
    const double d = d1.Dot(w0);
    const double e = d2.Dot(w0);
    const double t = (b * e - d) / denominator;
    const double s = (e - b * d) / denominator;
    const GePoint4 crossing = start_.AddVector(d1.Scaled(t));
    const GePoint4 on_other = other.start_.AddVector(d2.Scaled(s));
    if (crossing.DistanceTo(on_other) >= ge::point_tol)
        return false;
    point = {crossing.x, crossing.y, crossing.z, 0.0};
    return true;
}

bool GeLine::GetSegmentIntersection(const GeLine& other, GePoint4& point) const
{
    // A local takes the crossing so that point stays untouched when it lies off either segment.
    GePoint4 x;
    if (!GetIntersection(other, x) || !IsPointOnSegment(x, ge::segment_tol) ||
        !other.IsPointOnSegment(x, ge::segment_tol))
        return false;
    point = x;
    return true;
}

bool GeLine::IsPointOnSegment(const GePoint4& p, double tol) const
{
    const double length = GetLength();
    if (length < ge::zero_length)
        return p.DistanceTo(start_) < tol;
    double distance = 0.0;
    if (!p.DistanceToLine(end_.Subtract(start_), start_, distance) || distance >= tol)
        return false;
    // Between the ends the two distances add up to the length, while a point 1 past the end adds
    // 2, so the slack there is about tol / 2. The line distance is tested first because this sum
    // hardly notices a sideways offset: 0.01 off the middle of a length of 10 adds only 0.00002.
    return std::fabs(p.DistanceTo(start_) + p.DistanceTo(end_) - length) < tol;
}

bool GeLine::IsPointOnLine(const GePoint4& p, double tol) const
{
    double distance = 0.0;
    return p.DistanceToLine(end_.Subtract(start_), start_, distance) && distance < tol;
}

double GeLine::ProjectPoint(const GePoint4& p, GePoint4& foot) const
{
    const GeVector3 d = end_.Subtract(start_);
    const double len2 = d.Dot(d);
    if (std::sqrt(len2) < ge::zero_length)
        return -1.0;
    // t is a fraction of the segment and is not clamped, so the foot may lie beyond the ends. For
    // (0,0)-(4,0) and p = (6,3), t = 24 / 16 = 1.5, the foot is (6,0) and the distance 3. p and
    // foot must be separate objects, because foot is written before the distance is measured.
    const double t = d.Dot(p.Subtract(start_)) / len2;
    foot.x = start_.x + t * d.x;
    foot.y = start_.y + t * d.y;
    foot.z = start_.z + t * d.z;
    return foot.Subtract(p).Length();
}
