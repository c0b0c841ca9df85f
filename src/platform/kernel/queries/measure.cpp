#include "platform/kernel/queries/measure.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"

#include <gp_Pnt.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The positive nodes and their weights of 8-point Gauss-Legendre on [-1, 1].
constexpr double gauss_legendre_nodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                           0.9602898564975363};
constexpr double gauss_legendre_weights[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                             0.1012285362903763};

// Composite 8-point Gauss-Legendre: exact for polynomials of degree 15 on
// each panel, and with fixed cost (the integrands here are smooth, and an
// adaptive scheme chasing rounding noise could run away).
double composite_gauss(const std::function<double(double)>& f, double a, double b, int panels)
{
    const auto& x = gauss_legendre_nodes;
    const auto& w = gauss_legendre_weights;
    double sum = 0;
    const double step = (b - a) / panels;
    for (int i = 0; i < panels; ++i) {
        const double mid = a + (i + 0.5) * step, half = 0.5 * step;
        double s = 0;
        for (int k = 0; k < 4; ++k)
            s += w[k] * (f(mid - half * x[k]) + f(mid + half * x[k]));
        sum += s * half;
    }
    return sum;
}

// Panels for an edge over [a, b]: one for a line (the integrands are
// polynomials of low degree); for an ellipse, whose parameter is its angle,
// the integrands are trigonometric polynomials of degree three, which eight
// Gauss points on a panel of at most a quarter of pi integrate to rounding
// (the rule's error there is below 1e-16 of the integrand's size), so the
// panels follow the arc's sweep; many for other curves.
int panels_for(const EDGE* e, double a, double b)
{
    if (is_STRAIGHT(e->geometry()))
        return 1;
    if (is_ELLIPSE(e->geometry())) {
        constexpr double widest_panel = 0.25 * 3.14159265358979323846;
        const double sweep = std::fabs(b - a);
        if (std::isfinite(sweep))
            return std::clamp(static_cast<int>(std::ceil(sweep / widest_panel)), 1, 256);
    }
    return 256;
}

// Boundary integrals of a planar face in the frame (origin, e1, e2) of its
// plane, with the loops running counter-clockwise about the face normal:
//   area = ∮ x dy,  ∫∫ x dA = ∮ x²/2 dy,  ∫∫ y dA = -∮ y²/2 dx.
struct plane_moments {
    double area = 0, mx = 0, my = 0;
};

// The three integrands of plane_moments at one boundary point.
struct moment_integrands {
    double area = 0, mx = 0, my = 0;
};

// A line's or an ellipse's position comes out the same with its derivative
// as without, so one evaluation serves for both: the arcs of a staircase's
// sides and the rims of its holes are most of a pick's area work. A
// spline's position may differ in the last bit when derivatives are asked
// for, and is evaluated apart as it always was.
bool evaluates_alike_with_derivative(const EDGE* e)
{
    return is_ELLIPSE(e->geometry()) || is_STRAIGHT(e->geometry());
}

moment_integrands moment_integrands_at(const EDGE* e, double t, const SPAposition& origin, const SPAvector& e1,
                                       const SPAvector& e2, bool alike)
{
    SPAposition at;
    SPAvector d;
    if (alike) {
        e->eval_position_and_deriv(t, at, d);
    } else {
        at = e->eval_position(t);
        d = e->eval_deriv(t);
    }
    const SPAvector p = at - origin;
    const double x = p % e1, y = p % e2, dx = d % e1, dy = d % e2;
    return {x * dy, 0.5 * x * x * dy, -0.5 * y * y * dx};
}

// composite_gauss of the three integrands at once: the edge is evaluated
// once per Gauss point instead of once per integrand, and each sum is
// formed in composite_gauss's order, so the values are the same to the bit.
plane_moments edge_moments(const EDGE* e, double a, double b, const SPAposition& origin, const SPAvector& e1,
                           const SPAvector& e2)
{
    const auto& x = gauss_legendre_nodes;
    const auto& w = gauss_legendre_weights;
    plane_moments sum;
    const int panels = panels_for(e, a, b);
    const bool alike = evaluates_alike_with_derivative(e);
    const double step = (b - a) / panels;
    for (int i = 0; i < panels; ++i) {
        const double mid = a + (i + 0.5) * step, half = 0.5 * step;
        plane_moments s;
        for (int k = 0; k < 4; ++k) {
            const moment_integrands lo = moment_integrands_at(e, mid - half * x[k], origin, e1, e2, alike);
            const moment_integrands hi = moment_integrands_at(e, mid + half * x[k], origin, e1, e2, alike);
            s.area += w[k] * (lo.area + hi.area);
            s.mx += w[k] * (lo.mx + hi.mx);
            s.my += w[k] * (lo.my + hi.my);
        }
        sum.area += s.area * half;
        sum.mx += s.mx * half;
        sum.my += s.my * half;
    }
    return sum;
}

plane_moments boundary_moments(const FACE* f, const SPAposition& origin, const SPAvector& e1, const SPAvector& e2)
{
    plane_moments m;
    for_each_in_ring(f->loop(), [&](LOOP* l) {
        for_each_in_ring(l->start(), [&](COEDGE* c) {
            const EDGE* e = c->edge();
            if (e == nullptr || e->geometry() == nullptr)
                return;
            double a = e->start_param(), b = e->end_param();
            if (c->sense() == REVERSED)
                std::swap(a, b);
            const plane_moments along = edge_moments(e, a, b, origin, e1, e2);
            m.area += along.area;
            m.mx += along.mx;
            m.my += along.my;
        });
    });
    return m;
}

double occ_area_unguarded(const FACE* f, SPAposition* centroid)
{
    occ_shape shape;
    const outcome r = api_face_to_occ(f, shape);
    if (!r.ok())
        sys_error(r.error_number(), r.get_error_info() != nullptr ? r.get_error_info()->detail() : "");
    GProp_GProps props;
    BRepGProp::SurfaceProperties(occ_native(shape), props, 1e-9);
    if (centroid != nullptr) {
        const gp_Pnt c = props.CentreOfMass();
        *centroid = kernel_position(c);
    }
    return props.Mass();
}

double occ_area(const FACE* f, SPAposition* centroid)
{
    try {
        return occ_area_unguarded(f, centroid);
    } catch (const Standard_Failure& e) {
        sys_error(KERN_INTERNAL_ERROR, std::string("the geometry engine failed: ") + e.GetMessageString());
    }
}

void add_point(SPAbox& box, const SPAposition& p) { box |= p; }

// The parameter near which an edge's coordinate (axis 0, 1 or 2) is
// lowest (sign 1) or highest (sign -1), between two parameters that
// bracket it, by golden-section search.
double edge_extreme_param(const EDGE* e, int axis, double sign, double a, double b)
{
    auto value = [&](double t) { return sign * e->eval_position(t).coordinate(axis); };
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = value(c), fd = value(d);
    for (int k = 0; k < 60 && std::fabs(b - a) > 1e-12 * (1 + std::fabs(a)); ++k) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = value(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = value(d);
        }
    }
    return fc < fd ? c : d;
}

// The box of an edge: its end points and, for a curve, each coordinate's
// lowest and highest value found from dense samples and refined to the
// true extreme, so that an arc lying in a plane has no thickness across
// it. Only a free-form curve, which can turn between samples, is widened
// by the largest chord sag the samples can miss.
SPAbox edge_box(const EDGE* e)
{
    SPAbox box;
    add_point(box, e->start_pos());
    add_point(box, e->end_pos());
    if (e->geometry() == nullptr || is_STRAIGHT(e->geometry()))
        return box;
    constexpr int samples = 64;
    const SPAinterval range = e->param_range();
    std::vector<double> params;
    std::vector<SPAposition> points;
    double step = 0;
    for (int k = 0; k <= samples; ++k) {
        params.push_back(range.interpolate(double(k) / samples));
        points.push_back(k == 0 ? e->start_pos() : e->eval_position(params.back()));
        if (k > 0)
            step = std::max(step, (points[k] - points[k - 1]).len());
        add_point(box, points.back());
    }
    for (int axis = 0; axis < 3; ++axis)
        for (double sign : {1.0, -1.0}) {
            int best = 0;
            for (int k = 1; k <= samples; ++k)
                if (sign * points[k].coordinate(axis) < sign * points[best].coordinate(axis))
                    best = k;
            if (best == 0 || best == samples)
                continue;  // an end point, already in the box
            add_point(box, e->eval_position(edge_extreme_param(e, axis, sign, params[best - 1], params[best + 1])));
        }
    if (!is_ELLIPSE(e->geometry()))
        box.enlarge(0.5 * step * step / std::max(e->length(), SPAresabs) + SPAresabs);
    return box;
}

// The area of a face by Green's theorem in its surface's parameters. With
// w the parameter that is not periodic and s the other one:
//   area = ∮ F(w, s) ds,  F(w, s) = ∫_{w0}^{w} |Su x Sv|(t, s) dt
// (with the sign of the (w, s) orientation). F is periodic in s like the
// surface, so seams need no care. Loops that wind round the s direction
// leave the region open towards an end of the w range; it must be a
// degenerate end (a cone's apex, a pole of a spline), and the region is
// closed there. Answers false where this does not apply.
class green_area {
public:
    explicit green_area(const surface& surf) : s_(surf)
    {
        const bool cu = surf.closed_u(), cv = surf.closed_v();
        if (cu && cv)
            return;
        w_is_u_ = !cu;
        const SPAinterval wr = w_is_u_ ? surf.param_range_u() : surf.param_range_v();
        w0_ = wr.bounded_below() ? wr.start_pt() : 0.0;
        if (surf.type() == spline_type) {
            const bs3_surface bs = static_cast<const spline&>(surf).sur();
            for (double k : w_is_u_ ? bs3_surface_knots_u(bs) : bs3_surface_knots_v(bs))
                if (breaks_.empty() || k > breaks_.back())
                    breaks_.push_back(k);
        }
        usable_ = true;
    }

    bool usable() const { return usable_; }

    bool area(const FACE* f, double& result) const
    {
        double total = 0, winding = 0;
        for_each_in_ring(f->loop(), [&](LOOP* l) {
            for_each_in_ring(l->start(), [&](COEDGE* co) {
                const EDGE* e = co->edge();
                if (e == nullptr || e->geometry() == nullptr)
                    return;
                double a = e->start_param(), b = e->end_param();
                if (co->sense() == REVERSED)
                    std::swap(a, b);
                const int panels = is_STRAIGHT(e->geometry()) && s_.type() != spline_type ? 8 : 128;
                total += composite_gauss([&](double t) { return along_boundary(e, t, true); }, a, b, panels);
                winding += composite_gauss([&](double t) { return along_boundary(e, t, false); }, a, b, panels);
            });
        });
        const double period = w_is_u_ ? s_.param_period_v() : s_.param_period_u();
        if (period > 0 && std::fabs(winding) > 0.5 * period) {
            // Close the region at the degenerate end of the w range.
            const SPAinterval wr = w_is_u_ ? s_.param_range_u() : s_.param_range_v();
            double end = 0;
            if (!degenerate_end(wr, end))
                return false;
            const double turns = std::round(winding / period);
            const SPAinterval sr = w_is_u_ ? s_.param_range_v() : s_.param_range_u();
            total -=
                turns * composite_gauss([&](double s) { return F(end, s); }, sr.start_pt(), sr.start_pt() + period, 64);
        }
        if (!w_is_u_)
            total = -total;
        // The loops run counter-clockwise about the face normal, which in
        // (u, v) is counter-clockwise when Su x Sv agrees with it.
        result = total * orientation(f);
        return true;
    }

private:
    SPApar_pos uv(double w, double s) const { return w_is_u_ ? SPApar_pos(w, s) : SPApar_pos(s, w); }

    double element(double w, double s) const
    {
        SPAposition p;
        SPAvector d[2];
        s_.eval(uv(w, s), p, d);
        return (d[0] * d[1]).len();
    }

    double F(double w, double s) const
    {
        // Piecewise over the knot spans, where the integrand is smooth.
        double sum = 0, from = w0_;
        const double lo = std::min(w0_, w), hi = std::max(w0_, w);
        for (double k : breaks_)
            if (k > lo && k < hi) {
                sum += composite_gauss([&](double t) { return element(t, s); }, from, k, 2);
                from = k;
            }
        return sum + composite_gauss([&](double t) { return element(t, s); }, from, w, 2);
    }

    // F ds/dt (or ds/dt alone) at edge parameter t.
    double along_boundary(const EDGE* e, double t, bool with_f) const
    {
        const SPAposition p = e->eval_position(t);
        const SPApar_pos q = s_.param(p);
        SPAposition at;
        SPAvector d[2];
        s_.eval(q, at, d);
        const SPAvector dp = e->eval_deriv(t);
        const double a11 = d[0] % d[0], a12 = d[0] % d[1], a22 = d[1] % d[1];
        const double det = a11 * a22 - a12 * a12;
        if (std::fabs(det) < 1e-300)
            return 0.0;
        const double du = (a22 * (d[0] % dp) - a12 * (d[1] % dp)) / det;
        const double dv = (a11 * (d[1] % dp) - a12 * (d[0] % dp)) / det;
        const double ds = w_is_u_ ? dv : du;
        return with_f ? F(w_is_u_ ? q.u : q.v, w_is_u_ ? q.v : q.u) * ds : ds;
    }

    // The finite end of the w range where the s lines shrink to a point.
    bool degenerate_end(const SPAinterval& wr, double& end) const
    {
        for (int k = 0; k < 2; ++k) {
            if (k == 0 ? !wr.bounded_below() : !wr.bounded_above())
                continue;
            const double w = k == 0 ? wr.start_pt() : wr.end_pt();
            SPAposition p;
            SPAvector d[2];
            s_.eval(uv(w, 0.3), p, d);
            if ((w_is_u_ ? d[1] : d[0]).len() < 1e-6) {
                end = w;
                return true;
            }
        }
        return false;
    }

    double orientation(const FACE* f) const
    {
        const SPAinterval ur = s_.param_range_u(), vr = s_.param_range_v();
        const SPApar_pos q(ur.finite() ? ur.interpolate(0.37) : 0.0, vr.finite() ? vr.interpolate(0.41) : 0.0);
        SPAposition p;
        SPAvector d[2];
        s_.eval(q, p, d);
        SPAvector n = s_.eval_normal(q);
        if (f->sense() == REVERSED)
            n = -n;
        return ((d[0] * d[1]) % n) < 0 ? -1.0 : 1.0;
    }

    const surface& s_;
    bool usable_ = false;
    bool w_is_u_ = true;
    double w0_ = 0;
    std::vector<double> breaks_;
};

}  // namespace

bool planar_face_properties(const FACE* f, double& area, SPAposition& centroid, SPAunit_vector& normal)
{
    if (f == nullptr || !is_PLANE(f->geometry()))
        return false;
    const plane& p = static_cast<PLANE*>(f->geometry())->def();
    const SPAunit_vector n = f->sense() == FORWARD ? p.normal : normalise(-SPAvector(p.normal));
    const SPAunit_vector e1 = perpendicular_direction(n);
    const SPAvector e2 = SPAvector(n) * SPAvector(e1);
    const plane_moments m = boundary_moments(f, p.root_point, e1, e2);
    area = m.area;
    normal = n;
    centroid =
        std::fabs(m.area) > 0 ? p.root_point + (m.mx / m.area) * SPAvector(e1) + (m.my / m.area) * e2 : p.root_point;
    return true;
}

double face_area(const FACE* f)
{
    double area = 0;
    SPAposition centroid;
    SPAunit_vector normal;
    if (planar_face_properties(f, area, centroid, normal))
        return area;
    if ((is_CONE(f->geometry()) || is_SPLINE(f->geometry())) && f->loop() != nullptr) {
        const green_area g(f->geometry()->equation());
        if (g.usable() && g.area(f, area))
            return area;
    }
    return occ_area(f, nullptr);
}

outcome api_ent_area(ENTITY* ent, double /*req_rel_accy*/, double& area, double& est_rel_accy)
{
    return api_run([&] {
        if (!is_FACE(ent) && !is_BODY(ent) && !is_LUMP(ent) && !is_SHELL(ent))
            sys_error(KERN_BAD_ARGUMENT, "an area is measured on faces, shells, lumps or bodies");
        ENTITY_LIST faces;
        get_faces(ent, faces);
        double sum = 0;
        for (ENTITY* f : faces)
            sum += face_area(static_cast<FACE*>(f));
        area = sum;
        est_rel_accy = 1e-9;
    });
}

outcome api_planar_face_pr(FACE* face, double& area, SPAposition& centroid, SPAunit_vector& normal,
                           double /*req_rel_accy*/)
{
    return api_run([&] {
        if (!is_FACE(face))
            sys_error(KERN_BAD_ARGUMENT, "no face");
        if (!planar_face_properties(face, area, centroid, normal))
            sys_error(KERN_BAD_ARGUMENT, "the face is not planar");
    });
}

outcome api_wire_len(ENTITY* wire_or_body, double& length)
{
    return api_run([&] {
        if (!is_WIRE(wire_or_body) && !is_BODY(wire_or_body))
            sys_error(KERN_BAD_ARGUMENT, "a length is measured on wires or wire bodies");
        ENTITY_LIST wires;
        if (is_WIRE(wire_or_body))
            wires.add(wire_or_body);
        else
            api_get_wires(wire_or_body, wires);
        double sum = 0;
        for (ENTITY* w : wires) {
            ENTITY_LIST edges;
            get_edges(w, edges);
            for (ENTITY* e : edges)
                sum += static_cast<EDGE*>(e)->length();
        }
        length = sum;
    });
}

SPAbox get_entity_box(const ENTITY* ent)
{
    SPAbox box;
    if (ent == nullptr)
        return box;
    if (is_VERTEX(ent)) {
        add_point(box, static_cast<const VERTEX*>(ent)->position());
        return box;
    }
    if (is_EDGE(ent))
        return edge_box(static_cast<const EDGE*>(ent));
    ENTITY_LIST faces;
    get_faces(const_cast<ENTITY*>(ent), faces);
    bool curved = false;
    for (ENTITY* f : faces)
        curved = curved || !is_PLANE(static_cast<FACE*>(f)->geometry()) || static_cast<FACE*>(f)->loop() == nullptr;
    if (curved && (is_BODY(ent) || is_FACE(ent))) {
        try {
            occ_shape shape;
            const outcome r = is_BODY(ent) ? api_body_to_occ(static_cast<const BODY*>(ent), shape)
                                           : api_face_to_occ(static_cast<const FACE*>(ent), shape);
            if (r.ok()) {
                Bnd_Box b;
                const TopoDS_Shape& native = occ_native(shape);
                BRepBndLib::AddOptimal(native, b, false, false);
                if (b.IsVoid())
                    BRepBndLib::Add(native, b, false);  // faces without edges
                if (!b.IsVoid()) {
                    double x0, y0, z0, x1, y1, z1;
                    b.Get(x0, y0, z0, x1, y1, z1);
                    return SPAbox(SPAposition(x0, y0, z0), SPAposition(x1, y1, z1));
                }
            }
        } catch (const Standard_Failure&) {
            // The box of the edges below is the fallback.
        }
    }
    ENTITY_LIST edges;
    get_edges(const_cast<ENTITY*>(ent), edges);
    for (ENTITY* e : edges)
        box |= get_entity_box(e);
    return box;
}

SPAbox get_body_box(const BODY* body, const SPAtransf* t)
{
    const SPAbox box = get_entity_box(body);
    if (t == nullptr || box.empty())
        return box;
    return box * *t;
}

outcome api_get_entity_box(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high)
{
    return api_run([&] {
        SPAbox box;
        for (ENTITY* e : entities) {
            SPAbox own = get_entity_box(e);
            const ENTITY* owner = get_owner(e);
            if (is_BODY(owner) && static_cast<const BODY*>(owner)->transform() != nullptr && !own.empty())
                own = own * static_cast<const BODY*>(owner)->transform()->transform();
            box |= own;
        }
        if (box.empty())
            sys_error(KERN_BAD_ARGUMENT, "the entities have no extent");
        low = box.low();
        high = box.high();
    });
}
