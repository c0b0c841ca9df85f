/*
 * Builds B-spline curves from control points or by interpolation, and reads, evaluates, projects
 * onto, measures, moves and compares them. Both ways of building fill the arrays of a new
 * bs3_curve_def and hand it to finish, which checks them and makes the OpenCASCADE curve;
 * functions that change the arrays call rebuild again. Questions about the data are answered from
 * the arrays, questions about the shape from that curve. The caller owns each returned curve and
 * releases it with bs3_curve_delete. The public functions accept a null curve, and a failed
 * construction returns null.
 */
#include "platform/kernel/geometry/bs3_curve.h"

#include <algorithm>
#include <cmath>

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/bspline_knots.h"
#include "platform/kernel/geometry/geometry_numerics.h"

// The plain arrays are the truth; the OpenCASCADE curve is rebuilt from them
// after every change and does the numerical work.
struct bs3_curve_def {
    int degree = 0;
    bool rational = false;
    // What the caller declared, not a measured property; bs3_curve_closed compares the ends when
    // this is bs3_open.
    bs3_closure form = bs3_open;
    std::vector<SPAposition> ctrlpts;
    std::vector<double> weights;  // empty unless rational
    // Four control points of degree 3 need 8 knots.
    std::vector<double> knots;    // full vector: ctrlpts + degree + 1 values
    // finish hands out no curve without it, so the functions below use it without a test.
    Handle(Geom_BSplineCurve) occ;
};

namespace {

// Checks the arrays as a B-spline OpenCASCADE accepts, without throwing.
bool valid_data(const bs3_curve_def& d)
{
    const int n = static_cast<int>(d.ctrlpts.size());
    if (!bspline_knots::valid(d.knots, n, d.degree, Geom_BSplineCurve::MaxDegree()))
        return false;
    if (d.rational && static_cast<int>(d.weights.size()) != n)
        return false;
    // Written as !(w > 0.0) so that NaN is refused along with zero and negative weights.
    for (double w : d.weights)
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
    for (const SPAposition& p : d.ctrlpts)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
            return false;
    return true;
}

// After a failure d must be restored or deleted: refused arrays leave occ at the previous curve,
// out of step with them, and a throw from OpenCASCADE leaves it null.
bool rebuild(bs3_curve_def& d)
{
    if (!valid_data(d))
        return false;
    std::vector<double> values;
    std::vector<int> mults;
    // OpenCASCADE wants distinct knots with their multiplicities: 0,0,0,0,1,1,1,1 becomes the
    // values 0,1 with multiplicities 4,4. Its arrays here count from 1, hence the i + 1 below.
    bspline_knots::group(d.knots, values, mults);
    const int n = static_cast<int>(d.ctrlpts.size());
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 0; i < n; ++i)
        poles.SetValue(i + 1, occ_point(d.ctrlpts[i]));
    TColStd_Array1OfReal knot_values(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger knot_mults(1, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        knot_values.SetValue(static_cast<int>(i) + 1, values[i]);
        knot_mults.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    try {
        // Built as a non-periodic curve even when form is bs3_periodic; clamp_or_wrap does the
        // wrapping.
        if (d.rational) {
            TColStd_Array1OfReal weights(1, n);
            for (int i = 0; i < n; ++i)
                weights.SetValue(i + 1, d.weights[i]);
            d.occ = new Geom_BSplineCurve(poles, weights, knot_values, knot_mults, d.degree);
        } else {
            d.occ = new Geom_BSplineCurve(poles, knot_values, knot_mults, d.degree);
        }
    } catch (const Standard_Failure&) {
        d.occ.Nullify();
        return false;
    }
    return true;
}

// Takes ownership of d: it comes back as the finished curve, or is deleted and null is returned.
bs3_curve finish(bs3_curve_def* d)
{
    if (!rebuild(*d)) {
        delete d;
        return nullptr;
    }
    return d;
}

// Keeps t where the curve is defined. On a range of 0 to 1, t = 1.25 becomes the end, 1, on a
// curve that is not periodic; a periodic one shifts it by whole periods instead, to 0.25.
double clamp_or_wrap(bs3_curve bs, double t)
{
    const SPAinterval range = bs3_curve_range(bs);
    if (bs->form == bs3_periodic)
        return geometry_numerics::wrap_periodic(t, range, range.length());
    return std::clamp(t, range.start_pt(), range.end_pt());
}

}  // namespace

bs3_curve bs3_curve_from_ctrlpts(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                                 const SPAposition ctrlpts[], const double weights[], double point_tol, int num_knots,
                                 const double knots[], double knot_tol)
{
    (void)point_tol;  // closure comes from the flags; the ends are compared at SPAresabs on demand
    if (num_ctrlpts < 2 || !ctrlpts || !knots || num_knots < 2 || (rational && !weights))
        return nullptr;
    auto* d = new bs3_curve_def;
    d->degree = degree;
    d->rational = rational;
    // periodic wins where both flags are set.
    d->form = periodic ? bs3_periodic : closed ? bs3_closed : bs3_open;
    d->ctrlpts.assign(ctrlpts, ctrlpts + num_ctrlpts);
    if (rational)
        d->weights.assign(weights, weights + num_ctrlpts);
    // The struct keeps only the full knot vector, so the caller's list is brought to that form
    // first; data still unfit is refused in finish.
    d->knots = bspline_knots::to_full(knots, num_knots, num_ctrlpts, degree, knot_tol);
    return finish(d);
}

bs3_curve bs3_curve_interp(int num_pts, const SPAposition pts[], const SPAvector* start_tangent,
                           const SPAvector* end_tangent)
{
    if (num_pts < 2 || !pts)
        return nullptr;
    // OpenCASCADE reports bad input, such as coincident neighbouring points, by throwing; callers
    // get null instead.
    try {
        Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, num_pts);
        for (int i = 0; i < num_pts; ++i)
            points->SetValue(i + 1, occ_point(pts[i]));
        GeomAPI_Interpolate interpolate(points, Standard_False, SPAresabs * 1e-3);
        if (start_tangent || end_tangent) {
            TColgp_Array1OfVec tangents(1, num_pts);
            // The flags tell which tangents count; the zero vectors at the other points are
            // ignored.
            Handle(TColStd_HArray1OfBoolean) given = new TColStd_HArray1OfBoolean(1, num_pts, Standard_False);
            for (int i = 1; i <= num_pts; ++i)
                tangents.SetValue(i, gp_Vec(0, 0, 0));
            // A tangent near zero has no direction to normalise, so it counts as not given.
            if (start_tangent && !is_zero(*start_tangent, SPAresnor)) {
                tangents.SetValue(1, gp_Vec(start_tangent->x(), start_tangent->y(), start_tangent->z()).Normalized());
                given->SetValue(1, Standard_True);
            }
            if (end_tangent && !is_zero(*end_tangent, SPAresnor)) {
                tangents.SetValue(num_pts, gp_Vec(end_tangent->x(), end_tangent->y(), end_tangent->z()).Normalized());
                given->SetValue(num_pts, Standard_True);
            }
            // The parameters run along the chords, so a unit direction is
            // already the curve's own speed there. Letting the engine rescale
            // it from a trial curve made the end tangent of a closed row (its
            // last point on its first) many times too long, and the curve
            // looped back on itself just before it closed.
            interpolate.Load(tangents, given, Standard_False);
        }
        interpolate.Perform();
        if (!interpolate.IsDone())
            return nullptr;
        const Handle(Geom_BSplineCurve) result = interpolate.Curve();
        // form stays bs3_open here; a row that ends on its first point is still reported closed by
        // bs3_curve_closed, from its ends.
        auto* d = new bs3_curve_def;
        d->degree = result->Degree();
        d->rational = result->IsRational();
        for (int i = 1; i <= result->NbPoles(); ++i)
            d->ctrlpts.push_back(kernel_position(result->Pole(i)));
        if (d->rational)
            for (int i = 1; i <= result->NbPoles(); ++i)
                d->weights.push_back(result->Weight(i));
        // The sequence repeats each knot by its multiplicity, which is the full vector the struct
        // keeps: 4 poles of degree 3 give 8 values.
        TColStd_Array1OfReal flat(1, result->NbPoles() + result->Degree() + 1);
        result->KnotSequence(flat);
        for (int i = flat.Lower(); i <= flat.Upper(); ++i)
            d->knots.push_back(flat.Value(i));
        return finish(d);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

bs3_curve bs3_curve_copy(bs3_curve bs)
{
    if (!bs)
        return nullptr;
    auto* d = new bs3_curve_def(*bs);
    // The struct copy shares the OpenCASCADE curve through its handle; this gives the new curve
    // one of its own.
    d->occ = Handle(Geom_BSplineCurve)::DownCast(bs->occ->Copy());
    return d;
}

// Clears the caller's pointer, so a second call with it does nothing. Other copies of the pointer
// are left dangling.
void bs3_curve_delete(bs3_curve& bs)
{
    delete bs;
    bs = nullptr;
}

// For a null curve these readers return 0, false or an empty list. The lists are copies, so
// changing one does not touch the curve.
int bs3_curve_degree(bs3_curve bs) { return bs ? bs->degree : 0; }
bool bs3_curve_rational(bs3_curve bs) { return bs && bs->rational; }
int bs3_curve_num_ctlpts(bs3_curve bs) { return bs ? static_cast<int>(bs->ctrlpts.size()) : 0; }
std::vector<SPAposition> bs3_curve_control_points(bs3_curve bs)
{
    return bs ? bs->ctrlpts : std::vector<SPAposition>();
}
// Empty for a non-rational curve, not a list of ones.
std::vector<double> bs3_curve_weights(bs3_curve bs) { return bs ? bs->weights : std::vector<double>(); }
std::vector<double> bs3_curve_knots(bs3_curve bs) { return bs ? bs->knots : std::vector<double>(); }

void bs3_curve_knot_multiplicities(bs3_curve bs, std::vector<double>& values, std::vector<int>& mults)
{
    bspline_knots::group(bs ? bs->knots : std::vector<double>(), values, mults);
}

// Null gives bs3_unknown, so it can be told from an open curve.
bs3_closure bs3_curve_form(bs3_curve bs) { return bs ? bs->form : bs3_unknown; }

bool bs3_curve_closed(bs3_curve bs)
{
    if (!bs)
        return false;
    // A declared closure decides at once; only a curve declared open has its end points compared.
    if (bs->form != bs3_open)
        return true;
    return is_equal(kernel_position(bs->occ->StartPoint()), kernel_position(bs->occ->EndPoint()));
}

bool bs3_curve_periodic(bs3_curve bs) { return bs && bs->form == bs3_periodic; }

SPAinterval bs3_curve_range(bs3_curve bs)
{
    if (!bs)
        return SPAinterval();
    return SPAinterval(bs->occ->FirstParameter(), bs->occ->LastParameter());
}

void bs3_curve_eval(double t, bs3_curve bs, SPAposition& pos, SPAvector* first, SPAvector* second)
{
    if (!bs) {
        pos = SPAposition();
        if (first)
            *first = SPAvector();
        if (second)
            *second = SPAvector();
        return;
    }
    gp_Pnt p;
    gp_Vec d1, d2;
    // Both derivatives are computed whether or not they are asked for. Past the end of a curve
    // that is not periodic, the values are those at the end.
    bs->occ->D2(clamp_or_wrap(bs, t), p, d1, d2);
    pos = kernel_position(p);
    if (first)
        *first = kernel_vector(d1);
    if (second)
        *second = kernel_vector(d2);
}

// Returns the parameter of the nearest point found on the curve: the nearer end, unless a
// perpendicular foot is strictly closer. For a null curve it returns 0 and leaves foot untouched.
double bs3_curve_invert(const SPAposition& p, bs3_curve bs, SPAposition* foot)
{
    if (!bs)
        return 0.0;
    const SPAinterval range = bs3_curve_range(bs);
    // The ends are candidates too: a point beyond an end has no perpendicular foot.
    double best_t = range.start_pt();
    double best = distance_to_point_sq(p, kernel_position(bs->occ->StartPoint()));
    if (distance_to_point_sq(p, kernel_position(bs->occ->EndPoint())) < best) {
        best_t = range.end_pt();
        best = distance_to_point_sq(p, kernel_position(bs->occ->EndPoint()));
    }
    try {
        GeomAPI_ProjectPointOnCurve projection(occ_point(p), bs->occ, range.start_pt(), range.end_pt());
        // LowerDistance has no value without a solution, so the count is tested first. It is a
        // plain distance, squared here to compare with best.
        if (projection.NbPoints() > 0 && projection.LowerDistance() * projection.LowerDistance() < best)
            best_t = projection.LowerDistanceParameter();
    } catch (const Standard_Failure&) {
        // keep the nearer end
    }
    if (foot)
        *foot = kernel_position(bs->occ->Value(best_t));
    return best_t;
}

double bs3_curve_length(bs3_curve bs, double t0, double t1)
{
    if (!bs || t0 == t1)
        return 0.0;
    // Measured from the lower to the higher parameter and signed at the end: going from 1 to 0
    // gives minus the length from 0 to 1.
    const double a = std::min(t0, t1), b = std::max(t0, t1);
    double length = 0.0;
    try {
        GeomAdaptor_Curve adaptor(bs->occ);
        length = GCPnts_AbscissaPoint::Length(adaptor, a, b, 1e-12);
    } catch (const Standard_Failure&) {
        // Falls back on integrating the speed, the length of the first derivative, over the same
        // interval.
        length = geometry_numerics::integrate(
            [bs](double t) {
                SPAposition pos;
                SPAvector d1;
                bs3_curve_eval(t, bs, pos, &d1);
                return d1.len();
            },
            a, b);
    }
    return t1 < t0 ? -length : length;
}

void bs3_curve_trans(bs3_curve bs, const SPAtransf& t)
{
    if (!bs)
        return;
    // Shares the old OpenCASCADE curve. rebuild makes a new one rather than altering it, so
    // putting before back restores arrays and curve together.
    const bs3_curve_def before = *bs;
    // Moving the control points moves the whole curve; knots and weights stay, and so does the
    // parameter of each point.
    for (SPAposition& p : bs->ctrlpts)
        p *= t;
    if (!rebuild(*bs))
        *bs = before;  // data the library refuses leaves the curve as it was
}

void bs3_curve_reverse(bs3_curve bs)
{
    if (!bs)
        return;
    std::reverse(bs->ctrlpts.begin(), bs->ctrlpts.end());
    std::reverse(bs->weights.begin(), bs->weights.end());
    // Reversed alone, the knots would descend; negating them puts them in rising order again.
    // 0,0,1,1 becomes -1,-1,0,0, so the range 0 to 1 turns into -1 to 0 and the point once at t is
    // now at -t.
    std::reverse(bs->knots.begin(), bs->knots.end());
    for (double& k : bs->knots)
        k = -k;
    rebuild(*bs);
}

// Compares the data, not the shape: the same path with other knots or another degree counts as
// different. form is left out, and two null curves are the same.
bool bs3_curve_same(bs3_curve a, bs3_curve b, double tol)
{
    if (!a || !b)
        return a == b;
    if (a->degree != b->degree || a->rational != b->rational || a->ctrlpts.size() != b->ctrlpts.size() ||
        a->knots.size() != b->knots.size())
        return false;
    // The allowance grows with the knot's size: at 99 it is 100 times SPAresnor.
    for (size_t i = 0; i < a->knots.size(); ++i)
        if (std::fabs(a->knots[i] - b->knots[i]) > SPAresnor * (1.0 + std::fabs(a->knots[i])))
            return false;
    for (size_t i = 0; i < a->ctrlpts.size(); ++i)
        if (!is_equal(a->ctrlpts[i], b->ctrlpts[i], tol))
            return false;
    // Equal rational flags and control point counts, tested above, make the two weight lists
    // equally long, so the index stays in range for b.
    for (size_t i = 0; i < a->weights.size(); ++i)
        if (std::fabs(a->weights[i] - b->weights[i]) > SPAresnor)
            return false;
    return true;
}
