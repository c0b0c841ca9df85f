// Shape tests on point sequences: collinearity, chord deviation and the fit
// of one circular arc, all resting on the Ge line.

#include <cmath>
#include <optional>
#include <vector>

#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_point_array.h"

namespace {

bool same_point(const GePoint4& a, const GePoint4& b) { return a.AsVector().IsEqual(b, ge::point_tol); }

// The distances of the inner points from the line through the first and
// the last point, until measure returns false. The answer without
// measuring: false for fewer than two points or a chord shorter than 1e-8,
// true for two points; nothing when the inner points were measured.
template <class Measure>
std::optional<bool> measure_chord_distances(const std::vector<GePoint4>& points, Measure measure)
{
    if (points.size() < 2)
        return false;
    if (points.size() == 2)
        return true;
    const GeLine chord(points.front(), points.back());
    if (chord.GetLength() < ge::zero_length)
        return false;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        GePoint4 foot;
        if (!measure(chord.ProjectPoint(points[i], foot)))
            break;
    }
    return std::nullopt;
}

}  // namespace

bool GePointArray::IsCollinear(double tol) const
{
    bool collinear = true;
    const std::optional<bool> trivial = measure_chord_distances(points_, [&](double distance) {
        collinear = std::fabs(distance) < tol;
        return collinear;
    });
    return trivial.value_or(collinear);
}

bool GePointArray::GetChordDeviation(double tol, double& maximum) const
{
    maximum = 0.0;
    const std::optional<bool> trivial = measure_chord_distances(points_, [&](double distance) {
        maximum = std::fmax(maximum, distance);
        return true;
    });
    return trivial.value_or(maximum <= tol);
}

bool GePointArray::FitArc(GePoint4& start, GePoint4& middle, GePoint4& end, bool& full, double tol) const
{
    const int n = GetSize();
    if (n < 3)
        return false;
    const auto at = [this](int i) { return points_[static_cast<std::size_t>(i)]; };
    GePoint4 a = at(0);
    GePoint4 b = at(n / 2);
    GePoint4 c = at(n - 1);
    bool started = false;
    if (same_point(a, c))
        c = at(n - 2);
    if (same_point(a, c)) {
        b = at(1);
        c = at(2);
        started = true;
    }
    if (same_point(a, b) || same_point(a, c) || same_point(b, c))
        return false;
    const GeVector3 u = b.Subtract(a).Normalized();
    const GeVector3 v = c.Subtract(a).Normalized();
    const double abc = u.GetAngle(v, ge::zero_length);
    if (abc < ge::zero_length || std::fabs(abc - ge::pi) < ge::zero_length)
        return false;
    const GeVector3 nrm = u.Cross(v).Normalized();
    GeVector3 up = u;
    GeVector3 vp = v;
    up.Rotate(ge::half_pi, nrm);
    vp.Rotate(ge::half_pi, nrm);
    // D, opposite A on the circle, sees the diameter A-D at right angles
    // from B and from C.
    GePoint4 d;
    if (!GeLine(b, b.AddVector(up)).GetIntersection(GeLine(c, c.AddVector(vp)), d))
        return false;
    const double radius = d.Subtract(a).Length() / 2.0;
    const GePoint4 centre = a.AddVector(d.Subtract(a).Scaled(0.5));
    const GeVector3 a0 = a.Subtract(centre).Normalized();
    const GeVector3 b0 = b.Subtract(centre).Normalized();
    const GeVector3 c0 = c.Subtract(centre).Normalized();
    // The arc's normal turns from A towards B. When B lies opposite A (an
    // evenly sampled closed circle) that cross product vanishes; the second
    // point of the sequence then gives the turning sense instead.
    GeVector3 w = a0.Cross(b0);
    if (w.Length() < ge::zero_length)
        w = a0.Cross(at(1).Subtract(centre).Normalized());
    if (w.Length() < ge::zero_length)
        w = a0.Cross(c0);
    if (w.Length() < ge::zero_length)
        w = b0.Cross(c0);
    if (w.Length() < ge::zero_length)
        return false;
    w.Normalize();
    double previous = a0.GetSignedAngle(c0, w, ge::zero_length);
    for (int i = 3; i < n; ++i) {
        const GePoint4 p = at(i);
        if (std::fabs(p.Subtract(centre).Length() - radius) >= tol)
            return false;
        const GeVector3 radial = p.Subtract(centre).Normalized();
        const double q = a0.GetSignedAngle(radial, w, ge::zero_length);
        if (started) {
            const bool closing = i == n - 1 && same_point(p, at(0));
            if (!closing && (q <= previous || q - previous < ge::zero_length))
                return false;
            if (q != 0.0 && q != ge::pi) {
                double k = radial.Cross(a0).Normalized().GetAngle(w, ge::zero_length);
                if (k < tol)
                    k = 0.0;
                if (std::fabs(k - ge::pi) >= tol && k != 0.0 && k != ge::pi)
                    return false;
            }
            previous = q;
        } else if (i == 3) {
            previous = q;
            started = true;
        }
    }
    if (same_point(at(0), at(n - 1))) {
        full = true;
        start = at(0);
        middle = at(1);
        end = at(2);
    } else {
        full = false;
        start = at(0);
        middle = at(n / 2);
        end = at(n - 1);
    }
    return true;
}
