/*
 * Measures and compares cone and cylinder faces. Sampled boundary points are projected on the axis
 * to give the extent, which ComputeAxisExtent caches and CurrentExtent measures afresh while no
 * cached one exists. Rulings end on the planes across the axis at the two extent ends and, on a
 * cone, follow the line to the apex found by GetApex. DistanceTo needs IsParallel to accept the
 * pair first, and IsOppositeFace compares the resulting gap with a thickness. The tolerances of
 * these two tests are read at each call, so a changed option applies to existing surfaces.
 */
#include "unfold/geometry/ge_conical_surface.h"

#include <algorithm>
#include <cmath>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// The cone tolerances of the Unfolder options (their defaults without an
// options holder), read at each call.
struct ConeTolerances {
    double axis = 1e-6;
    double taper = 1e-6;
    // A wide default: coaxial faces with ratios 1.0 and 0.6 still count as parallel.
    double ratio = 0.5;
    double centre = 0.001;
    double thickness = 0.0001;
};

ConeTolerances cone_tolerances()
{
    ConeTolerances t;
    if (COptionsHolder::HasGeneral()) {
        const COptionsUnfolder& u = COptionsHolder::GetUnfolder();
        t.axis = u.m_dblStructureAnalyzeConicalSurfaceAxisDirectionTol;
        t.taper = u.m_dblStructureAnalyzeConicalSurfaceTaperDirectionTol;
        t.ratio = u.m_dblStructureAnalyzeConicalSurfaceMinorTol;
        t.centre = u.m_dblStructureAnalyzeConicalSurfaceCenterTol;
        t.thickness = u.m_dblStructureAnalyzeConicalSurfaceThicknessTol;
    }
    return t;
}

// The crossing of the line (point, direction) with the plane through
// plane_point with the given normal; false when they are parallel.
bool intersect_line_with_plane(const GePoint4& plane_point, const GeVector3& normal, const GePoint4& point,
                               const GeVector3& direction, GePoint4& crossing)
{
    const double denominator = direction.Dot(normal);
    // The limit scales with both lengths, so long vectors are judged by their angle. The normal
    // need not be a unit vector because its scale cancels in t: normal (0, 0, 2), plane height 5,
    // point height 1 and direction (0, 0, 1) give t = 8 / 2 = 4.
    if (std::fabs(denominator) < 1e-12 * std::max(1.0, direction.Length() * normal.Length()))
        return false;
    const double t = plane_point.Subtract(point).Dot(normal) / denominator;
    crossing = point.AddVector(direction.Scaled(t));
    crossing.w = 0.0;
    return true;
}

// Signed sweep from direction a to direction b (0 when equal, pi when opposite).
double sweep_between(const GeVector3& a, const GeVector3& b)
{
    // Equal and opposite directions are settled first because their cross product vanishes and
    // leaves no axis to measure the angle about.
    if (a.IsEqual(b, 1e-7))
        return 0.0;
    if (a.IsEqual(b.Negated(), 1e-7))
        return ge::pi;
    return a.GetSignedAngle(b, a.Cross(b), 1e-8);
}

// Samples an arc or ellipse in steps of a quarter of the angle between its end directions. That
// angle sets the step, not the range: an arc from 0 to 3 pi / 2 has end directions pi / 2 apart,
// so its step is pi / 8 in size.
template <typename Curve>
void curved_points(const Curve& c, double start, double end, bool closed_when_ends_meet, GePointArray& out)
{
    double sweep = sweep_between({std::cos(start), std::sin(start), 0.0}, {std::cos(end), std::sin(end), 0.0});
    // Without this, ends that meet would give a sweep of zero; a full turn gives steps of pi / 2.
    if (closed_when_ends_meet && c.ComputeStartPoint().AsVector().IsEqual(c.ComputeEndPoint(), 1e-7))
        sweep = ge::two_pi;
    // A quarter of a near-zero sweep is no usable step, so start, middle and end stand for the
    // curve.
    if (std::fabs(sweep) <= 1e-8) {
        out.Add(c.ComputeStartPoint());
        out.Add(c.ComputeMidPoint());
        out.Add(c.ComputeEndPoint());
    } else {
        out.Append(c.Tessellate(sweep / 4.0));
    }
}

// The boundary points the axis extent is measured over.
GePointArray extent_points(const GeSurface& s)
{
    // Curved edges enter as samples, so the extent there is only as fine as the sampling. A curve
    // of a type not listed below adds no points.
    GePointArray points;
    for (int l = 0; l < s.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = s.GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            if (const auto* line = dynamic_cast<const GeLine*>(c)) {
                points.Add(line->GetStart());
                points.Add(line->GetMidPoint());
                points.Add(line->GetEnd());
            } else if (const auto* arc = dynamic_cast<const GeArc*>(c)) {
                curved_points(*arc, arc->GetStartAngle(), arc->GetEndAngle(), false, points);
            } else if (const auto* circle = dynamic_cast<const GeCircle*>(c)) {
                points.Append(circle->Tessellate(ge::half_pi));
            } else if (const auto* ellipse = dynamic_cast<const GeEllipse*>(c)) {
                curved_points(*ellipse, ellipse->GetStartParameter(), ellipse->GetEndParameter(), true, points);
            } else if (const auto* spline = dynamic_cast<const GeSplineCurve*>(c)) {
                points.Append(spline->GetPointsByCount(4));
            }
        }
    }
    return points;
}

// Ranks the projected points by their distance from a point far out along the axis, which avoids
// signed positions. With a unit axis and projections at 2 and 7, the distances are 999998 and
// 999993: the larger marks the start, the smaller the end. False when there are no points or a
// projection fails.
bool measure_extent(const GeSurface& s, const GePoint4& centre, const GeVector3& axis, GePoint4& start, GePoint4& end)
{
    const GePoint4 far_point = centre.AddVector(axis.Scaled(1e6));
    double largest = 0.0;
    double smallest = 10.0 * far_point.DistanceTo(centre);
    const GeLine axis_line(centre, centre.AddVector(axis));
    bool found = false;
    const GePointArray points = extent_points(s);
    for (const GePoint4& p : points.Points()) {
        GePoint4 g = p;
        if (axis_line.ProjectPoint(p, g) < 0.0)
            return false;
        const double e = g.DistanceTo(far_point);
        if (e > largest) {
            largest = e;
            start = g;
            found = true;
        }
        // Not an else branch, since one point can be both ends; a boundary that projects to a
        // single spot gives equal start and end.
        if (e < smallest) {
            smallest = e;
            end = g;
            found = true;
        }
    }
    return found;
}

}  // namespace

GeConicalSurface::GeConicalSurface(const GePoint4& centre, const GeVector3& axis, const GeVector3& major_axis,
                                   double radius_ratio, const GeVector3& angle_values)
    : centre_(centre), axis_(axis), major_axis_(major_axis), radius_ratio_(radius_ratio), angle_values_(angle_values)
{
    centre_.w = 0.0;
}

std::unique_ptr<GeEntity> GeConicalSurface::Clone() const
{
    auto copy = std::make_unique<GeConicalSurface>(centre_, axis_, major_axis_, radius_ratio_, angle_values_);
    for (int i = 0; i < GetLoopCount(); ++i)
        copy->AddLoop(GetLoop(i)->CloneLoop());
    copy->CopySurfaceState(*this);
    // The extent is copied after the loops are added, because a loop change clears extent_valid_.
    copy->extent_valid_ = extent_valid_;
    if (extent_valid_) {
        copy->extent_start_ = extent_start_;
        copy->extent_end_ = extent_end_;
    }
    return copy;
}

bool GeConicalSurface::IsCylinder() const
{
    const double c = angle_values_.y;
    // A cosine within 1e-8 of 1 means a half angle below about 0.00014 radians, so very slight
    // tapers count as cylinders too.
    return std::fabs(c - 1.0) < 1e-8 || std::fabs(c + 1.0) < 1e-8;
}

bool GeConicalSurface::GetApex(GePoint4& apex) const
{
    if (angle_values_.x == 0.0)
        return false;
    const GeVector3 n = axis_.Cross(major_axis_).Normalized();
    // Turning the axis by the half angle about the normal of the axial plane gives the generator
    // direction g. The apex is then where the axis meets the line along g through the end of the
    // major axis.
    const double alpha = std::atan2(angle_values_.x, angle_values_.y);
    GePoint4 tip = centre_.AddVector(axis_);
    tip.RotateAboutAxis(-alpha, n, centre_);
    const GeVector3 g = tip.Subtract(centre_);
    const GePoint4 e_point = centre_.AddVector(major_axis_);
    if (g.Length() < 1e-6 || axis_.Length() < 1e-6)
        return false;
    const GeVector3 w = centre_.Subtract(e_point);
    const double a = axis_.Dot(axis_), b = axis_.Dot(g), c = g.Dot(g), d = axis_.Dot(w), e = g.Dot(w);
    // Zero when axis and generator are parallel. Otherwise s and t are the closest points of the
    // two lines: with axis (0, 0, 1), major axis (10, 0, 0) and g = (-0.6, 0, 0.8), den is 0.36, s
    // is 4.8 / 0.36 = 13.33 and t is 16.67, and both lines reach height 13.33 on the axis.
    const double den = a * c - b * b;
    if (std::fabs(den) < 1e-8)
        return false;
    const double s = (b * e - c * d) / den;
    const double t = (e + b * s) / c;
    const GePoint4 p = centre_.AddVector(axis_.Scaled(s));
    const GePoint4 q = e_point.AddVector(g.Scaled(t));
    // Closest points exist for skew lines as well, so they must coincide before they count as a
    // crossing.
    if (!p.AsVector().IsEqual(q, 1e-5))
        return false;
    apex = GePoint4(p.x, p.y, p.z, 0.0);
    return true;
}

void GeConicalSurface::ComputeAxisExtent()
{
    if (extent_valid_)
        return;
    extent_valid_ = measure_extent(*this, centre_, axis_, extent_start_, extent_end_);
}

void GeConicalSurface::CurrentExtent(GePoint4& start, GePoint4& end) const
{
    start = extent_start_;
    end = extent_end_;
    // A const query cannot store the result, so each call walks the boundary again until
    // ComputeAxisExtent has succeeded.
    if (!extent_valid_)
        measure_extent(*this, centre_, axis_, start, end);
}

bool GeConicalSurface::IsSameSurface(const GeSurface& other) const
{
    const auto* cone = dynamic_cast<const GeConicalSurface*>(&other);
    if (cone == nullptr)
        return false;
    // Compares the stored values, not the shape: a reversed axis or a centre moved along it makes
    // the surfaces different. The loops play no part.
    return axis_.IsEqual(cone->axis_, 1e-7) && centre_.AsVector().IsEqual(cone->centre_, 1e-7) &&
           major_axis_.IsEqual(cone->major_axis_, 1e-7) && angle_values_.IsEqual(cone->angle_values_, 1e-7) &&
           std::fabs(radius_ratio_ - cone->radius_ratio_) < 1e-4;
}

bool GeConicalSurface::IsParallel(const GeSurface& other) const
{
    const auto* cone = dynamic_cast<const GeConicalSurface*>(&other);
    if (cone == nullptr)
        return false;
    const ConeTolerances t = cone_tolerances();
    // Opposite axes are accepted, and so are angle values with all signs reversed, since two
    // facing skins may be described in opposite senses.
    if (!axis_.IsEqual(cone->axis_, t.axis) && !axis_.IsEqual(cone->axis_.Negated(), t.axis))
        return false;
    if (std::fabs(radius_ratio_ - cone->radius_ratio_) >= t.ratio)
        return false;
    if (!angle_values_.IsEqual(cone->angle_values_, t.taper) &&
        !angle_values_.IsEqual(cone->angle_values_.Negated(), t.taper))
        return false;
    double d = 0.0;
    // The distance is measured square to the axis, so a shift of the centre along the axis does
    // not matter.
    return cone->centre_.DistanceToLine(axis_, centre_, d) && d < t.centre;
}

bool GeConicalSurface::HasCentreOnAxis(const GePoint4& other_centre) const
{
    double d = 0.0;
    return other_centre.DistanceToLine(axis_, centre_, d) && d < CentreTolerance();
}

double GeConicalSurface::CentreTolerance() { return cone_tolerances().centre; }

bool GeConicalSurface::DistanceTo(const GeSurface& other, double& distance) const
{
    if (!IsParallel(other))
        return false;
    // The cast holds because IsParallel accepts nothing but another GeConicalSurface.
    const auto& cone = static_cast<const GeConicalSurface&>(other);
    GePoint4 a, b;
    if (GetApex(a) && cone.GetApex(b))
        distance = a.DistanceTo(b) * std::fabs(cone.angle_values_.x);
    else
        distance = std::fabs(major_axis_.Length() - cone.major_axis_.Length());
    return true;
}

bool GeConicalSurface::IsOppositeFace(const GeSurface& other, double thickness) const
{
    double d = 0.0;
    return DistanceTo(other, d) && std::fabs(d - thickness) < cone_tolerances().thickness;
}

bool GeConicalSurface::GetRulingThroughPoint(const GePoint4& point, GePoint4& start, GePoint4& end) const
{
    GePoint4 extent_start, extent_end;
    CurrentExtent(extent_start, extent_end);
    GeVector3 direction = axis_;
    GePoint4 apex;
    // A cone whose apex cannot be found keeps the axis as direction, as a cylinder does.
    if (!IsCylinder() && GetApex(apex))
        direction = apex.Subtract(point).Normalized();
    // The planes fix which end is which, whichever way the direction points. Working on a and b
    // leaves the outputs untouched on failure.
    GePoint4 a, b;
    if (!intersect_line_with_plane(extent_start, axis_, point, direction, a) ||
        !intersect_line_with_plane(extent_end, axis_, point, direction, b))
        return false;
    start = a;
    end = b;
    return true;
}

bool GeConicalSurface::GetRuling(bool /*side*/, GePoint4& start, GePoint4& end) const
{
    // The side has no influence; the ruling is the one through the end of the major axis, the
    // generator GetApex also uses.
    return GetRulingThroughPoint(centre_.AddVector(major_axis_), start, end);
}
