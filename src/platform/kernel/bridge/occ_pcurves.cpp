#include "platform/kernel/bridge/occ_pcurves.h"


#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

// Defined in occ_section_pcurves.cpp, with the engine's types kept out of
// headers. The curve of `curve` (between first and last) in the cylinder's
// parameters, run at the curve's own parameter and checked against it in
// space to `on_surface`; null when the curve leaves the cylinder, passes
// its axis, or cannot be matched that closely. The angle starts in
// [0, 2 pi) and runs on without a jump.
Handle(Geom2d_BSplineCurve) pcurve_round_cylinder(const Handle(Geom_Curve) & curve, double first, double last,
                                                  const gp_Cylinder& cylinder, double on_surface);

namespace {

// A curve on the surface must reproduce its edge well inside the edge's
// own tolerance (the exporter's edges carry Precision::Confusion()).
constexpr double on_surface = 1e-8;
// Samples along an edge: a full circle is walked in eighths, so the angle
// between samples stays far below half a turn and unwraps without doubt.
constexpr int samples = 8;

// The surface's (u, v) of points on it; u is the angle round the axis.
class surface_parameters {
public:
    explicit surface_parameters(const TopoDS_Face& face) : adaptor_(BRep_Tool::Surface(face)) {}

    bool served() const { return kind() == GeomAbs_Cylinder || kind() == GeomAbs_Cone; }

    gp_Pnt2d of(const gp_Pnt& p) const
    {
        double u = 0, v = 0;
        if (kind() == GeomAbs_Cylinder)
            ElSLib::Parameters(adaptor_.Cylinder(), p, u, v);
        else
            ElSLib::Parameters(adaptor_.Cone(), p, u, v);
        return gp_Pnt2d(u, v);
    }
    gp_Pnt at(const gp_Pnt2d& uv) const { return adaptor_.Value(uv.X(), uv.Y()); }
    bool cylinder() const { return kind() == GeomAbs_Cylinder; }
    gp_Cylinder as_cylinder() const { return adaptor_.Cylinder(); }

    // A circle of the cylinder's radius about its axis (a hole's rim): its
    // curve on the cylinder is a straight line in (u, v) without a doubt,
    // so the samples that prove one for other curves are not needed. Held
    // to far less than the check between samples allows.
    bool holds_circle_about_axis(const Handle(Geom_Curve) & curve) const
    {
        const auto circle = Handle(Geom_Circle)::DownCast(curve);
        if (!cylinder() || circle.IsNull())
            return false;
        const gp_Cylinder c = adaptor_.Cylinder();
        const gp_Circ rim = circle->Circ();
        constexpr double close = 1e-10;
        return std::abs(rim.Radius() - c.Radius()) <= close &&
               rim.Axis().Direction().IsParallel(c.Axis().Direction(), close) &&
               gp_Lin(c.Axis()).Distance(rim.Location()) <= close;
    }

    // Two parameter points name one point of the face.
    bool same(const gp_Pnt2d& a, const gp_Pnt2d& b) const
    {
        return std::abs(a.X() - b.X()) <= u_resolution_ && std::abs(a.Y() - b.Y()) <= v_resolution_;
    }
    double u_resolution() const { return u_resolution_; }

private:
    GeomAbs_SurfaceType kind() const { return adaptor_.GetType(); }

    GeomAdaptor_Surface adaptor_;
    double u_resolution_ = adaptor_.UResolution(Precision::Confusion());
    double v_resolution_ = adaptor_.VResolution(Precision::Confusion());
};

// The edge's curve on the surface when it is a straight line in (u, v)
// run at the edge's own speed (so the edge keeps one parameter on both):
// true of circles about the axis and of rulings. Found from samples, then
// checked in space between them.
Handle(Geom2d_Line) straight_on(const TopoDS_Edge& edge, const surface_parameters& surface)
{
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || !(last - first > Precision::PConfusion()))
        return nullptr;
    const double step = (last - first) / samples;
    gp_Pnt2d uv[samples + 1];
    for (int i = 0; i <= samples; ++i) {
        uv[i] = surface.of(curve->Value(first + i * step));
        if (i > 0)
            uv[i].SetX(uv[i].X() +
                       (2 * std::numbers::pi) * std::round((uv[i - 1].X() - uv[i].X()) / (2 * std::numbers::pi)));
    }
    const gp_Vec2d speed(gp_Vec2d(uv[0], uv[samples]) / (last - first));
    if (std::abs(speed.Magnitude() - 1.0) > 1e-9)
        return nullptr;
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(uv[0].XY() - speed.XY() * first), gp_Dir2d(speed));
    if (surface.holds_circle_about_axis(curve))
        return line;
    for (int i = 0; i <= 2 * samples; ++i) {
        const double t = first + i * step / 2;
        if (surface.at(line->Value(t)).Distance(curve->Value(t)) > on_surface)
            return nullptr;
    }
    return line;
}

// An ellipse where a plane cuts a cylinder all round winds once round it
// and is no straight line in (u, v); it gets its curve from the spline
// that matches its angle and height (never on a cone, whose sections
// this does not serve).
Handle(Geom2d_Curve) round_cylinder_on(const TopoDS_Edge& edge, const surface_parameters& surface)
{
    if (!surface.cylinder())
        return nullptr;
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || GeomAdaptor_Curve(curve).GetType() != GeomAbs_Ellipse)
        return nullptr;
    return pcurve_round_cylinder(curve, first, last, surface.as_cylinder(), on_surface);
}

Handle(Geom2d_Curve) curve_on(const TopoDS_Edge& edge, const surface_parameters& surface)
{
    Handle(Geom2d_Curve) line = straight_on(edge, surface);
    if (!line.IsNull())
        return line;
    return round_cylinder_on(edge, surface);
}

Handle(Geom2d_Curve) turned(const Handle(Geom2d_Curve) & curve, double shift)
{
    Handle(Geom2d_Curve) moved = Handle(Geom2d_Curve)::DownCast(curve->Copy());
    moved->Translate(gp_Vec2d(shift, 0.0));
    return moved;
}

// One use of an edge in a loop with its curve, placed in the face's turn.
struct edge_use {
    TopoDS_Edge edge;
    Handle(Geom2d_Curve) curve;
};

// Where the loops run in the parameters: each edge follows on from the
// one before within the same turn, each loop closes without a jump of a
// turn, and all loops fit into one turn. Empty when they do not.
std::optional<std::vector<edge_use>> place_loops(const std::vector<std::vector<TopoDS_Edge>>& loops,
                                                 const surface_parameters& surface)
{
    std::vector<edge_use> uses;
    std::vector<std::pair<TopoDS_Edge, Handle(Geom2d_Curve)>> known_curves;  // per edge, before placing
    double u_min = HUGE_VAL, u_max = -HUGE_VAL;
    for (const std::vector<TopoDS_Edge>& loop : loops) {
        gp_Pnt2d loop_start, previous_end;
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const TopoDS_Edge& edge = loop[k];
            if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED)
                return std::nullopt;
            Handle(Geom2d_Curve) line;
            for (const auto& [known, its_curve] : known_curves)
                if (known.IsSame(edge))
                    line = its_curve;
            if (line.IsNull()) {
                line = curve_on(edge, surface);
                if (line.IsNull())
                    return std::nullopt;
                known_curves.emplace_back(edge, line);
            }
            double first = 0, last = 0;
            BRep_Tool::Range(edge, first, last);
            const bool forward = edge.Orientation() == TopAbs_FORWARD;
            const gp_Pnt2d start = line->Value(forward ? first : last);
            const gp_Pnt2d end = line->Value(forward ? last : first);
            // A loop starts in the turn the loops before it span; an edge
            // where the edge before it ended.
            const double towards = k > 0 ? previous_end.X() : uses.empty() ? start.X() : 0.5 * (u_min + u_max);
            const double shift = (2 * std::numbers::pi) * std::round((towards - start.X()) / (2 * std::numbers::pi));
            const gp_Pnt2d placed_start = start.Translated(gp_Vec2d(shift, 0.0));
            if (k > 0 && !surface.same(placed_start, previous_end))
                return std::nullopt;
            if (k == 0)
                loop_start = placed_start;
            previous_end = end.Translated(gp_Vec2d(shift, 0.0));
            u_min = std::min({u_min, placed_start.X(), previous_end.X()});
            u_max = std::max({u_max, placed_start.X(), previous_end.X()});
            uses.push_back({edge, shift == 0.0 ? line : turned(line, shift)});
        }
        if (!loop.empty() && !surface.same(previous_end, loop_start))
            return std::nullopt;
    }
    if (u_max - u_min > (2 * std::numbers::pi) + surface.u_resolution())
        return std::nullopt;
    return uses;
}

}  // namespace

struct exact_pcurves::face_curves {
    struct edge_curves {
        TopoDS_Edge edge;  // forward
        Handle(Geom2d_Curve) forward, reversed;
    };
    TopoDS_Face face;
    std::vector<edge_curves> edges;
};

exact_pcurves::~exact_pcurves() = default;
exact_pcurves::exact_pcurves(exact_pcurves&&) noexcept = default;
exact_pcurves& exact_pcurves::operator=(exact_pcurves&&) noexcept = default;

exact_pcurves::exact_pcurves(const TopoDS_Face& face, const std::vector<std::vector<TopoDS_Edge>>& loops)
{
    const surface_parameters surface(face);
    if (!surface.served() || loops.empty())
        return;
    const std::optional<std::vector<edge_use>> uses = place_loops(loops, surface);
    if (!uses)
        return;

    // Each edge once: an edge used forward and reversed in the face is its
    // seam, whose two curves lie one turn apart.
    auto curves = std::make_unique<face_curves>();
    curves->face = face;
    std::vector<face_curves::edge_curves>& edges = curves->edges;
    for (const edge_use& use : *uses) {
        face_curves::edge_curves* entry = nullptr;
        for (face_curves::edge_curves& e : edges)
            if (e.edge.IsSame(use.edge))
                entry = &e;
        if (entry == nullptr)
            entry =
                &edges.emplace_back(face_curves::edge_curves{TopoDS::Edge(use.edge.Oriented(TopAbs_FORWARD)), {}, {}});
        Handle(Geom2d_Curve)& slot = use.edge.Orientation() == TopAbs_FORWARD ? entry->forward : entry->reversed;
        if (!slot.IsNull())
            return;
        slot = use.curve;
    }
    for (const face_curves::edge_curves& e : edges)
        if (!e.forward.IsNull() && !e.reversed.IsNull()) {
            // A seam is a ruling: its two curves are lines a turn apart.
            const Handle(Geom2d_Line) forward = Handle(Geom2d_Line)::DownCast(e.forward);
            const Handle(Geom2d_Line) reversed = Handle(Geom2d_Line)::DownCast(e.reversed);
            if (forward.IsNull() || reversed.IsNull())
                return;
            const gp_Vec2d apart(forward->Location(), reversed->Location());
            if (std::abs(std::abs(apart.X()) - (2 * std::numbers::pi)) > surface.u_resolution() ||
                std::abs(apart.Y()) > Precision::Confusion())
                return;
        }
    found_ = std::move(curves);
}

void exact_pcurves::store() const
{
    if (!found_)
        return;
    BRep_Builder builder;
    const TopoDS_Face& face = found_->face;
    for (const face_curves::edge_curves& e : found_->edges) {
        const double tolerance = BRep_Tool::Tolerance(e.edge);
        if (e.forward.IsNull() || e.reversed.IsNull())
            builder.UpdateEdge(e.edge, e.forward.IsNull() ? e.reversed : e.forward, face, tolerance);
        else
            builder.UpdateEdge(e.edge, e.forward, e.reversed, face, tolerance);
    }
}

namespace {

// In the surface's parameters (angle, length along the axis): how near a
// fresh curve's ends must come to the old one's.
constexpr double ends_agree = 1e-6;

// The farthest the face's curve of the edge strays from the edge, compared
// at the same parameters (as the engine's checks and writers use them).
double pcurve_stray(const Handle(Geom_Curve) & curve, const Handle(Geom2d_Curve) & on_face,
                    const Handle(Geom_Surface) & surface, double first, double last, int checks = 32)
{
    double worst = 0.0;
    for (int i = 0; i <= checks; ++i) {
        const double t = first + (last - first) * i / checks;
        const gp_Pnt2d uv = on_face->Value(t);
        worst = std::max(worst, surface->Value(uv.X(), uv.Y()).Distance(curve->Value(t)));
    }
    return worst;
}

// Samples and margin for the stray an edge's tolerance must cover: the
// engine checks between the samples too.
constexpr int closer_look = 256;
constexpr double closer_look_margin = 1.1;

void widen_tolerance(BRep_Builder& builder, const TopoDS_Edge& edge, double tolerance)
{
    builder.UpdateEdge(edge, tolerance);
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last);
    for (const TopoDS_Vertex& v : {first, last})
        if (!v.IsNull() && BRep_Tool::Tolerance(v) < tolerance)
            builder.UpdateVertex(v, tolerance);
}

}  // namespace

void true_up_pcurves(const TopoDS_Face& face)
{
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    const GeomAdaptor_Surface adaptor(surface);
    if (adaptor.GetType() != GeomAbs_Cylinder && adaptor.GetType() != GeomAbs_Cone)
        return;
    BRep_Builder builder;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
        if (BRep_Tool::IsClosed(edge, face))
            continue;
        double first = 0, last = 0, on_first = 0, on_last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        const Handle(Geom2d_Curve) old_curve = BRep_Tool::CurveOnSurface(edge, face, on_first, on_last);
        if (curve.IsNull() || old_curve.IsNull() || std::abs(on_first - first) > Precision::PConfusion() ||
            std::abs(on_last - last) > Precision::PConfusion())
            continue;
        const double tolerance = BRep_Tool::Tolerance(edge);
        const double old_stray = pcurve_stray(curve, old_curve, surface, first, last);
        if (old_stray <= tolerance)
            continue;
        double reached = 0.0;
        Handle(Geom2d_Curve) fresh = GeomProjLib::Curve2d(curve, first, last, surface, reached);
        if (fresh.IsNull())
            continue;
        const double shift =
            (2 * std::numbers::pi) *
            std::round((old_curve->Value(first).X() - fresh->Value(first).X()) / (2 * std::numbers::pi));
        if (shift != 0.0)
            fresh->Translate(gp_Vec2d(shift, 0.0));
        // The ends stay where the wire's other curves meet them.
        const bool same_ends = old_curve->Value(first).Distance(fresh->Value(first)) < ends_agree &&
                               old_curve->Value(last).Distance(fresh->Value(last)) < ends_agree;
        if (!same_ends || pcurve_stray(curve, fresh, surface, first, last) >= old_stray)
            continue;
        builder.UpdateEdge(edge, fresh, face, tolerance);
        // An edge the engine made by offsetting lies off the offset surface
        // by about its tolerance, so even its exact projection may stray a
        // little beyond it; the edge then takes the stray as its tolerance,
        // as the engine's own checks and writers require.
        const double stray = closer_look_margin * pcurve_stray(curve, fresh, surface, first, last, closer_look);
        if (stray > tolerance)
            widen_tolerance(builder, edge, stray);
    }
}
