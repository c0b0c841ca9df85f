#include "unfold/conical/elliptical_cone_neutral_surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "unfold/conical/cone_compensation.h"
#include "unfold/conical/elliptical_cone_stages.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/ellipse_measures.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// The generators of the cone with apex (0, 0, h) over the ellipse
// (r cos u, k r sin u, 0): v = (r cos u, k r sin u, h) from the apex. They
// turn by |v x v'| / |v|^2 du, and the geodesic curvature of their
// directions is h k r^2 |v|^3 / |v x v'|^3.
struct GeneratorTurn {
    double turning = 0.0;  // dpsi / du
    double curvature = 0.0;
};

GeneratorTurn turn_at(double r, double k, double h, double u)
{
    const double c = std::cos(u);
    const double s = std::sin(u);
    const double v = std::sqrt(r * r * c * c + k * k * r * r * s * s + h * h);
    const double cross = std::sqrt(h * h * k * k * r * r * c * c + h * h * r * r * s * s + k * k * r * r * r * r);
    GeneratorTurn t;
    t.turning = cross / (v * v);
    t.curvature = h * k * r * r * v * v * v / (cross * cross * cross);
    return t;
}

GeVector3 direction(double psi) { return GeVector3(std::cos(psi), std::sin(psi), 0.0); }
GeVector3 across(double psi) { return GeVector3(-std::sin(psi), std::cos(psi), 0.0); }

GeVector3 turned(const GeVector3& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return GeVector3(c * v.x - s * v.y, s * v.x + c * v.y, 0.0);
}

double polar_angle_of(const GePoint4& p) { return get_polar_angle(p.x, p.y); }

bool is_marker(const GePoint4& p)
{
    return p.x == no_point_marker.x && p.y == no_point_marker.y && p.z == no_point_marker.z;
}

// The developed angle of every point of a face turned back across the cut:
// negative for the part beyond it. The face spans less than a full turn, so
// the widest gap between the polar angles of its points is where it is not.
struct AngleUnwrap {
    bool active = false;
    double last_kept = 0.0;  // polar angles above it belong to the turned part

    double operator()(double angle) const { return active && angle > last_kept ? angle - ge::two_pi : angle; }
};

AngleUnwrap find_unwrap(const GeBoundedCurve& loop)
{
    std::vector<double> angles;
    for (int i = 0; i < loop.GetCurveCount(); ++i) {
        GePoint4 p;
        if (loop.GetCurve(i)->GetStartPoint(p))
            angles.push_back(polar_angle_of(p));
        if (loop.GetCurve(i)->GetEndPoint(p))
            angles.push_back(polar_angle_of(p));
    }
    AngleUnwrap unwrap;
    if (angles.size() < 2)
        return unwrap;
    std::sort(angles.begin(), angles.end());
    double widest = angles.front() + ge::two_pi - angles.back();  // the gap across +X
    for (std::size_t i = 1; i < angles.size(); ++i)
        if (angles[i] - angles[i - 1] > widest) {
            widest = angles[i] - angles[i - 1];
            unwrap.active = true;
            unwrap.last_kept = angles[i - 1];
        }
    return unwrap;
}

}  // namespace

EllipticConeNeutralSurface::EllipticConeNeutralSurface(const ConicalDevelopState& s, double apex_height,
                                                       double full_turn_angle)
    : full_turn_(full_turn_angle)
{
    offset_ = -cone_neutral_offset(s);
    const double r = s.major_axis.Length();
    const double k = s.radius_ratio;
    const double start =
        map_ellipse_angle_to_circle(get_ellipse_radius_at_angle(r, k * r, s.start_angle), s.start_angle, r);
    // Equal parameter steps from the start generator round the axis; the
    // integrands are smooth and periodic, so trapezoid sums are exact to
    // rounding over a full turn and close to it in between.
    const int steps = elliptic_cone_steps_per_turn;
    const double du = ge::two_pi / steps;
    std::vector<GeneratorTurn> turns(static_cast<std::size_t>(steps) + 1);
    double turning = 0.0;
    double bending = 0.0;
    for (int j = 0; j <= steps; ++j) {
        turns[static_cast<std::size_t>(j)] = turn_at(r, k, apex_height, start + j * du);
        if (j < steps) {
            turning += turns[static_cast<std::size_t>(j)].turning;
            bending += turns[static_cast<std::size_t>(j)].turning * turns[static_cast<std::size_t>(j)].curvature;
        }
    }
    start_curvature_ = turns[0].curvature;
    mean_curvature_ = bending / turning;
    // Developed angles scaled to the stages' full turn (their sums of apex
    // angles differ from the exact turning by about 1e-7 of it).
    const double scale = full_turn_ / (turning * du);
    psi_.assign(turns.size(), 0.0);
    integral_.assign(turns.size(), GeVector3());
    for (std::size_t j = 1; j < turns.size(); ++j) {
        const GeneratorTurn& a = turns[j - 1];
        const GeneratorTurn& b = turns[j];
        psi_[j] = psi_[j - 1] + scale * du * (a.turning + b.turning) / 2.0;
        const GeVector3 step = across(psi_[j - 1])
                                   .Scaled(a.turning * a.curvature)
                                   .Add(across(psi_[j]).Scaled(b.turning * b.curvature))
                                   .Scaled(scale * du / 2.0);
        integral_[j] = integral_[j - 1].Add(step);
    }
}

GeVector3 EllipticConeNeutralSurface::BendingIntegral(double psi) const
{
    psi = std::clamp(psi, 0.0, full_turn_);
    const auto at = std::upper_bound(psi_.begin(), psi_.end(), psi);
    if (at == psi_.begin())
        return integral_.front();
    if (at == psi_.end())
        return integral_.back();
    const std::size_t j = static_cast<std::size_t>(at - psi_.begin());
    const double width = psi_[j] - psi_[j - 1];
    const double f = width > 0.0 ? (psi - psi_[j - 1]) / width : 0.0;
    return integral_[j - 1].Scaled(1.0 - f).Add(integral_[j].Scaled(f));
}

GePoint4 EllipticConeNeutralSurface::Move(const GePoint4& sector_point, double psi) const
{
    if (offset_ == 0.0)
        return sector_point;
    GeVector3 reach = direction(0.0).Scaled(start_curvature_);
    if (psi >= 0.0)
        reach = reach.Add(BendingIntegral(psi));
    else
        reach = reach.Subtract(
            turned(BendingIntegral(full_turn_).Subtract(BendingIntegral(psi + full_turn_)), -full_turn_));
    const GeVector3 move = direction(psi).Scaled(mean_curvature_).Subtract(reach).Scaled(offset_);
    return GePoint4(sector_point.x + move.x, sector_point.y + move.y, sector_point.z, sector_point.w);
}

void EllipticConeNeutralSurface::MoveFlatFace(ConicalDevelopState& s) const
{
    if (offset_ == 0.0 || !s.developed_loop)
        return;
    const AngleUnwrap unwrap = s.wrap_shifted ? find_unwrap(*s.developed_loop) : AngleUnwrap();
    const auto moved = [&](const GePoint4& p) { return Move(p, unwrap(polar_angle_of(p))); };
    for (int i = 0; i < s.developed_loop->GetCurveCount(); ++i)
        if (auto* line = dynamic_cast<GeLine*>(s.developed_loop->GetCurve(i))) {
            line->SetStart(moved(line->GetStart()));
            line->SetEnd(moved(line->GetEnd()));
        }
    for (int i = 0; i < s.mapped_points.GetSize(); ++i)
        if (!is_marker(s.mapped_points[i]))
            s.mapped_points.SetAt(moved(s.mapped_points[i]), i);
    // The pair and the bend lines are developed without turning back.
    for (int i = 0; i < s.mapped_pair.GetSize(); ++i)
        s.mapped_pair.SetAt(Move(s.mapped_pair[i], polar_angle_of(s.mapped_pair[i])), i);
    if (s.bending)
        for (auto& line : s.bending->extra_lines) {
            line->SetStart(Move(line->GetStart(), polar_angle_of(line->GetStart())));
            line->SetEnd(Move(line->GetEnd(), polar_angle_of(line->GetEnd())));
        }
}
