/*
 * Evaluates, splits into chords, transforms and turns into kernel edges an elliptic arc held as
 * centre, major axis, normal, ratio and two parameters. Points are computed in a flat local
 * system, turned by AxisRotation and placed by GetPlaneFrame; ParameterOfPoint takes the same path
 * backwards. The end parameter may be smaller than the start, which means the arc passes the point
 * where atan2 jumps from pi to -pi. The start has to be set before the end, because the end is
 * compared with it to recognise a full turn.
 */
#include "unfold/geometry/ge_ellipse.h"

#include <cmath>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_dxf.h"
#include "unfold/geometry/ge_kernel.h"

GeEllipse::GeEllipse(EDGE* edge)
{
    // Leaving here keeps the ratio at 0, which IsDegenerate reports, so such an ellipse gives no
    // chords and no edge.
    if (edge == nullptr || edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return;
    const auto* ell = static_cast<const ELLIPSE*>(edge->geometry());
    const double q = ell->radius_ratio();
    if (std::fabs(q - 1.0) < 1e-8)
        return;
    const SPAtransf t = ge_kernel::get_owner_transform(edge);
    const SPAvector major = ell->major_axis();
    SPAvector n = ell->normal();
    const SPAvector minor = (n * normalise(major)) * (major.len() * q);
    // The parameter grows counter-clockwise about the normal, so a reversed edge needs the
    // opposite normal to run from its own start to its end.
    if (edge->sense() == REVERSED)
        n = -n;
    const SPAvector major_t = major * t;
    const SPAvector minor_t = minor * t;
    // The ratio is taken from the transformed axes: a body stretched more
    // along one axis than the other changes it (and may make the minor axis
    // the major one).
    if (minor_t.len() >= major_t.len()) {
        // With a major radius of 10 and ratio 0.8, a stretch by 2 along the minor axis gives
        // lengths 10 and 16: the old minor axis becomes the major one and the ratio 10 / 16 =
        // 0.625.
        major_axis_ = GeVector3(minor_t);
        ratio_ = major_t.len() / minor_t.len();
    } else {
        major_axis_ = GeVector3(major_t);
        ratio_ = minor_t.len() / major_t.len();
    }
    centre_ = GePoint4(ell->centre() * t);
    normal_ = GeVector3(SPAvector(normalise(n * t)));
    SetStartParameterFromPoint(GePoint4(edge->start_pos() * t));
    SetEndParameterFromPoint(GePoint4(edge->end_pos() * t));
}

// The copy shares the kernel edge pointer, while colour, active flag, mark, tag and id start at
// their defaults.
std::unique_ptr<GeCurve> GeEllipse::CloneCurve() const
{
    auto copy = std::make_unique<GeEllipse>(centre_, major_axis_, normal_, start_, end_, ratio_);
    copy->sweep_angle_ = sweep_angle_;
    copy->has_sweep_angle_ = has_sweep_angle_;
    copy->edge_ = edge_;
    return copy;
}

bool GeEllipse::IsDegenerate() const
{
    // The negated comparison also catches a ratio that is not a number.
    return major_axis_.Length() < ge::zero_length || !(ratio_ >= ge::zero_length) ||
           normal_.Length() < ge::zero_length || !std::isfinite(centre_.x + centre_.y + centre_.z + ratio_);
}

GeMatrix4 GeEllipse::GetPlaneFrame() const
{
    GeMatrix4 frame;
    const GeVector3 z(0, 0, 1);
    if (normal_ != z) {
        const GeVector3 a = z.Cross(normal_);
        if (a.x != 0.0 || a.y != 0.0 || a.z != 0.0) {
            // Rows are the images of the local axes, as points are multiplied from the left: u
            // lies in both the ellipse's plane and the xy plane, v completes the frame.
            const GeVector3 u = a.Normalized();
            const GeVector3 v = normal_.Cross(u);
            frame = GeMatrix4(u.x, u.y, u.z, 0, v.x, v.y, v.z, 0, normal_.x, normal_.y, normal_.z, 0, 0, 0, 0, 1);
        } else if (normal_.IsEqual(z.Negated(), ge::point_tol)) {
            // For a normal along -z the cross product is zero and gives no u, so a half turn about
            // the y axis is used.
            frame = GeMatrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
        }
    }
    frame.m[3][0] = centre_.x;
    frame.m[3][1] = centre_.y;
    frame.m[3][2] = centre_.z;
    return frame;
}

// Rz(theta): theta is the major axis's angle inside the plane frame.
GeMatrix4 GeEllipse::AxisRotation() const
{
    GeMatrix4 rotation = GetPlaneFrame();
    // The major axis is a direction, so the frame's translation must not take part when it is
    // brought into local coordinates.
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0;
    GeMatrix4 inverse;
    double theta = 0.0;
    if (rotation.Inverse(inverse)) {
        const GePoint4 local = major_axis_.ToPoint().Transform(inverse);
        theta = std::atan2(local.y, local.x);
    }
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return GeMatrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

GePoint4 GeEllipse::PointAt(double t) const
{
    const double a = major_axis_.Length();
    const GePoint4 local(a * std::cos(t), a * ratio_ * std::sin(t), 0.0);
    return local.Transform(AxisRotation()).Transform(GetPlaneFrame());
}

GePoint4 GeEllipse::ComputeMidPoint() const
{
    // From 3 to -3 the plain mean is 0, on the far side of the ellipse; adding pi gives the middle
    // of the short arc through pi.
    double mid = (start_ + end_) / 2.0;
    if (start_ > end_)
        mid += ge::pi;
    return PointAt(mid);
}

bool GeEllipse::ParameterOfPoint(const GePoint4& p, double& t) const
{
    if (IsDegenerate())
        return false;
    GeMatrix4 frame_inverse;
    GeMatrix4 rotation_inverse;
    if (!GetPlaneFrame().Inverse(frame_inverse) || !AxisRotation().Inverse(rotation_inverse))
        return false;
    const GePoint4 local = p.Transform(frame_inverse).Transform(rotation_inverse);
    const double a = major_axis_.Length();
    // Dividing by both radii yields the ellipse parameter and not the polar angle: with a = 10 and
    // ratio 0.5 the local point (7.07, 3.54) gives pi / 4, though it is seen at about 26.6
    // degrees. The point is not checked to lie on the ellipse.
    t = std::atan2(local.y / a / ratio_, local.x / a);
    return true;
}

bool GeEllipse::SetStartParameterFromPoint(const GePoint4& p) { return ParameterOfPoint(p, start_); }

bool GeEllipse::SetEndParameterFromPoint(const GePoint4& p)
{
    double t = 0.0;
    if (!ParameterOfPoint(p, t))
        return false;
    // A closed curve becomes a full turn.
    if (std::fabs(t - start_) < ge::zero_length)
        t += ge::two_pi;
    end_ = t;
    return true;
}

bool GeEllipse::GetStartPoint(GePoint4& p) const
{
    const GePoint4 s = ComputeStartPoint();
    if (s.AsVector().IsEqual(ComputeEndPoint(), ge::point_tol))
        return false;
    p = s;
    return true;
}

bool GeEllipse::GetEndPoint(GePoint4& p) const
{
    const GePoint4 e = ComputeEndPoint();
    if (e.AsVector().IsEqual(ComputeStartPoint(), ge::point_tol))
        return false;
    p = e;
    return true;
}

GePointArray GeEllipse::Tessellate(double step) const
{
    GePointArray points;
    if (!(step > 0.0) || IsDegenerate())
        return points;
    const double e = start_ > end_ ? end_ + ge::two_pi : end_;
    points.Reserve(static_cast<int>((e - start_) / step) + 2);
    // The loop stops just short of the end, which is then added from its own parameter, free of
    // summed rounding: 0 to pi / 2 in steps of pi / 8 gives four points here and the end as the
    // fifth.
    for (double t = start_; e - t > ge::zero_length; t += step)
        points.Add(PointAt(t));
    // A full turn made with exactly 2 pi is not closed by a repeated point.
    if (std::fabs(start_ - end_) - ge::two_pi != 0.0)
        points.Add(ComputeEndPoint());
    return points;
}

int GeEllipse::IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const
{
    // The crossings lie on chords, not on the curve itself: with a major radius of 10 a chord runs
    // up to about 0.02 inside the ellipse.
    return IntersectChords(Tessellate(ge::chord_step), origin, direction, out, &normal_);
}

int GeEllipse::WriteDxf(std::string& file, int, int& handle) const
{
    ge_dxf::AppendPolyline(file, Tessellate(ge::five_degrees), handle);
    return 1;
}

bool GeEllipse::Transform(const GeMatrix4& m, bool flatten_z)
{
    // Both ends and the middle are taken before any member changes, since their parameters are
    // measured anew against the moved axes. The ratio is kept, so the matrix has to scale the
    // ellipse's plane evenly.
    GePoint4 s = ComputeStartPoint().Transform(m);
    GePoint4 e = ComputeEndPoint().Transform(m);
    GePoint4 mid = ComputeMidPoint().Transform(m);
    centre_ = centre_.Transform(m);
    normal_ = normal_.TransformDirection(m);
    major_axis_ = major_axis_.TransformDirection(m);
    if (flatten_z) {
        centre_.z = major_axis_.z = s.z = e.z = mid.z = 0.0;
        normal_.x = normal_.y = 0.0;
    }
    SetStartParameterFromPoint(s);
    SetEndParameterFromPoint(e);
    // A mirror in the plane keeps the normal but reverses the turning. A quarter from 0 to pi / 2
    // mirrored across its minor axis reads 0 to -pi / 2, which is the three-quarter arc; its
    // middle misses the moved one, and the swap to -pi / 2 to 0 covers the right points.
    if (!ComputeMidPoint().AsVector().IsEqual(mid, ge::point_tol)) {
        std::swap(start_, end_);
        return false;
    }
    return true;
}

bool GeEllipse::MakeAcisEdge(bool only_active, double)
{
    if (only_active && !IsActive())
        return false;
    // Cleared first, so a failure below leaves no earlier edge behind; an inactive curve skipped
    // above keeps the one it had.
    edge_ = nullptr;
    if (IsDegenerate())
        return false;
    // The kernel's parameter is this ellipse's parameter when it gets the
    // major axis as this ellipse evaluates it; equal parameters make it full.
    const GeVector3 major = PointAt(0.0).Subtract(centre_);
    const bool closed = ComputeStartPoint().AsVector().IsEqual(ComputeEndPoint(), ge::point_tol);
    const double end = closed ? start_ : end_;
    EDGE* made = nullptr;
    if (!api_mk_ed_ellipse(centre_.ToPosition(), normal_.Normalized().ToUnitVector(), major.ToSpaVector(), ratio_,
                           start_, end, made)
             .ok())
        made = nullptr;
    edge_ = made;
    return edge_ != nullptr;
}

// The area of the whole ellipse, whatever part of it the two parameters cover.
double GeEllipse::GetArea() const
{
    const double a = major_axis_.Length();
    return ge::pi * a * a * ratio_;
}

// The angle is only stored: it is neither derived from the parameters nor applied to them.
void GeEllipse::SetSweepAngle(double angle)
{
    sweep_angle_ = angle;
    has_sweep_angle_ = true;
}

bool GeEllipse::GetSweepAngle(double& angle) const
{
    if (!has_sweep_angle_)
        return false;
    angle = sweep_angle_;
    return true;
}
