// Why an arc is fitted at all: a curved-face developer gives every edge
// curve of a bend zone as chords of its developed image. An edge that was a
// circle on the flat sheet before it was bent (a round hole or relief cut
// in the flat, then folded) develops back onto exactly that circle: its
// chord points lie on it to rounding, and the arc is the exact result.
// A round hole drilled through the bent solid meets the bend cylinder in a
// curve that is no plane section of it, and its image is only near a
// circle when the hole is small against the bend; where every developed
// point is within the curve tolerance of one circle it is drawn as the arc
// a shop expects, its area then within about the tolerance times the arc
// length of the developed curve's. Plane sections of the cylinder develop
// into straight lines (cross sections) or sine waves (oblique planes); a
// curve that strays from every circle by more than the tolerance (a round
// corner relief cut through the bend is one) is refused here and becomes a
// spline through its developed points.

#include "unfold/geometry/ge_developed_arc.h"

#include <cmath>
#include <numbers>

#include "unfold/geometry/ge_circle.h"

namespace {

struct DevelopedCircle {
    GePoint4 centre;
    double radius = 0.0;
    GeVector3 normal;
};

// The circle through three points, its normal turning from a through b to c.
bool circle_through_developed_points(const GePoint4& a, const GePoint4& b, const GePoint4& c, DevelopedCircle& out)
{
    const GeVector3 ab = b.Subtract(a);
    const GeVector3 ac = c.Subtract(a);
    const GeVector3 n = ab.Cross(ac);
    const double nn = n.Dot(n);
    if (nn < 1e-20 || nn < 1e-16 * ab.Dot(ab) * ac.Dot(ac))
        return false;
    // Centre = a + (|ab|^2 (ac x n) + |ac|^2 (n x ab)) / (2 |n|^2).
    const GeVector3 offset =
        ac.Cross(n).Scaled(ab.Dot(ab)).Add(n.Cross(ab).Scaled(ac.Dot(ac))).Scaled(1.0 / (2.0 * nn));
    out.centre = a.AddVector(offset);
    out.radius = offset.Length();
    out.normal = n.Scaled(1.0 / std::sqrt(nn));
    return true;
}

}  // namespace

std::unique_ptr<GeCurve> developed_run_as_arc(const GePointArray& points, bool closed, double tolerance)
{
    // Three points lie on a circle whatever the curve: at least three chords.
    const int count = points.GetSize() - (closed ? 1 : 0);
    if (count < 4 || tolerance <= 0.0)
        return nullptr;
    const GePoint4& first = points[0];
    const GePoint4& last = points[points.GetSize() - 1];
    DevelopedCircle circle;
    const bool made = closed ? circle_through_developed_points(first, points[count / 3], points[2 * count / 3], circle)
                             : circle_through_developed_points(first, points[count / 2], last, circle);
    if (!made)
        return nullptr;
    double swept = 0.0;
    for (int i = 0; i < points.GetSize(); ++i) {
        const GeVector3 radial = points[i].Subtract(circle.centre);
        if (std::fabs(radial.Length() - circle.radius) > tolerance || std::fabs(radial.Dot(circle.normal)) > tolerance)
            return nullptr;
        if (i == 0)
            continue;
        const GeVector3 previous = points[i - 1].Subtract(circle.centre);
        const double turn = std::atan2(previous.Cross(radial).Dot(circle.normal), previous.Dot(radial));
        if (turn <= 0.0)
            return nullptr;
        swept += turn;
    }
    constexpr double full_turn = 2.0 * std::numbers::pi;
    if (closed) {
        if (std::fabs(swept - full_turn) > 1e-6)
            return nullptr;
        return std::make_unique<GeCircle>(circle.centre, circle.radius, circle.normal);
    }
    if (swept >= full_turn)
        return nullptr;
    auto arc = std::make_unique<GeArc>(circle.centre, circle.radius, circle.normal, 0.0, 0.0);
    if (!arc->SetStartAngleFromPoint(first) || !arc->SetEndAngleFromPoint(last))
        return nullptr;
    return arc;
}
