/*
 * Represents a circular arc by centre, radius, normal and two angles, and derives its points,
 * chords, line crossings, DXF text and kernel edge from them. The angles are measured in the frame
 * that GetPlaneFrame builds from centre and normal, so they have a meaning only together with
 * those two. Code that changes the centre or normal must therefore set the angles again from
 * points, as the edge constructor and Transform do. The arc runs counterclockwise about its normal
 * from start to end, and a start above the end means that it crosses the jump in the angle range.
 */
#include <cmath>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/c_locale.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_dxf.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"

GeArc::GeArc(EDGE* edge)
{
    GePoint4 c;
    double r = 0.0;
    GeVector3 n;
    bool closed = true;
    // closed starts as true, so an edge is taken only when it is positively reported as open.
    // Otherwise the members keep their initial values.
    if (!ReadCircularEdge(edge, c, r, n, closed) || closed)
        return;
    centre_ = c;
    radius_ = r;
    normal_ = n;
    const SPAtransf t = ge_kernel::get_owner_transform(edge);
    // Centre and normal must be set by now, because the angles are read in the frame they define.
    SetStartAngleFromPoint(GePoint4(edge->start_pos() * t));
    SetEndAngleFromPoint(GePoint4(edge->end_pos() * t));
}

std::unique_ptr<GeCurve> GeArc::CloneCurve() const
{
    auto copy = std::make_unique<GeArc>(centre_, radius_, normal_, start_angle_, end_angle_);
    // The copy refers to the same kernel edge; no second edge is made.
    copy->edge_ = edge_;
    return copy;
}

GeMatrix4 GeArc::GetPlaneFrame() const
{
    GeMatrix4 frame;
    const GeVector3 z(0, 0, 1);
    const GeMatrix4 turned_over(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    if (normal_.IsEqual(z, ge::point_tol)) {
        // identity rotation
    } else if (normal_.IsEqual(z.Negated(), ge::point_tol)) {
        frame = turned_over;
    } else {
        // The rows of the frame are its x axis, y axis, normal and origin, for points multiplied
        // from the left. A normal of (1, 0, 0) gives a = (0, 1, 0) and b = (0, 0, 1), so angle 0
        // points along y and a quarter turn along z.
        const GeVector3 across = z.Cross(normal_);
        if (across.x == 0.0 && across.y == 0.0 && across.z == 0.0) {
            frame = turned_over;
        } else {
            const GeVector3 a = across.Normalized();
            const GeVector3 b = normal_.Cross(a);
            frame = GeMatrix4(a.x, a.y, a.z, 0, b.x, b.y, b.z, 0, normal_.x, normal_.y, normal_.z, 0, 0, 0, 0, 1);
        }
    }
    frame.m[3][0] = centre_.x;
    frame.m[3][1] = centre_.y;
    frame.m[3][2] = centre_.z;
    return frame;
}

bool GeArc::GetInversePlaneFrame(GeMatrix4& inverse) const { return GetPlaneFrame().Inverse(inverse); }

// A start of 3 and an end of -3 give a sweep end of about 3.283, a short arc of 0.283 instead of a
// backward run.
double GeArc::GetSweepEnd() const { return start_angle_ > end_angle_ ? end_angle_ + ge::two_pi : end_angle_; }

GePoint4 GeArc::PointAtAngle(double angle) const
{
    return GePoint4(radius_ * std::cos(angle), radius_ * std::sin(angle), 0.0).Transform(GetPlaneFrame());
}

GePoint4 GeArc::ComputeMidPoint() const
{
    double mid = (start_angle_ + end_angle_) / 2.0;
    // The plain mean of 3 and -3 is 0, on the far side of the circle; half a turn more gives
    // 3.142, inside the arc.
    if (start_angle_ > end_angle_)
        mid += ge::pi;
    return PointAtAngle(mid);
}

bool GeArc::AngleOfPoint(const GePoint4& p, double& angle) const
{
    GeMatrix4 inverse;
    if (!GetInversePlaneFrame(inverse))
        return false;
    // Only the direction from the centre counts, so a point off the circle or out of the plane
    // still gets an angle.
    const GePoint4 local = p.Transform(inverse);
    angle = std::atan2(local.y, local.x);
    return true;
}

bool GeArc::SetStartAngleFromPoint(const GePoint4& p) { return AngleOfPoint(p, start_angle_); }

bool GeArc::SetEndAngleFromPoint(const GePoint4& p) { return AngleOfPoint(p, end_angle_); }

bool GeArc::GetStartPoint(GePoint4& p) const
{
    p = ComputeStartPoint();
    return true;
}

bool GeArc::GetEndPoint(GePoint4& p) const
{
    p = ComputeEndPoint();
    return true;
}

int GeArc::WriteDxf(std::string& file, int, int& handle) const
{
    ge_dxf::AppendEntityHeader(file, "ARC", handle);
    ge_dxf::AppendPoint(file, 10, centre_);
    file += services::c_format(" 40\n%.16f\n", radius_);
    double start = start_angle_;
    double end = end_angle_;
    if (!normal_.IsEqual(GeVector3(0, 0, 1), ge::point_tol)) {
        // Written as seen from +z: a normal of -z mirrors the arc.
        start = ge::pi - end_angle_;
        // In the turned-over frame, angle a lies at pi - a as seen from +z, and the sense of
        // travel flips, so start and end trade places. An arc from 0 to pi/2 is written as 90 to
        // 180 degrees.
        end = ge::pi - start_angle_;
        if (start < 0.0)
            start += ge::two_pi;
        if (end < 0.0)
            end += ge::two_pi;
    }
    file += services::c_format(" 50\n%.16f\n 51\n%.16f\n  0\n", start * ge::degrees_per_radian,
                               end * ge::degrees_per_radian);
    return 1;
}

bool GeArc::Transform(const GeMatrix4& m, bool flatten_z)
{
    // The three points must be taken before centre and normal change, since they are computed from
    // them.
    GePoint4 s = ComputeStartPoint().Transform(m);
    GePoint4 e = ComputeEndPoint().Transform(m);
    GePoint4 mid = ComputeMidPoint().Transform(m);
    TransformCentreAndNormal(m, flatten_z);
    if (flatten_z) {
        s.z = 0.0;
        e.z = 0.0;
        mid.z = 0.0;
    }
    SetStartAngleFromPoint(s);
    SetEndAngleFromPoint(e);
    // Start and end alone fit two arcs of the same circle. If the midpoint lands elsewhere, the
    // arc now runs the other way round, so the angles are swapped; false reports this reversal,
    // not a failure.
    if (!ComputeMidPoint().AsVector().IsEqual(mid, ge::point_tol)) {
        std::swap(start_angle_, end_angle_);
        return false;
    }
    return true;
}

GePointArray GeArc::Tessellate(double step) const
{
    GePointArray points;
    if (!(step > 0.0) || IsDegenerate())
        return points;
    const double e = GetSweepEnd();
    const GeMatrix4 frame = GetPlaneFrame();
    points.Reserve(static_cast<int>((e - start_angle_) / step) + 2);
    for (double a = start_angle_; e - a > ge::zero_length; a += step)
        points.Add(GePoint4(radius_ * std::cos(a), radius_ * std::sin(a), 0.0).Transform(frame));
    // The last chord takes up what is left of the sweep: a sweep of 1 with step 0.4 gives 0, 0.4,
    // 0.8 and then the end at 1.
    points.Add(ComputeEndPoint());
    return points;
}

int GeArc::IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const
{
    if (IsDegenerate())
        return 0;
    // The vertices of Tessellate(chord_step), ending at the exact end point.
    const double e = GetSweepEnd();
    std::vector<double> angles;
    for (double a = start_angle_; e - a > ge::zero_length; a += ge::chord_step)
        angles.push_back(a);
    const std::size_t count = angles.size();
    angles.push_back(e);
    const GeMatrix4 frame = GetPlaneFrame();
    const auto point_at = [&](int i) {
        if (static_cast<std::size_t>(i) == count)
            return ComputeEndPoint();
        const double a = angles[static_cast<std::size_t>(i)];
        return GePoint4(radius_ * std::cos(a), radius_ * std::sin(a), 0.0).Transform(frame);
    };
    GePointArray hits;
    // When the quick search near the ray gives no answer, the whole chain of chords is tested
    // instead.
    if (!ChordCrossingsNearRay(origin, direction, frame, angles, point_at, hits))
        return IntersectChords(Tessellate(ge::chord_step), origin, direction, out, &normal_);
    // A line through a vertex meets both chords that share it, which would count one crossing
    // twice.
    const GePointArray unique = hits.RemoveDuplicates(ge::point_tol);
    out.Append(unique);
    return unique.GetSize();
}

bool GeArc::MakeAcisEdge(bool only_active, double)
{
    if (only_active && !IsActive())
        return false;
    // Cleared before the attempts, so a failure does not leave an earlier edge in place; an
    // inactive arc that was skipped keeps its edge.
    edge_ = nullptr;
    if (IsDegenerate())
        return false;
    const SPAposition s = ComputeStartPoint().ToPosition();
    const SPAposition e = ComputeEndPoint().ToPosition();
    EDGE* made = nullptr;
    // The midpoint tells the kernel which of the two arcs between the end points is meant.
    if (api_curve_arc_3pt(s, ComputeMidPoint().ToPosition(), e, false, made).ok() && made != nullptr) {
        edge_ = made;
        return true;
    }
    // Three points too close together for the kernel: build it about the
    // centre in the arc's own plane, never in a default plane or as a chord.
    const SPAunit_vector normal = normal_.ToUnitVector();
    made = nullptr;
    if (api_curve_arc_center_edge(centre_.ToPosition(), s, e, &normal, made).ok() && made != nullptr)
        edge_ = made;
    return edge_ != nullptr;
}

bool GeArc::GetRadialLineCrossing(const GeLine* line, GePointArray& out) const
{
    // With the centre at the origin and the normal along +z the arc's frame is the world's, so
    // angles from the x axis compare directly with the stored ones.
    if (line == nullptr || line->GetLength() < ge::zero_length || std::fabs(radius_) < ge::zero_length ||
        !normal_.IsEqual(GeVector3(0, 0, 1), ge::point_tol) || !centre_.AsVector().IsEqual(GeVector3(), ge::point_tol))
        return false;
    const GePoint4 ls = line->GetStart();
    const GePoint4 le = line->GetEnd();
    if (std::fabs(ls.z - centre_.z) >= ge::zero_length || std::fabs(le.z - centre_.z) >= ge::zero_length)
        return false;
    const GeVector3 u1 = ls.Subtract(centre_).Normalized();
    const GeVector3 u2 = le.Subtract(centre_).Normalized();
    const GeVector3 x(1, 0, 0);
    const GeVector3 z(0, 0, 1);
    double a1 = x.GetSignedAngle(u1, z, ge::zero_length);
    double a2 = x.GetSignedAngle(u2, z, ge::zero_length);
    // Both ends must lie in the same direction from the centre; a line passing through the centre
    // to the other side differs by half a turn and is refused.
    if (std::fabs(a1 - a2) >= ge::zero_length)
        return false;
    // Snapping to the stored angles keeps rounding from shutting out a line exactly at an end of
    // the arc.
    if (std::fabs(a1 - start_angle_) < ge::zero_length)
        a1 = start_angle_;
    if (std::fabs(a2 - end_angle_) < ge::zero_length)
        a2 = end_angle_;
    if (!(a1 >= start_angle_ && a2 <= end_angle_))
        return false;
    // For radius 5 and a line from (3, 0, 0) to (8, 0, 0) this is (5, 0, 0), which lies on the
    // line; for radius 10 the point falls beyond it.
    const GePoint4 p = centre_.AddVector(u1.Scaled(radius_));
    if (!line->IsPointOnSegment(p, ge::segment_tol))
        return false;
    out.Add(p);
    return true;
}
