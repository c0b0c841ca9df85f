/*
 * Answers geometric questions about a spline face in part coordinates while the kernel surface
 * works in its own space. Points going in pass through the inverse transform and results coming
 * out through the transform. Lookups by point first find the point under a rising tolerance, then
 * take its parameters, then evaluate position, normal and derivatives there. Rulings, nearest
 * lines and the seam cut are built from positions at the limits of the parameter box. The spline
 * is either borrowed or kept alive by a shared pointer, and a surface has to be set before the
 * evaluations mean anything.
 */
#include "unfold/geometry/ge_spline_surface.h"

#include <cmath>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/geometry/spline.h"
#include "unfold/geometry/ge_seam_cut.h"

namespace {

constexpr const char* no_point_text = "Error: No Point on the surface.";

GePoint4 to_point(const SPAposition& p) { return GePoint4(p); }
GeVector3 to_vector(const SPAvector& v) { return GeVector3(v); }

double single_curved_tolerance()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().GetToleranceToSingelCurvedSurface() : 0.2;
}

}  // namespace

// The spline itself is not duplicated. An owned one is shared, so it lives as long as any holder;
// a borrowed one is copied as a bare pointer, and the clone then depends on the same face staying
// alive.
std::unique_ptr<GeEntity> GeSplineSurface::Clone() const
{
    auto copy = std::make_unique<GeSplineSurface>();
    for (int i = 0; i < GetLoopCount(); ++i)
        copy->AddLoop(GetLoop(i)->CloneLoop());
    copy->spline_ = spline_;
    copy->owned_spline_ = owned_spline_;
    copy->reversed_ = reversed_;
    copy->error_text_ = error_text_;
    copy->has_saved_parameters_ = has_saved_parameters_;
    copy->saved_parameters_ = saved_parameters_;
    copy->point_direction_1_ = point_direction_1_;
    copy->point_direction_2_ = point_direction_2_;
    // m_state is set after this call so that the clone ends with 0 whatever the copied state
    // contains.
    copy->CopySurfaceState(*this);
    copy->m_state = 0;  // a clone is made by nobody in particular
    return copy;
}

void GeSplineSurface::SetSpline(const spline* surface, bool reversed)
{
    // Gives up the share in an earlier owned surface, which may free it. The pointer passed in
    // must therefore not depend on that share alone.
    owned_spline_.reset();
    spline_ = surface;
    reversed_ = reversed;
}

void GeSplineSurface::SetOwnedSpline(std::shared_ptr<const spline> surface, bool reversed)
{
    owned_spline_ = std::move(surface);
    // Read from the member, since the parameter is empty after the move.
    spline_ = owned_spline_.get();
    reversed_ = reversed;
}

void GeSplineSurface::SetSavedParameters(const ParameterBox& box)
{
    saved_parameters_ = box;
    has_saved_parameters_ = true;
}

bool GeSplineSurface::GetSavedParameters(ParameterBox& box) const
{
    if (!has_saved_parameters_)
        return false;
    box = saved_parameters_;
    return true;
}

void GeSplineSurface::SetPointDirection1(const GePoint4& point, const GeVector3& direction)
{
    point_direction_1_ = PointDirection{point, direction};
}

void GeSplineSurface::SetPointDirection2(const GePoint4& point, const GeVector3& direction)
{
    point_direction_2_ = PointDirection{point, direction};
}

bool GeSplineSurface::GetPointDirection1(PointDirection& record) const
{
    if (!point_direction_1_)
        return false;
    record = *point_direction_1_;
    return true;
}

bool GeSplineSurface::GetPointDirection2(PointDirection& record) const
{
    if (!point_direction_2_)
        return false;
    record = *point_direction_2_;
    return true;
}

bool GeSplineSurface::IsClosedU() const { return spline_ != nullptr && spline_->closed_u(); }
bool GeSplineSurface::IsClosedV() const { return spline_ != nullptr && spline_->closed_v(); }
bool GeSplineSurface::IsPeriodicU() const { return spline_ != nullptr && spline_->periodic_u(); }
bool GeSplineSurface::IsPeriodicV() const { return spline_ != nullptr && spline_->periodic_v(); }
// Yields 0 without a spline. The iso-line methods divide by this count and so refuse a count of 0
// first.
int GeSplineSurface::GetControlPointCountU() const { return spline_ ? bs3_surface_ncu(spline_->sur(-1.0)) : 0; }
int GeSplineSurface::GetControlPointCountV() const { return spline_ ? bs3_surface_ncv(spline_->sur(-1.0)) : 0; }

// The false result is also how GetMidPoint, FindNearestIsoLine and the ruling methods notice that
// there is no spline.
bool GeSplineSurface::GetParameterRange(ParameterBox& box) const
{
    if (spline_ == nullptr)
        return false;
    const SPAinterval u = spline_->param_range_u(), v = spline_->param_range_v();
    box.u_start = u.start_pt();
    box.u_end = u.end_pt();
    box.u_length = u.length();
    box.v_start = v.start_pt();
    box.v_end = v.end_pt();
    box.v_length = v.length();
    return true;
}

GePoint4 GeSplineSurface::EvaluatePosition(double u, double v) const
{
    if (spline_ == nullptr)
        return {};
    // The spline is evaluated in its own space, and the transform then takes the position into
    // part coordinates.
    return to_point(spline_->eval_position({u, v}) * GetTransform());
}

bool GeSplineSurface::GetPointAtParameter(double u, double v, GePoint4& position) const
{
    position = EvaluatePosition(u, v);
    return true;
}

GePoint4 GeSplineSurface::EvaluateAt(double u, double v, int mode, GePointArray& derivatives, GeVector3& normal) const
{
    derivatives.RemoveAll();
    // Leaves derivatives empty and normal as it was. Callers that need derivatives, such as
    // GetFrameAtParameter and AcceptSample, recognise the missing spline by the empty array.
    if (spline_ == nullptr)
        return {};
    SPAposition p;
    SPAvector first[2], second[3];
    spline_->eval({u, v}, p, first, second);
    const SPAtransf t = GetTransform();
    // Transforms first and normalises afterwards, so that a scale in the transform does not change
    // the unit length. The result is a pure direction; the speed along the parameter is lost.
    const auto unit_point = [&t](const SPAvector& d) { return GeVector3(normalise(d * t)).ToPoint(); };
    // Any other mode, such as the 0 passed by GetMidPoint, adds no derivatives and gives position
    // and normal alone.
    if (mode == 1) {
        derivatives.Add(unit_point(first[0]));
        derivatives.Add(unit_point(first[1]));
    } else if (mode == 2) {
        for (const SPAvector& d : second)
            derivatives.Add(unit_point(d));
    }
    normal = to_vector(spline_->eval_normal({u, v}) * t);
    return to_point(p * t);
}

bool GeSplineSurface::GetFrameAtParameter(double u, double v, GePoint4& position, GeVector3& normal, GeVector3& du,
                                          GeVector3& dv) const
{
    GePointArray d;
    GeVector3 n;
    const GePoint4 p = EvaluateAt(u, v, 1, d, n);
    // The outputs are written after this check, so they keep their values on failure.
    if (d.GetSize() < 2)
        return false;
    position = p;
    normal = n.Normalized();
    du = d[0].AsVector().Normalized();
    dv = d[1].AsVector().Normalized();
    return true;
}

bool GeSplineSurface::GetMidPoint(GePoint4& middle, GeVector3& normal) const
{
    ParameterBox box;
    if (!GetParameterRange(box))
        return false;
    GePointArray unused;
    GeVector3 n;
    // The middle is taken in parameter space: a u range from 2 with length 6 is evaluated at u =
    // 5. On an unevenly parametrised surface this is not the middle by distance.
    middle = EvaluateAt(box.u_start + 0.5 * box.u_length, box.v_start + 0.5 * box.v_length, 0, unused, n);
    normal = n.Normalized();
    return true;
}

// Takes p to the spline's space and asks for its parameters. It does not check that p lies on the
// surface, which is why GetFrameAtPoint calls FindPoint first.
bool GeSplineSurface::GetParameterAt(const GePoint4& p, double& u, double& v) const
{
    if (spline_ == nullptr)
        return false;
    const SPApar_pos uv = spline_->param(p.ToPosition() * GetInverseTransform());
    u = uv.u;
    v = uv.v;
    return true;
}

// The point is taken into the spline's space but tol is passed on as it is, so it measures
// distance there.
bool GeSplineSurface::TestPoint(const GePoint4& p, double tol) const
{
    return spline_ != nullptr && spline_->test_point_tol(p.ToPosition() * GetInverseTransform(), tol);
}

void GeSplineSurface::Fail(const std::string& why) { SetErrorText(why + " (face " + std::to_string(m_id) + ")"); }

bool GeSplineSurface::FindPoint(const GePoint4& p, double max_tolerance)
{
    // The tolerance rises by decades to 1, then by 0.2; the last rung tried
    // is the maximum itself, never a rung beyond it.
    double rung = 1e-8;
    double divisor = 1e8;
    // With max_tolerance 0.05 the tests use 1e-8, 1e-7 and so on to 0.01; the next rung, 0.1, is
    // capped to 0.05 and is the last. The maximum has to be above 1e-8 for any test to run.
    while (rung < max_tolerance) {
        rung = rung < 1.0 ? 1.0 / divisor : rung + 0.2;
        divisor *= 0.1;
        if (TestPoint(p, std::min(rung, max_tolerance)))
            return true;
    }
    SetErrorText(no_point_text);
    return false;
}

bool GeSplineSurface::GetFrameAtPoint(const GePoint4& p, double& u, double& v, GeVector3& normal, GeVector3& du,
                                      GeVector3& dv, double max_tolerance)
{
    // Results are gathered in locals and copied out at the end, so a failure at any stage leaves
    // the caller's values alone.
    double pu = 0.0, pv = 0.0;
    if (!FindPoint(p, max_tolerance) || !GetParameterAt(p, pu, pv))
        return false;
    GePoint4 position;
    GeVector3 n, a, b;
    // The normal comes back normalised, so its length should be near 1 or, where none exists, near
    // 0. The limit 0.5 merely separates the two cases.
    if (!GetFrameAtParameter(pu, pv, position, n, a, b) || n.Length() < 0.5) {
        // A degenerate row of control points leaves no normal there.
        Fail("Error: The surface has no normal at the point.");
        return false;
    }
    u = pu;
    v = pv;
    normal = n;
    du = a;
    dv = b;
    return true;
}

bool GeSplineSurface::GetNormalAtPoint(const GePoint4& p, GeVector3& normal, double max_tolerance)
{
    double u = 0.0, v = 0.0;
    GeVector3 du, dv;
    return GetFrameAtPoint(p, u, v, normal, du, dv, max_tolerance);
}

bool GeSplineSurface::OffsetPoints(const GePointArray& points, double distance, GePointArray& out, double max_tolerance)
{
    // Emptied before the points are read, so out must not be the same array as points.
    out.RemoveAll();
    const GeVector3 separator(kSeparator, kSeparator, kSeparator);
    bool have_last = false;
    GePoint4 last;
    GeVector3 normal;
    for (const GePoint4& p : points.Points()) {
        // Tested before the surface lookup, because a separator lies far from any face and would
        // make the whole call fail. It does not touch last, so a point repeated after a separator
        // still reuses the normal.
        if (separator.IsEqual(p, 1e-8)) {
            out.Add(p);
            continue;
        }
        // Repeated points share the normal found for the first of them.
        if (!have_last || !last.AsVector().IsEqual(p, 1e-7)) {
            if (!GetNormalAtPoint(p, normal, max_tolerance))
                return false;
        }
        // The normal is the surface's own and has unit length, so distance is the true offset and
        // a negative value moves the point to the other side.
        out.Add(p.AddVector(normal.Scaled(distance)));
        last = p;
        have_last = true;
    }
    return out.GetSize() == points.GetSize();
}

namespace {

// How far the unit normal turns along the line (held at the other start),
// sampled in sixths of the range.
double normal_turn(const GeSplineSurface& s, const GeSplineSurface::ParameterBox& box, bool along_u)
{
    const double start = along_u ? box.u_start : box.v_start, end = along_u ? box.u_end : box.v_end;
    // A range of zero length has no turn; it returns 0 here instead of looping on a step of 0.
    const double step = std::fabs(end - start) / 6.0;
    if (step <= 0.0)
        return 0.0;
    double turn = 0.0;
    GeVector3 previous;
    GePointArray d;
    // Seven samples, i = 0 to 6. The small allowance keeps the last one when rounding puts it
    // slightly past end.
    for (int i = 0; start + i * step <= end + 1e-12; ++i) {
        const double t = start + i * step;
        GeVector3 n;
        along_u ? s.EvaluateAt(t, box.v_start, 0, d, n) : s.EvaluateAt(box.u_start, t, 0, d, n);
        n = n.Normalized();
        // Adds the distances between neighbouring unit normals, which approximate the angle in
        // radians: a quarter circle in six steps of 15 degrees gives about 1.566 against the exact
        // 1.571.
        if (i > 0)
            turn += n.Subtract(previous).Length();
        previous = n;
    }
    return turn;
}

}  // namespace

bool GeSplineSurface::FindNearestIsoLine(const GePoint4& p, GePoint4& first, GePoint4& second) const
{
    ParameterBox box;
    if (!GetParameterRange(box))
        return false;
    // Lines across the direction in which the face bends.
    const bool lines_in_v = normal_turn(*this, box, true) >= normal_turn(*this, box, false);
    const auto line = [&](double x, GePoint4& a, GePoint4& b) {
        a = lines_in_v ? EvaluatePosition(x, box.v_start) : EvaluatePosition(box.u_start, x);
        b = lines_in_v ? EvaluatePosition(x, box.v_end) : EvaluatePosition(box.u_end, x);
    };
    // Distance from p to the line at x. When DistanceToLine gives no result, the distance to the
    // line's first end is used.
    const auto distance = [&](double x) {
        GePoint4 a, b;
        line(x, a, b);
        double d = 0.0;
        return p.DistanceToLine(a.Subtract(b), a, d) ? d : p.DistanceTo(a);
    };
    // Golden-section search with r about 0.618 and c about 0.382. It expects the distance to have
    // a single minimum over the range; with several it may settle on one that is not the nearest.
    const double r = (std::sqrt(5.0) - 1.0) / 2.0, c = 1.0 - r;
    double lo = lines_in_v ? box.u_start : box.v_start, hi = lines_in_v ? box.u_end : box.v_end;
    double xl = lo + c * (hi - lo), xr = lo + r * (hi - lo);
    // Each pass keeps 0.618 of the interval, so 25 passes leave about 6e-6 of it: a range of 10
    // shrinks to roughly 6e-5.
    for (int i = 0; i < 25; ++i) {
        // The minimum lies left of xr, so the right part is dropped and the old left probe becomes
        // the right one. On [0, 1] the probes 0.382 and 0.618 become 0.236 and 0.382 on [0,
        // 0.618].
        if (distance(xl) < distance(xr)) {
            hi = xr;
            xr = xl;
            xl = lo + c * (hi - lo);
        } else {
            lo = xl;
            xl = xr;
            xr = hi - c * (hi - lo);
        }
    }
    line(xl, first, second);
    return true;
}

namespace {
// Judges one line only, the one at the start of the other parameter, and takes it to stand for the
// whole face.
bool straight_line(const GeSplineSurface& s, double tol, bool along_u)
{
    GeSplineSurface::ParameterBox box;
    if (!s.GetParameterRange(box))
        return false;
    GePointArray points;
    const double start = along_u ? box.u_start : box.v_start, end = along_u ? box.u_end : box.v_end;
    const double step = (along_u ? box.u_length : box.v_length) / 24.0;
    // A direction without length counts as not straight.
    if (step <= 0.0)
        return false;
    for (int i = 0; i <= 24; ++i) {
        // The cap keeps rounding in the last sample from leaving the parameter range.
        const double t = std::min(start + i * step, end);
        points.Add(along_u ? s.EvaluatePosition(t, box.v_start) : s.EvaluatePosition(box.u_start, t));
    }
    return points.IsCollinear(tol);
}
}  // namespace

bool GeSplineSurface::IsStraightInU(double tol) const { return straight_line(*this, tol, true); }
bool GeSplineSurface::IsStraightInV(double tol) const { return straight_line(*this, tol, false); }

bool GeSplineSurface::IsParallel(const GeSurface& other) const
{
    return dynamic_cast<const GeSplineSurface*>(&other) != nullptr;
}

bool GeSplineSurface::GetRuling(bool side, GePoint4& start, GePoint4& end) const
{
    const double tol = single_curved_tolerance();
    const bool in_u = IsStraightInU(tol), in_v = IsStraightInV(tol);
    ParameterBox box;
    // A ruling needs exactly one straight direction. If both are straight, as on a flat face, the
    // direction is ambiguous; if neither is, there are no rulings.
    if (in_u == in_v || !GetParameterRange(box))
        return false;
    // Straight in u means the ruling runs along u at a fixed v. side picks the limit of the other
    // parameter: true the start of its range, false the end.
    if (in_u) {
        const double v = side ? box.v_start : box.v_end;
        start = EvaluatePosition(box.u_start, v);
        end = EvaluatePosition(box.u_end, v);
    } else {
        const double u = side ? box.u_start : box.u_end;
        start = EvaluatePosition(u, box.v_start);
        end = EvaluatePosition(u, box.v_end);
    }
    return true;
}

// Works like GetRuling, but the fixed parameter is that of the point instead of a limit of the
// box. The point is not tested for lying on the face.
bool GeSplineSurface::GetRulingThroughPoint(const GePoint4& point, GePoint4& start, GePoint4& end) const
{
    const double tol = single_curved_tolerance();
    const bool in_u = IsStraightInU(tol), in_v = IsStraightInV(tol);
    ParameterBox box;
    double u = 0.0, v = 0.0;
    if (in_u == in_v || !GetParameterRange(box) || !GetParameterAt(point, u, v))
        return false;
    start = in_u ? EvaluatePosition(box.u_start, v) : EvaluatePosition(u, box.v_start);
    end = in_u ? EvaluatePosition(box.u_end, v) : EvaluatePosition(u, box.v_end);
    return true;
}

// Returns true on every path: a face that is open in both directions, or for which no seam is
// found, keeps its loops and needs no cut.
bool GeSplineSurface::ResolveSeam()
{
    const bool closed_u = IsClosedU(), closed_v = IsClosedV();
    const GeLine* seam[2] = {nullptr, nullptr};
    GeLine seam_line[2];
    ParameterBox box;
    double us = 0.0, vs = 0.0;
    if ((!closed_u && !closed_v) || !ge_find_seam_lines(*this, false, seam, seam_line) || !GetParameterRange(box) ||
        !GetParameterAt(seam_line[0].GetStart(), us, vs))
        return true;
    // The seam is the iso-line at the seam point in the closed direction
    // (v wins when closed both ways).
    const GePoint4 q1 = closed_v ? EvaluatePosition(box.u_start, vs) : EvaluatePosition(us, box.v_start);
    const GePoint4 q2 = closed_v ? EvaluatePosition(box.u_end, vs) : EvaluatePosition(us, box.v_end);
    // The cut direction is the straight line between the two ends of the seam.
    const GeVector3 direction = q2.Subtract(q1).Normalized();
    GeSeam cut = ge_seam_along(seam, seam_line, q1, direction, 1000.0);
    cut.straight_splines_lie_on_it = true;
    // The new loops are made before the old ones are deleted, because the cut works from this
    // surface and its present loops. They are then moved in, and the surface takes ownership of
    // them.
    auto loops = ge_cut_at_seam(*this, cut);
    DeleteLoops();
    for (auto& loop : loops)
        AppendLoopAsIs(std::move(loop));
    return true;
}
