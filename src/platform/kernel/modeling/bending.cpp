#include "platform/kernel/modeling/bending.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char operation[] = "bend";
// Geometry built here is exact up to the approximation of helical edges;
// pieces are sewn and joined within this distance.
constexpr double join_tolerance = 1e-6;

// The bend's frame: root on the neutral surface, axis a, bend direction n
// (towards the bend's centre) and d = a x n (away from the kept material).
struct bend_frame {
    gp_Pnt root;
    gp_Dir axis, normal, along;
    double radius = 0, angle = 0;

    double s_of(const gp_Pnt& p) const { return gp_Vec(root, p).Dot(gp_Vec(along)); }
    double h_of(const gp_Pnt& p) const { return gp_Vec(root, p).Dot(gp_Vec(normal)); }
    double zone_length() const { return radius * angle; }
    gp_Pnt centre() const { return root.Translated(gp_Vec(normal) * radius); }

    // The cylinder carrying material at height h: U is s / radius, V is
    // minus the distance along the axis, so that the map from the flat is
    // affine in the parameters.
    Handle(Geom_CylindricalSurface) cylinder_at(double h) const
    {
        return new Geom_CylindricalSurface(gp_Ax3(centre(), axis.Reversed(), normal.Reversed()), radius - h);
    }

    // Material beyond the zone: back along d by the zone's length, then
    // turned by the angle about the bend axis (d towards n).
    gp_Trsf rigid_motion() const
    {
        gp_Trsf back;
        back.SetTranslation(gp_Vec(along) * -zone_length());
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(centre(), along.Crossed(normal)), angle);
        return turn.Multiplied(back);
    }
};

gp_Pnt centroid_of(const TopoDS_Shape& solid, double* volume = nullptr)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    if (volume != nullptr)
        *volume = props.Mass();
    return props.CentreOfMass();
}

std::vector<gp_Pnt> box_corners(const Bnd_Box& box)
{
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    std::vector<gp_Pnt> corners;
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            for (double z : {z0, z1})
                corners.emplace_back(x, y, z);
    return corners;
}

// A square face in the plane through at with the given normal, wide enough
// to cut the whole body.
TopoDS_Face cutting_face(const gp_Pnt& at, const gp_Dir& normal, double half_size)
{
    return BRepBuilderAPI_MakeFace(gp_Pln(at, normal), -half_size, half_size, -half_size, half_size).Face();
}

// The affine map from a plane's (X, Y) parameters to the bend cylinder's
// (U, V) = (s / radius, -distance along the axis).
struct plane_to_cylinder {
    double u0, ux, uy, v0, vx, vy;

    plane_to_cylinder(const gp_Ax3& plane, const bend_frame& f)
    {
        const gp_Vec o(f.root, plane.Location());
        const gp_Vec x(plane.XDirection()), y(plane.YDirection()), d(f.along), a(f.axis);
        u0 = o.Dot(d) / f.radius;
        ux = x.Dot(d) / f.radius;
        uy = y.Dot(d) / f.radius;
        v0 = -o.Dot(a);
        vx = -x.Dot(a);
        vy = -y.Dot(a);
    }
    gp_Pnt2d operator()(const gp_Pnt2d& p) const
    {
        return gp_Pnt2d(u0 + ux * p.X() + uy * p.Y(), v0 + vx * p.X() + vy * p.Y());
    }
    // A mirror-image map turns loops round, so the wires are reversed.
    bool reverses() const { return ux * vy - uy * vx < 0; }
};

// The edge's curve on the flat face carried onto the cylinder: lines stay
// lines (so iso lines give exact circles and axis lines), other curves go
// through their B-spline form, whose image under an affine map is exact.
Handle(Geom2d_Curve) mapped_pcurve(const TopoDS_Edge& edge, const TopoDS_Face& flat, const plane_to_cylinder& map,
                                   double& first, double& last)
{
    Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, flat, first, last);
    if (c.IsNull())
        engine_failed(operation, "an edge of the flat face has no curve on it");
    if (Geom2dAdaptor_Curve(c).GetType() == GeomAbs_Line) {
        const gp_Pnt2d a = map(c->Value(first)), b = map(c->Value(last));
        const double length = a.Distance(b);
        if (length < 1e-12)
            engine_failed(operation, "an edge of the bend zone has no length");
        first = 0;
        last = length;
        return new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
    }
    Handle(Geom2d_BSplineCurve) bs = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c, first, last));
    for (int i = 1; i <= bs->NbPoles(); ++i)
        bs->SetPole(i, map(bs->Pole(i)));
    first = bs->FirstParameter();
    last = bs->LastParameter();
    return bs;
}

TopoDS_Edge edge_on(const Handle(Geom2d_Curve) & c, const Handle(Geom_Surface) & s, double first, double last)
{
    BRepBuilderAPI_MakeEdge me(c, s, first, last);
    if (!me.IsDone())
        engine_failed(operation, "an edge of the bend zone could not be made");
    TopoDS_Edge e = me.Edge();
    BRepLib::BuildCurve3d(e, 1e-7);
    return e;
}

// One flat face of the zone carried onto its cylinder, with the images of
// its edges (by the original edge) for the standing faces.
struct wrapped_face {
    TopoDS_Face face;
    std::vector<std::pair<TopoDS_Edge, TopoDS_Edge>> edges;  // original, image
};

wrapped_face wrap_flat_face(const TopoDS_Face& flat, double h, const bend_frame& f)
{
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(flat));
    const plane_to_cylinder map(plane->Position(), f);
    Handle(Geom_CylindricalSurface) cylinder = f.cylinder_at(h);
    wrapped_face out;
    std::vector<TopoDS_Wire> wires;
    for (TopExp_Explorer w(flat, TopAbs_WIRE); w.More(); w.Next()) {
        BRepBuilderAPI_MakeWire mw;
        for (BRepTools_WireExplorer x(TopoDS::Wire(w.Current()), flat); x.More(); x.Next()) {
            double first = 0, last = 0;
            const TopoDS_Edge& original = x.Current();
            Handle(Geom2d_Curve) c = mapped_pcurve(original, flat, map, first, last);
            TopoDS_Edge image = edge_on(c, cylinder, first, last);
            image.Orientation(original.Orientation());
            out.edges.emplace_back(original, image);
            mw.Add(image);
        }
        if (!mw.IsDone())
            engine_failed(operation, "a loop of the bend zone does not close");
        TopoDS_Wire wire = mw.Wire();
        if (map.reverses())
            wire.Reverse();
        wires.push_back(wire);
    }
    // The outer loop finds its sense on the cylinder by itself; a hole's
    // loop keeps the sense the map gave it, which on a reversing map runs
    // the wrong way round: then the face is made again with the holes
    // turned.
    const auto make_face = [&](bool turn_holes) {
        BRepBuilderAPI_MakeFace mf(cylinder, wires.front(), true);
        for (std::size_t i = 1; i < wires.size(); ++i)
            mf.Add(turn_holes ? TopoDS::Wire(wires[i].Reversed()) : wires[i]);
        if (!mf.IsDone())
            engine_failed(operation, "a face of the bend zone could not be wrapped");
        return mf.Face();
    };
    out.face = make_face(false);
    if (wires.size() > 1 && !BRepCheck_Analyzer(out.face).IsValid())
        out.face = make_face(true);
    return out;
}

// The face standing between an edge's images on the two cylinders:
// straight across the thickness, so ruled; planar where it can be.
TopoDS_Face standing_face(const TopoDS_Edge& upper, const TopoDS_Edge& lower)
{
    TopoDS_Vertex u0, u1, l0, l1;
    TopExp::Vertices(upper, u0, u1, true);
    TopExp::Vertices(lower, l0, l1, true);
    BRepBuilderAPI_MakeWire mw;
    mw.Add(upper);
    mw.Add(BRepBuilderAPI_MakeEdge(BRep_Tool::Pnt(u1), BRep_Tool::Pnt(l1)).Edge());
    mw.Add(TopoDS::Edge(lower.Reversed()));
    mw.Add(BRepBuilderAPI_MakeEdge(BRep_Tool::Pnt(l0), BRep_Tool::Pnt(u0)).Edge());
    if (mw.IsDone()) {
        BRepBuilderAPI_MakeFace planar(mw.Wire(), true);
        if (planar.IsDone())
            return planar.Face();
    }
    return BRepFill::Face(upper, lower);
}

struct flat_levels {
    double upper = -1e300, lower = 1e300;
};

// The heights of the plate's flat faces; every face of a plate is either
// flat (normal along n) or standing (its surface contains lines along n).
flat_levels levels_of(const TopoDS_Shape& piece, const bend_frame& f)
{
    flat_levels levels;
    for (TopExp_Explorer x(piece, TopAbs_FACE); x.More(); x.Next()) {
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(x.Current())));
        if (plane.IsNull() || !plane->Position().Direction().IsParallel(f.normal, 1e-9))
            continue;
        const double h = f.h_of(plane->Location());
        levels.upper = std::max(levels.upper, h);
        levels.lower = std::min(levels.lower, h);
    }
    return levels;
}

bool is_flat_at(const TopoDS_Face& face, double h, const bend_frame& f)
{
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    return !plane.IsNull() && plane->Position().Direction().IsParallel(f.normal, 1e-9) &&
           std::abs(f.h_of(plane->Location()) - h) < join_tolerance;
}

double area_of(const TopoDS_Shape& face)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

// The piece of the plate between the two cutting planes, wrapped onto the
// cylinders. history records each original face's image.
TopoDS_Shape wrap_zone(const TopoDS_Shape& piece, const bend_frame& f, BRepTools_History& history)
{
    const flat_levels levels = levels_of(piece, f);
    const double thickness = levels.upper - levels.lower;
    if (!(thickness > join_tolerance))
        engine_failed(operation, "the body is not a plate across the bend axis");
    if (f.radius - levels.upper <= join_tolerance || f.radius - levels.lower <= join_tolerance)
        engine_failed(operation, "the bend radius is smaller than the plate's distance from the neutral surface");

    std::vector<TopoDS_Face> upper, lower;
    double upper_area = 0, lower_area = 0;
    for (TopExp_Explorer x(piece, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& face = TopoDS::Face(x.Current());
        if (is_flat_at(face, levels.upper, f)) {
            upper.push_back(face);
            upper_area += area_of(face);
        } else if (is_flat_at(face, levels.lower, f)) {
            lower.push_back(face);
            lower_area += area_of(face);
        }
    }
    // A plate is its upper face drawn across the thickness; anything else
    // (a step, a countersink) cannot be wrapped this way.
    double volume = 0;
    centroid_of(piece, &volume);
    const double prism = upper_area * thickness;
    // The volume is integrated; with the side faces of a developed curve (a
    // relief notch crossing the zone) it comes only to about 1e-7 of the
    // prism, while a step or a countersink is off by far more than 1e-6.
    if (std::abs(lower_area - upper_area) > 1e-7 * upper_area || std::abs(volume - prism) > 1e-6 * prism)
        engine_failed(operation, "the body is not a plate of even thickness in the bend zone");

    TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
    TopExp::MapShapesAndAncestors(piece, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);

    BRepBuilderAPI_Sewing sewing(join_tolerance);
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> images;
    for (const TopoDS_Face& face : lower) {
        wrapped_face w = wrap_flat_face(face, levels.lower, f);
        sewing.Add(w.face);
        images.emplace_back(face, w.face);
    }
    Handle(Geom_CylindricalSurface) lower_cylinder = f.cylinder_at(levels.lower);
    for (const TopoDS_Face& face : upper) {
        wrapped_face w = wrap_flat_face(face, levels.upper, f);
        sewing.Add(w.face);
        images.emplace_back(face, w.face);
        const plane_to_cylinder map(Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face))->Position(), f);
        for (const auto& [original, image] : w.edges) {
            double first = 0, last = 0;
            Handle(Geom2d_Curve) c = mapped_pcurve(original, face, map, first, last);
            const TopoDS_Face side =
                standing_face(TopoDS::Edge(image.Oriented(TopAbs_FORWARD)), edge_on(c, lower_cylinder, first, last));
            sewing.Add(side);
            for (const TopoDS_Shape& g : faces_of_edge.FindFromKey(original))
                if (!g.IsSame(face))
                    images.emplace_back(g, side);
            images.emplace_back(original, image);
        }
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    TopExp_Explorer shell(sewn, TopAbs_SHELL);
    if (!shell.More())
        engine_failed(operation, "the wrapped bend zone does not close");
    BRepBuilderAPI_MakeSolid ms(TopoDS::Shell(shell.Current()));
    if (!ms.IsDone())
        engine_failed(operation, "the wrapped bend zone does not close");
    TopoDS_Solid solid = ms.Solid();
    BRepLib::OrientClosedSolid(solid);
    for (const auto& [original, image] : images)
        history.AddModified(original, sewing.IsModified(image) ? sewing.Modified(image) : image);
    return solid;
}

// The shapes that `input` became after the stages, in order.
TopTools_ListOfShape follow(const TopoDS_Shape& input, const std::vector<Handle(BRepTools_History)>& stages)
{
    TopTools_ListOfShape current;
    current.Append(input);
    for (const Handle(BRepTools_History) & stage : stages) {
        TopTools_ListOfShape next;
        for (const TopoDS_Shape& s : current) {
            if (stage->IsRemoved(s))
                continue;
            const TopTools_ListOfShape& modified = stage->Modified(s);
            if (modified.IsEmpty())
                next.Append(s);
            else
                for (const TopoDS_Shape& m : modified)
                    next.Append(m);
        }
        current = next;
    }
    return current;
}

Handle(BRepTools_History) composed(const TopoDS_Shape& input, const std::vector<Handle(BRepTools_History)>& stages)
{
    Handle(BRepTools_History) out = new BRepTools_History;
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape shapes;
        TopExp::MapShapes(input, kind, shapes);
        for (int i = 1; i <= shapes.Extent(); ++i)
            for (const TopoDS_Shape& s : follow(shapes(i), stages))
                if (!s.IsSame(shapes(i)) && s.ShapeType() == kind)
                    out->AddModified(shapes(i), s);
    }
    return out;
}

int solid_count(const TopoDS_Shape& s)
{
    int n = 0;
    for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next())
        ++n;
    return n;
}

void check_arguments(const bend_frame& f, const SPAunit_vector& axis, const SPAunit_vector& bend_direction,
                     double width, bool centred, int num_points)
{
    if (axis.len() < 0.5 || bend_direction.len() < 0.5)
        sys_error(KERN_BAD_ARGUMENT, "the bend axis or direction has no length");
    if (std::abs(axis % bend_direction) > 1e-9)
        sys_error(KERN_BAD_ARGUMENT, "the bend direction must be at right angles to the bend axis");
    if (!(f.radius > 0))
        sys_error(KERN_BAD_ARGUMENT, "the bend radius must be positive");
    if (!(f.angle > 0 && f.angle < 2 * M_PI))
        sys_error(KERN_BAD_ARGUMENT, "the bend angle must lie between 0 and a full turn");
    if (width > 0 || centred || num_points > 0)
        sys_error(KERN_NOT_AVAILABLE, "bends of limited width, centred bends and bend regions are not available");
}

void bend(BODY* body, bend_frame f)
{
    body_operand op;
    export_operand(body, body, op);
    const TopoDS_Shape& whole = occ_native(op.shape);
    const int solids_before = solid_count(whole);
    if (solids_before == 0)
        engine_failed(operation, "the body has no solid to bend");

    Bnd_Box box;
    BRepBndLib::Add(whole, box);
    const double size = std::sqrt(box.SquareExtent()) + f.zone_length() + 1.0;
    const gp_Pnt zone_end = f.root.Translated(gp_Vec(f.along) * f.zone_length());

    // A cut only where the body reaches across: a strip that starts at the
    // root (as a bend's own strip does) is not cut along its end face.
    double s_min = HUGE_VAL, s_max = -HUGE_VAL;
    for (const gp_Pnt& corner : box_corners(box)) {
        s_min = std::min(s_min, f.s_of(corner));
        s_max = std::max(s_max, f.s_of(corner));
    }
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(whole);
    if (s_min < -join_tolerance)
        tools.Append(cutting_face(f.root, f.along, size));
    if (s_max > f.zone_length() + join_tolerance)
        tools.Append(cutting_face(zone_end, f.along, size));
    TopoDS_Shape cut = whole;
    std::vector<Handle(BRepTools_History)> stages;
    if (!tools.IsEmpty()) {
        splitter.SetArguments(arguments);
        splitter.SetTools(tools);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors())
            engine_failed(operation, "the body could not be cut at the ends of the bend zone");
        cut = splitter.Shape();
        stages.push_back(splitter.History());
    }

    // Each piece lies in one slab, so its centroid tells which.
    BRepTools_History wrapping;
    TopTools_ListOfShape pieces;
    BRepBuilderAPI_Transform turn(f.rigid_motion());
    TopoDS_Compound moved;
    BRep_Builder builder;
    builder.MakeCompound(moved);
    bool has_zone = false, has_moved = false;
    for (TopExp_Explorer x(cut, TopAbs_SOLID); x.More(); x.Next()) {
        const double s = f.s_of(centroid_of(x.Current()));
        if (s < 0) {
            pieces.Append(x.Current());
        } else if (s <= f.zone_length()) {
            pieces.Append(wrap_zone(x.Current(), f, wrapping));
            has_zone = true;
        } else {
            builder.Add(moved, x.Current());
            has_moved = true;
        }
    }
    if (!has_zone)
        engine_failed(operation, "the bend zone does not cross the body");
    stages.push_back(new BRepTools_History(wrapping));
    if (has_moved) {
        TopTools_ListOfShape moved_arguments;
        moved_arguments.Append(moved);
        turn.Perform(moved, true);
        stages.push_back(new BRepTools_History(moved_arguments, turn));
        for (TopExp_Explorer x(turn.Shape(), TopAbs_SOLID); x.More(); x.Next())
            pieces.Append(x.Current());
    }

    TopoDS_Shape joined = pieces.First();
    if (pieces.Extent() > 1) {
        BRepAlgoAPI_Fuse fuse;
        TopTools_ListOfShape first, rest;
        first.Append(pieces.First());
        for (auto it = std::next(pieces.begin()); it != pieces.end(); ++it)
            rest.Append(*it);
        fuse.SetArguments(first);
        fuse.SetTools(rest);
        fuse.SetFuzzyValue(join_tolerance);
        // The pieces only touch, in the cut faces they were split along:
        // gluing spares the search for faces that cross.
        fuse.SetGlue(BOPAlgo_GlueShift);
        fuse.Build();
        if (!fuse.IsDone() || fuse.HasErrors())
            engine_failed(operation, "the bent pieces could not be joined");
        stages.push_back(fuse.History());
        joined = fuse.Shape();
    }
    // The pieces of a standing face meet in one plane again.
    ShapeUpgrade_UnifySameDomain unify(joined, true, true, false);
    unify.Build();
    stages.push_back(unify.History());
    const TopoDS_Shape result = unify.Shape();

    if (solid_count(result) != solids_before || !BRepCheck_Analyzer(result).IsValid())
        engine_failed(operation, "the bent body is not a valid solid");
    adopt_engine_result(body, {&op}, occ_hold(result),
                        std::make_shared<Handle(BRepTools_History)>(composed(whole, stages)));
}

}  // namespace

outcome api_bend_entity(BODY* body, const SPAposition& neutral_root, const SPAunit_vector& axis,
                        const SPAunit_vector& bend_direction, double radius, double angle, double width,
                        bool f_center_bend, int num_points, SPAposition*, AcisOptions*)
{
    return api_run([&] {
        if (!is_BODY(body))
            sys_error(KERN_BAD_ARGUMENT, "no body to bend");
        bend_frame f;
        f.radius = radius;
        f.angle = angle;
        check_arguments(f, axis, bend_direction, width, f_center_bend, num_points);
        f.root = occ_point(neutral_root);
        f.axis = occ_direction(axis);
        f.normal = occ_direction(bend_direction);
        f.along = f.axis.Crossed(f.normal);
        try {
            bend(body, f);
        } catch (const Standard_Failure& e) {
            engine_failed(operation, e.GetMessageString());
        }
    });
}
