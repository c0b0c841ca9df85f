/*
 * Makes free edges on lines, circles, ellipses and splines. The public functions check their input
 * inside api_run or forward to one that does, then describe the shape as a local curve.
 * make_edge_on_curve turns that curve into an entity, adds the end vertices and joins them into an
 * edge. Most arcs first pass through make_arc, which settles the end angle.
 */
#include "platform/kernel/ops/make_edges.h"

#include "platform/kernel/ops/bad_argument.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The type tag must match the real class, since the casts are unchecked. The default branch
// returns nothing, so it relies on bad_argument not coming back.
CURVE* make_curve_entity(const curve& c)
{
    switch (c.type()) {
    case straight_type:
        return new STRAIGHT(static_cast<const straight&>(c));
    case ellipse_type:
        return new ELLIPSE(static_cast<const ellipse&>(c));
    case intcurve_type:
        return new INTCURVE(static_cast<const intcurve&>(c));
    default:
        bad_argument(std::string("curves of kind ") + c.type_name() + " cannot carry edges");
    }
}

// The arc of e from start_angle to end_angle (equal: full circle).
EDGE* make_arc(const ellipse& e, double start_angle, double end_angle)
{
    double t1 = end_angle;
    if (std::fabs(end_angle - start_angle) < SPAresnor)
        t1 = start_angle + 2 * std::numbers::pi;
    // These loops bring the end to at most one turn above the start: 270 to 90 degrees becomes 270
    // to 450, and 0 to 900 becomes 0 to 180. The SPAresnor slack keeps rounding from cutting a
    // full turn down to nothing.
    while (t1 <= start_angle)
        t1 += 2 * std::numbers::pi;
    while (t1 - start_angle > 2 * std::numbers::pi + SPAresnor)
        t1 -= 2 * std::numbers::pi;
    return make_edge_on_curve(e, start_angle, t1);
}

}  // namespace

VERTEX* make_vertex(const SPAposition& p) { return new VERTEX(new APOINT(p)); }

EDGE* make_edge_on_curve(const curve& c, double t0, double t1)
{
    CURVE* geometry = make_curve_entity(c);
    const SPAposition p0 = c.eval_position(t0);
    const SPAposition p1 = c.eval_position(t1);
    VERTEX* v0 = make_vertex(p0);
    // Both tests are needed: an open curve that happens to return to its starting point still gets
    // two vertices.
    VERTEX* v1 = is_equal(p0, p1) && c.closed() ? v0 : make_vertex(p1);
    EDGE* e = new EDGE(v0, v1, geometry, FORWARD);
    // The range is stored because the end points alone cannot tell a full circle from an arc of no
    // length.
    e->set_param_range(SPAinterval(t0, t1));
    return e;
}

EDGE* make_edge_on_curve(const curve& c, const SPAposition& p0, const SPAposition& p1)
{
    CURVE* geometry = make_curve_entity(c);
    VERTEX* v0 = make_vertex(c.eval_position(c.param(p0)));
    // Coincidence is judged on the points as given, while the vertices sit at their projections
    // onto the curve.
    VERTEX* v1 = is_equal(p0, p1) && c.closed() ? v0 : make_vertex(c.eval_position(c.param(p1)));
    return new EDGE(v0, v1, geometry, FORWARD);
}

outcome api_mk_ed_line(const SPAposition& start, const SPAposition& end, EDGE*& line)
{
    return api_run([&] {
        const SPAvector d = end - start;
        if (d.len() < SPAresabs)
            bad_argument("a line needs two distinct points");
        // The direction has unit length, so parameters are distances: (0,0,0) to (3,4,0) gives
        // direction (0.6, 0.8, 0) and the range 0 to 5.
        line = make_edge_on_curve(straight(start, normalise(d)), 0.0, d.len());
    });
}

outcome api_curve_line(const SPAposition& start, const SPAposition& end, EDGE*& line)
{
    return api_mk_ed_line(start, end, line);
}

outcome api_curve_arc(const SPAposition& centre, double radius, double start_angle, double end_angle, EDGE*& arc)
{
    return api_run([&] {
        if (!(radius > SPAresabs) || !std::isfinite(radius))
            bad_argument("an arc needs a positive radius");
        const ellipse e(centre, SPAunit_vector(0, 0, 1), SPAvector(radius, 0, 0), 1.0);
        arc = make_arc(e, start_angle, end_angle);
    });
}

outcome api_curve_arc_3pt(const SPAposition& pt1, const SPAposition& pt2, const SPAposition& pt3, bool full, EDGE*& arc)
{
    return api_run([&] {
        const SPAvector a = pt1 - pt3;
        const SPAvector b = pt2 - pt3;
        const SPAvector axb = a * b;
        // The cross product's length divided by the longer side is the triangle's height over that
        // side, so nearly collinear points fail as well.
        if (a.len() < SPAresabs || b.len() < SPAresabs || (pt1 - pt2).len() < SPAresabs ||
            axb.len() < SPAresabs * std::max(a.len(), b.len()))
            bad_argument("three distinct points not on one line are needed for an arc");
        // Circumcentre of the triangle.
        const SPAvector to_centre = ((a.len_sq() * b - b.len_sq() * a) * axb) / (2.0 * axb.len_sq());
        const SPAposition centre = pt3 + to_centre;
        // p1, p2, p3 run counter-clockwise about a x b, so from pt1 the
        // circle meets pt2 before pt3.
        const ellipse e(centre, normalise(axb), pt1 - centre, 1.0);
        if (full) {
            arc = make_arc(e, 0.0, 0.0);
            return;
        }
        double t3 = e.param(pt3);
        // The arc starts at 0, so the end has to be positive; -90 degrees becomes 270.
        if (t3 <= 0.0)
            t3 += 2 * std::numbers::pi;
        arc = make_edge_on_curve(e, 0.0, t3);
    });
}

outcome api_curve_arc_center_edge(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                                  const SPAunit_vector* normal, EDGE*& arc)
{
    return api_run([&] {
        const SPAvector r0 = start - centre;
        const SPAvector r1 = end - centre;
        if (r0.len() < SPAresabs || r1.len() < SPAresabs)
            bad_argument("the arc's start and end must differ from its centre");
        SPAunit_vector n = normal != nullptr ? *normal : SPAunit_vector(0, 0, 1);
        // With this normal the arc takes the shorter way round, under half a turn. Radii on one
        // line give no usable cross product and keep +z.
        if (normal == nullptr && (r0 * r1).len() > SPAresnor * r0.len() * r1.len())
            n = normalise(r0 * r1);
        if (is_zero(n) || !perpendicular(r0, n, 1e-6))
            bad_argument("the arc's normal must be perpendicular to its radius");
        const ellipse e(centre, n, r0, 1.0);
        double t1 = e.param(end);
        // The end point sets only the angle. About the origin, start (2,0,0) and end (0,5,0) give
        // a quarter circle of radius 2 ending at (0,2,0). An end in the same direction as the
        // start gives a full circle.
        arc = make_arc(e, 0.0, t1);
    });
}

outcome api_mk_ed_ellipse(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major_axis,
                          double ratio, double start_angle, double end_angle, EDGE*& ell)
{
    return api_run([&] {
        if (is_zero(normal) || major_axis.len() < SPAresabs)
            bad_argument("an ellipse needs a normal and a major axis");
        if (!perpendicular(normal, major_axis, 1e-6))
            bad_argument("the major axis of an ellipse must be perpendicular to its normal");
        if (!(ratio > SPAresnor) || !std::isfinite(ratio))
            bad_argument("an ellipse needs a positive radius ratio");
        const ellipse e(centre, normal, major_axis, ratio);
        ell = make_arc(e, start_angle, end_angle);
    });
}

outcome api_curve_ellipse(const SPAposition& centre, const SPAposition& major, double ratio, double start_angle,
                          double end_angle, EDGE*& ell)
{
    return api_mk_ed_ellipse(centre, SPAunit_vector(0, 0, 1), major - centre, ratio, start_angle, end_angle, ell);
}

outcome api_curve_spline(int num_pts, const SPAposition pts[], const SPAunit_vector* start_dir,
                         const SPAunit_vector* end_dir, EDGE*& crv, bool /*approx_ok*/, bool periodic)
{
    return api_run([&] {
        if (num_pts < 2 || pts == nullptr)
            bad_argument("a spline needs at least two points");
        std::vector<SPAposition> points(pts, pts + num_pts);
        for (int i = 1; i < num_pts; ++i)
            if (is_equal(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i - 1)]))
                bad_argument("a spline cannot pass twice through the same point in a row");
        // Closing repeats the first point at the end, so four distinct points become five; a list
        // that already returns to its start is left as it is.
        if (periodic && !is_equal(points.front(), points.back()))
            points.push_back(points.front());
        const SPAvector* t0 = nullptr;
        const SPAvector* t1 = nullptr;
        SPAvector v0, v1;
        // A zero direction counts as not given. v0 and v1 are declared outside these blocks
        // because the pointers to them are used by the interpolation below.
        if (start_dir != nullptr && !is_zero(*start_dir)) {
            v0 = *start_dir;
            t0 = &v0;
        }
        if (end_dir != nullptr && !is_zero(*end_dir)) {
            v1 = *end_dir;
            t1 = &v1;
        }
        bs3_curve bs = bs3_curve_interp(static_cast<int>(points.size()), points.data(), t0, t1);
        if (bs == nullptr)
            bad_argument("no spline can be made through these points");
        const intcurve ic(bs);
        const SPAinterval r = ic.param_range();
        crv = make_edge_on_curve(ic, r.start_pt(), r.end_pt());
    });
}

EDGE* make_edge_bs3_curve(bs3_curve bs)
{
    if (bs == nullptr)
        return nullptr;
    // The curve is built on a copy, so bs stays with the caller.
    const intcurve ic(bs3_curve_copy(bs));
    const SPAinterval r = ic.param_range();
    return make_edge_on_curve(ic, r.start_pt(), r.end_pt());
}

outcome api_mk_ed_bs3_curve(bs3_curve bs, EDGE*& edge)
{
    return api_run([&] {
        if (bs == nullptr)
            bad_argument("no B-spline curve");
        edge = make_edge_bs3_curve(bs);
    });
}
