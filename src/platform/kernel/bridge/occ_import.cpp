// OpenCASCADE shapes as our bodies. Curves and surfaces of the engine's
// elementary kinds become ours with the same parameters; others are taken
// as B-splines. Faces keep the engine's orientation through their sense.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/geometry/torus.h"
#include "platform/kernel/ops/face_copy.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The engine stores each distinct knot once with a multiplicity, while the bs3 constructors below
// are given every repeat. Knots 0, 1, 2 with multiplicities 4, 1, 4 become 0 0 0 0 1 2 2 2 2: nine
// values, which is 5 poles + degree 3 + 1 for a non-periodic cubic.
std::vector<double> full_knots(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults)
{
    std::vector<double> full;
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        full.insert(full.end(), static_cast<std::size_t>(mults(i)), knots(i));
    return full;
}

// Converts pole by pole with no approximation, keeping the knots and so the parameters. The caller
// can therefore go on using the engine's parameter range on the result.
std::unique_ptr<curve> bspline_curve_of(const Handle(Geom_BSplineCurve) & in)
{
    Handle(Geom_BSplineCurve) c = in;
    if (c->IsPeriodic()) {
        // SetNotPeriodic rewrites the curve in place, and the handle may be shared with the shape
        // being read, so the change is made on a copy.
        c = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
        c->SetNotPeriodic();
    }
    // The pole count is read after the periodic form is undone, since that step changes the number
    // of poles and knots.
    const int n = c->NbPoles();
    std::vector<SPAposition> pts;
    std::vector<double> w;
    for (int i = 1; i <= n; ++i) {
        pts.push_back(kernel_position(c->Pole(i)));
        // Weights are gathered for every curve to stay in step with the poles, but are handed over
        // below only when the curve is rational.
        w.push_back(c->Weight(i));
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    TColStd_Array1OfInteger mults(1, c->NbKnots());
    c->Knots(knots);
    c->Multiplicities(mults);
    const std::vector<double> full = full_knots(knots, mults);
    const bool rational = c->IsRational();
    bs3_curve bs = bs3_curve_from_ctrlpts(c->Degree(), rational, c->IsClosed(), false, n, pts.data(),
                                          rational ? w.data() : nullptr, SPAresabs, static_cast<int>(full.size()),
                                          full.data(), 0.0);
    if (bs == nullptr)
        cannot_convert("a B-spline curve the kernel does not accept");
    return std::make_unique<intcurve>(bs);
}

// Our curve for the engine's, and whether it keeps the engine's parameters.
std::unique_ptr<curve> curve_of(Handle(Geom_Curve) c, double first, double last, bool& same_params)
{
    same_params = true;
    // Trims can be nested, hence the loop. Dropping them loses nothing, because a trimmed curve
    // shares its basis curve's parameters and the edge brings its own range in first and last.
    while (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    if (auto l = Handle(Geom_Line)::DownCast(c); !l.IsNull())
        return std::make_unique<straight>(kernel_position(l->Position().Location()),
                                          kernel_direction(l->Position().Direction()));
    // A circle is an ellipse of ratio 1 whose major axis vector carries the radius: radius 5 along
    // X gives the vector (5, 0, 0).
    if (auto ci = Handle(Geom_Circle)::DownCast(c); !ci.IsNull()) {
        const gp_Ax2& a = ci->Position();
        return std::make_unique<ellipse>(kernel_position(a.Location()), kernel_direction(a.Direction()),
                                         ci->Radius() * kernel_vector(a.XDirection()), 1.0);
    }
    // The major axis vector has the length of the major radius, and the minor radius is given as a
    // ratio: radii 4 and 1 give a vector of length 4 and a ratio of 0.25.
    if (auto el = Handle(Geom_Ellipse)::DownCast(c); !el.IsNull()) {
        const gp_Ax2& a = el->Position();
        return std::make_unique<ellipse>(kernel_position(a.Location()), kernel_direction(a.Direction()),
                                         el->MajorRadius() * kernel_vector(a.XDirection()),
                                         el->MinorRadius() / el->MajorRadius());
    }
    if (auto bs = Handle(Geom_BSplineCurve)::DownCast(c); !bs.IsNull())
        return bspline_curve_of(bs);
    // Other kinds, such as parabolas or offset curves, are converted over the edge's range only,
    // because some of them are unbounded. The conversion may change the parameters, so the caller
    // is told not to reuse first and last.
    same_params = false;
    return bspline_curve_of(GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, first, last)));
}

std::unique_ptr<surface> bspline_surface_of(const Handle(Geom_BSplineSurface) & in)
{
    Handle(Geom_BSplineSurface) s = in;
    // As with curves, the periodic form is undone on a copy, one direction at a time, before any
    // pole or knot is counted.
    if (s->IsUPeriodic() || s->IsVPeriodic()) {
        s = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
        if (s->IsUPeriodic())
            s->SetUNotPeriodic();
        if (s->IsVPeriodic())
            s->SetVNotPeriodic();
    }
    bs3_surface_data d;
    d.degree_u = s->UDegree();
    d.degree_v = s->VDegree();
    d.rational_u = s->IsURational();
    d.rational_v = s->IsVRational();
    d.num_u = s->NbUPoles();
    d.num_v = s->NbVPoles();
    const bool rational = d.rational_u || d.rational_v;
    // The u index runs fastest, so Pole(i, j) lands at (j - 1) * num_u + (i - 1). With 4 poles in
    // u, Pole(2, 3) is entry 9. Weights must follow the same order as the points.
    for (int j = 1; j <= d.num_v; ++j)
        for (int i = 1; i <= d.num_u; ++i) {
            d.ctrlpts.push_back(kernel_position(s->Pole(i, j)));
            if (rational)
                d.weights.push_back(s->Weight(i, j));
        }
    // There is one grid of weights for both directions, so a surface rational in either one is
    // passed as rational in both.
    if (rational)
        d.rational_u = d.rational_v = true;
    TColStd_Array1OfReal ku(1, s->NbUKnots()), kv(1, s->NbVKnots());
    TColStd_Array1OfInteger mu(1, s->NbUKnots()), mv(1, s->NbVKnots());
    s->UKnots(ku);
    s->VKnots(kv);
    s->UMultiplicities(mu);
    s->VMultiplicities(mv);
    d.knots_u = full_knots(ku, mu);
    d.knots_v = full_knots(kv, mv);
    bs3_surface bs = bs3_surface_from_ctrlpts(d, 0.0);
    if (bs == nullptr)
        cannot_convert("a B-spline surface the kernel does not accept");
    return std::make_unique<spline>(bs);
}

// Picks our surface for the engine's kind; the order of the tests does not matter, as the kinds
// exclude each other. The result's normal may still oppose the engine's, which face() settles
// afterwards through normal_flipped.
std::unique_ptr<surface> surface_of(Handle(Geom_Surface) s, const TopoDS_Face& face)
{
    while (s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    if (auto p = Handle(Geom_Plane)::DownCast(s); !p.IsNull()) {
        const gp_Ax3& a = p->Position();
        // An engine axis system may be left-handed, and then its main direction opposes X cross Y.
        // The plane's parametric normal follows X cross Y, so that product is used instead of the
        // stored direction.
        const gp_Dir n = a.XDirection().Crossed(a.YDirection());
        return std::make_unique<plane>(kernel_position(a.Location()), kernel_direction(n),
                                       kernel_vector(a.XDirection()));
    }
    if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s); !c.IsNull()) {
        const gp_Ax3& a = c->Position();
        const ellipse base(kernel_position(a.Location()), kernel_direction(a.Direction()),
                           c->Radius() * kernel_vector(a.XDirection()), 1.0);
        // A cylinder is a cone with a half-angle of zero: sine 0, cosine 1.
        return std::make_unique<cone>(base, 0.0, 1.0);
    }
    if (auto c = Handle(Geom_ConicalSurface)::DownCast(s); !c.IsNull()) {
        const gp_Ax3& a = c->Position();
        const ellipse base(kernel_position(a.Location()), kernel_direction(a.Direction()),
                           c->RefRadius() * kernel_vector(a.XDirection()), 1.0);
        // The base ellipse carries the radius in its major axis vector, so a reference radius of
        // about zero would leave the cone without a usable base.
        if (c->RefRadius() < Precision::Confusion())
            cannot_convert("a cone whose reference circle is its apex");
        // The half-angle is passed as its sine and cosine: 30 degrees gives 0.5 and about 0.866.
        return std::make_unique<cone>(base, std::sin(c->SemiAngle()), std::cos(c->SemiAngle()));
    }
    if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s); !sp.IsNull()) {
        const gp_Ax3& a = sp->Position();
        return std::make_unique<sphere>(kernel_position(a.Location()), sp->Radius(), kernel_direction(a.XDirection()),
                                        kernel_direction(a.Direction()));
    }
    if (auto t = Handle(Geom_ToroidalSurface)::DownCast(s); !t.IsNull()) {
        const gp_Ax3& a = t->Position();
        return std::make_unique<torus>(kernel_position(a.Location()), kernel_direction(a.Direction()), t->MajorRadius(),
                                       t->MinorRadius(), kernel_direction(a.XDirection()));
    }
    if (auto b = Handle(Geom_BSplineSurface)::DownCast(s); !b.IsNull())
        return bspline_surface_of(b);
    // Remaining kinds, such as extrusions, can be unbounded, so they are cut to the face's
    // parameter box before conversion. The result therefore covers this face's region and not the
    // whole original surface.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    return bspline_surface_of(
        GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1)));
}

// True when our surface's normal opposes the engine's at a point of the face.
// On a plane, cylinder, cone, sphere or torus the two normals agree or
// oppose everywhere alike, so the point at parameters (0, 0) serves (never
// an apex or pole: a cone's reference circle, a sphere's equator) and the
// face's parameter box (costly: it walks every edge's curve) is not needed.
bool normal_flipped(const surface& ours, const Handle(Geom_Surface) & occ, const TopoDS_Face& face)
{
    double u = 0.0;
    double v = 0.0;
    // For other surfaces (0, 0) may lie outside the domain, so the face's box is needed. A trimmed
    // plane also comes this way, since the wrapper itself is not an elementary surface.
    if (Handle(Geom_ElementarySurface)::DownCast(occ).IsNull()) {
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        // The point lies strictly inside the box and off its middle lines. It may fall in a hole
        // of the face, which does no harm because only the surface is evaluated there. A box of 0
        // to 10 in u gives 3.7.
        u = u0 + 0.37 * (u1 - u0);
        v = v0 + 0.41 * (v1 - v0);
    }
    GeomLProp_SLProps props(occ, u, v, 1, Precision::Confusion());
    // With no normal to compare, the surface counts as not flipped.
    if (!props.IsNormalDefined())
        return false;
    const SPAposition p = kernel_position(props.Value());
    // The two surfaces need not share parameters, so ours is evaluated at the parameters it finds
    // for the same point in space, not at u and v.
    const SPAunit_vector n = ours.eval_normal(ours.param(p));
    const gp_Dir on = props.Normal();
    // A negative dot product means that the normals point to opposite sides.
    return on.X() * n.x() + on.Y() * n.y() + on.Z() * n.z() < 0.0;
}

// The unchecked cast in the default branch relies on curve_of returning nothing but straight,
// ellipse and intcurve. A new kind added there needs a case here.
CURVE* curve_entity(const curve& c)
{
    switch (c.type()) {
    case straight_type:
        return new STRAIGHT(static_cast<const straight&>(c));
    case ellipse_type:
        return new ELLIPSE(static_cast<const ellipse&>(c));
    default:
        return new INTCURVE(static_cast<const intcurve&>(c));
    }
}

// Works under the same agreement with surface_of: cylinders arrive as cone_type, and whatever is
// not listed must be a spline.
SURFACE* surface_entity(const surface& s)
{
    switch (s.type()) {
    case plane_type:
        return new PLANE(static_cast<const plane&>(s));
    case cone_type:
        return new CONE(static_cast<const cone&>(s));
    case sphere_type:
        return new SPHERE(static_cast<const sphere&>(s));
    case torus_type:
        return new TORUS(static_cast<const torus&>(s));
    default:
        return new SPLINE(static_cast<const spline&>(s));
    }
}

// Builds one body from one shape, to be used in the order constructor, run, fill. The tables,
// indexed by the shape's own numbering, make uses of the same engine edge or vertex share one
// entity, which is what joins neighbouring faces. The same tables are then handed back as the
// shape's maps.
class importer {
public:
    // The shape's numbering is the one its indexed maps give (kept with
    // the shape for whoever reads its map next).
    explicit importer(const occ_shape& shape) : numbered_(shape), shape_(occ_native(shape))
    {
        // Sub-shape numbers start at 1, so each table has one extra entry and entry 0 stays
        // unused.
        faces_.assign(static_cast<std::size_t>(occ_sub_count(shape, occ_sub_kind::face)) + 1, nullptr);
        edges_.assign(static_cast<std::size_t>(occ_sub_count(shape, occ_sub_kind::edge)) + 1, nullptr);
        vertices_.assign(static_cast<std::size_t>(occ_sub_count(shape, occ_sub_kind::vertex)) + 1, nullptr);
    }

    // Each face of the shape becomes one FACE in one shell, even where the
    // engine shares it: a face shared by free shells (as the fused halves
    // of two sheets share their overlap) joins those shells into one sheet;
    // a face shared by solids stays with the first. Linking one FACE into
    // two shells would tie their face lists into a cycle.
    BODY* run()
    {
        placed_.assign(faces_.size(), false);
        std::vector<LUMP*> lumps;
        // Solids go first, then free shells, then loose faces. The order decides who gets a shared
        // face, since the first to place it keeps it.
        for (TopExp_Explorer x(shape_, TopAbs_SOLID); x.More(); x.Next()) {
            std::vector<SHELL*> shells;
            for (TopExp_Explorer sx(x.Current(), TopAbs_SHELL); sx.More(); sx.Next())
                if (SHELL* sh = shell(sx.Current(), SINGLE_SIDED))
                    shells.push_back(sh);
            // A solid whose faces were all placed by earlier solids has no shells left and makes
            // no lump.
            if (!shells.empty())
                lumps.push_back(lump(shells));
        }
        for (SHELL* sh : free_shells())
            lumps.push_back(lump({sh}));
        std::vector<FACE*> loose;
        // The third argument skips faces lying inside shells, which the steps above have handled.
        // All loose faces end up together in one shell, whether or not they touch.
        for (TopExp_Explorer fx(shape_, TopAbs_FACE, TopAbs_SHELL); fx.More(); fx.Next())
            if (FACE* f = place(TopoDS::Face(fx.Current()), DOUBLE_SIDED))
                loose.push_back(f);
        if (!loose.empty())
            lumps.push_back(lump({chain_shell(loose)}));
        // Lumps are linked only once all are known; the body is given just the head of the list.
        for (std::size_t i = 0; i + 1 < lumps.size(); ++i)
            lumps[i]->set_next(lumps[i + 1]);
        // A shape without faces, such as one holding only wires, gives a body with no lumps.
        BODY* body = new BODY(lumps.empty() ? nullptr : lumps.front());
        return body;
    }

    // Must follow run, which fills the tables. Entries stay null for sub-shapes that produced no
    // entity, such as a collapsed edge or the seam of a full sphere.
    void fill(occ_shape& shape) const
    {
        const int faces = static_cast<int>(faces_.size()) - 1;
        const int edges = static_cast<int>(edges_.size()) - 1;
        const int vertices = static_cast<int>(vertices_.size()) - 1;
        shape.reset_maps(faces, edges, vertices);
        for (int i = 1; i <= faces; ++i)
            shape.map_face(i, faces_[static_cast<std::size_t>(i)]);
        for (int i = 1; i <= edges; ++i)
            shape.map_edge(i, edges_[static_cast<std::size_t>(i)]);
        for (int i = 1; i <= vertices; ++i)
            shape.map_vertex(i, vertices_[static_cast<std::size_t>(i)]);
    }

private:
    LUMP* lump(const std::vector<SHELL*>& shells)
    {
        for (std::size_t i = 0; i + 1 < shells.size(); ++i)
            shells[i]->set_next(shells[i + 1]);
        return new LUMP(shells.empty() ? nullptr : shells.front(), nullptr);
    }

    // Links the faces through their single next pointer, so a face may be passed here only once;
    // place sees to that.
    SHELL* chain_shell(const std::vector<FACE*>& faces)
    {
        for (std::size_t i = 0; i + 1 < faces.size(); ++i)
            faces[i]->set_next(faces[i + 1]);
        return new SHELL(faces.empty() ? nullptr : faces.front(), nullptr, nullptr);
    }

    // The shell's faces not placed yet; null when none are left.
    SHELL* shell(const TopoDS_Shape& s, FACE_SIDES sides)
    {
        std::vector<FACE*> faces;
        for (TopExp_Explorer fx(s, TopAbs_FACE); fx.More(); fx.Next())
            if (FACE* f = place(TopoDS::Face(fx.Current()), sides))
                faces.push_back(f);
        return faces.empty() ? nullptr : chain_shell(faces);
    }

    // Our face for an occurrence not placed in a shell yet, else null.
    int index_of(occ_sub_kind kind, const TopoDS_Shape& sub) const { return occ_sub_index(numbered_, kind, sub); }

    FACE* place(const TopoDS_Face& f, FACE_SIDES sides)
    {
        // The number identifies the face whatever its orientation, so the two opposed uses of a
        // wall between two solids count as one. The first use decides the sense and the sides.
        const std::size_t i = static_cast<std::size_t>(index_of(occ_sub_kind::face, f));
        if (placed_[i])
            return nullptr;
        placed_[i] = true;
        return face(f, sides);
    }

    // Shells outside solids, those sharing a face joined into one, in the
    // order of their first appearance.
    std::vector<SHELL*> free_shells()
    {
        // Works in two passes: the first only groups shells, the second places faces. Placing
        // during the first would mark shared faces as placed, and the test that skips the faces of
        // solids would then skip them too, leaving their shells unjoined.
        std::vector<TopoDS_Shape> shells;
        for (TopExp_Explorer sx(shape_, TopAbs_SHELL, TopAbs_SOLID); sx.More(); sx.Next())
            shells.push_back(sx.Current());
        std::vector<std::size_t> group(shells.size());
        // Finds the group's representative, shortening the path as it climbs. A shell that is its
        // own parent is a representative.
        auto root = [&](std::size_t k) {
            while (group[k] != k)
                k = group[k] = group[group[k]];
            return k;
        };
        // The value shells.size() is no valid shell number and stands for a face not seen yet.
        std::vector<std::size_t> owner(faces_.size(), shells.size());
        for (std::size_t k = 0; k < shells.size(); ++k) {
            group[k] = k;
            for (TopExp_Explorer fx(shells[k], TopAbs_FACE); fx.More(); fx.Next()) {
                const std::size_t i = static_cast<std::size_t>(index_of(occ_sub_kind::face, fx.Current()));
                if (placed_[i])  // in a solid: it joins nothing
                    continue;
                // The first shell to show a face owns it, and a later one showing it joins that
                // shell's group. The lower number becomes the root, which keeps the order of first
                // appearance. If shell 2 shares a face with shell 1 and another with shell 0,
                // group[2] becomes 1, then group[1] becomes 0, and all three end in group 0.
                if (owner[i] == shells.size())
                    owner[i] = k;
                else if (const std::size_t a = root(owner[i]), b = root(k); a != b)
                    group[std::max(a, b)] = std::min(a, b);
            }
        }
        // Only the entries of representatives receive faces. The others stay empty and are passed
        // over below, as are shells whose faces all belong to solids.
        std::vector<std::vector<FACE*>> members(shells.size());
        for (std::size_t k = 0; k < shells.size(); ++k)
            for (TopExp_Explorer fx(shells[k], TopAbs_FACE); fx.More(); fx.Next())
                if (FACE* f = place(TopoDS::Face(fx.Current()), DOUBLE_SIDED))
                    members[root(k)].push_back(f);
        std::vector<SHELL*> out;
        for (const std::vector<FACE*>& faces : members)
            if (!faces.empty())
                out.push_back(chain_shell(faces));
        return out;
    }

    // Makes one VERTEX per numbered vertex on first use, so edges meeting there share it.
    VERTEX* vertex(const TopoDS_Vertex& v)
    {
        const int i = index_of(occ_sub_kind::vertex, v);
        VERTEX*& slot = vertices_[static_cast<std::size_t>(i)];
        if (slot == nullptr)
            slot = make_vertex(kernel_position(BRep_Tool::Pnt(v)));
        return slot;
    }

    EDGE* edge(const TopoDS_Edge& e)
    {
        const int i = index_of(occ_sub_kind::edge, e);
        EDGE*& slot = edges_[static_cast<std::size_t>(i)];
        if (slot != nullptr)
            return slot;
        // The edge is built in its forward direction whichever use comes first, so that start and
        // end agree with the curve's direction. The direction of each use is kept in its COEDGE
        // instead.
        const TopoDS_Edge fwd = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(fwd, v0, v1);
        // An unbounded edge may lack one end or both; the missing end is passed as null.
        VERTEX* start = v0.IsNull() ? nullptr : vertex(v0);
        VERTEX* end = v1.IsNull() ? nullptr : vertex(v1);
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(fwd, first, last);
        // Without a curve in space there is no geometry to convert, and the edge keeps only its
        // vertices.
        if (c.IsNull() || BRep_Tool::Degenerated(fwd)) {
            slot = new EDGE(start, end, nullptr, FORWARD);
            return slot;
        }
        bool same = true;
        std::unique_ptr<curve> ours = curve_of(c, first, last, same);
        slot = new EDGE(start, end, curve_entity(*ours), FORWARD);
        // After a conversion that may have changed the parameters, first and last could mean other
        // points on our curve, so no range is set from them.
        if (same)
            slot->set_param_range(SPAinterval(first, last));
        return slot;
    }

    // A face bounded only by seams and collapsed edges covers its whole
    // closed surface (a full sphere or torus): ours has no loops, as the
    // kernel makes such faces.
    static bool whole_surface(const TopoDS_Face& f)
    {
        bool any = false;
        for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            // Here IsClosed tells whether the edge is a seam of this face, used once on each side.
            // A cylinder's side has a seam too, but its end circles are not seams, so it keeps its
            // loops.
            if (!BRep_Tool::Degenerated(e) && !BRep_Tool::IsClosed(e, f))
                return false;
            any = true;
        }
        // A face without any edges is not reported as whole; it gets no loops anyway, as it has no
        // wires with edges to follow.
        return any;
    }

    // A wire's edges in the order the loop runs. Most wires run once round
    // through vertices each of which starts one edge only; then the loop is
    // the walk the engine's wire explorer takes (from the first stored edge,
    // the only way on at every vertex, back to the start), followed here
    // without the explorer's tolerances and maps, which cost more than the
    // rest of the face's conversion. Anything else (an edge closing on
    // itself, a vertex starting two edges, a walk that misses edges, edges
    // that are internal or without ends) takes the explorer's own walk.
    static std::vector<TopoDS_Edge> edges_in_loop_order(const TopoDS_Wire& w, const TopoDS_Face& f)
    {
        std::vector<TopoDS_Edge> stored;
        std::vector<TopoDS_Vertex> starts, ends;
        bool plain = true;
        for (TopoDS_Iterator it(w); it.More() && plain; it.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(it.Value());
            TopoDS_Vertex start, end;
            // The last argument takes the edge's orientation into account, so start is where the
            // loop enters the edge, even for a reversed one.
            TopExp::Vertices(e, start, end, Standard_True);
            const TopAbs_Orientation o = e.Orientation();
            plain = (o == TopAbs_FORWARD || o == TopAbs_REVERSED) && !start.IsNull() && !end.IsNull();
            stored.push_back(e);
            starts.push_back(start);
            ends.push_back(end);
        }
        // A single edge, such as a full circle, needs no ordering.
        if (plain && stored.size() == 1)
            return stored;
        std::vector<TopoDS_Edge> walked;
        if (plain && !stored.empty()) {
            // The edges by the vertex they start from, to find the way on.
            std::unordered_multimap<const void*, std::size_t> by_start;
            // Keyed by the underlying vertex data, which copies at different locations share;
            // IsSame below therefore still has to tell them apart.
            for (std::size_t k = 0; k < stored.size(); ++k)
                by_start.emplace(starts[k].TShape().get(), k);
            const auto edge_from = [&](const TopoDS_Vertex& v) -> std::optional<std::size_t> {
                std::optional<std::size_t> found;
                const auto [first, last] = by_start.equal_range(v.TShape().get());
                for (auto it = first; it != last; ++it)
                    if (starts[it->second].IsSame(v)) {
                        if (found)
                            return std::nullopt;  // a vertex starting two edges
                        found = it->second;
                    }
                return found;
            };
            // Marking edges as taken makes the walk end even when it runs into a ring that does
            // not include the first edge.
            std::vector<bool> taken(stored.size(), false);
            bool closed = false;
            // Edges stored as AB, CD, BC, DA are walked as 0, 2, 1, 3: from B on to BC, from C to
            // CD, from D to DA, and from A back to edge 0, which closes the loop.
            for (std::size_t k = 0; !closed && !taken[k];) {
                taken[k] = true;
                walked.push_back(stored[k]);
                const std::optional<std::size_t> next = edge_from(ends[k]);
                if (starts[k].IsSame(ends[k]) || !next)
                    break;
                closed = *next == 0;
                k = *next;
            }
            // Closing is not enough: a wire holding two separate triangles closes after 3 of its 6
            // edges and must go to the explorer.
            if (closed && walked.size() == stored.size())
                return walked;
        }
        // Drops the partial walk, so that the explorer's edges do not follow leftovers.
        walked.clear();
        for (BRepTools_WireExplorer we(w, f); we.More(); we.Next())
            walked.push_back(we.Current());
        return walked;
    }

    FACE* face(const TopoDS_Face& f, FACE_SIDES sides)
    {
        const int i = index_of(occ_sub_kind::face, f);
        if (faces_[static_cast<std::size_t>(i)] != nullptr)
            return faces_[static_cast<std::size_t>(i)];
        // This surface already includes the face's location, so it is in the same space as the
        // edges' curves and the vertices.
        const Handle(Geom_Surface) s = BRep_Tool::Surface(f);
        std::unique_ptr<surface> ours = surface_of(s, f);
        const bool flip = normal_flipped(*ours, s, f);
        std::vector<LOOP*> loops;
        const bool whole = whole_surface(f);
        for (TopExp_Explorer wx(f, TopAbs_WIRE); wx.More() && !whole; wx.Next()) {
            COEDGE* first = nullptr;
            COEDGE* prev = nullptr;
            for (const TopoDS_Edge& e : edges_in_loop_order(TopoDS::Wire(wx.Current()), f)) {
                const TopAbs_Orientation o = e.Orientation();
                // Internal and external edges do not bound the face and have no direction to give
                // a COEDGE.
                if (o != TopAbs_FORWARD && o != TopAbs_REVERSED)
                    continue;
                // A collapsed edge (a sphere's pole) has no curve: the loop
                // passes through its vertex, and export lets the engine's
                // face healing put it back.
                if (BRep_Tool::Degenerated(e))
                    continue;
                COEDGE* c = new COEDGE(edge(e), o == TopAbs_FORWARD ? FORWARD : REVERSED, prev, nullptr);
                if (first == nullptr)
                    first = c;
                prev = c;
            }
            // A wire made up only of skipped edges gives no loop.
            if (first == nullptr)
                continue;
            // Closes the ring in both directions. With a single COEDGE, prev and first are the
            // same and it links to itself.
            prev->set_next(first);
            first->set_previous(prev);
            loops.push_back(new LOOP(first, nullptr));
        }
        for (std::size_t k = 0; k + 1 < loops.size(); ++k)
            loops[k]->set_next(loops[k + 1]);
        // Two reversals cancel out: a reversed face whose surface normal is also flipped comes out
        // FORWARD, and just one of the two gives REVERSED.
        const bool reversed = (f.Orientation() == TopAbs_REVERSED) != flip;
        FACE* out = new FACE(loops.empty() ? nullptr : loops.front(), nullptr, surface_entity(*ours),
                             reversed ? REVERSED : FORWARD);
        out->set_sides(sides, BOTH_OUTSIDE);
        faces_[static_cast<std::size_t>(i)] = out;
        return out;
    }

    // Held by reference, so the shape must outlive the importer. It is also the object whose maps
    // fill resets, which is why fill comes after all numbering lookups.
    const occ_shape& numbered_;
    TopoDS_Shape shape_;
    std::vector<FACE*> faces_;
    std::vector<bool> placed_;
    std::vector<EDGE*> edges_;
    std::vector<VERTEX*> vertices_;
};

}  // namespace

outcome api_occ_to_body(occ_shape& shape, BODY*& body)
{
    return api_run([&] {
        if (shape.empty())
            sys_error(KERN_BAD_ARGUMENT, "no shape");
        // If conversion throws, body is not assigned and the shape's maps are not reset, as both
        // happen only after run has finished.
        try {
            importer im(shape);
            body = im.run();
            im.fill(shape);
        } catch (const Standard_Failure& f) {
            // Turns the engine's own exceptions into the kernel's conversion error; other
            // exceptions pass on to api_run.
            cannot_convert(std::string("the engine failed: ") + f.GetMessageString());
        }
    });
}
