// Our bodies as OpenCASCADE shapes.
//
// Curves keep their parameters up to a linear change (straight lines with a
// parameter scale, ellipses whose minor axis is the longer one). Surfaces
// keep their shape; their parameters may differ, so no parameter curve is
// carried over: planes get theirs by exact projection, cylinders and cones
// bounded by circles and rulings exact straight ones as they are built, the
// other curved faces from the engine's face healing. Where the engine's
// surface normal opposes ours, the face is built reversed.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/bridge/occ_pcurves.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/geometry/torus.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

// The engine's parameter of a curve point: occ = scale * ours + shift.
struct occ_curve {
    Handle(Geom_Curve) curve;
    double scale = 1.0;
    double shift = 0.0;
};

Handle(Geom_BSplineCurve) bspline_of(bs3_curve bs)
{
    if (bs == nullptr)
        cannot_convert("a B-spline curve without data");
    const std::vector<SPAposition> pts = bs3_curve_control_points(bs);
    const std::vector<double> w = bs3_curve_weights(bs);
    std::vector<double> values;
    std::vector<int> mults;
    bs3_curve_knot_multiplicities(bs, values, mults);
    TColgp_Array1OfPnt poles(1, static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i)
        poles.SetValue(static_cast<int>(i) + 1, occ_point(pts[i]));
    TColStd_Array1OfReal knots(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger mult(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        knots.SetValue(static_cast<int>(i) + 1, values[i]);
        mult.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    if (w.empty())
        return new Geom_BSplineCurve(poles, knots, mult, bs3_curve_degree(bs));
    TColStd_Array1OfReal weights(1, static_cast<int>(w.size()));
    for (std::size_t i = 0; i < w.size(); ++i)
        weights.SetValue(static_cast<int>(i) + 1, w[i]);
    return new Geom_BSplineCurve(poles, weights, knots, mult, bs3_curve_degree(bs));
}

// An ellipse of our form as the engine's, whose major axis is the longer.
occ_curve ellipse_of(const ellipse& e)
{
    occ_curve out;
    const double r = e.major_radius();
    if (std::fabs(e.radius_ratio - 1.0) < 1e-12) {
        out.curve = new Geom_Circle(occ_frame(e.centre, e.normal, e.major_axis).Ax2(), r);
    } else if (e.radius_ratio < 1.0) {
        out.curve = new Geom_Ellipse(occ_frame(e.centre, e.normal, e.major_axis).Ax2(), r, r * e.radius_ratio);
    } else {
        // The minor axis is the longer: start a quarter turn later.
        out.curve = new Geom_Ellipse(occ_frame(e.centre, e.normal, e.minor_axis()).Ax2(), r * e.radius_ratio, r);
        out.shift = -std::numbers::pi / 2;
    }
    return out;
}

occ_curve curve_of(const curve& c)
{
    switch (c.type()) {
    case straight_type: {
        const auto& s = static_cast<const straight&>(c);
        occ_curve out;
        out.curve = new Geom_Line(occ_point(s.root_point), occ_direction(s.direction));
        out.scale = s.param_scale;
        return out;
    }
    case ellipse_type:
        return ellipse_of(static_cast<const ellipse&>(c));
    case intcurve_type: {
        occ_curve out;
        out.curve = bspline_of(static_cast<const intcurve&>(c).cur());
        return out;
    }
    default:
        cannot_convert(std::string("a curve of kind ") + c.type_name());
    }
}

// A full knot vector as distinct values with their multiplicities.
void group_knots(const std::vector<double>& full, std::vector<double>& values, std::vector<int>& mults)
{
    for (double k : full) {
        if (!values.empty() && k == values.back()) {
            ++mults.back();
        } else {
            values.push_back(k);
            mults.push_back(1);
        }
    }
}

Handle(Geom_BSplineSurface) bspline_surface_of(bs3_surface bs)
{
    if (bs == nullptr)
        cannot_convert("a B-spline surface without data");
    const bs3_surface_data d = bs3_surface_get_data(bs);
    TColgp_Array2OfPnt poles(1, d.num_u, 1, d.num_v);
    TColStd_Array2OfReal weights(1, d.num_u, 1, d.num_v);
    for (int j = 0; j < d.num_v; ++j)
        for (int i = 0; i < d.num_u; ++i) {
            const std::size_t k = static_cast<std::size_t>(i + j * d.num_u);
            poles.SetValue(i + 1, j + 1, occ_point(d.ctrlpts[k]));
            weights.SetValue(i + 1, j + 1, d.weights.empty() ? 1.0 : d.weights[k]);
        }
    std::vector<double> u_values, v_values;
    std::vector<int> u_mults, v_mults;
    group_knots(d.knots_u, u_values, u_mults);
    group_knots(d.knots_v, v_values, v_mults);
    if (u_values.empty() || v_values.empty())
        cannot_convert("a B-spline surface without knots");
    const int nu = static_cast<int>(u_values.size()), nv = static_cast<int>(v_values.size());
    // The engine's arrays view our vectors' storage: no second copy.
    const TColStd_Array1OfReal ku(u_values.front(), 1, nu), kv(v_values.front(), 1, nv);
    const TColStd_Array1OfInteger mu(u_mults.front(), 1, nu), mv(v_mults.front(), 1, nv);
    return new Geom_BSplineSurface(poles, weights, ku, kv, mu, mv, d.degree_u, d.degree_v);
}

// An elliptical cone between two axial heights: the ruled B-spline surface
// between the two cross-section ellipses, which is the cone itself.
Handle(Geom_Surface) elliptic_cone_of(const cone& c, double h0, double h1)
{
    const SPAunit_vector axis = c.base.normal;
    const double s = c.cosine_angle > 0 ? c.sine_angle : -c.sine_angle;
    const double co = std::fabs(c.cosine_angle);
    const double R = c.base.major_radius();
    auto section = [&](double h) {
        const double k = 1.0 + (s / co) * h / R;
        ellipse e(c.base.centre + h * SPAvector(axis), axis, k * c.base.major_axis, c.base.radius_ratio);
        // The whole (periodic) ellipse gives a periodic B-spline, so the
        // surface is periodic round the axis as a cone is.
        return GeomConvert::CurveToBSplineCurve(ellipse_of(e).curve);
    };
    Handle(Geom_BSplineCurve) c0 = section(h0);
    Handle(Geom_BSplineCurve) c1 = section(h1);
    const int n = c0->NbPoles();
    if (c1->NbPoles() != n)
        cannot_convert("an elliptical cone");
    TColgp_Array2OfPnt poles(1, n, 1, 2);
    TColStd_Array2OfReal weights(1, n, 1, 2);
    for (int i = 1; i <= n; ++i) {
        poles.SetValue(i, 1, c0->Pole(i));
        poles.SetValue(i, 2, c1->Pole(i));
        weights.SetValue(i, 1, c0->Weight(i));
        weights.SetValue(i, 2, c1->Weight(i));
    }
    TColStd_Array1OfReal kv(1, 2);
    TColStd_Array1OfInteger mv(1, 2);
    kv.SetValue(1, h0);
    kv.SetValue(2, h1);
    mv.SetValue(1, 2);
    mv.SetValue(2, 2);
    TColStd_Array1OfReal ku(1, c0->NbKnots());
    TColStd_Array1OfInteger mu(1, c0->NbKnots());
    c0->Knots(ku);
    c0->Multiplicities(mu);
    return new Geom_BSplineSurface(poles, weights, ku, kv, mu, mv, c0->Degree(), 1, c0->IsPeriodic(), false);
}

// Axial extent of the points about the cone's base, with a margin, kept
// clear of the apex.
void axial_extent(const cone& c, const std::vector<SPAposition>& pts, double& h0, double& h1)
{
    h0 = 0.0;
    h1 = 0.0;
    for (const SPAposition& p : pts) {
        const double h = (p - c.base.centre) % c.base.normal;
        h0 = std::min(h0, h);
        h1 = std::max(h1, h);
    }
    const double margin = 0.01 * (h1 - h0) + 1e-3;
    h0 -= margin;
    h1 += margin;
    if (!c.cylinder()) {
        const double s = c.cosine_angle > 0 ? c.sine_angle : -c.sine_angle;
        const double co = std::fabs(c.cosine_angle);
        const double apex_h = -c.base.major_radius() * co / s;  // where the radius reaches 0
        if (apex_h < 0)
            h0 = std::max(h0, apex_h * (1 - 1e-9));
        else
            h1 = std::min(h1, apex_h * (1 - 1e-9));
    }
}

// Sample points of a face's boundary (for surfaces the engine must bound).
std::vector<SPAposition> boundary_points(const FACE* f)
{
    std::vector<SPAposition> pts;
    for_each_in_ring(f->loop(), [&](LOOP* l) {
        for_each_in_ring(l->start(), [&](COEDGE* c) {
            const EDGE* e = c->edge();
            if (e == nullptr)
                return;
            for (int k = 0; k <= 8; ++k)
                pts.push_back(e->eval_position(e->param_range().interpolate(k / 8.0)));
        });
    });
    return pts;
}

Handle(Geom_Surface) surface_of(const surface& s, const FACE* f)
{
    switch (s.type()) {
    case plane_type: {
        const auto& p = static_cast<const plane&>(s);
        return new Geom_Plane(occ_frame(p.root_point, p.normal, p.u_deriv));
    }
    case cone_type: {
        const auto& c = static_cast<const cone&>(s);
        const gp_Ax3 ax = occ_frame(c.base.centre, c.base.normal, c.base.major_axis);
        const double R = c.base.major_radius();
        if (c.circular()) {
            if (c.cylinder())
                return new Geom_CylindricalSurface(ax, R);
            const double sn = c.cosine_angle > 0 ? c.sine_angle : -c.sine_angle;
            return new Geom_ConicalSurface(ax, std::atan2(sn, std::fabs(c.cosine_angle)), R);
        }
        // Elliptical cylinders and cones as exact rational ruled surfaces
        // (the engine integrates these more accurately than extrusions).
        double h0 = 0, h1 = 0;
        axial_extent(c, boundary_points(f), h0, h1);
        return elliptic_cone_of(c, h0, h1);
    }
    case sphere_type: {
        const auto& sp = static_cast<const sphere&>(s);
        return new Geom_SphericalSurface(occ_frame(sp.centre, sp.pole_dir, sp.uv_oridir), std::fabs(sp.radius));
    }
    case torus_type: {
        const auto& t = static_cast<const torus&>(s);
        return new Geom_ToroidalSurface(occ_frame(t.centre, t.normal, t.uv_oridir), t.major_radius,
                                        std::fabs(t.minor_radius));
    }
    case spline_type:
        return bspline_surface_of(static_cast<const spline&>(s).sur());
    default:
        cannot_convert(std::string("a surface of kind ") + s.type_name());
    }
}

// A point well inside the surface's parameter range.
SPApar_pos sample_param(const surface& s)
{
    auto mid = [](const SPAinterval& r) { return r.finite() ? r.interpolate(0.37) : 0.0; };
    return SPApar_pos(mid(s.param_range_u()), mid(s.param_range_v()));
}

// True when the engine's surface normal opposes ours.
bool normal_flipped(const surface& ours, const Handle(Geom_Surface) & occ)
{
    const SPApar_pos uv = sample_param(ours);
    const SPAposition p = ours.eval_position(uv);
    const SPAunit_vector n = ours.eval_normal(uv);
    ShapeAnalysis_Surface analysis(occ);
    const gp_Pnt2d occ_uv = analysis.ValueOfUV(occ_point(p), Precision::Confusion());
    GeomLProp_SLProps props(occ, occ_uv.X(), occ_uv.Y(), 1, Precision::Confusion());
    if (!props.IsNormalDefined())
        return false;
    const gp_Dir on = props.Normal();
    return on.X() * n.x() + on.Y() * n.y() + on.Z() * n.z() < 0.0;
}

class exporter {
public:
    TopoDS_Shape run(const BODY* body)
    {
        TopoDS_Compound result;
        builder_.MakeCompound(result);
        int parts = 0;
        TopoDS_Shape single;
        for_each_in_ring(body->lump(), [&](LUMP* l) {
            TopoDS_Shape part = lump(l);
            builder_.Add(result, part);
            single = part;
            ++parts;
        });
        for_each_in_ring(body->wire(), [&](WIRE* w) {
            TopoDS_Wire ow;
            builder_.MakeWire(ow);
            for_each_in_ring(w->coedge(), [&](COEDGE* c) { builder_.Add(ow, oriented_edge(c, false)); });
            builder_.Add(result, ow);
            single = ow;
            ++parts;
        });
        return parts == 1 ? single : TopoDS_Shape(result);
    }

    TopoDS_Face single_face(const FACE* f) { return face(f); }
    TopoDS_Shape some_faces(const std::vector<const FACE*>& faces)
    {
        TopoDS_Compound result;
        builder_.MakeCompound(result);
        for (const FACE* f : faces)
            builder_.Add(result, face(f));
        return result;
    }
    const std::vector<const FACE*>& face_order() const { return face_order_; }

    // Curved faces need parameter curves and, when periodic and bounded by
    // separate loops, seam edges: the engine's face healing adds them and
    // records what it replaced. Only the curved faces that did not get
    // exact curves as they were built are healed: planes get theirs after
    // healing, and healing a plane with hundreds of holes costs more than
    // all the rest (it checks every pair of loops for intersections). The
    // replacements are applied once to the whole shape, so an edge shared
    // with a plane is replaced there too.
    TopoDS_Shape heal(const TopoDS_Shape& shape)
    {
        if (to_heal_.empty())
            return shape;
        // Healing may replace edges the exact curves belong to, so they go
        // in first (and the healing sees those edges complete).
        store_exact_pcurves();
        healed_ = new ShapeBuild_ReShape();
        for (const TopoDS_Face& of : to_heal_) {
            ShapeFix_Face fix;
            fix.SetContext(healed_);
            fix.Init(TopoDS::Face(healed_->Apply(of)));
            fix.Perform();
        }
        for (const TopoDS_Face& of : to_heal_)
            true_up_pcurves(TopoDS::Face(healed_->Apply(of)));
        return healed_->Apply(shape);
    }

    // Every edge of a plane gets its parameter curve on that plane (exact,
    // and cheap: a projection). Without them, the engine's checks and its
    // STEP and IGES writers compute one per edge and face from scratch,
    // which on a plate with many holes grows with the square of the edges.
    // Run after healing, on the edges the final shape holds.
    void add_plane_pcurves()
    {
        for (const TopoDS_Face& of : planes_) {
            const TopoDS_Face final_face = TopoDS::Face(final_shape(of));
            for (TopExp_Explorer e(final_face, TopAbs_EDGE); e.More(); e.Next())
                BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), final_face);
        }
        store_exact_pcurves();
    }

    int healed_face_count() const { return static_cast<int>(to_heal_.size()); }

    // Our sub-shape as it is in the healed shape.
    TopoDS_Shape final_shape(const TopoDS_Shape& s) const { return healed_.IsNull() ? s : healed_->Value(s); }

    const std::unordered_map<const EDGE*, TopoDS_Edge>& edges() const { return edges_; }
    const std::unordered_map<const VERTEX*, TopoDS_Vertex>& vertices() const { return vertices_; }
    const std::unordered_map<const FACE*, TopoDS_Face>& faces() const { return faces_; }

private:
    TopoDS_Shape lump(const LUMP* l)
    {
        TopoDS_Compound shells;
        builder_.MakeCompound(shells);
        TopoDS_Solid solid;
        builder_.MakeSolid(solid);
        bool all_closed = true;
        int count = 0;
        for_each_in_ring(l->shell(), [&](SHELL* s) {
            TopoDS_Shell os;
            builder_.MakeShell(os);
            bool one_sided = true;
            ENTITY_LIST faces;
            get_faces(s, faces);
            for (ENTITY* f : faces) {
                builder_.Add(os, face(static_cast<FACE*>(f)));
                one_sided = one_sided && static_cast<FACE*>(f)->sides() == SINGLE_SIDED;
            }
            os.Closed(closed_shell(faces));
            all_closed = all_closed && one_sided && os.Closed() && faces.iteration_count() > 0;
            builder_.Add(shells, os);
            builder_.Add(solid, os);
            ++count;
        });
        if (all_closed && count > 0)
            return solid;
        return shells;
    }

    // Every edge of the faces is used at least twice among them (a sphere
    // without edges is closed too).
    static bool closed_shell(const ENTITY_LIST& faces)
    {
        ENTITY_LIST coedges;
        for (ENTITY* f : faces)
            get_coedges(f, coedges);
        for (ENTITY* x : coedges) {
            const COEDGE* c = static_cast<COEDGE*>(x);
            if (c->partner() == nullptr || !coedges.contains(c->partner()))
                return false;
        }
        return true;
    }

    TopoDS_Vertex vertex(const VERTEX* v)
    {
        auto it = vertices_.find(v);
        if (it != vertices_.end())
            return it->second;
        TopoDS_Vertex ov;
        builder_.MakeVertex(ov, occ_point(v->position()), Precision::Confusion());
        vertices_.emplace(v, ov);
        return ov;
    }

    // The engine's edge, running along the curve.
    TopoDS_Edge edge(const EDGE* e)
    {
        auto it = edges_.find(e);
        if (it != edges_.end())
            return it->second;
        if (e->geometry() == nullptr)
            cannot_convert("an edge without a curve");
        const occ_curve oc = curve_of(e->geometry()->equation());
        // Curve parameters of the edge, increasing along the curve.
        double c0 = e->start_param(), c1 = e->end_param();
        const VERTEX* v0 = e->start();
        const VERTEX* v1 = e->end();
        if (e->sense() == REVERSED) {
            c0 = -e->end_param();
            c1 = -e->start_param();
            std::swap(v0, v1);
        }
        const double o0 = oc.scale * c0 + oc.shift;
        const double o1 = oc.scale * c1 + oc.shift;
        TopoDS_Edge oe;
        builder_.MakeEdge(oe, oc.curve, Precision::Confusion());
        auto attach = [&](const VERTEX* v, double t, TopAbs_Orientation o) {
            const gp_Pnt on_curve = oc.curve->Value(t);
            TopoDS_Vertex ov;
            if (v != nullptr) {
                ov = vertex(v);
            } else {
                builder_.MakeVertex(ov, on_curve, Precision::Confusion());
            }
            const double gap = BRep_Tool::Pnt(ov).Distance(on_curve);
            if (gap > BRep_Tool::Tolerance(ov))
                builder_.UpdateVertex(ov, 1.01 * gap);
            builder_.Add(oe, ov.Oriented(o));
        };
        attach(v0, o0, TopAbs_FORWARD);
        attach(v1, o1, TopAbs_REVERSED);
        builder_.Range(oe, o0, o1);
        edges_.emplace(e, oe);
        return oe;
    }

    // The coedge's edge oriented as the coedge runs; flipped when the face
    // is built against its surface.
    TopoDS_Edge oriented_edge(const COEDGE* c, bool flip)
    {
        const TopoDS_Edge oe = edge(c->edge());
        const bool against_curve = (c->sense() == REVERSED) != (c->edge()->sense() == REVERSED);
        return TopoDS::Edge(oe.Oriented((against_curve != flip) ? TopAbs_REVERSED : TopAbs_FORWARD));
    }

    TopoDS_Face face(const FACE* f)
    {
        if (f->geometry() == nullptr)
            cannot_convert("a face without a surface");
        const surface& s = f->geometry()->equation();
        const Handle(Geom_Surface) os = surface_of(s, f);
        const bool flip = normal_flipped(s, os) != (f->sense() == REVERSED);
        TopoDS_Face of;
        std::vector<std::vector<TopoDS_Edge>> loops;
        if (f->loop() == nullptr && bounded(s)) {
            of = whole_surface_face(os);
        } else {
            builder_.MakeFace(of, os, Precision::Confusion());
            for_each_in_ring(f->loop(), [&](LOOP* l) {
                TopoDS_Wire w;
                builder_.MakeWire(w);
                std::vector<TopoDS_Edge>& edges = loops.emplace_back();
                for_each_in_ring(l->start(), [&](COEDGE* c) {
                    edges.push_back(oriented_edge(c, flip));
                    builder_.Add(w, edges.back());
                });
                w.Closed(true);
                builder_.Add(of, w);
            });
        }
        // The curves are made on the face as built, before any reversal.
        // A flipped face's edges run backwards, so its loops chain from the end.
        if (flip)
            for (std::vector<TopoDS_Edge>& edges : loops)
                std::reverse(edges.begin(), edges.end());
        bool exact = false;
        if (s.type() != plane_type && f->loop() != nullptr) {
            exact_pcurves curves(of, loops);
            exact = curves.found();
            if (exact)
                exact_.push_back(std::move(curves));
        }
        if (flip)
            of.Reverse();
        if (s.type() != plane_type && f->loop() != nullptr && !exact)
            to_heal_.push_back(of);
        if (s.type() == plane_type)
            planes_.push_back(of);
        faces_.emplace(f, of);
        face_order_.push_back(f);
        return of;
    }

    static bool bounded(const surface& s) { return s.param_range_u().finite() && s.param_range_v().finite(); }

    // A face without loops is the whole surface (a full sphere, torus or
    // closed B-spline). The engine reads a face without wires as unbounded
    // and would mesh, measure and cut nothing, so it gets the surface's
    // natural boundary: seams where it closes, points where it collapses.
    static TopoDS_Face whole_surface_face(const Handle(Geom_Surface) & os)
    {
        BRepBuilderAPI_MakeFace make(os, Precision::Confusion());
        if (!make.IsDone())
            cannot_convert("the whole of a surface without a boundary");
        return make.Face();
    }

    void store_exact_pcurves()
    {
        for (const exact_pcurves& curves : exact_)
            curves.store();
        exact_.clear();
    }

    BRep_Builder builder_;
    std::vector<exact_pcurves> exact_;
    std::vector<TopoDS_Face> to_heal_;
    std::vector<TopoDS_Face> planes_;
    Handle(ShapeBuild_ReShape) healed_;
    std::unordered_map<const VERTEX*, TopoDS_Vertex> vertices_;
    std::unordered_map<const EDGE*, TopoDS_Edge> edges_;
    std::unordered_map<const FACE*, TopoDS_Face> faces_;
    std::vector<const FACE*> face_order_;
};

}  // namespace

namespace {

Handle(Geom_Surface) basis_of(Handle(Geom_Surface) s)
{
    while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    return s;
}

void publish(const TopoDS_Shape& result, const exporter& ex, occ_shape& shape)
{
    shape.set_native(occ_hold(result));
    const int faces = occ_sub_count(shape, occ_sub_kind::face);
    const int edges = occ_sub_count(shape, occ_sub_kind::edge);
    shape.reset_maps(faces, edges, occ_sub_count(shape, occ_sub_kind::vertex));
    shape.set_healed_face_count(ex.healed_face_count());
    const TopLoc_Location loc = result.Location();
    const auto index_of = [&shape, &ex, &loc](occ_sub_kind kind, const TopoDS_Shape& ours) {
        return occ_sub_index(shape, kind, ex.final_shape(ours).Moved(loc));
    };
    for (const auto& [f, of] : ex.faces())
        shape.map_face(index_of(occ_sub_kind::face, of), const_cast<FACE*>(f));
    for (const auto& [e, oe] : ex.edges())
        shape.map_edge(index_of(occ_sub_kind::edge, oe), const_cast<EDGE*>(e));
    for (const auto& [v, ov] : ex.vertices())
        shape.map_vertex(index_of(occ_sub_kind::vertex, ov), const_cast<VERTEX*>(v));

    // Healing may rebuild faces and edges without recording it; they keep
    // their surfaces and curves, which identify them.
    std::unordered_map<const void*, int> by_surface, by_curve;
    for (int i = 1; i <= faces; ++i)
        if (shape.face(i) == nullptr)
            by_surface.emplace(
                basis_of(BRep_Tool::Surface(TopoDS::Face(occ_sub_shape(shape, occ_sub_kind::face, i)))).get(), i);
    for (int i = 1; i <= edges; ++i) {
        double a = 0, b = 0;
        if (shape.edge(i) == nullptr)
            if (const Handle(Geom_Curve) c =
                    BRep_Tool::Curve(TopoDS::Edge(occ_sub_shape(shape, occ_sub_kind::edge, i)), a, b);
                !c.IsNull())
                by_curve.emplace(c.get(), i);
    }
    for (const auto& [f, of] : ex.faces())
        if (shape.index_of(f) == 0)
            if (auto it = by_surface.find(BRep_Tool::Surface(of).get()); it != by_surface.end())
                shape.map_face(it->second, const_cast<FACE*>(f));
    // Faces whose surface was copied too: the remaining ones pair up in
    // order, each checked by a point of the engine's face on our surface.
    std::vector<const FACE*> left;
    for (const FACE* f : ex.face_order())
        if (shape.index_of(f) == 0)
            left.push_back(f);
    std::size_t next = 0;
    for (int i = 1; i <= faces && next < left.size(); ++i) {
        if (shape.face(i) != nullptr)
            continue;
        const TopoDS_Face& of = TopoDS::Face(occ_sub_shape(shape, occ_sub_kind::face, i));
        double u0, u1, v0, v1;
        BRepTools::UVBounds(of, u0, u1, v0, v1);
        const gp_Pnt p = BRep_Tool::Surface(of)->Value(0.5 * (u0 + u1), 0.5 * (v0 + v1));
        if (left[next]->geometry()->equation().test_point_tol(kernel_position(p), 1e-6))
            shape.map_face(i, const_cast<FACE*>(left[next++]));
    }
    for (const auto& [e, oe] : ex.edges()) {
        double a = 0, b = 0;
        if (shape.index_of(e) == 0)
            if (auto it = by_curve.find(BRep_Tool::Curve(oe, a, b).get()); it != by_curve.end())
                shape.map_edge(it->second, const_cast<EDGE*>(e));
    }
}

}  // namespace

outcome api_body_to_occ(const BODY* body, occ_shape& shape, bool with_transform)
{
    return api_run([&] {
        if (!is_BODY(body))
            sys_error(KERN_BAD_ARGUMENT, "no body");
        exporter ex;
        TopoDS_Shape result;
        try {
            result = ex.heal(ex.run(body));
            ex.add_plane_pcurves();
        } catch (const Standard_Failure& f) {
            cannot_convert(std::string("the engine refused the body: ") + f.GetMessageString());
        }
        if (with_transform && body->transform() != nullptr)
            result.Location(TopLoc_Location(occ_transform(body->transform()->transform())));
        publish(result, ex, shape);
    });
}

outcome api_face_to_occ(const FACE* face, occ_shape& shape)
{
    return api_run([&] {
        if (!is_FACE(face))
            sys_error(KERN_BAD_ARGUMENT, "no face");
        exporter ex;
        TopoDS_Shape result;
        try {
            result = ex.heal(ex.single_face(face));
            ex.add_plane_pcurves();
        } catch (const Standard_Failure& f) {
            cannot_convert(std::string("the engine refused the face: ") + f.GetMessageString());
        }
        publish(result, ex, shape);
    });
}

outcome api_faces_to_occ(const std::vector<const FACE*>& faces, occ_shape& shape)
{
    return api_run([&] {
        for (const FACE* f : faces)
            if (!is_FACE(f))
                sys_error(KERN_BAD_ARGUMENT, "no face");
        exporter ex;
        TopoDS_Shape result;
        try {
            result = ex.heal(ex.some_faces(faces));
            ex.add_plane_pcurves();
        } catch (const Standard_Failure& f) {
            cannot_convert(std::string("the engine refused a face: ") + f.GetMessageString());
        }
        publish(result, ex, shape);
    });
}
