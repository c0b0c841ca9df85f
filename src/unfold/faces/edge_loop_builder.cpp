/*
 * Turns an ordered list of kernel edges into one GeBoundedCurve in world coordinates, choosing a
 * line, arc, ellipse or spline for each edge. build_loop_from_edges passes the edges in loop order
 * to LoopBuilder::Add, which compares each new curve with the ends of the last one placed and
 * closes gaps by moving an end or by substituting a spline. Finish then closes the gap between
 * last and first curve and hands the loop out, so it comes once, after every Add. Along the way
 * the shared FaceConversionState collects the largest gap, the shortest edge length and the
 * failure text.
 */
#include "unfold/faces/edge_loop_builder.h"

#include <algorithm>
#include <cmath>

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_predicates.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_surface.h"

namespace {

// Both ends count as samples, so 32 of them make 31 equal steps.
constexpr int arc_samples = 32;
constexpr int replacement_samples = 24;

double distance(const GePoint4& a, const GePoint4& b) { return a.DistanceTo(b); }

// v turned counter-clockwise by angle about the unit axis n.
SPAvector rotated(const SPAvector& v, double angle, const SPAvector& n)
{
    // Between kernel vectors * is the cross product and % the dot product, which makes this
    // Rodrigues' formula. With n = (0,0,1), v = (1,0,0) and a quarter turn the result is (0,1,0).
    // An n that is not of unit length would distort the result.
    const double c = std::cos(angle), s = std::sin(angle);
    return c * v + s * (n * v) + ((1.0 - c) * (n % v)) * n;
}

// The ends a spline keeps from its edge, or its own ends without them.
void spline_ends(const GeSplineCurve& spline, GePoint4& a, GePoint4& b)
{
    if (spline.GetSourcePoints(a, b))
        return;
    spline.GetStartPoint(a);
    spline.GetEndPoint(b);
}

// A spline through the points (world), made on a temporary kernel edge
// that is deleted again; kept ends set when given. Null when the kernel
// cannot make it.
std::unique_ptr<GeSplineCurve> spline_through(const std::vector<SPAposition>& points, const GePoint4* a,
                                              const GePoint4* b)
{
    if (points.size() < 2)
        return nullptr;
    EDGE* edge = nullptr;
    if (!api_curve_spline(static_cast<int>(points.size()), points.data(), nullptr, nullptr, edge, true, false).ok() ||
        edge == nullptr)
        return nullptr;
    // The curve must be built before the next line, which deletes the edge it is built from.
    auto spline = std::make_unique<GeSplineCurve>(edge, replacement_samples, false);
    api_del_entity(edge);
    if (spline->GetControlPoints().IsEmpty())
        return nullptr;
    if (a != nullptr && b != nullptr)
        spline->SetSourcePoints(*a, *b);
    return spline;
}

// index counts from 0 over the caller's whole list, skipped entries included, while the message
// counts from 1: index 0 reads "edge 1 of the loop".
std::string edge_failure(int index, const char* what)
{
    return "edge " + std::to_string(index + 1) + " of the loop " + what;
}

// One loop under construction.
class LoopBuilder {
public:
    // Surface and state are held by reference and must outlive the builder.
    LoopBuilder(GeSurface& surface, FaceConversionState& state)
        : surface_(surface), state_(state), loop_(std::make_unique<GeBoundedCurve>())
    {}

    // False means the whole loop is given up, with the reason left in state_.failure.
    bool Add(EDGE* edge, int index);
    std::unique_ptr<GeBoundedCurve> Finish();

private:
    struct EdgeEnds {
        // Start, end and middle of the edge in world coordinates; s and e follow the edge's
        // direction, which may be opposite to that of its curve.
        GePoint4 s, e, m;
        bool closed = false;
    };
    void AddLine(EDGE* edge, const EdgeEnds& ends);
    void AddEllipseEdge(EDGE* edge, const EdgeEnds& ends);
    void AddSplineEdge(EDGE* edge, const EdgeEnds& ends);
    // Appends an open curve that others join to; the first one opens the loop.
    void PlaceFirstOrAppend(std::unique_ptr<GeCurve> curve, const GePoint4& a, const GePoint4& b);
    void PlaceClosedOrOpen(std::unique_ptr<GeCurve> curve, bool closed, const GePoint4& a, const GePoint4& b);
    // The first curve opens the loop: the chain starts and ends at its ends.
    bool OpensLoop(GeCurve* curve, const GePoint4& a, const GePoint4& b);
    void JoinLine(GeLine* line, const GePoint4& a, const GePoint4& b);
    void JoinSpline(GeSplineCurve* spline, const GePoint4& a, const GePoint4& b);
    // The chain's nearer end to (a, b) and the gap; ties go to L0.
    double ChainTarget(const GePoint4& a, const GePoint4& b, GePoint4& target);
    void CloseLoop();
    bool ReplaceBySpline(GeCurve* old_curve, const std::vector<SPAposition>& samples, const GePoint4& a,
                         const GePoint4& b);

    GeSurface& surface_;
    FaceConversionState& state_;
    std::unique_ptr<GeBoundedCurve> loop_;
    int converted_ = 0;
    // first_ and last_ point at curves that loop_ owns; they must not be used once the loop has
    // been handed out.
    GeCurve* first_ = nullptr;
    GeCurve* last_ = nullptr;
    // Ends of the first curve (f) and of the last one placed (l). The l pair moves on with every
    // curve that joins the chain, the f pair stays for CloseLoop.
    GePoint4 f0_, f1_, l0_, l1_;
    // Points along the first and the latest ellipse edge, kept so that CloseLoop can still rebuild
    // such a curve as a spline when its end has to move.
    std::vector<SPAposition> first_samples_;
    std::vector<SPAposition> recent_samples_;
};

bool LoopBuilder::Add(EDGE* edge, int index)
{
    if (edge->geometry() == nullptr) {
        state_.failure = edge_failure(index, "has no curve");
        return false;
    }
    const SPAtransf& t = state_.transform;
    EdgeEnds ends;
    ends.s = GePoint4(edge->start_pos() * t);
    ends.e = GePoint4(edge->end_pos() * t);
    ends.m = GePoint4(edge->mid_pos() * t);
    ends.closed = is_equal(ends.s.ToPosition(), ends.e.ToPosition());
    if (!ends.closed) {
        const double d = distance(ends.s, ends.e);
        // The length is the straight distance between the ends: a half circle of radius 10 counts
        // as 20. Closed edges are left out, as that distance says nothing about their size.
        if (d > ge::zero_length && d < state_.shortest_edge_length)
            state_.shortest_edge_length = d;
    }
    // Straightness is asked first, so an ellipse or spline edge flat enough for the tolerance also
    // becomes a line.
    if (is_edge_straight(edge, state_.spline_curve_tol))
        AddLine(edge, ends);
    else if (is_ELLIPSE(edge->geometry()))
        AddEllipseEdge(edge, ends);
    else if (is_INTCURVE(edge->geometry()))
        AddSplineEdge(edge, ends);
    else {
        state_.failure = edge_failure(index, "lies on a curve of a kind that cannot be unfolded");
        return false;
    }
    ++converted_;
    return true;
}

void LoopBuilder::AddLine(EDGE* edge, const EdgeEnds& ends)
{
    GePoint4 a = ends.s, b = ends.e;
    // The line runs the way of the underlying curve, so the ends are exchanged for a reversed
    // edge; the source points set below keep the edge's own direction.
    if (edge->sense() == REVERSED)
        std::swap(a, b);
    auto line = std::make_unique<GeLine>(a, b);
    line->SetSourcePoints(ends.s, ends.e);
    GeLine* raw = line.get();
    loop_->AddCurve(std::move(line));
    JoinLine(raw, a, b);
}

bool LoopBuilder::OpensLoop(GeCurve* curve, const GePoint4& a, const GePoint4& b)
{
    if (first_ != nullptr)
        return false;
    first_ = last_ = curve;
    f0_ = l0_ = a;
    f1_ = l1_ = b;
    return true;
}

void LoopBuilder::JoinLine(GeLine* line, const GePoint4& a, const GePoint4& b)
{
    if (OpensLoop(line, a, b))
        return;
    GePoint4 target;
    // The new line gives way and the curve before it stays put. With the chain at (10,0) and a
    // line from (10.2,0) to (10,5), the gap is 0.2 and the line's start moves to (10,0).
    if (ChainTarget(a, b, target) >= ge::zero_length) {
        if (distance(target, a) < distance(target, b))
            line->SetStart(target);
        else
            line->SetEnd(target);
    }
    // The ends are read back from the line because one may just have moved; a and b would carry
    // the old gap on to the next edge.
    l0_ = line->GetStart();
    l1_ = line->GetEnd();
    last_ = line;
}

void LoopBuilder::JoinSpline(GeSplineCurve* spline, const GePoint4& a, const GePoint4& b)
{
    if (OpensLoop(spline, a, b))
        return;
    GePoint4 target;
    if (ChainTarget(a, b, target) >= ge::zero_length) {
        // Both kept ends are set in one call, so the end that does not move is passed again
        // unchanged.
        if (distance(target, a) < distance(target, b))
            spline->SetSourcePoints(target, b);
        else
            spline->SetSourcePoints(a, target);
        spline->GetStartPoint(l0_);
        spline->GetEndPoint(l1_);
    } else {
        l0_ = a;
        l1_ = b;
    }
    last_ = spline;
}

double LoopBuilder::ChainTarget(const GePoint4& a, const GePoint4& b, GePoint4& target)
{
    // A curve may run against the loop, so all four pairings of ends are measured.
    const double d1 = distance(l1_, a), d2 = distance(l1_, b), d3 = distance(l0_, a), d4 = distance(l0_, b);
    const double m = std::min({d1, d2, d3, d4});
    // The gap is recorded even when it is too small for the caller to act on.
    state_.largest_gap = std::max(state_.largest_gap, m);
    target = std::min(d1, d2) < std::min(d3, d4) ? l1_ : l0_;
    return m;
}

void LoopBuilder::PlaceFirstOrAppend(std::unique_ptr<GeCurve> curve, const GePoint4& a, const GePoint4& b)
{
    // No gap is measured or closed here. AddEllipseEdge has already tried to turn an arc that
    // misses the chain into a spline, and AddSplineEdge sends an open spline here only as the
    // first curve. The pointer is taken before the move below empties curve.
    last_ = curve.get();
    if (first_ == nullptr) {
        first_ = curve.get();
        f0_ = a;
        f1_ = b;
    }
    l0_ = a;
    l1_ = b;
    loop_->AddCurve(std::move(curve));
}

void LoopBuilder::PlaceClosedOrOpen(std::unique_ptr<GeCurve> curve, bool closed, const GePoint4& a, const GePoint4& b)
{
    // A closed curve that comes first opens the loop like any other. A later one goes to the
    // surface and leaves first_, last_ and the chain ends alone, so the next open edge still joins
    // the curve before the hole.
    if (closed && first_ != nullptr) {
        // A hole met inside another loop's edge list is a loop of its own.
        auto own = std::make_unique<GeBoundedCurve>();
        own->AddCurve(std::move(curve));
        surface_.AddLoop(std::move(own));
        return;
    }
    PlaceFirstOrAppend(std::move(curve), a, b);
}

void LoopBuilder::AddEllipseEdge(EDGE* edge, const EdgeEnds& ends)
{
    const SPAtransf& t = state_.transform;
    const ellipse& ell = static_cast<const ELLIPSE*>(edge->geometry())->def();
    const bool reversed = edge->sense() == REVERSED;
    const SPAposition centre = ell.centre * t;
    const SPAvector own_normal = SPAvector(ell.normal * t);
    // The normal is turned over for a reversed edge so that a positive turn about it leads from
    // the edge's start to its end.
    const SPAvector normal = reversed ? -own_normal : own_normal;
    const SPAvector major = ell.major_axis * t;
    const bool circular = std::fabs(ell.radius_ratio - 1.0) < ge::zero_length;
    const GeVector3 curve_normal(normal);
    // An opposite normal differs without being tilted: such an arc keeps its shape and only takes
    // over the plane's normal, whereas a tilted open arc ends up as a line.
    const bool normal_differs = state_.plane_result && !curve_normal.IsEqual(state_.plane_normal, ge::zero_length);
    const bool tilted = state_.plane_result && !curve_normal.IsParallel(state_.plane_normal, 1e-7);

    // The ellipse is defined in the body's own coordinates, so the world points go back through
    // the inverse transform before their parameters are asked.
    double t0 = ell.param(ends.s.ToPosition() * state_.inverse_transform);
    double t1 = ell.param(ends.e.ToPosition() * state_.inverse_transform);
    double span = t1 - t0;
    if (ends.closed) {
        t0 = -M_PI;
        t1 = M_PI;
        span = 2 * M_PI;
    }
    const bool first_edge = first_ == nullptr;
    recent_samples_.clear();
    if (first_edge)
        first_samples_.clear();
    std::vector<SPAposition> samples;
    GePoint4 m = ends.m;
    const SPAvector s_rel = ends.s.ToPosition() - centre;
    if (!ends.closed) {
        if (circular) {
            const double sweep = compute_vector_angle(s_rel, ends.e.ToPosition() - centre, &normal);
            if (sweep > ge::zero_length) {
                // The start radius is turned by half the sweep. For a quarter circle from 0 to 90
                // degrees, m lies at 45 degrees and the samples are about 2.9 degrees apart.
                m = GePoint4(centre + rotated(s_rel, sweep / 2, normalise(normal)));
                for (int k = 0; k < arc_samples; ++k) {
                    const double angle = k * sweep / (arc_samples - 1);
                    if (!(angle < sweep || std::fabs(angle - sweep) < ge::zero_length))
                        break;
                    samples.push_back(centre + rotated(s_rel, angle, normalise(normal)));
                }
                // The last sample is pinned to the edge's end, since turning the start radius
                // lands there only if both ends are equally far from the centre.
                samples.back() = ends.e.ToPosition();
            }
        } else {
            // An ellipse parameter is not the true angle of its point, so the major axis itself is
            // turned by each parameter; the angle between the two results is then the parameter
            // difference. For a reversed edge both turns are mirrored: t0 = 2 and t1 = 1 give an
            // angle of 1, negated to a sweep of -1.
            const SPAvector from = rotated(major, t0, normalise(normal));
            const SPAvector to = rotated(major, t1, normalise(normal));
            double sweep = compute_vector_angle(from, to, &own_normal);
            if (reversed)
                sweep = -sweep;
            if (std::fabs(sweep) > ge::zero_length) {
                // The plain difference fails where the parameter jumps at pi: t0 = 3 and t1 = -3
                // differ by -6, though the edge covers only about 0.28.
                span = sweep;
                const auto point_at = [&](double p) {
                    // Brings a parameter past pi back to the branch below it, so 3.2 becomes about
                    // -3.08.
                    if (p > M_PI && p < 2 * M_PI)
                        p -= 2 * M_PI;
                    return ell.eval_position(p) * t;
                };
                m = GePoint4(point_at(t0 + sweep / 2));
                for (int k = 0; k < arc_samples; ++k)
                    samples.push_back(point_at(t0 + k * sweep / (arc_samples - 1)));
                samples.front() = ends.s.ToPosition();
                samples.back() = ends.e.ToPosition();
            }
        }
        // With no usable sweep, three points remain so that a spline can still be tried.
        if (samples.empty())
            samples = {ends.s.ToPosition(), m.ToPosition(), ends.e.ToPosition()};
    }
    recent_samples_ = samples;
    if (first_edge)
        first_samples_ = samples;

    if (!ends.closed) {
        // An arc off the face's plane, not round about its centre, or not
        // meeting the chain is followed by a spline through its samples.
        const auto off_plane = [&](const GePoint4& p) {
            // Distance of the point from the plane through the arc's centre, along the arc's own
            // normal.
            return std::fabs((p.ToPosition() - centre) % normalise(normal)) > ge::zero_length;
        };
        bool replace = off_plane(ends.s) || off_plane(ends.e);
        if (circular) {
            const double rs = (ends.s.ToPosition() - centre).len(), re = (ends.e.ToPosition() - centre).len();
            // An arc has a single radius: a start 10 and an end 10.5 from the centre cannot both
            // lie on it.
            replace =
                replace || std::fabs(rs - re) >= ge::zero_length || std::fabs(rs - major.len()) >= ge::zero_length;
        }
        if (!first_edge) {
            const double nearest =
                std::min({distance(ends.s, l0_), distance(ends.s, l1_), distance(ends.e, l0_), distance(ends.e, l1_)});
            // One end of an arc cannot be pulled onto the chain without changing its radius or
            // centre, so a gap also calls for the spline, whose ends JoinSpline can set.
            replace = replace || nearest > ge::zero_length;
        }
        if (replace) {
            // If no spline can be made, the edge goes on below as a line, arc or ellipse.
            if (auto spline = spline_through(samples, nullptr, nullptr)) {
                GePoint4 a, b;
                spline_ends(*spline, a, b);
                GeSplineCurve* raw = spline.get();
                loop_->AddCurve(std::move(spline));
                JoinSpline(raw, a, b);
                return;
            }
        }
        if (tilted) {
            // Seen edge-on in the face's plane the arc is a straight line.
            AddLine(edge, ends);
            return;
        }
    }

    const GePoint4 a = ends.s, b = ends.e;
    const GeVector3 plane_normal = state_.plane_normal;
    if (circular && ends.closed) {
        auto circle = std::make_unique<GeCircle>(edge);
        // A full circle needs no more than the new normal, while an arc must also have its angles
        // set again.
        if (normal_differs)
            circle->SetNormal(plane_normal);
        PlaceClosedOrOpen(std::move(circle), true, a, b);
        return;
    }
    if (circular) {
        auto arc = std::make_unique<GeArc>(edge);
        if (normal_differs) {
            // Angles are counted about the normal, so both are taken again from the points, and
            // only after the normal is set.
            arc->SetNormal(plane_normal);
            arc->SetStartAngleFromPoint(a);
            arc->SetEndAngleFromPoint(b);
        }
        // Two arcs join the same ends, and the midpoint tells which one is meant. For the quarter
        // from 0 to 90 degrees it lies at 45; a midpoint at 225 means the complement was built,
        // and exchanging the ends corrects that.
        if (!arc->ComputeMidPoint().AsVector().IsEqual(m, 0.001)) {
            arc->SetStartAngleFromPoint(b);
            arc->SetEndAngleFromPoint(a);
        }
        PlaceClosedOrOpen(std::move(arc), false, a, b);
        return;
    }
    auto made = std::make_unique<GeEllipse>(edge);
    std::unique_ptr<GeEllipse> ellipse_curve;
    if (normal_differs) {
        GeVector3 major_axis;
        made->GetMajorAxis(major_axis);
        // The ellipse is rebuilt round the plane's normal from its own parts, and its end
        // parameters are then found afresh from the points.
        ellipse_curve =
            std::make_unique<GeEllipse>(made->GetCentre(), major_axis, plane_normal, made->GetStartParameter(),
                                        made->GetEndParameter(), made->GetRadiusRatio());
        ellipse_curve->SetStartParameterFromPoint(a);
        ellipse_curve->SetEndParameterFromPoint(b);
    } else {
        ellipse_curve = std::move(made);
    }
    ellipse_curve->SetSweepAngle(span);
    if (!ends.closed && distance(ellipse_curve->ComputeMidPoint(), m) > 0.001) {
        // Before the ends are exchanged, the midpoint is worked out a second way, from the mean
        // parameter. With t0 = 3 and t1 = -3 the mean is 0, on the far side; adding pi gives the
        // middle of the short arc. The ends are exchanged only if this point disagrees as well.
        double mid = (t0 + t1) / 2;
        if (t0 > t1)
            mid += M_PI;
        m = GePoint4(ell.eval_position(mid) * state_.transform);
        if (distance(ellipse_curve->ComputeMidPoint(), m) > 0.001) {
            ellipse_curve->SetStartParameterFromPoint(b);
            ellipse_curve->SetEndParameterFromPoint(a);
        }
    }
    PlaceClosedOrOpen(std::move(ellipse_curve), ends.closed, a, b);
}

void LoopBuilder::AddSplineEdge(EDGE* edge, const EdgeEnds& ends)
{
    auto spline = std::make_unique<GeSplineCurve>(edge, state_.spline_points, false);
    GePoint4 a, b;
    spline_ends(*spline, a, b);
    // The first spline and closed ones need no joining; any other is pulled onto the chain by
    // JoinSpline.
    if (first_ == nullptr || ends.closed) {
        PlaceClosedOrOpen(std::move(spline), ends.closed, a, b);
        return;
    }
    GeSplineCurve* raw = spline.get();
    loop_->AddCurve(std::move(spline));
    JoinSpline(raw, a, b);
}

bool LoopBuilder::ReplaceBySpline(GeCurve* old_curve, const std::vector<SPAposition>& samples, const GePoint4& a,
                                  const GePoint4& b)
{
    // Fewer than two samples give no spline and the result is false, so each caller has another
    // way to close the gap. first_ and last_ are not updated here, which is fine only because
    // CloseLoop is the last step.
    std::unique_ptr<GeCurve> spline = spline_through(samples, &a, &b);
    if (spline == nullptr)
        return false;
    return loop_->ReplaceCurve(old_curve, spline) != nullptr;
}

void LoopBuilder::CloseLoop()
{
    const double d1 = distance(l1_, f0_), d2 = distance(l1_, f1_), d3 = distance(l0_, f0_), d4 = distance(l0_, f1_);
    const double m = std::min({d1, d2, d3, d4});
    state_.largest_gap = std::max(state_.largest_gap, m);
    if (m <= ge::zero_length)
        return;
    // x0 and x1 are the ends the first curve would need to close the gap, y0 and y1 those the last
    // would need; below, one curve or the other gets its pair. If the last curve ends at (0,0.2)
    // and the first starts at (0,0), x0 becomes (0,0.2) and y1 becomes (0,0).
    GePoint4 x0 = f0_, x1 = f1_, y0 = l0_, y1 = l1_;
    if (std::min(d1, d2) < std::min(d3, d4)) {
        if (d1 < d2) {
            x0 = l1_;
            y1 = f0_;
        } else {
            x1 = l1_;
            y1 = f1_;
        }
    } else if (d3 < d4) {
        x0 = l0_;
        y0 = f0_;
    } else {
        x1 = l0_;
        y0 = f1_;
    }
    const bool last_is_other = last_ != nullptr && last_ != first_;
    // A last spline, or a last arc or ellipse that can be rebuilt as one, takes up the gap before
    // the first line is touched; otherwise the line moves.
    if (auto* line = dynamic_cast<GeLine*>(first_)) {
        if (last_is_other) {
            if (auto* spline = dynamic_cast<GeSplineCurve*>(last_)) {
                spline->SetSourcePoints(y0, y1);
                return;
            }
            const bool curved = dynamic_cast<GeArc*>(last_) != nullptr || dynamic_cast<GeEllipse*>(last_) != nullptr;
            if (curved && ReplaceBySpline(last_, recent_samples_, y0, y1))
                return;
        }
        line->SetStart(x0);
        line->SetEnd(x1);
        return;
    }
    if (auto* spline = dynamic_cast<GeSplineCurve*>(first_)) {
        // Here a last line is the one to move, and the first spline's kept ends change only when
        // there is none.
        if (auto* last_line = dynamic_cast<GeLine*>(last_); last_line != nullptr && last_is_other) {
            last_line->SetStart(y0);
            last_line->SetEnd(y1);
        } else {
            spline->SetSourcePoints(x0, x1);
        }
        return;
    }
    if (auto* arc = dynamic_cast<GeArc*>(first_)) {
        // The samples keep the arc's course while the kept ends go to x0 and x1. Without a spline
        // only the angles change, so the arc stays on its own circle.
        if (!ReplaceBySpline(arc, first_samples_, x0, x1)) {
            arc->SetStartAngleFromPoint(x0);
            arc->SetEndAngleFromPoint(x1);
        }
        return;
    }
    if (auto* ellipse_curve = dynamic_cast<GeEllipse*>(first_)) {
        if (!ReplaceBySpline(ellipse_curve, first_samples_, x0, x1)) {
            ellipse_curve->SetStartParameterFromPoint(x0);
            ellipse_curve->SetEndParameterFromPoint(x1);
        }
    }
}

std::unique_ptr<GeBoundedCurve> LoopBuilder::Finish()
{
    // A single edge has no neighbour to be closed against.
    if (converted_ > 1 && first_ != nullptr)
        CloseLoop();
    return std::move(loop_);
}

}  // namespace

std::unique_ptr<GeBoundedCurve> build_loop_from_edges(const std::vector<ENTITY*>& edges, GeSurface& surface,
                                                      FaceConversionState& state)
{
    LoopBuilder builder(surface, state);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        ENTITY* e = edges[i];
        // Skipped entries still count in i, so a failure names the position in the caller's list.
        // A list without any edge gives an empty loop, not null.
        if (e == nullptr || !is_EDGE(e))
            continue;
        if (!builder.Add(static_cast<EDGE*>(e), static_cast<int>(i)))
            return nullptr;
    }
    return builder.Finish();
}
