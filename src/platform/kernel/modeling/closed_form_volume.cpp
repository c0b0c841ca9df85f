#include "platform/kernel/modeling/closed_form_volume.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Elips.hxx>
#include <gp_Lin.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Pln.hxx>

#include <cmath>

// By the divergence theorem a closed shell encloses a third of the integral
// of (x - o).n over its faces, n the outward normal and o any point (one of
// the shape's own vertices, to keep the numbers small). Each face's share
// is turned into an integral round its boundary (Green's theorem), which
// lines, circles and ellipses give in closed form.

namespace {

// +1 or -1 by the orientation the face or edge has where it stands; none
// for a face held inside or outside a solid.
std::optional<double> orientation_sign(const TopoDS_Shape& s)
{
    if (s.Orientation() == TopAbs_FORWARD)
        return 1.0;
    if (s.Orientation() == TopAbs_REVERSED)
        return -1.0;
    return std::nullopt;
}

// The integral of ((x - o) x x').normal along the edge, in the direction
// the face runs it: twice the area the edge sweeps about o, seen along the
// normal.
std::optional<double> twice_swept_area(const TopoDS_Edge& edge, const gp_Pnt& o, const gp_Dir& normal)
{
    if (BRep_Tool::Degenerated(edge))
        return 0.0;
    const std::optional<double> direction = orientation_sign(edge);
    if (!direction)
        return std::nullopt;
    const BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    const gp_Vec n(normal);
    double integral = 0.0;
    switch (curve.GetType()) {
    case GeomAbs_Line: {
        const gp_Lin line = curve.Line();
        integral = gp_Vec(o, line.Location()).Crossed(gp_Vec(line.Direction())).Dot(n) * (last - first);
        break;
    }
    case GeomAbs_Circle:
    case GeomAbs_Ellipse: {
        // x(t) = c + a cos t X + b sin t Y: (x - o) x x' = (c - o) x x' + a b X x Y.
        const bool circle = curve.GetType() == GeomAbs_Circle;
        const gp_Ax2 frame = circle ? curve.Circle().Position() : curve.Ellipse().Position();
        const double ab = circle ? curve.Circle().Radius() * curve.Circle().Radius()
                                 : curve.Ellipse().MajorRadius() * curve.Ellipse().MinorRadius();
        const gp_Vec chord(curve.Value(first), curve.Value(last));
        integral = gp_Vec(o, frame.Location()).Crossed(chord).Dot(n) +
                   ab * (last - first) * gp_Vec(frame.Direction()).Dot(n);
        break;
    }
    default:
        return std::nullopt;
    }
    return *direction * integral;
}

// A planar face: (x - o).N is the plane's distance from o throughout, so
// its share is that distance times the face's area, which comes from its
// boundary.
std::optional<double> plane_share(const TopoDS_Face& face, const gp_Pln& plane, const gp_Pnt& o)
{
    const gp_Ax3& frame = plane.Position();
    const gp_Dir normal = frame.XDirection().Crossed(frame.YDirection());  // as the surface is parametrised
    double twice_area = 0.0;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const std::optional<double> part = twice_swept_area(TopoDS::Edge(e.Current()), o, normal);
        if (!part)
            return std::nullopt;
        twice_area += *part;
    }
    return gp_Vec(o, frame.Location()).Dot(gp_Vec(normal)) * twice_area / 2.0;
}

// A cylinder S(u, v) = C + R (cos u X + sin u Y) + v Z, its normal sigma
// times the radial direction (sigma = -1 for a left-handed frame): its
// share is sigma times the integral over the face's (u, v) domain of
// g(u) = R ((C - o).radial(u) + R), which Green's theorem turns into the
// integral of G(u) dv round the domain, G' = g. Straight parameter curves
// give that in closed form.
std::optional<double> cylinder_share(const TopoDS_Face& face, const gp_Cylinder& cylinder, const gp_Pnt& o)
{
    const gp_Ax3& frame = cylinder.Position();
    const double r = cylinder.Radius();
    const gp_Vec from_o(o, frame.Location());
    const double a = from_o.Dot(gp_Vec(frame.XDirection()));
    const double b = from_o.Dot(gp_Vec(frame.YDirection()));
    const auto G = [&](double u) { return r * (a * std::sin(u) - b * std::cos(u) + r * u); };
    const auto H = [&](double u) { return r * (-a * std::cos(u) - b * std::sin(u) + r * u * u / 2.0); };  // H' = G
    double integral = 0.0;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        const std::optional<double> direction = orientation_sign(edge);
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (!direction || pcurve.IsNull())
            return std::nullopt;
        const Geom2dAdaptor_Curve on_surface(pcurve, first, last);
        if (on_surface.GetType() != GeomAbs_Line)
            return std::nullopt;
        const gp_Lin2d line = on_surface.Line();
        const double du = line.Direction().X();
        const double dv = line.Direction().Y();
        const double u_first = line.Location().X() + first * du;
        const double u_last = line.Location().X() + last * du;
        double along = 0.0;
        if (std::abs(du) < 1e-12)
            along = G((u_first + u_last) / 2.0) * dv * (last - first);
        else
            along = dv / du * (H(u_last) - H(u_first));
        integral += *direction * along;
    }
    return (frame.Direct() ? 1.0 : -1.0) * integral;
}

// The face's share, a third of the integral of (x - o).n over it.
std::optional<double> face_share(const TopoDS_Face& face, const gp_Pnt& o)
{
    const std::optional<double> side = orientation_sign(face);
    if (!side)
        return std::nullopt;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const BRepAdaptor_Surface surface(forward, false);
    std::optional<double> share;
    if (surface.GetType() == GeomAbs_Plane)
        share = plane_share(forward, surface.Plane(), o);
    else if (surface.GetType() == GeomAbs_Cylinder)
        share = cylinder_share(forward, surface.Cylinder(), o);
    if (!share)
        return std::nullopt;
    return *side * *share / 3.0;
}

}  // namespace

std::optional<double> closed_form_volume(const TopoDS_Shape& shape)
{
    TopExp_Explorer vertices(shape, TopAbs_VERTEX);
    const gp_Pnt o = vertices.More() ? BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())) : gp_Pnt();
    double volume = 0.0;
    for (TopExp_Explorer shells(shape, TopAbs_SHELL); shells.More(); shells.Next()) {
        if (!BRep_Tool::IsClosed(shells.Current()))
            continue;
        for (TopExp_Explorer faces(shells.Current(), TopAbs_FACE); faces.More(); faces.Next()) {
            const std::optional<double> share = face_share(TopoDS::Face(faces.Current()), o);
            if (!share)
                return std::nullopt;
            volume += *share;
        }
    }
    return volume;
}
