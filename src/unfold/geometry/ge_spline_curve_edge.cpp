// The spline curve back into a kernel edge: an arc when its samples lie on
// one, else its B-spline, else a curve interpolated through its points.

#include <cmath>

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// Compares through the kernel's is_equal, so two positions match within the kernel's tolerance
// instead of bit for bit.
bool same_position(const GePoint4& a, const GePoint4& b) { return is_equal(a.ToPosition(), b.ToPosition()); }

SPAunit_vector unit_between(const GePoint4& from, const GePoint4& to)
{
    return to.Subtract(from).Normalized().ToUnitVector();
}

}  // namespace

// An edge this object owns is deleted with lose(); a borrowed one is merely forgotten, because it
// belongs to someone else. Both members are reset, so a second call does nothing.
void GeSplineCurve::ReleaseOwnEdge()
{
    if (owns_edge_ && edge_ != nullptr)
        edge_->lose();
    edge_ = nullptr;
    owns_edge_ = false;
}

// Without source points there is nothing to compare and the edge passes. With them the order
// counts: an edge running from source_end_ to source_start_ is refused although it has the same
// two ends.
bool GeSplineCurve::AcceptEdgeEnds(EDGE* edge) const
{
    return !has_source_points_ || (same_position(GePoint4(edge->start_pos()), source_start_) &&
                                   same_position(GePoint4(edge->end_pos()), source_end_));
}

bool GeSplineCurve::MakeArcEdge(const GePointArray& samples, double arc_tolerance)
{
    GePoint4 a, b, c;
    bool full = false;
    // Two samples or fewer do not fix a circle, so they are turned away before the fit. Up to here
    // edge_ is as the caller left it.
    if (samples.GetSize() <= 2 || !samples.FitArc(a, b, c, full, arc_tolerance))
        return false;
    // From this point a failed arc leaves edge_ null, since the old edge is given up before the
    // new one is made.
    ReleaseOwnEdge();
    EDGE* arc = nullptr;
    if (!api_curve_arc_3pt(a.ToPosition(), b.ToPosition(), c.ToPosition(), full, arc).ok() || arc == nullptr)
        return false;
    // The fit works on samples, so its ends a and c are checked against the source ends before the
    // arc is kept. An arc that misses them would leave a gap to its neighbours and is deleted
    // below.
    if (!has_source_points_ || (same_position(a, source_start_) && same_position(c, source_end_))) {
        edge_ = arc;
        owns_edge_ = true;
        return true;
    }
    arc->lose();
    return false;
}

bool GeSplineCurve::MakeBsplineEdge(bool check_sweep)
{
    const std::vector<SPAposition> positions = control_points_.ToPositions();
    // Weights count only when there is one for each control point; otherwise the curve is built as
    // non-rational and a null pointer is passed in place of the weights.
    const bool is_rational = kind_ == rational && weights_.size() == positions.size();
    EDGE* made = nullptr;
    API_BEGIN
    bs3_curve bs = bs3_curve_from_ctrlpts(degree_, is_rational, closed_, periodic_, static_cast<int>(positions.size()),
                                          positions.data(), is_rational ? weights_.data() : nullptr, 1e-8,
                                          static_cast<int>(knots_.size()), knots_.data(), 1e-8);
    // Inside the API_BEGIN/API_END block sys_error jumps to API_END and becomes a failed result,
    // so the code after the block sees the failure in result.ok().
    if (bs == nullptr)
        sys_error(KERN_BAD_ARGUMENT, "the spline's B-spline data does not fit together");
    // With source points the edge is the part of the curve between them. The intcurve owns bs from
    // here and frees it, which is why bs3_curve_delete stands in the other branch alone; deleting
    // here too would free it twice.
    if (has_source_points_) {
        const intcurve curve(bs);  // takes bs
        made = make_edge_on_curve(curve, source_start_.ToPosition(), source_end_.ToPosition());
    } else {
        made = make_edge_bs3_curve(bs);
        bs3_curve_delete(bs);
    }
    API_END
    if (!result.ok() || made == nullptr)
        return false;
    if (check_sweep && !ge_kernel::is_edge_sweepable(made)) {
        made->lose();
        return false;
    }
    if (!AcceptEdgeEnds(made)) {
        made->lose();
        return false;
    }
    // edge_ is overwritten without a release, so ReleaseOwnEdge has to run before this method, as
    // MakeAcisEdge does.
    edge_ = made;
    owns_edge_ = true;
    return true;
}

bool GeSplineCurve::MakeInterpolatedEdge(const GePointArray& samples)
{
    // Asks for as many points as the denser description has: 20 samples and 8 control points give
    // k = 20, while 3 samples and 8 control points give k = 8.
    const int k = std::max(samples.GetSize(), control_points_.GetSize());
    const GePointArray points = GetPointsByCount(k);
    if (points.GetSize() < 2)
        return false;
    const std::vector<SPAposition> r = points.ToPositions();
    EDGE* made = nullptr;
    outcome o;
    // Coinciding first and last points mean a closed curve. The end directions are then taken from
    // the first and last legs of the control polygon, along which a clamped B-spline leaves and
    // arrives.
    if (same_position(points[0], points[points.GetSize() - 1]) && control_points_.GetSize() >= 2) {
        const int n = control_points_.GetSize();
        const SPAunit_vector start_dir = unit_between(control_points_[0], control_points_[1]);
        const SPAunit_vector end_dir = unit_between(control_points_[n - 2], control_points_[n - 1]);
        o = api_curve_spline(static_cast<int>(r.size()), r.data(), &start_dir, &end_dir, made, true, false);
    } else {
        o = api_curve_spline(static_cast<int>(r.size()), r.data(), nullptr, nullptr, made, true, false);
        if (!o.ok()) {
            made = nullptr;
            if (samples.GetSize() < 2 || !has_source_points_)
                return false;
            // Through the source ends and the inner samples instead.
            std::vector<SPAposition> through{source_start_.ToPosition()};
            // The first and last samples are left out because the source ends take their places:
            // with 5 samples the curve runs through the start, samples 1 to 3 and the end.
            for (int i = 1; i + 1 < samples.GetSize(); ++i)
                through.push_back(samples[i].ToPosition());
            through.push_back(source_end_.ToPosition());
            o = api_curve_spline(static_cast<int>(through.size()), through.data(), nullptr, nullptr, made, true, false);
        }
    }
    if (!o.ok() || made == nullptr)
        return false;
    edge_ = made;
    owns_edge_ = true;
    return true;
}

// Tries the shapes from simplest to loosest and stops at the first that works. The early refusals,
// for an inactive or too short curve, leave an existing edge_ untouched.
bool GeSplineCurve::MakeAcisEdge(bool only_active, double minimum_length)
{
    if (only_active && !IsActive())
        return false;
    if (GetLength() < minimum_length)
        return false;
    const GeTolerances tolerances = current_ge_tolerances();
    GePointArray samples;
    GetSampledPoints(samples);
    // The arc comes first even for a model edge, so a model edge whose samples lie on an arc is
    // replaced by an edge owned here.
    if (MakeArcEdge(samples, tolerances.spline_arc_tolerance))
        return true;
    if (model_edge_) {
        // The spline stands for the model's own edge: it is let go when it
        // fails the sweep check, never deleted.
        if (edge_ != nullptr && !owns_edge_ && tolerances.check_sweep_to_spline_curve &&
            !ge_kernel::is_edge_sweepable(edge_))
            edge_ = nullptr;
        if (edge_ != nullptr)
            return true;
    }
    // Both makers below assign edge_ without freeing it, so an edge owned from an earlier call
    // must go now or it would be leaked.
    ReleaseOwnEdge();
    // A point list has no B-spline data to build from, and a model edge that was let go passes
    // straight to interpolation.
    if (!model_edge_ && kind_ != point_list && MakeBsplineEdge(tolerances.check_sweep_to_spline_curve))
        return true;
    return MakeInterpolatedEdge(samples);
}
