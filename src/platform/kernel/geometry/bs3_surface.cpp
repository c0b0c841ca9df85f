/*
 * Keeps a B-spline surface as plain control data and lets OpenCASCADE evaluate it, so that callers
 * can build, query, move, compare and invert it through one handle. Creation and transformation
 * both go through rebuild, which checks the data, makes the library surface and drops the cached
 * grid and answers. Evaluation brings the parameters into range and asks the library surface.
 * Inversion makes the sample grid if there is none, looks for a kept answer, and otherwise refines
 * the nearest samples through evaluation. One mutex guards filling and clearing these caches, but
 * data and occ are read without it, so a transform must not overlap other calls on the same
 * surface.
 */
#include "platform/kernel/geometry/bs3_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/bspline_knots.h"
#include "platform/kernel/geometry/geometry_numerics.h"
#include "platform/kernel/geometry/nearest_samples.h"

// The plain data is the truth; the OpenCASCADE surface is rebuilt from it
// after every change. Point inversion starts Newton steps from the nearest
// points of a sample grid, built on first use and kept until the next change
// with the tree it is searched through.
//
// Its answers are kept too, until the next change, by the exact point asked
// about: the same points come back again and again (every analysis of a
// body samples the same edges of its spline faces and inverts each sample),
// and an answer is a function of the surface and the point alone.
struct inverted_point {
    SPApar_pos uv;
    SPAposition foot;
    // Stays false when no start point gave a finite distance; bs3_surface_invert then leaves the
    // caller's foot untouched.
    bool has_foot = false;
};

// Must agree with same_position_bits: both work on the raw bits, so keys that compare equal also
// hash equal.
struct position_bits_hash {
    std::size_t operator()(const SPAposition& p) const
    {
        std::uint64_t bits[3];
        const double c[3] = {p.x(), p.y(), p.z()};
        std::memcpy(bits, c, sizeof bits);
        // The two multipliers make the coordinate order count; with a plain XOR, (1, 2, 3) and (3,
        // 2, 1) would share one hash.
        return std::hash<std::uint64_t>()(bits[0] ^ (bits[1] * 0x9e3779b97f4a7c15ULL) ^
                                          (bits[2] * 0xc2b2ae3d27d4eb4fULL));
    }
};

// Points are told apart by their bits (0.0 and -0.0 are two points here), so
// that each kept answer is the one its own point gave.
struct same_position_bits {
    // Comparing bits also lets a point with a NaN coordinate find its own entry, which == on
    // doubles would never do.
    bool operator()(const SPAposition& a, const SPAposition& b) const
    {
        const double x[3] = {a.x(), a.y(), a.z()}, y[3] = {b.x(), b.y(), b.z()};
        return std::memcmp(x, y, sizeof x) == 0;
    }
};

// A handle is given out only once occ has been built or copied, so the queries test the handle for
// null but not occ. The knot vectors in data are in full form, which sample_params relies on for
// its indices.
struct bs3_surface_def {
    bs3_surface_data data;
    Handle(Geom_BSplineSurface) occ;
    // Held while the four members below are filled, cleared or searched for a kept answer. It is
    // not recursive, so nothing called under it may lock it again.
    std::mutex grid_mutex;
    // Runs parallel to grid_points: entry i holds the parameters of point i, so an index found by
    // grid_search serves for both.
    std::vector<SPApar_pos> grid_params;
    std::vector<SPAposition> grid_points;
    nearest_samples grid_search;
    std::unordered_map<SPAposition, inverted_point, position_bits_hash, same_position_bits> inverted;
};

namespace {

// Checked before OpenCASCADE sees the data. Knots and degrees come first, then the array sizes
// that the loops in rebuild index by without further checks.
bool valid_data(const bs3_surface_data& d)
{
    const int max_degree = Geom_BSplineSurface::MaxDegree();
    if (!bspline_knots::valid(d.knots_u, d.num_u, d.degree_u, max_degree) ||
        !bspline_knots::valid(d.knots_v, d.num_v, d.degree_v, max_degree))
        return false;
    // Widened before multiplying, so that two large counts do not overflow int.
    const size_t count = static_cast<size_t>(d.num_u) * static_cast<size_t>(d.num_v);
    if (d.ctrlpts.size() != count)
        return false;
    const bool rational = d.rational_u || d.rational_v;
    // One rational direction is enough to need a weight for each control point; with none, the
    // weights must be empty, because rebuild picks the constructor by that emptiness.
    if (rational ? d.weights.size() != count : !d.weights.empty())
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

// Allocates both arrays for the caller to own. OpenCASCADE wants distinct knots plus
// multiplicities, counted from 1: the full vector 0 0 0 0 1 2 2 2 2 becomes values 0 1 2 with
// multiplicities 4 1 4.
void to_occ_knots(const std::vector<double>& full, TColStd_Array1OfReal*& values_out,
                  TColStd_Array1OfInteger*& mults_out)
{
    std::vector<double> values;
    std::vector<int> mults;
    bspline_knots::group(full, values, mults);
    values_out = new TColStd_Array1OfReal(1, static_cast<int>(values.size()));
    mults_out = new TColStd_Array1OfInteger(1, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        values_out->SetValue(static_cast<int>(i) + 1, values[i]);
        mults_out->SetValue(static_cast<int>(i) + 1, mults[i]);
    }
}

// Returns false without touching occ or the caches when valid_data refuses the data; when the
// library refuses it, occ is left null, so the caller must discard the surface or restore earlier
// data and rebuild.
bool rebuild(bs3_surface_def& s)
{
    const bs3_surface_data& d = s.data;
    if (!valid_data(d))
        return false;
    TColgp_Array2OfPnt poles(1, d.num_u, 1, d.num_v);
    // Turns the flat order with u fastest into a 1-based grid: with num_u = 4, point (2, 1) is
    // read at 2 + 1 * 4 = 6 and stored as pole (3, 2).
    for (int j = 0; j < d.num_v; ++j)
        for (int i = 0; i < d.num_u; ++i)
            poles.SetValue(i + 1, j + 1, occ_point(d.ctrlpts[i + j * d.num_u]));
    TColStd_Array1OfReal *u_values = nullptr, *v_values = nullptr;
    TColStd_Array1OfInteger *u_mults = nullptr, *v_mults = nullptr;
    to_occ_knots(d.knots_u, u_values, u_mults);
    to_occ_knots(d.knots_v, v_values, v_mults);
    // The constructors below copy what they need, so the knot arrays can be freed on each way out,
    // the exception included.
    const std::unique_ptr<TColStd_Array1OfReal> own_uv(u_values), own_vv(v_values);
    const std::unique_ptr<TColStd_Array1OfInteger> own_um(u_mults), own_vm(v_mults);
    try {
        if (!d.weights.empty()) {
            TColStd_Array2OfReal weights(1, d.num_u, 1, d.num_v);
            for (int j = 0; j < d.num_v; ++j)
                for (int i = 0; i < d.num_u; ++i)
                    weights.SetValue(i + 1, j + 1, d.weights[i + j * d.num_u]);
            s.occ = new Geom_BSplineSurface(poles, weights, *u_values, *v_values, *u_mults, *v_mults, d.degree_u,
                                            d.degree_v);
        } else {
            s.occ = new Geom_BSplineSurface(poles, *u_values, *v_values, *u_mults, *v_mults, d.degree_u, d.degree_v);
        }
    } catch (const Standard_Failure&) {
        s.occ.Nullify();
        return false;
    }
    // The old grid and answers belong to the former shape. Emptying grid_points is also what tells
    // ensure_grid to sample again.
    std::lock_guard<std::mutex> lock(s.grid_mutex);
    s.grid_params.clear();
    s.grid_points.clear();
    s.grid_search = nearest_samples();
    s.inverted.clear();
    return true;
}

double clamp_or_wrap(double t, const SPAinterval& range, bool periodic)
{
    // The period is the length of the range: on a range of 0 to 4, a parameter of 5 becomes 1.
    if (periodic)
        return geometry_numerics::wrap_periodic(t, range, range.length());
    return std::clamp(t, range.start_pt(), range.end_pt());
}

// Whether the surface's two edges across one direction coincide, sampled.
bool edges_meet(bs3_surface bs, bool across_u)
{
    const SPAinterval ru = bs3_surface_range_u(bs), rv = bs3_surface_range_v(bs);
    for (int i = 0; i <= 8; ++i) {
        const double f = i / 8.0;
        SPAposition a, b;
        if (across_u) {
            bs3_surface_eval(SPApar_pos(ru.start_pt(), rv.interpolate(f)), bs, a);
            bs3_surface_eval(SPApar_pos(ru.end_pt(), rv.interpolate(f)), bs, b);
        } else {
            bs3_surface_eval(SPApar_pos(ru.interpolate(f), rv.start_pt()), bs, a);
            bs3_surface_eval(SPApar_pos(ru.interpolate(f), rv.end_pt()), bs, b);
        }
        if (!is_equal(a, b))
            return false;
    }
    return true;
}

// Parameters that split every knot span of a full knot vector into equal
// steps, about 32 steps in all (at least two per span).
std::vector<double> sample_params(const std::vector<double>& full, int degree, int num_ctrlpts)
{
    std::vector<double> spans;
    // In a full vector the parameter range runs from index degree to index num_ctrlpts; equal
    // knots in between are skipped so that no span has zero length.
    for (int i = degree; i <= num_ctrlpts; ++i)
        if (spans.empty() || full[i] > spans.back())
            spans.push_back(full[i]);
    // One span gets 32 steps, four spans get 8 each, and twenty spans get 2 each, since 32 / 20 =
    // 1 is raised to 2; the total then exceeds 32.
    const int steps = std::max(2, 32 / std::max(1, static_cast<int>(spans.size()) - 1));
    std::vector<double> params;
    for (size_t i = 0; i + 1 < spans.size(); ++i)
        for (int k = 0; k < steps; ++k)
            params.push_back(spans[i] + (spans[i + 1] - spans[i]) * k / steps);
    // The loops leave out the end of each span, which is the start of the next; only the last end
    // has to be added.
    params.push_back(spans.back());
    return params;
}

// The lock covers both the test and the filling, so of several threads arriving together one
// builds the grid and the others wait, then find it ready.
void ensure_grid(bs3_surface_def& s)
{
    std::lock_guard<std::mutex> lock(s.grid_mutex);
    if (!s.grid_points.empty())
        return;
    const std::vector<double> us = sample_params(s.data.knots_u, s.data.degree_u, s.data.num_u);
    const std::vector<double> vs = sample_params(s.data.knots_v, s.data.degree_v, s.data.num_v);
    for (double v : vs)
        for (double u : us) {
            gp_Pnt p;
            // Needs no clamping or wrapping, as the sample parameters lie within the knot range.
            s.occ->D0(u, v, p);
            s.grid_params.emplace_back(u, v);
            s.grid_points.push_back(kernel_position(p));
        }
    s.grid_search = nearest_samples(s.grid_points);
}

}  // namespace

// Expands short knot vectors first, because rebuild validates the full form. On failure the
// unique_ptr frees the half-made surface.
bs3_surface bs3_surface_from_ctrlpts(const bs3_surface_data& data, double knot_tol)
{
    auto s = std::make_unique<bs3_surface_def>();
    s->data = data;
    s->data.knots_u = bspline_knots::to_full(data.knots_u.data(), static_cast<int>(data.knots_u.size()), data.num_u,
                                             data.degree_u, knot_tol);
    s->data.knots_v = bspline_knots::to_full(data.knots_v.data(), static_cast<int>(data.knots_v.size()), data.num_v,
                                             data.degree_v, knot_tol);
    if (!rebuild(*s))
        return nullptr;
    return s.release();
}

bs3_surface_data bs3_surface_get_data(bs3_surface bs) { return bs ? bs->data : bs3_surface_data(); }

// Data and library surface are duplicated, so transforming one leaves the other alone. The grid
// and kept answers are not carried over; the copy makes its own when first inverted.
bs3_surface bs3_surface_copy(bs3_surface bs)
{
    if (!bs)
        return nullptr;
    auto s = std::make_unique<bs3_surface_def>();
    s->data = bs->data;
    s->occ = Handle(Geom_BSplineSurface)::DownCast(bs->occ->Copy());
    return s.release();
}

// Accepts null, since deleting a null pointer does nothing.
void bs3_surface_delete(bs3_surface& bs)
{
    delete bs;
    bs = nullptr;
}

int bs3_surface_ncu(bs3_surface bs) { return bs ? bs->data.num_u : 0; }
int bs3_surface_ncv(bs3_surface bs) { return bs ? bs->data.num_v : 0; }
int bs3_surface_degree_u(bs3_surface bs) { return bs ? bs->data.degree_u : 0; }
int bs3_surface_degree_v(bs3_surface bs) { return bs ? bs->data.degree_v : 0; }
bool bs3_surface_rational_u(bs3_surface bs) { return bs && bs->data.rational_u; }
bool bs3_surface_rational_v(bs3_surface bs) { return bs && bs->data.rational_v; }
std::vector<SPAposition> bs3_surface_control_points(bs3_surface bs)
{
    return bs ? bs->data.ctrlpts : std::vector<SPAposition>();
}
std::vector<double> bs3_surface_weights(bs3_surface bs) { return bs ? bs->data.weights : std::vector<double>(); }
std::vector<double> bs3_surface_knots_u(bs3_surface bs) { return bs ? bs->data.knots_u : std::vector<double>(); }
std::vector<double> bs3_surface_knots_v(bs3_surface bs) { return bs ? bs->data.knots_v : std::vector<double>(); }
void bs3_surface_knot_multiplicities_u(bs3_surface bs, std::vector<double>& values, std::vector<int>& mults)
{
    bspline_knots::group(bs ? bs->data.knots_u : std::vector<double>(), values, mults);
}

void bs3_surface_knot_multiplicities_v(bs3_surface bs, std::vector<double>& values, std::vector<int>& mults)
{
    bspline_knots::group(bs ? bs->data.knots_v : std::vector<double>(), values, mults);
}

bs3_closure bs3_surface_form_u(bs3_surface bs) { return bs ? bs->data.form_u : bs3_unknown; }
bs3_closure bs3_surface_form_v(bs3_surface bs) { return bs ? bs->data.form_v : bs3_unknown; }
bs3_singularity bs3_surface_singular_u(bs3_surface bs) { return bs ? bs->data.singular_u : bs3_sing_none; }
bs3_singularity bs3_surface_singular_v(bs3_surface bs) { return bs ? bs->data.singular_v : bs3_sing_none; }
bool bs3_surface_periodic_u(bs3_surface bs) { return bs && bs->data.form_u == bs3_periodic; }
bool bs3_surface_periodic_v(bs3_surface bs) { return bs && bs->data.form_v == bs3_periodic; }

bool bs3_surface_closed_u(bs3_surface bs)
{
    if (!bs)
        return false;
    // The stored word is tried first, so the sampling runs only for a direction marked neither
    // closed nor periodic.
    return bs->data.form_u == bs3_closed || bs->data.form_u == bs3_periodic || edges_meet(bs, true);
}

bool bs3_surface_closed_v(bs3_surface bs)
{
    if (!bs)
        return false;
    return bs->data.form_v == bs3_closed || bs->data.form_v == bs3_periodic || edges_meet(bs, false);
}

SPAinterval bs3_surface_range_u(bs3_surface bs)
{
    if (!bs)
        return SPAinterval();
    double u0, u1, v0, v1;
    bs->occ->Bounds(u0, u1, v0, v1);
    return SPAinterval(u0, u1);
}

SPAinterval bs3_surface_range_v(bs3_surface bs)
{
    if (!bs)
        return SPAinterval();
    double u0, u1, v0, v1;
    bs->occ->Bounds(u0, u1, v0, v1);
    return SPAinterval(v0, v1);
}

// The caller's arrays must hold two vectors for first and three for second; a null surface zeroes
// all of them. Only the derivatives asked for are computed.
void bs3_surface_eval(const SPApar_pos& uv, bs3_surface bs, SPAposition& pos, SPAvector* first, SPAvector* second)
{
    if (!bs) {
        pos = SPAposition();
        if (first)
            first[0] = first[1] = SPAvector();
        if (second)
            second[0] = second[1] = second[2] = SPAvector();
        return;
    }
    const double u = clamp_or_wrap(uv.u, bs3_surface_range_u(bs), bs3_surface_periodic_u(bs));
    const double v = clamp_or_wrap(uv.v, bs3_surface_range_v(bs), bs3_surface_periodic_v(bs));
    gp_Pnt p;
    if (second) {
        gp_Vec du, dv, duu, dvv, duv;
        // D2 delivers the mixed derivative last, while callers expect it in the middle, hence the
        // reordering below.
        bs->occ->D2(u, v, p, du, dv, duu, dvv, duv);
        if (first) {
            first[0] = kernel_vector(du);
            first[1] = kernel_vector(dv);
        }
        second[0] = kernel_vector(duu);
        second[1] = kernel_vector(duv);
        second[2] = kernel_vector(dvv);
    } else if (first) {
        gp_Vec du, dv;
        bs->occ->D1(u, v, p, du, dv);
        first[0] = kernel_vector(du);
        first[1] = kernel_vector(dv);
    } else {
        bs->occ->D0(u, v, p);
    }
    pos = kernel_position(p);
}

namespace {

// A surface keeps at most this many answers (some 100 kB); when full it
// starts afresh. The analysis of a spline face inverts 24 samples per edge,
// so a face of up to 40 edges is kept whole.
constexpr std::size_t kept_inversions = 1024;

inverted_point invert_afresh(const SPAposition& p, bs3_surface bs)
{
    // The three nearest grid points start Newton steps; more than one start
    // keeps a fold of the surface from trapping the search in a local minimum.
    constexpr int kStarts = 3;
    size_t nearest[kStarts] = {0, 0, 0};
    double nearest_distance[kStarts];
    // Slots that the search does not fill stay infinite, and the loop below stops at the first of
    // them.
    std::fill(std::begin(nearest_distance), std::end(nearest_distance), std::numeric_limits<double>::infinity());
    bs->grid_search.nearest(p, kStarts, nearest, nearest_distance);
    const SPAinterval ru = bs3_surface_range_u(bs), rv = bs3_surface_range_v(bs);
    const bool periodic_u = bs3_surface_periodic_u(bs), periodic_v = bs3_surface_periodic_v(bs);
    // Refinement evaluates through bs3_surface_eval, so a step that leaves the range is clamped or
    // wrapped like any other parameter.
    const geometry_numerics::surface_evaluator eval = [bs](const SPApar_pos& at, SPAposition& pos, SPAvector* d1,
                                                           SPAvector* d2) { bs3_surface_eval(at, bs, pos, d1, d2); };
    inverted_point best;
    double best_distance = std::numeric_limits<double>::infinity();
    for (int k = 0; k < kStarts && std::isfinite(nearest_distance[k]); ++k) {
        SPApar_pos uv = geometry_numerics::refine_surface_param(eval, ru, periodic_u, rv, periodic_v, p,
                                                                bs->grid_params[nearest[k]]);
        // Brings the parameters themselves into range before evaluating, so that the returned uv
        // and foot belong together.
        uv.u = clamp_or_wrap(uv.u, ru, periodic_u);
        uv.v = clamp_or_wrap(uv.v, rv, periodic_v);
        SPAposition pos;
        bs3_surface_eval(uv, bs, pos);
        // Squared distance, which is why the early exit compares with SPAresabs squared. On a tie
        // the earlier start wins.
        const double distance = distance_to_point_sq(pos, p);
        if (distance < best_distance) {
            best_distance = distance;
            best.uv = uv;
            best.foot = pos;
            best.has_foot = true;
        }
        if (distance <= SPAresabs * SPAresabs)
            break;  // on the surface: no other start can do better
    }
    return best;
}

}  // namespace

// The mutex is held only to look up and to store, not during the Newton steps, so threads can
// invert different points at the same time.
SPApar_pos bs3_surface_invert(const SPAposition& p, bs3_surface bs, SPAposition* foot)
{
    if (!bs)
        return SPApar_pos();
    // Has to come before invert_afresh, which searches the grid without checking that it exists.
    ensure_grid(*bs);
    inverted_point answer;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(bs->grid_mutex);
        if (const auto found = bs->inverted.find(p); found != bs->inverted.end()) {
            // Copied out under the lock, because another thread may clear the map as soon as it is
            // released.
            answer = found->second;
            known = true;
        }
    }
    if (!known) {
        answer = invert_afresh(p, bs);
        std::lock_guard<std::mutex> lock(bs->grid_mutex);
        // Tested before inserting: with 1024 answers kept, the next new point empties the map and
        // is then stored alone.
        if (bs->inverted.size() >= kept_inversions)
            bs->inverted.clear();
        // If two threads worked out the same point, emplace keeps the first entry; both answers
        // are the same, so nothing is lost.
        bs->inverted.emplace(p, answer);
    }
    if (foot && answer.has_foot)
        *foot = answer.foot;
    return answer.uv;
}

// Only the control points move; knots, weights and the closure and singularity words stay.
// Rebuilding also drops the cached grid and answers, which held positions from before the move.
void bs3_surface_trans(bs3_surface bs, const SPAtransf& t)
{
    if (!bs)
        return;
    const std::vector<SPAposition> before = bs->data.ctrlpts;
    for (SPAposition& p : bs->data.ctrlpts)
        p *= t;
    if (!rebuild(*bs)) {
        bs->data.ctrlpts = before;  // data the library refuses leaves the surface as it was
        // Needed even though the data is back, because the failed attempt may have left occ null.
        rebuild(*bs);
    }
}

// Two null handles are the same, and a null never equals a surface. The closure and singularity
// words take no part in the comparison.
bool bs3_surface_same(bs3_surface a, bs3_surface b, double tol)
{
    if (!a || !b)
        return a == b;
    const bs3_surface_data &x = a->data, &y = b->data;
    // Equal sizes are settled here because same_values and the control point loop index both sides
    // by the length of the first.
    if (x.degree_u != y.degree_u || x.degree_v != y.degree_v || x.num_u != y.num_u || x.num_v != y.num_v ||
        x.weights.size() != y.weights.size() || x.knots_u.size() != y.knots_u.size() ||
        x.knots_v.size() != y.knots_v.size())
        return false;
    // The tolerance grows with the value: a knot at 0 may differ by SPAresnor, one at 100 by 101
    // times that. The tol argument applies to control points only.
    auto same_values = [](const std::vector<double>& p, const std::vector<double>& q) {
        for (size_t i = 0; i < p.size(); ++i)
            if (std::fabs(p[i] - q[i]) > SPAresnor * (1.0 + std::fabs(p[i])))
                return false;
        return true;
    };
    if (!same_values(x.knots_u, y.knots_u) || !same_values(x.knots_v, y.knots_v) || !same_values(x.weights, y.weights))
        return false;
    for (size_t i = 0; i < x.ctrlpts.size(); ++i)
        if (!is_equal(x.ctrlpts[i], y.ctrlpts[i], tol))
            return false;
    return true;
}
