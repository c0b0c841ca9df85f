#include "platform/kernel/modeling/plain_shape_check.h"

#include "platform/kernel/bridge/occ_convert.h"

#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Sides closer than this are left to the engine, which judges touching with
// the edges' own tolerances.
const double clearance = 10.0 * Precision::Confusion();
// Beyond this many sides the pairwise test is left to the engine too.
constexpr std::size_t most_sides = 64;

int count_of(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, TopAbs_ShapeEnum avoid = TopAbs_SHAPE)
{
    int n = 0;
    for (TopExp_Explorer e(shape, kind, avoid); e.More(); e.Next())
        ++n;
    return n;
}

Handle(Geom_Curve) basis_of(const TopoDS_Edge& edge, double& first, double& last)
{
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    return curve;
}

std::vector<TopoDS_Edge> edges_of(const TopoDS_Face& face)
{
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
        edges.push_back(TopoDS::Edge(e.Current()));
    return edges;
}

// Circles of one radius on one axis (their centres may differ along it).
bool same_radius_on_axis(const gp_Circ& a, const gp_Circ& b)
{
    const gp_Lin axis(a.Axis());
    return std::abs(a.Radius() - b.Radius()) <= Precision::Confusion() &&
           a.Axis().Direction().IsParallel(b.Axis().Direction(), Precision::Angular()) &&
           axis.Distance(b.Location()) <= Precision::Confusion();
}

bool same_circle(const gp_Circ& a, const gp_Circ& b)
{
    return same_radius_on_axis(a, b) && a.Location().Distance(b.Location()) <= Precision::Confusion();
}

// Arcs of one circle whose spans add up to one turn: joined into one closed
// boundary they cover the circle once, which no crossing can do.
bool once_round_one_circle(const std::vector<TopoDS_Edge>& edges)
{
    Handle(Geom_Circle) first_circle;
    double turned = 0.0;
    for (const TopoDS_Edge& edge : edges) {
        double first = 0.0;
        double last = 0.0;
        const auto circle = Handle(Geom_Circle)::DownCast(basis_of(edge, first, last));
        if (circle.IsNull())
            return false;
        if (first_circle.IsNull())
            first_circle = circle;
        else if (!same_circle(first_circle->Circ(), circle->Circ()))
            return false;
        turned += last - first;
    }
    return !first_circle.IsNull() && std::abs(turned - 2.0 * std::numbers::pi) <= Precision::Angular();
}

struct side {
    gp_Pnt from;
    gp_Pnt to;
    TopoDS_Vertex ends[2];
};

double distance_to_segment(const gp_Pnt& p, const side& s)
{
    const gp_Vec along(s.from, s.to);
    const double length2 = along.SquareMagnitude();
    const double t = length2 > 0.0 ? std::clamp(gp_Vec(s.from, p).Dot(along) / length2, 0.0, 1.0) : 0.0;
    return p.Distance(s.from.Translated(t * along));
}

// The least distance between two segments of one plane: zero when they
// cross, else reached at an end of one of them.
double distance_between(const side& a, const side& b)
{
    const gp_Vec u(a.from, a.to);
    const gp_Vec v(b.from, b.to);
    const gp_Vec normal = u.Crossed(v);
    if (normal.SquareMagnitude() > 0.0) {
        // Each segment's ends on either side of the other's line: they cross.
        const double a_from = gp_Vec(b.from, a.from).Crossed(v).Dot(normal);
        const double a_to = gp_Vec(b.from, a.to).Crossed(v).Dot(normal);
        const double b_from = gp_Vec(a.from, b.from).Crossed(u).Dot(normal);
        const double b_to = gp_Vec(a.from, b.to).Crossed(u).Dot(normal);
        if (a_from * a_to < 0.0 && b_from * b_to < 0.0)
            return 0.0;
    }
    return std::min({distance_to_segment(a.from, b), distance_to_segment(a.to, b), distance_to_segment(b.from, a),
                     distance_to_segment(b.to, a)});
}

int shared_end(const side& a, const side& b)
{
    int shared = 0;
    for (const TopoDS_Vertex& x : a.ends)
        for (const TopoDS_Vertex& y : b.ends)
            shared += x.IsSame(y) ? 1 : 0;
    return shared;
}

// The end of b that is not shared with a.
const gp_Pnt& far_end(const side& b, const side& a)
{
    return (b.ends[0].IsSame(a.ends[0]) || b.ends[0].IsSame(a.ends[1])) ? b.to : b.from;
}

// The edge as a side when it is a straight line, with its end vertices.
std::optional<side> straight_side(const TopoDS_Edge& edge)
{
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom_Curve) line = basis_of(edge, first, last);
    if (Handle(Geom_Line)::DownCast(line).IsNull())
        return std::nullopt;
    side s{line->Value(first), line->Value(last), {}};
    TopExp::Vertices(edge, s.ends[0], s.ends[1]);
    return s;
}

// Straight sides no two of which come near each other, neighbours apart
// from the end they share (a side folding back along its neighbour comes
// near it with its far end).
bool plain_polygon(const std::vector<TopoDS_Edge>& edges)
{
    if (edges.size() < 3 || edges.size() > most_sides)
        return false;
    std::vector<side> sides;
    sides.reserve(edges.size());
    for (const TopoDS_Edge& edge : edges) {
        const std::optional<side> straight = straight_side(edge);
        if (!straight)
            return false;
        const side& s = *straight;
        if (s.ends[0].IsNull() || s.ends[1].IsNull() || s.ends[0].IsSame(s.ends[1]) ||
            s.from.Distance(s.to) <= clearance)
            return false;
        sides.push_back(s);
    }
    for (std::size_t i = 0; i < sides.size(); ++i)
        for (std::size_t j = i + 1; j < sides.size(); ++j) {
            const int shared = shared_end(sides[i], sides[j]);
            if (shared > 1)
                return false;
            if (shared == 1) {
                if (distance_to_segment(far_end(sides[j], sides[i]), sides[i]) <= clearance ||
                    distance_to_segment(far_end(sides[i], sides[j]), sides[j]) <= clearance)
                    return false;
            } else if (distance_between(sides[i], sides[j]) <= clearance) {
                return false;
            }
        }
    return true;
}

// The one face of the shape on a plane, bounded by a single circle gone
// round once: a plain round face. Null otherwise.
Handle(Geom_Circle) circle_bounding(const TopoDS_Face& face)
{
    if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face)).IsNull() || count_of(face, TopAbs_WIRE) != 1)
        return {};
    const std::vector<TopoDS_Edge> edges = edges_of(face);
    if (edges.size() != 1 || !once_round_one_circle(edges))
        return {};
    double first = 0.0;
    double last = 0.0;
    return Handle(Geom_Circle)::DownCast(basis_of(edges.front(), first, last));
}

// Whether the side face lies on the cylinder through the circle, along its
// axis: a cylindrical surface of that axis and radius, or the circle swept
// straight along its axis.
bool side_on_cylinder_of(const TopoDS_Face& side, const gp_Circ& circle)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(side);
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
        surface = trimmed->BasisSurface();
    const gp_Lin axis(circle.Axis());
    if (const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
        const gp_Ax1 own = cylinder->Axis();
        return own.Direction().IsParallel(axis.Direction(), Precision::Angular()) &&
               axis.Distance(own.Location()) <= Precision::Confusion() &&
               std::abs(cylinder->Radius() - circle.Radius()) <= Precision::Confusion();
    }
    if (const auto swept = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
        Handle(Geom_Curve) basis = swept->BasisCurve();
        while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis))
            basis = trimmed->BasisCurve();
        const auto swept_circle = Handle(Geom_Circle)::DownCast(basis);
        return !swept_circle.IsNull() && same_radius_on_axis(swept_circle->Circ(), circle) &&
               swept->Direction().IsParallel(axis.Direction(), Precision::Angular());
    }
    return false;
}

// A solid right circular cylinder: two plain round caps on one axis and the
// side between them, bounded by the caps' circles and its seam only. The
// hole tools a flat pattern's holes are cut with are of this kind.
bool plain_cylinder(const TopoDS_Shape& s)
{
    if (count_of(s, TopAbs_SOLID) != 1 || count_of(s, TopAbs_SHELL) != 1 || count_of(s, TopAbs_FACE) != 3 ||
        count_of(s, TopAbs_EDGE, TopAbs_FACE) != 0 || count_of(s, TopAbs_VERTEX, TopAbs_EDGE) != 0)
        return false;
    std::vector<TopoDS_Face> caps;
    std::vector<Handle(Geom_Circle)> circles;
    TopoDS_Face side;
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face face = TopoDS::Face(e.Current());
        if (const Handle(Geom_Circle) circle = circle_bounding(face); !circle.IsNull()) {
            caps.push_back(face);
            circles.push_back(circle);
        } else if (side.IsNull()) {
            side = face;
        } else {
            return false;
        }
    }
    if (caps.size() != 2 || side.IsNull())
        return false;
    const gp_Circ bottom = circles[0]->Circ();
    const gp_Circ top = circles[1]->Circ();
    if (!same_radius_on_axis(top, bottom) || bottom.Location().Distance(top.Location()) <= clearance ||
        !side_on_cylinder_of(side, bottom))
        return false;
    // The side's edges: the caps' own circles and its seam, nothing else.
    const TopoDS_Edge cap_edges[2] = {edges_of(caps[0]).front(), edges_of(caps[1]).front()};
    bool met[2] = {false, false};
    for (const TopoDS_Edge& edge : edges_of(side)) {
        if (edge.IsSame(cap_edges[0]))
            met[0] = true;
        else if (edge.IsSame(cap_edges[1]))
            met[1] = true;
        else if (!BRep_Tool::IsClosed(edge, side))
            return false;
    }
    return met[0] && met[1];
}

// A loop that is one whole circle, as its centre, axis and radius.
struct round_loop {
    gp_Pnt centre;
    gp_Dir axis;
    double radius = 0.0;

    // How far the circle reaches from its centre along x, y or z.
    double reach(int coordinate) const
    {
        const double along = axis.Coord(coordinate);
        return radius * std::sqrt(std::max(0.0, 1.0 - along * along));
    }
};

// Two round loops of one plane apart, or one inside the other, with room
// between them.
bool clear_of_each_other(const round_loop& a, const round_loop& b)
{
    const double between = a.centre.Distance(b.centre);
    return between > a.radius + b.radius + clearance || between + std::min(a.radius, b.radius) <
                                                            std::max(a.radius, b.radius) - clearance;
}

// A side wholly outside a round loop or wholly inside it, with room.
bool clear_of_each_other(const round_loop& round, const side& s)
{
    return distance_to_segment(round.centre, s) > round.radius + clearance ||
           std::max(round.centre.Distance(s.from), round.centre.Distance(s.to)) < round.radius - clearance;
}

// The loops of a flat face, each one whole circle in the face's plane or
// straight sides, added to rounds and sides; false for anything else.
bool collect_flat_face_loops(const TopoDS_Face& face, std::vector<round_loop>& rounds, std::vector<side>& sides,
                             std::vector<TopoDS_Edge>& side_edges)
{
    const auto plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    if (plane.IsNull())
        return false;
    const gp_Pln pln = plane->Pln();
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        std::vector<TopoDS_Edge> edges;
        for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next())
            edges.push_back(TopoDS::Edge(e.Current()));
        if (edges.size() == 1 && once_round_one_circle(edges)) {
            double first = 0.0;
            double last = 0.0;
            const gp_Circ circle = Handle(Geom_Circle)::DownCast(basis_of(edges.front(), first, last))->Circ();
            if (!circle.Axis().Direction().IsParallel(pln.Axis().Direction(), Precision::Angular()) ||
                pln.Distance(circle.Location()) > Precision::Confusion())
                return false;
            rounds.push_back({circle.Location(), circle.Axis().Direction(), circle.Radius()});
            continue;
        }
        for (const TopoDS_Edge& edge : edges) {
            const std::optional<side> s = straight_side(edge);
            if (!s || pln.Distance(s->from) > Precision::Confusion() || pln.Distance(s->to) > Precision::Confusion())
                return false;
            sides.push_back(*s);
            side_edges.push_back(edge);
        }
    }
    return true;
}

// The box of the loops, widened by the clearance.
Bnd_Box box_of(const std::vector<round_loop>& rounds, const std::vector<side>& sides)
{
    Bnd_Box box;
    for (const round_loop& r : rounds)
        box.Update(r.centre.X() - r.reach(1), r.centre.Y() - r.reach(2), r.centre.Z() - r.reach(3),
                   r.centre.X() + r.reach(1), r.centre.Y() + r.reach(2), r.centre.Z() + r.reach(3));
    for (const side& s : sides) {
        box.Add(s.from);
        box.Add(s.to);
    }
    box.Enlarge(clearance);
    return box;
}

// One flat face whose loops keep clear of each other, and its box. The
// round loops are compared only with those that reach as far along x
// (sorted by their least x), so a face with many holes costs little more
// than its holes.
bool plain_flat_face(const TopoDS_Face& face, Bnd_Box& box)
{
    std::vector<round_loop> rounds;
    std::vector<side> sides;
    std::vector<TopoDS_Edge> side_edges;
    if (!collect_flat_face_loops(face, rounds, sides, side_edges))
        return false;
    box = box_of(rounds, sides);
    if (!side_edges.empty() && !plain_polygon(side_edges))
        return false;
    for (const round_loop& r : rounds)
        for (const side& s : sides)
            if (!clear_of_each_other(r, s))
                return false;
    std::sort(rounds.begin(), rounds.end(), [](const round_loop& a, const round_loop& b) {
        return a.centre.X() - a.radius < b.centre.X() - b.radius;
    });
    for (std::size_t i = 0; i < rounds.size(); ++i)
        for (std::size_t j = i + 1; j < rounds.size(); ++j) {
            if (rounds[j].centre.X() - rounds[j].radius > rounds[i].centre.X() + rounds[i].radius + clearance)
                break;
            if (!clear_of_each_other(rounds[i], rounds[j]))
                return false;
        }
    return true;
}

}  // namespace

bool are_plainly_simple_flat_faces(const occ_shape& faces)
{
    if (faces.empty())
        return false;
    const TopoDS_Shape& s = occ_native(faces);
    // Faces only: no loose edges or vertices beside them.
    if (count_of(s, TopAbs_EDGE, TopAbs_FACE) != 0 || count_of(s, TopAbs_VERTEX, TopAbs_EDGE) != 0)
        return false;
    std::vector<Bnd_Box> boxes;
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
        Bnd_Box box;
        if (!plain_flat_face(TopoDS::Face(e.Current()), box))
            return false;
        for (const Bnd_Box& other : boxes)
            if (!box.IsOut(other))
                return false;
        boxes.push_back(box);
    }
    return !boxes.empty();
}

bool is_plainly_simple(const occ_shape& shape)
{
    if (shape.empty())
        return false;
    const TopoDS_Shape& s = occ_native(shape);
    if (plain_cylinder(s))
        return true;
    // One face and no loose edges or vertices beside it.
    if (count_of(s, TopAbs_FACE) != 1 || count_of(s, TopAbs_EDGE, TopAbs_FACE) != 0 ||
        count_of(s, TopAbs_VERTEX, TopAbs_EDGE) != 0)
        return false;
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(s, TopAbs_FACE).Current());
    if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face)).IsNull() || count_of(face, TopAbs_WIRE) != 1)
        return false;
    const std::vector<TopoDS_Edge> edges = edges_of(face);
    return once_round_one_circle(edges) || plain_polygon(edges);
}
