// The spline curve made from an edge, its own B-spline evaluation and its
// point sampling.

#include "unfold/geometry/ge_spline_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_dxf.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

constexpr double end_snap = 1e-6;  // evaluation this near an end gives the source point

bool near_point(const GePoint4& a, const GePoint4& b, double tol) { return a.DistanceTo(b) <= tol; }

// The sample count multiplier for an edge of length x times its body's
// diagonal: long edges of a body get more samples.
int size_factor(double x)
{
    const struct {
        double above;
        int factor;
    } steps[] = {{1, 12},   {0.9, 11}, {0.8, 10}, {0.6, 9},   {0.4, 8},
                 {0.09, 7}, {0.06, 6}, {0.02, 5}, {0.008, 4}, {0.001, 3}};
    // The steps must stay in falling order, as the first one exceeded wins: 0.5 passes 0.4 and
    // gives 8. The test is strict, so exactly 0.001 gives 1.
    for (const auto& s : steps)
        if (x > s.above)
            return s.factor;
    return 1;
}

}  // namespace

// Reads the B-spline, works out the edge's parameters on the curve, samples the edge, settles
// which state the spline is in and sets the source points last. The order matters: several steps
// use fields set just before them, and an early return leaves the default, empty spline.
GeSplineCurve::GeSplineCurve(EDGE* edge, int sample_count, bool scale_by_size)
{
    if (edge == nullptr || edge->geometry() == nullptr || !is_INTCURVE(edge->geometry()))
        return;
    const auto* entity = static_cast<const INTCURVE*>(edge->geometry());
    const intcurve& ic = entity->def();
    ge_kernel::BsplineData data;
    if (!ge_kernel::read_bspline(ic.cur(), data))
        return;
    transform_ = ge_kernel::get_owner_transform(edge);
    // Points into the model's own curve, so it is valid for as long as the model keeps that curve.
    acis_curve_ = &ic;
    const SPAposition ps = edge->start_pos();
    const SPAposition pe = edge->end_pos();
    const bool closed_edge = is_equal(ps, pe);
    closed_ = ic.closed();
    periodic_ = ic.periodic();

    // The spline follows its curve's direction: for a reversed edge it
    // starts at the edge's end vertex.
    const SPAinterval range = ic.param_range();
    double ts = 0.0;
    double te = 0.0;
    const bool reversed = edge->sense() == REVERSED;
    if (closed_edge) {
        ts = reversed ? range.end_pt() : range.start_pt();
        te = reversed ? range.start_pt() : range.end_pt();
    } else {
        // A reversed edge has the negated parameters of its curve, so swapping and negating gives
        // curve parameters: an edge from -5 to -2 becomes ts = 2, te = 5.
        ts = reversed ? -edge->end_param() : edge->start_param();
        te = reversed ? -edge->start_param() : edge->end_param();
        // On a closed curve the end may be reported as the range's start. With range 0 to 10 and
        // ts = 6, te = 0 would span the wrong part of the curve; te = 10 gives 6 to 10.
        if (closed_ && std::fabs(te - range.start_pt()) < ge::zero_length)
            te = range.end_pt();
    }
    const SPAposition qs = ic.eval_position(ts);
    const SPAposition qe = ic.eval_position(te);
    // Compares the curve's values with the vertex positions before the owner's transform, so both
    // are in the same space.
    closed_edge_ = closed_edge && (!is_equal(qs, ps) || !is_equal(qe, pe));

    degree_ = data.degree;
    kind_ = data.rational ? rational : polynomial;
    knots_ = data.knots;
    for (std::size_t i = 0; i < data.control_points.size(); ++i) {
        GePoint4 p(data.control_points[i] * transform_);
        // Weights are kept apart in weights_, and w must be 1 here because EvaluateAt sums weight
        // times w to get its divisor.
        p.w = 1.0;
        control_points_.Add(p);
    }
    if (data.rational)
        weights_ = data.weights;
    last_index_ = control_points_.GetSize() - 1;
    t0_ = data.t0;
    t1_ = data.t1;
    // The length data must be in place before SampleSourcePoints, which may ask for
    // MeasuredLength. The flag starts as true for splines without a curve, so it is cleared here
    // to make the first request measure.
    length_curve_.reset(ic.make_copy());
    length_from_ = ts;
    length_to_ = te;
    length_measured_ = false;

    if (current_ge_tolerances().save_original_spline_points)
        SampleSourcePoints(edge, sample_count, scale_by_size);

    // Decided while t0_ and t1_ still hold the B-spline's own range. Once they are replaced by ts
    // and te below, near_either would hold for both and a closed curve could not be recognised as
    // a model edge.
    if (!closed_) {
        model_edge_ = is_equal(ic.eval_position(t0_), ic.eval_position(t1_));
    } else {
        const auto near_either = [&](double t) {
            return std::fabs(t - ts) < ge::zero_length || std::fabs(t - te) < ge::zero_length;
        };
        model_edge_ = !near_either(t0_) || !near_either(t1_);
    }
    if (model_edge_)
        edge_ = edge;

    // Narrows the range to the edge's part when the lengths differ: a B-spline over 0 to 10 with
    // an edge over 2 to 5 gets 2 and 5. A span of almost nothing keeps the B-spline's range.
    const double edge_span = std::fabs(ts - te);
    if (edge_span > 1e-5 && std::fabs(edge_span - std::fabs(t0_ - t1_)) > 1e-5) {
        t0_ = ts;
        t1_ = te;
    }

    if (closed_edge_) {
        SetSourcePoints(GePoint4(ps * transform_), GePoint4(pe * transform_));
    } else {
        GePoint4 s(qs * transform_);
        GePoint4 e(qe * transform_);
        // Runs before SetSourcePoints, so EvaluateAt computes real values here and does not return
        // stored ends. Where they differ from the curve's positions they win, so that the ends
        // later snapped to fit the points evaluated between them. A model edge answers with its
        // samples, which may not number two.
        const GePointArray ends = GetPointsByCount(2);
        if (ends.GetSize() == 2) {
            if (s.DistanceTo(ends[0]) >= ge::zero_length)
                s = ends[0];
            if (e.DistanceTo(ends[1]) >= ge::zero_length)
                e = ends[1];
        }
        SetSourcePoints(s, e);
    }
}

// The parameters stay 0 and the length stays 0, which sends GetStartPoint and GetEndPoint to the
// control points and GetLength to the sum of the chords.
std::unique_ptr<GeSplineCurve> GeSplineCurve::FromPoints(const GePointArray& points)
{
    auto spline = std::make_unique<GeSplineCurve>();
    spline->kind_ = point_list;
    for (GePoint4 p : points.Points()) {
        p.w = 1.0;
        spline->control_points_.Add(p);
    }
    spline->last_index_ = spline->control_points_.GetSize() - 1;
    return spline;
}

// Copies field by field into a default spline, so a new member has to be added here as well. The
// edge pointer is shared but not its ownership, which keeps two splines from deleting one edge;
// the length curve is shared through its shared_ptr.
std::unique_ptr<GeCurve> GeSplineCurve::CloneCurve() const
{
    auto copy = std::make_unique<GeSplineCurve>();
    copy->acis_curve_ = acis_curve_;
    copy->transform_ = transform_;
    copy->edge_ = edge_;
    copy->owns_edge_ = false;
    copy->closed_ = closed_;
    copy->periodic_ = periodic_;
    copy->sampled_points_ = sampled_points_;
    copy->length_ = length_;
    copy->length_measured_ = length_measured_;
    copy->length_curve_ = length_curve_;
    copy->length_from_ = length_from_;
    copy->length_to_ = length_to_;
    copy->control_points_ = control_points_;
    copy->knots_ = knots_;
    copy->weights_ = weights_;
    copy->degree_ = degree_;
    copy->last_index_ = last_index_;
    copy->kind_ = kind_;
    copy->t0_ = t0_;
    copy->t1_ = t1_;
    copy->source_start_ = source_start_;
    copy->source_end_ = source_end_;
    copy->has_source_points_ = has_source_points_;
    copy->closed_edge_ = closed_edge_;
    copy->model_edge_ = model_edge_;
    return copy;
}

std::unique_ptr<GeSplineCurve> GeSplineCurve::CloneDetached() const
{
    std::unique_ptr<GeSplineCurve> copy(static_cast<GeSplineCurve*>(CloneCurve().release()));
    // Cleared first, so a failed copy leaves the clone without an edge, and not with the model's.
    // Translate and Transform test for null and then move just the points.
    copy->edge_ = nullptr;
    ENTITY* edge_copy = nullptr;
    if (model_edge_ && edge_ != nullptr && api_copy_entity_contents(edge_, edge_copy).ok() &&
        dynamic_cast<EDGE*>(edge_copy) != nullptr) {
        copy->edge_ = static_cast<EDGE*>(edge_copy);
        copy->owns_edge_ = true;
    }
    return copy;
}

// Finds the span with k(span - 1) <= t < k(span) by bisection between degree_ and last_index_. The
// stored vector lacks its two end values, so indices are one lower than in the usual notation. For
// a cubic with 5 control points and knots 0,0,0,0.5,1,1,1, t = 0.25 tries 4, then gives 3.
bool GeSplineCurve::FindSpan(double t, int& span) const
{
    const int n = last_index_;
    const int p = degree_;
    // n + 1 control points of degree p have n + p + 2 knots, less the two that are not stored.
    if (p < 1 || n < p || static_cast<int>(knots_.size()) < n + p)
        return false;
    const auto k = [this](int i) { return knots_[static_cast<std::size_t>(i)]; };
    // The spans are half open, so the end of the curve would fall in none of them; it belongs to
    // the last one.
    if (k(n) == t) {
        span = n;
        return true;
    }
    const double eps = get_fuzz_for_spline_curve_span();
    int low = p;
    int high = n + 1;
    int mid = (low + high) / 2;
    int idle_high = 0;
    int idle_low = 0;
    while (!(k(mid - 1) - eps <= t && t < k(mid))) {
        const int old_low = low;
        const int old_high = high;
        if (t >= k(mid - 1))
            low = mid;
        else
            high = mid;
        mid = (low + high) / 2;
        idle_high = high == old_high ? idle_high + 1 : 0;
        idle_low = low == old_low ? idle_low + 1 : 0;
        // For a t outside the knots the bisection comes to rest on one span without matching it.
        // Both bounds standing still for more than ten rounds ends the loop, and EvaluateAt then
        // turns to the kernel curve.
        if (idle_high > 10 && idle_low > 10)
            return false;
        if (mid < 1 || mid > n)
            return false;
    }
    span = mid;
    return true;
}

// The triangular scheme on the stored knots; n, left and right hold
// degree + 1 values each.
void GeSplineCurve::ComputeBasis(int span, double t, double* n, double* left, double* right) const
{
    // Builds the degree j values from those of degree j - 1 in place, with saved carrying the part
    // that belongs to the next entry. The span must come from FindSpan, which keeps span - p and
    // span + p - 1 inside the knots. In the cubic example for FindSpan, t = 0.25 gives left[1] =
    // right[1] = 0.25 and first-degree values 0.5 and 0.5.
    const int p = degree_;
    const auto k = [this](int i) { return knots_[static_cast<std::size_t>(i)]; };
    n[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - k(span - j);
        right[j] = k(span + j - 1) - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[r + 1] + left[j - r];
            // Repeated knots can make the denominator zero; such a term counts as zero, so no
            // division by zero spreads through the sum.
            const double temp = denominator != 0.0 ? n[r] / denominator : 0.0;
            n[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
    }
}

std::vector<double> GeSplineCurve::BasisFunctions(int span, double t) const
{
    const std::size_t size = static_cast<std::size_t>(degree_ + 1);
    std::vector<double> n(size, 0.0), left(size, 0.0), right(size, 0.0);
    ComputeBasis(span, t, n.data(), left.data(), right.data());
    return n;
}

bool GeSplineCurve::EvaluateAt(double t, GePoint4& result) const
{
    if (kind_ == point_list || control_points_.IsEmpty())
        return false;
    // The range may run backwards, as for a reversed closed edge, and std::clamp needs its lower
    // bound first.
    t = std::clamp(t, std::min(t0_, t1_), std::max(t0_, t1_));
    if (has_source_points_) {
        // A model edge with source points gives its start for any t, so its shape has to be taken
        // from the samples and its end from GetEndPoint.
        if (model_edge_) {
            result = source_start_;
            return true;
        }
        // A closed edge is left out because its curve values differ from the vertex; snapping
        // there would make the curve jump at its ends.
        if (!closed_edge_ && std::fabs(t - t0_) < end_snap) {
            result = source_start_;
            return true;
        }
        if (!closed_edge_ && std::fabs(t - t1_) < end_snap) {
            result = source_end_;
            return true;
        }
    }
    int span = 0;
    if (!FindSpan(t, span)) {
        if (acis_curve_ == nullptr)
            return false;
        result = GePoint4(acis_curve_->eval_position(t) * transform_);
        return true;
    }
    // Evaluation is an inner loop: common degrees need no allocation.
    constexpr int stack_degree = 15;
    double n_stack[stack_degree + 1], left[stack_degree + 1], right[stack_degree + 1];
    std::vector<double> n_heap;
    const double* n = n_stack;
    if (degree_ <= stack_degree) {
        ComputeBasis(span, t, n_stack, left, right);
    } else {
        n_heap = BasisFunctions(span, t);
        n = n_heap.data();
    }
    // Without exactly one weight for each control point the spline is evaluated as a polynomial
    // one, which also keeps the weight index in range.
    const bool is_rational = kind_ == rational && weights_.size() == static_cast<std::size_t>(last_index_ + 1);
    GePoint4 sum(0, 0, 0, 0);
    for (int i = 0; i <= degree_; ++i) {
        const int index = span - degree_ + i;
        if (index < 0 || index > last_index_)
            return false;
        const GePoint4& p = control_points_[index];
        const double f =
            n[static_cast<std::size_t>(i)] * (is_rational ? weights_[static_cast<std::size_t>(index)] : 1.0);
        sum = {sum.x + f * p.x, sum.y + f * p.y, sum.z + f * p.z, is_rational ? sum.w + f * p.w : 0.0};
    }
    // Basis values 0.5 and 0.5, weights 1 and 3 and points x = 0 and x = 4 sum to x = 6, w = 2, so
    // the result is x = 3, drawn towards the heavier point.
    if (is_rational) {
        GePoint4 divided;
        if (!sum.Divided(sum.w, divided))
            return false;
        sum = divided;
    }
    result = sum;
    return true;
}

// The count is a wish: closed and model edges return the samples they have and a point list
// returns its control points, so callers must use the size of the result. A closed edge with fewer
// than two samples falls through to evaluation, a model edge gives nothing.
GePointArray GeSplineCurve::GetPointsByCount(int count) const
{
    if (closed_edge_ || model_edge_) {
        GePointArray sampled;
        GetSampledPoints(sampled);
        if (sampled.GetSize() >= 2)
            return sampled;
        if (model_edge_)
            return {};
    }
    if (kind_ == point_list)
        return control_points_;
    const int k = std::max(count, 2);
    GePointArray points;
    points.Reserve(k);
    const double step = (t1_ - t0_) / (k - 1);
    for (int i = 0; i < k; ++i) {
        GePoint4 p;
        // The last point is taken at t1_ itself, as adding up steps could miss it by rounding.
        // Range 0 to 2 with count 5 gives 0, 0.5, 1, 1.5 and 2. One failed evaluation discards the
        // whole set.
        if (!EvaluateAt(i == k - 1 ? t1_ : t0_ + i * step, p))
            return {};
        points.Add(p);
    }
    return points;
}

double GeSplineCurve::MeasuredLength() const
{
    // A default or point-list spline starts out marked as measured, so it answers 0 here and
    // GetLength goes on to its chords.
    if (!length_measured_) {
        length_ = length_curve_ ? std::fabs(length_curve_->length(length_from_, length_to_)) : 0.0;
        length_measured_ = true;
    }
    return length_;
}

double GeSplineCurve::GetLength() const
{
    if (const double measured = MeasuredLength(); std::fabs(measured) >= ge::zero_length)
        return measured;
    // Reached when there is no usable measured length; the sum of chords comes out slightly short
    // on a curved spline.
    const GePointArray points = GetPointsByCount(500);
    double length = 0.0;
    for (int i = 1; i < points.GetSize(); ++i)
        length += points[i].DistanceTo(points[i - 1]);
    return length;
}

bool GeSplineCurve::GetStartPoint(GePoint4& p) const
{
    if (model_edge_ && has_source_points_) {
        p = source_start_;
        return true;
    }
    // Equal parameters mean there is no range to evaluate, as in a point list, so the first
    // control point stands in.
    if (std::fabs(t0_ - t1_) >= end_snap)
        return EvaluateAt(t0_, p);
    if (control_points_.IsEmpty())
        return false;
    p = control_points_[0];
    return true;
}

bool GeSplineCurve::GetEndPoint(GePoint4& p) const
{
    // Must come before the evaluation, since EvaluateAt would return the start point for a model
    // edge.
    if (model_edge_ && has_source_points_) {
        p = source_end_;
        return true;
    }
    if (std::fabs(t0_ - t1_) >= end_snap)
        return EvaluateAt(t1_, p);
    if (control_points_.IsEmpty())
        return false;
    p = control_points_[control_points_.GetSize() - 1];
    return true;
}

bool GeSplineCurve::IsStraight(double tol) const
{
    constexpr int samples = 24;
    // A curved spline mostly shows it at one inner sample: that one (the
    // same point as among all the samples) is looked at before the others
    // are made.
    if (!closed_edge_ && !model_edge_ && kind_ != point_list) {
        // Index 11 of 0 to 23, with the parameter computed as in GetPointsByCount so that both
        // look at the same point.
        constexpr int probe = samples / 2 - 1;
        GePoint4 first, last, inner;
        if (EvaluateAt(t0_, first) && EvaluateAt(t1_, last) &&
            EvaluateAt(t0_ + probe * ((t1_ - t0_) / (samples - 1)), inner)) {
            const GeLine chord(first, last);
            GePoint4 foot;
            // A chord of almost no length gives no direction to measure from, so the full test
            // decides. The negated comparison also counts a NaN distance as not straight.
            if (chord.GetLength() >= ge::zero_length && !(std::fabs(chord.ProjectPoint(inner, foot)) < tol))
                return false;
        }
    }
    return GetPointsByCount(samples).IsCollinear(tol);
}

int GeSplineCurve::IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const
{
    // Works on the polyline through the samples, so a hit lies on a chord and is as exact as the
    // 48 points allow for an evaluated spline.
    return IntersectChords(GetPointsByCount(48), origin, direction, out);
}

int GeSplineCurve::WriteDxf(std::string& file, int, int& handle) const
{
    // Asks for about one point per unit of length: 100.7 asks for 100, and a length below 2 is
    // raised to two points.
    ge_dxf::AppendPolyline(file, GetPointsByCount(static_cast<int>(GetLength())), handle);
    return 1;
}

void GeSplineCurve::SetSourcePoints(const GePoint4& start, const GePoint4& end)
{
    source_start_ = start;
    source_end_ = end;
    // From here on EvaluateAt snaps to these ends and GetSampledPoints fits the samples to them.
    has_source_points_ = true;
}

bool GeSplineCurve::GetSourcePoints(GePoint4& start, GePoint4& end) const
{
    if (!has_source_points_)
        return false;
    start = source_start_;
    end = source_end_;
    return true;
}

void GeSplineCurve::SampleSourcePoints(EDGE* edge, int count, bool scale_by_size)
{
    sampled_points_.RemoveAll();
    if (edge == nullptr || edge->geometry() == nullptr || !is_INTCURVE(edge->geometry()))
        return;
    const SPAtransf t = ge_kernel::get_owner_transform(edge);
    if (scale_by_size && std::fabs(MeasuredLength()) >= ge::zero_length) {
        ENTITY* owner = get_owner(edge);
        if (owner != nullptr && is_BODY(owner)) {
            const auto* body = static_cast<const BODY*>(owner);
            const SPAbox box = get_body_box(body, &t);
            const double diagonal = (box.high() - box.low()).len();
            // An edge of length 50 in a body with diagonal 100 has ratio 0.5 and factor 8, so a
            // count of 10 becomes 80.
            if (diagonal >= ge::zero_length)
                count *= size_factor(MeasuredLength() / diagonal);
        }
    }
    const bs3_curve bs = static_cast<const INTCURVE*>(edge->geometry())->def().cur();
    // Taking at least as many samples as there are control points keeps a detailed curve from
    // being sampled too coarsely.
    count = std::max(count, bs3_curve_num_ctlpts(bs));
    std::vector<SPAposition> positions;
    ge_kernel::sample_edge_points(edge, count, positions);
    for (const SPAposition& p : positions)
        sampled_points_.Add(GePoint4(p * t));
}

void GeSplineCurve::GetSampledPoints(GePointArray& out) const
{
    // Works on a copy; the stored samples stay as they were taken. A sample close to both ends
    // takes the start.
    out = sampled_points_;
    for (int i = 0; i < out.GetSize() && has_source_points_; ++i) {
        if (near_point(out[i], source_start_, ge::zero_length))
            out.SetAt(source_start_, i);
        else if (near_point(out[i], source_end_, ge::zero_length))
            out.SetAt(source_end_, i);
    }
    // For other than closed edges the first and last sample are forced onto the source points even
    // when they lie further off, so the polyline ends exactly where the curve is said to end.
    if (!closed_edge_ && has_source_points_ && !out.IsEmpty()) {
        if (out[0].DistanceTo(source_start_) > ge::zero_length)
            out.SetAt(source_start_, 0);
        if (out[out.GetSize() - 1].DistanceTo(source_end_) > ge::zero_length)
            out.SetAt(source_end_, out.GetSize() - 1);
    }
}

void GeSplineCurve::FlattenZ()
{
    const auto flatten = [](GePointArray& points) {
        for (int i = 0; i < points.GetSize(); ++i) {
            GePoint4 p = points[i];
            p.z = 0.0;
            points.SetAt(p, i);
        }
    };
    flatten(control_points_);
    flatten(sampled_points_);
    source_start_.z = 0.0;
    source_end_.z = 0.0;
}

void GeSplineCurve::Translate(const GeVector3& offset)
{
    const auto move = [&offset](GePointArray& points) {
        for (int i = 0; i < points.GetSize(); ++i) {
            GePoint4 p = points[i].AddVector(offset);
            // Reset because EvaluateAt relies on w = 1 in the control points.
            p.w = 1.0;
            points.SetAt(p, i);
        }
    };
    move(control_points_);
    source_start_ = source_start_.AddVector(offset);
    source_end_ = source_end_.AddVector(offset);
    // This moves the model's edge itself. CloneCurve shares that edge, so moving both the spline
    // and its plain clone would move it twice; CloneDetached avoids this.
    if (model_edge_ && edge_ != nullptr)
        api_apply_transf(edge_, translate_transf(offset.ToSpaVector()));
    move(sampled_points_);
}

// Moving the control points moves the whole curve, as a B-spline follows an affine map of its
// points; knots, weights and parameters need no change.
bool GeSplineCurve::Transform(const GeMatrix4& m, bool flatten_z)
{
    const auto transform = [&m, flatten_z](GePointArray& points) {
        for (int i = 0; i < points.GetSize(); ++i) {
            GePoint4 p = points[i].Transform(m);
            if (flatten_z)
                p.z = 0.0;
            p.w = 1.0;
            points.SetAt(p, i);
        }
    };
    transform(control_points_);
    source_start_ = source_start_.Transform(m);
    source_end_ = source_end_.Transform(m);
    if (flatten_z) {
        source_start_.z = 0.0;
        source_end_.z = 0.0;
    }
    if (model_edge_ && edge_ != nullptr) {
        // The matrix is read in rows: row 3 is the translation, rows 0 and 1 are where the x and y
        // axes go. They are normalised, so the kernel edge receives the placement without any
        // scale.
        const SPAposition origin(m.m[3][0], m.m[3][1], m.m[3][2]);
        const GeVector3 x = GeVector3(m.m[0][0], m.m[0][1], m.m[0][2]).Normalized();
        const GeVector3 y = GeVector3(m.m[1][0], m.m[1][1], m.m[1][2]).Normalized();
        api_apply_transf(edge_, coordinate_transf(origin, x.ToUnitVector(), y.ToUnitVector()));
    }
    transform(sampled_points_);
    return true;
}
