/*
 * Puts the curves of a loop into walking order and derives its polygon, area, inside test and
 * kernel edges from that order. WalkChain is the shared core: it records each curve with the
 * direction it was entered, and the polygon, area and edge methods replay those steps.
 * IsPointInside in turn works on the polygon. Loops of one curve take their own branches in the
 * polygon and area code, ahead of any walk. Joints are matched with the working tolerance, while
 * each caller chooses the tolerance for closing the chain.
 */
#include "unfold/geometry/ge_bounded_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

bool touches(const GePoint4& a, const GePoint4& b, double tol) { return a.AsVector().IsEqual(b, tol); }

// Spline samples along a loop: about one per spacing.
int spline_sample_count(const GeSplineCurve& s, double spacing, bool even)
{
    // The division truncates, so a spline shorter than one spacing, or a spacing of zero or less,
    // gives 0; callers that need points must set their own minimum.
    int k = spacing > 0.0 ? static_cast<int>(s.GetLength() / spacing) : 0;
    // A length of 7.5 at spacing 1.0 gives 7, raised to 8 when an even count is asked for.
    if (even && k % 2 == 1)
        ++k;
    return k;
}

// The integral of P x dP along the curve in the walk's direction: twice
// the signed area it sweeps about the origin.
GeVector3 swept_area_vector(const GeCurve& curve, bool forward, double spacing)
{
    GeVector3 sum;
    if (const auto* arc = dynamic_cast<const GeArc*>(&curve)) {
        const GeMatrix4 f = arc->GetPlaneFrame();
        const GeVector3 x(f.m[0][0], f.m[0][1], f.m[0][2]);
        const GeVector3 y(f.m[1][0], f.m[1][1], f.m[1][2]);
        const double r = arc->GetRadius();
        const GeVector3 c = arc->GetCentre().AsVector();
        const double sweep = arc->GetSweepEnd() - arc->GetStartAngle();
        const GeVector3 chord = arc->ComputeEndPoint().Subtract(arc->ComputeStartPoint());
        // With P = c + r * (x cos t + y sin t) the integral splits into c x chord plus r * r *
        // sweep along the arc's normal. A half circle of radius 2 about the origin gives 4 pi,
        // twice its area of 2 pi.
        sum = c.Cross(chord).Add(x.Cross(y).Scaled(r * r * sweep));
    } else if (const auto* ell = dynamic_cast<const GeEllipse*>(&curve)) {
        const GePoint4 c = ell->GetCentre();
        // a and b are the half-axis vectors, read off the curve at parameters 0 and pi/2, so a x b
        // already carries the product of both half-axes.
        const GeVector3 a = ell->PointAt(0.0).Subtract(c);
        const GeVector3 b = ell->PointAt(ge::half_pi).Subtract(c);
        double t0 = ell->GetStartParameter();
        double t1 = ell->GetEndParameter();
        // A piece running through parameter 0 has its end below its start: from 3 pi/2 to pi/2 the
        // end becomes 5 pi/2 and the sweep pi.
        if (t0 > t1)
            t1 += ge::two_pi;
        const GeVector3 chord = ell->ComputeEndPoint().Subtract(ell->ComputeStartPoint());
        sum = c.AsVector().Cross(chord).Add(a.Cross(b).Scaled(t1 - t0));
    } else {
        GePointArray pts;
        if (const auto* spline = dynamic_cast<const GeSplineCurve*>(&curve))
            pts = spline->GetPointsByCount(std::max(spline_sample_count(*spline, spacing, false), 2));
        else {
            // Lines and other remaining curves count as the chord between their ends; a curve
            // lacking either end contributes nothing.
            GePoint4 s, e;
            if (curve.GetStartPoint(s) && curve.GetEndPoint(e)) {
                pts.Add(s);
                pts.Add(e);
            }
        }
        for (int i = 0; i + 1 < pts.GetSize(); ++i)
            sum = sum.Add(pts[i].AsVector().Cross(pts[i + 1].AsVector()));
    }
    // Walking a curve backwards turns the sign of dP, and with it the whole integral.
    return forward ? sum : sum.Negated();
}

}  // namespace

GeBoundedCurve::GeBoundedCurve() : tolerance_(get_fuzz()) {}

GeBoundedCurve::~GeBoundedCurve() = default;

// The loop's own tolerance can only tighten the match: a value above get_fuzz() has no effect
// here.
double GeBoundedCurve::WorkingTolerance() const { return std::min(get_fuzz(), tolerance_); }

std::unique_ptr<GeBoundedCurve> GeBoundedCurve::CloneLoop() const
{
    auto copy = std::make_unique<GeBoundedCurve>();
    for (const auto& c : curves_)
        copy->AddCurve(c->CloneCurve());
    // lines_reversed_ stays false in the copy, so CollectAcisEdges on it starts at curve 0 and not
    // at a recorded first line.
    copy->surface_type_ = surface_type_;
    copy->tolerance_ = tolerance_;
    return copy;
}

std::unique_ptr<GeEntity> GeBoundedCurve::Clone() const { return CloneLoop(); }

int GeBoundedCurve::WriteDxf(std::string& file, int reserved, int& handle) const
{
    for (const auto& c : curves_)
        c->WriteDxf(file, reserved, handle);
    return 1;
}

void GeBoundedCurve::GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const
{
    GeBoxUnion box;
    for (const auto& c : curves_) {
        GePoint4 lo, hi;
        c->GetBoundingBox(lo, hi);
        box.Add(lo, hi);
    }
    box.CopyTo(minimum, maximum);
}

void GeBoundedCurve::AddCurve(std::unique_ptr<GeCurve> curve)
{
    // Null is dropped here and refused by ReplaceCurve, because the loops over curves_ dereference
    // each entry unchecked.
    if (curve != nullptr)
        curves_.push_back(std::move(curve));
}

std::unique_ptr<GeCurve> GeBoundedCurve::ReplaceCurve(const GeCurve* old_curve, std::unique_ptr<GeCurve>& new_curve)
{
    for (auto& c : curves_)
        if (c.get() == old_curve && new_curve != nullptr) {
            // The old curve is moved out before its slot is overwritten; assigning straight away
            // would destroy it. The slot keeps its index, so the scan order of the walks and
            // first_line_index_ stay valid.
            std::unique_ptr<GeCurve> old = std::move(c);
            c = std::move(new_curve);
            return old;
        }
    return nullptr;
}

GeCurve* GeBoundedCurve::GetCurve(int index) const
{
    // WalkChain relies on this null to turn a start index out of range into an open chain.
    if (index < 0 || index >= GetCurveCount())
        return nullptr;
    return curves_[static_cast<std::size_t>(index)].get();
}

void GeBoundedCurve::SetLinesReversed(int first_line_index)
{
    lines_reversed_ = true;
    first_line_index_ = first_line_index;
}

void GeBoundedCurve::Transform(const GeMatrix4& m, bool flatten_z)
{
    for (auto& c : curves_)
        c->Transform(m, flatten_z);
}

int GeBoundedCurve::ReverseLines()
{
    for (auto& c : curves_)
        if (auto* line = dynamic_cast<GeLine*>(c.get())) {
            const GePoint4 s = line->GetStart();
            line->SetStart(line->GetEnd());
            line->SetEnd(s);
        }
    // With the flag cleared, CollectAcisEdges starts from curve 0 again.
    lines_reversed_ = false;
    // The result counts all curves in the loop, not just the lines that were turned.
    return GetCurveCount();
}

// cur is the free end of the chain and s0 the point it must come back to. On an open or step_limit
// result, steps still holds the part walked so far, so callers must look at the returned state
// before trusting it as a loop.
GeBoundedCurve::ChainEnd GeBoundedCurve::WalkChain(int start_index, double close_tol, bool require_ends,
                                                   std::vector<ChainStep>& steps) const
{
    steps.clear();
    const int n = GetCurveCount();
    const GeCurve* first = GetCurve(start_index);
    GePoint4 s0, cur;
    if (first == nullptr || !first->GetStartPoint(s0) || !first->GetEndPoint(cur))
        return ChainEnd::open;
    const double tol = WorkingTolerance();
    steps.push_back({first, true});
    const GeCurve* last = first;
    // Closure is tested before the first scan, so a curve whose two ends coincide closes at once
    // as a single step.
    while (!touches(cur, s0, close_tol)) {
        // Curves taken earlier are not excluded from the scan, so the walk could circle in a part
        // that never meets s0. With 4 curves it gives up once 9 steps are recorded.
        if (static_cast<int>(steps.size()) > 2 * n)
            return ChainEnd::step_limit;
        const GeCurve* next = nullptr;
        bool forward = true;
        GePoint4 next_end;
        for (const auto& c : curves_) {
            // The curve just taken touches cur with the end it was left by; without this skip the
            // walk would turn straight back.
            if (c.get() == last)
                continue;
            GePoint4 s, e;
            const bool has_start = c->GetStartPoint(s);
            const bool has_end = c->GetEndPoint(e);
            if (require_ends && !(has_start && has_end))
                continue;
            // The start is tried first, so a curve with both ends at cur is taken forward.
            if (has_start && touches(s, cur, tol)) {
                next = c.get();
                forward = true;
                // A curve known by one end only leaves the walk standing at cur.
                next_end = has_end ? e : cur;
                break;
            }
            if (has_end && touches(e, cur, tol)) {
                next = c.get();
                forward = false;
                next_end = has_start ? s : cur;
                break;
            }
        }
        if (next == nullptr)
            return ChainEnd::open;
        steps.push_back({next, forward});
        cur = next_end;
        last = next;
    }
    return ChainEnd::closed;
}

GePointArray GeBoundedCurve::GetVertexPoints(double spacing) const
{
    GePointArray points;
    GetVertexPoints(spacing, points);
    return points;
}

// The points are filled even when the walk does not close, so the returned ChainEnd tells whether
// they form a whole loop.
GeBoundedCurve::ChainEnd GeBoundedCurve::GetVertexPoints(double spacing, GePointArray& points) const
{
    points.RemoveAll();
    const int n = GetCurveCount();
    if (n == 0)
        return ChainEnd::open;
    // No walk is made for a lone curve and closed is returned whatever its kind; a lone line
    // leaves points empty.
    if (n == 1) {
        const GeCurve* only = GetCurve(0);
        if (dynamic_cast<const GeCircle*>(only) != nullptr || dynamic_cast<const GeEllipse*>(only) != nullptr)
            points = only->Tessellate(ge::one_degree);
        else if (const auto* spline = dynamic_cast<const GeSplineCurve*>(only))
            points = spline->GetPointsByCount(spline_sample_count(*spline, spacing, false));
        return ChainEnd::closed;
    }
    std::vector<ChainStep> steps;
    const ChainEnd end = WalkChain(0, WorkingTolerance(), false, steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const GeCurve* c = steps[i].curve;
        // The exit vertex is left out because the next curve in the chain brings it as its entry.
        if (const auto* line = dynamic_cast<const GeLine*>(c)) {
            points.Add(steps[i].forward ? line->GetStart() : line->GetEnd());
            continue;
        }
        GePointArray piece;
        if (const auto* spline = dynamic_cast<const GeSplineCurve*>(c))
            // The first curve is sampled like every other spline.
            piece = spline->GetPointsByCount(spline_sample_count(*spline, spacing, i > 0));
        else if (dynamic_cast<const GeArc*>(c) != nullptr || dynamic_cast<const GeEllipse*>(c) != nullptr)
            piece = c->Tessellate(ge::one_degree);
        else {
            // A curve of another kind costs only its own points; the rest of the polygon is still
            // built.
            services::message_box("Error in GeBoundedCurve::GetVertexPoints().");
            continue;
        }
        if (steps[i].forward)
            points.Append(piece);
        else
            points.AppendReversed(piece);
    }
    return end;
}

// Counts how often a ray from p towards +x crosses the polygon; an odd count means inside. Only x
// and y are read.
bool GeBoundedCurve::IsPointInside(const GePoint4& p) const
{
    const GePointArray poly = GetVertexPoints(1.0);
    const int n = poly.GetSize();
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const GePoint4& a = poly[i];
        // For i = 0 the partner is the last point, which closes the polygon.
        const GePoint4& b = poly[i == 0 ? n - 1 : i - 1];
        const double lhs = (b.x - a.x) * (p.y - a.y);
        const double rhs = (p.x - a.x) * (b.y - a.y);
        // Each edge owns its lower end but not its upper one, so a ray through a vertex is not
        // counted twice. Comparing products avoids a division, and the sign flips for an edge
        // running the other way. For a = (4,0), b = (4,4), p = (1,2), 0 > -12 counts as a
        // crossing.
        if ((a.y <= p.y && p.y < b.y && lhs > rhs) || (b.y <= p.y && p.y < a.y && lhs < rhs))
            inside = !inside;
    }
    return inside;
}

double GeBoundedCurve::GetArea(const GeVector3& normal) const
{
    const int n = GetCurveCount();
    // A lone circle or ellipse answers with its own formula, and normal plays no part.
    if (n == 1) {
        if (const auto* circle = dynamic_cast<const GeCircle*>(GetCurve(0)))
            return circle->GetArea();
        if (const auto* ellipse = dynamic_cast<const GeEllipse*>(GetCurve(0)))
            return ellipse->GetArea();
        return 0.0;
    }
    std::vector<ChainStep> steps;
    // The swept areas are taken about the origin, and its influence cancels only around a closed
    // chain.
    if (n == 0 || WalkChain(0, WorkingTolerance(), false, steps) != ChainEnd::closed)
        return 0.0;
    GeVector3 sum;
    for (const ChainStep& step : steps)
        sum = sum.Add(swept_area_vector(*step.curve, step.forward, 0.1));
    // A 3 by 2 rectangle in XY sums to a vector of length 12 along z, so the area is 6. The
    // absolute value makes the walking direction irrelevant.
    return std::fabs(normal.Dot(sum)) / 2.0;
}

bool GeBoundedCurve::CollectAcisEdges(ENTITY_LIST& edges) const
{
    edges.clear();
    if (curves_.empty())
        return false;
    GeCurve* first = curves_.front().get();
    GePoint4 s, e;
    // A curve without end points cannot be chained, so it is accepted only as the sole curve of
    // the loop.
    if (!first->GetStartPoint(s) || !first->GetEndPoint(e)) {
        if (curves_.size() == 1 && first->MakeAcisEdge(false, 1e-6) && first->GetAcisEdge() != nullptr) {
            edges.add(first->GetAcisEdge());
            return true;
        }
        return false;
    }
    // Starting at the recorded first line gives the edges in the order of the orienting walk.
    const int start = lines_reversed_ ? first_line_index_ : 0;
    std::vector<ChainStep> steps;
    if (WalkChain(start, ge::point_tol, true, steps) != ChainEnd::closed) {
        edges.clear();
        return false;
    }
    for (const ChainStep& step : steps) {
        // The method is const for the loop, yet each curve makes and holds a kernel edge; on
        // failure only the list is emptied.
        auto* curve = const_cast<GeCurve*>(step.curve);
        if (!curve->MakeAcisEdge(false, 1e-6) || curve->GetAcisEdge() == nullptr) {
            edges.clear();
            return false;
        }
        edges.add(curve->GetAcisEdge());
    }
    return true;
}

bool GeBoundedCurve::OverlapsStraightEdge(const ENTITY_LIST& edges, double straightness_tol, double overlap_tol) const
{
    if (edges.iteration_count() == 0 || curves_.empty())
        return false;
    const bool check_splines = current_ge_tolerances().check_is_spline_curve_a_line;
    for (const auto& c : curves_) {
        const bool straight =
            dynamic_cast<const GeLine*>(c.get()) != nullptr ||
            (dynamic_cast<const GeSplineCurve*>(c.get()) != nullptr && c->IsStraight(straightness_tol));
        GePoint4 s, e;
        if (!straight || !c->GetStartPoint(s) || !c->GetEndPoint(e))
            continue;
        // A spline that passed as straight is represented by the chord between its ends.
        const GeLine mine(s, e);
        for (ENTITY* entity : edges) {
            if (entity == nullptr || !is_EDGE(entity))
                continue;
            auto* edge = static_cast<EDGE*>(entity);
            if (!ge_kernel::is_edge_straight(edge, straightness_tol, check_splines))
                continue;
            const GeLine theirs(GePoint4(edge->start_pos()), GePoint4(edge->end_pos()));
            if (mine.IsOverlapping(&theirs, overlap_tol))
                return true;
        }
    }
    return false;
}
