#include "platform/kernel/modeling/hole_loops.h"

#include "platform/kernel/bridge/occ_convert.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

namespace {

// Closer than this to an edge of the plate, a hole is left to the engine,
// which judges touching with the edges' own tolerances.
const double clearance = 10.0 * Precision::Confusion();

// The shape's one face when it is a single planar face and nothing else
// (no solid, no free edge); a null face otherwise.
TopoDS_Face lone_planar_face(const TopoDS_Shape& shape)
{
    if (shape.IsNull() || TopExp_Explorer(shape, TopAbs_SOLID).More())
        return {};
    TopExp_Explorer faces(shape, TopAbs_FACE);
    if (!faces.More())
        return {};
    const TopoDS_Face face = TopoDS::Face(faces.Current());
    faces.Next();
    if (faces.More())
        return {};
    TopTools_IndexedMapOfShape all_edges, face_edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, all_edges);
    TopExp::MapShapes(face, TopAbs_EDGE, face_edges);
    if (all_edges.Extent() != face_edges.Extent() || BRepAdaptor_Surface(face, false).GetType() != GeomAbs_Plane)
        return {};
    return face;
}

// The side the face's material faces, its orientation taken into account.
gp_Dir face_normal(const TopoDS_Face& face)
{
    const gp_Ax3 frame = BRepAdaptor_Surface(face, false).Plane().Position();
    gp_Dir normal = frame.XDirection().Crossed(frame.YDirection());
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return normal;
}

bool same_plane(const TopoDS_Face& a, const TopoDS_Face& b)
{
    const gp_Pln pa = BRepAdaptor_Surface(a, false).Plane();
    const gp_Pln pb = BRepAdaptor_Surface(b, false).Plane();
    return pa.Axis().IsParallel(pb.Axis(), Precision::Angular()) && pa.Distance(pb.Location()) < Precision::Confusion();
}

Bnd_Box box_of(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    box.Enlarge(clearance);
    return box;
}

// The face's single boundary, or a null wire when it has holes.
TopoDS_Wire single_boundary(const TopoDS_Face& face)
{
    TopoDS_Iterator wires(face);
    if (!wires.More() || wires.Value().ShapeType() != TopAbs_WIRE)
        return {};
    const TopoDS_Wire wire = TopoDS::Wire(wires.Value());
    wires.Next();
    return wires.More() ? TopoDS_Wire() : wire;
}

// A point of the wire: the middle of its first edge.
bool point_on(const TopoDS_Wire& wire, gp_Pnt& point)
{
    TopExp_Explorer edges(wire, TopAbs_EDGE);
    if (!edges.More())
        return false;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edges.Current()), first, last);
    if (curve.IsNull())
        return false;
    point = curve->Value(0.5 * (first + last));
    const TopLoc_Location& where = edges.Current().Location();
    if (!where.IsIdentity())
        point.Transform(where.Transformation());
    return true;
}

}  // namespace

bool subtract_holes_as_loops(const body_operand& blank, const std::vector<body_operand>& tools, engine_shape& result,
                             engine_history& history)
{
    // The engine orders several new loops, or a new loop among old ones, its
    // own way; only a first hole's place (after the boundary) is known.
    if (tools.size() != 1)
        return false;
    const TopoDS_Face plate = lone_planar_face(occ_native(blank.shape));
    const TopoDS_Face tool = lone_planar_face(occ_native(tools.front().shape));
    if (plate.IsNull() || tool.IsNull() || single_boundary(plate).IsNull() || !same_plane(plate, tool))
        return false;
    const TopoDS_Wire hole = single_boundary(tool);
    if (hole.IsNull())
        return false;
    const Bnd_Box hole_box = box_of(hole);
    for (TopExp_Explorer e(plate, TopAbs_EDGE); e.More(); e.Next())
        if (!hole_box.IsOut(box_of(e.Current())))
            return false;
    // Clear of every edge of the plate, the whole boundary lies on the side
    // of them where one of its points does.
    gp_Pnt probe;
    if (!point_on(hole, probe) || BRepClass_FaceClassifier(plate, probe, Precision::Confusion()).State() != TopAbs_IN)
        return false;

    // The same surface, place and orientation; the plate's boundary, then
    // the hole's run the other way round the plate's normal.
    TopoDS_Face holed = TopoDS::Face(plate.EmptyCopied());
    BRep_Builder builder;
    for (TopoDS_Iterator w(plate); w.More(); w.Next())
        builder.Add(holed, w.Value());
    const bool same_side = face_normal(tool).Dot(face_normal(plate)) > 0.0;
    builder.Add(holed, same_side ? hole.Reversed() : TopoDS_Shape(hole));
    TopoDS_Compound made;
    builder.MakeCompound(made);
    builder.Add(made, holed);

    Handle(BRepTools_History) changes = new BRepTools_History;
    changes->AddModified(plate, holed);
    changes->Remove(tool);
    result = occ_hold(made);
    history = std::make_shared<Handle(BRepTools_History)>(changes);
    return true;
}
