/*
 * Builds the sample parts the exchange tests send through the translators, writes them as STEP or
 * IGES files with Open CASCADE directly, and measures shapes and files for comparison. The bent
 * plate is the base of the named plate and the bracket assembly. Face indices taken by functions
 * here count from 0 in the order of TopExp::MapShapes, whose maps count from 1, hence the + 1 at
 * each lookup.
 */
#include "test_shapes.h"

#include "exchange/translator/file_kind.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace exchange_testing {

// The exact volume by formula, independent of the modeller. The profile is two straight legs plus
// a quarter ring between radii r and r + t; it is multiplied by the width, and the two round
// holes, each t deep, are taken off.
double BentPlate::volume()
{
    const double pi = std::numbers::pi;
    const double t = thickness;
    const double r = inner_radius;
    const double profile_area = flat_leg * t + rising_leg * t + pi / 4.0 * ((r + t) * (r + t) - r * r);
    const double holes = pi * (flat_hole_radius * flat_hole_radius + rising_hole_radius * rising_hole_radius) * t;
    return profile_area * width - holes;
}

TranslatedBody named_coloured_plate()
{
    TranslatedBody body;
    body.name = "Side panel";
    body.colour = RgbColour{0.25, 0.5, 0.75};
    // The key is a face index into the shape set below, so it holds only as long as
    // make_bent_plate() yields its faces in the same order.
    body.face_colours[named_plate_yellow_face] = RgbColour{1.0, 1.0, 0.0};
    body.shape = make_bent_plate();
    return body;
}

ShapeHandle make_bent_plate()
{
    const double t = BentPlate::thickness;
    const double r = BentPlate::inner_radius;
    const double a = BentPlate::flat_leg;
    const double b = BentPlate::rising_leg;
    const double w = BentPlate::width;
    // Sine and cosine of 45 degrees, which place the middle point of each bend arc.
    const double c45 = std::sqrt(0.5);
    // Profile in the XZ plane; the bend centre is at (a, t + r).
    auto p = [](double x, double z) { return gp_Pnt(x, 0.0, z); };
    // The outer arc has radius r + t and runs from straight below the bend centre to straight
    // right of it. The inner arc has radius r and is listed the other way round, because the
    // outline comes back along the inside.
    const gp_Pnt outer_start = p(a, 0), outer_mid = p(a + (r + t) * c45, t + r - (r + t) * c45),
                 outer_end = p(a + r + t, t + r);
    const gp_Pnt inner_start = p(a + r, t + r), inner_mid = p(a + r * c45, t + r - r * c45), inner_end = p(a, t);

    // The outline is closed edge by edge, each starting where the last one ended; MakeWire can
    // only add an edge that touches the wire so far.
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(p(0, 0), outer_start));
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(outer_start, outer_mid, outer_end).Value()));
    wire.Add(BRepBuilderAPI_MakeEdge(outer_end, p(a + r + t, t + r + b)));
    wire.Add(BRepBuilderAPI_MakeEdge(p(a + r + t, t + r + b), p(a + r, t + r + b)));
    wire.Add(BRepBuilderAPI_MakeEdge(p(a + r, t + r + b), inner_start));
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(inner_start, inner_mid, inner_end).Value()));
    wire.Add(BRepBuilderAPI_MakeEdge(inner_end, p(0, t)));
    wire.Add(BRepBuilderAPI_MakeEdge(p(0, t), p(0, 0)));
    const TopoDS_Shape plate = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire()), gp_Vec(0, w, 0));

    // Each drill starts 1 before the sheet and is t + 2 long, so it sticks out by 1 on both sides.
    // Ending flush with a face would leave the cut with coinciding surfaces.
    const TopoDS_Shape flat_hole =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(15, w / 2, -1), gp_Dir(0, 0, 1)), BentPlate::flat_hole_radius, t + 2);
    const TopoDS_Shape rising_hole = BRepPrimAPI_MakeCylinder(
        gp_Ax2(gp_Pnt(a + r - 1, w / 2, t + r + b / 2), gp_Dir(1, 0, 0)), BentPlate::rising_hole_radius, t + 2);
    const TopoDS_Shape once = BRepAlgoAPI_Cut(plate, flat_hole);
    return ShapeHandle(BRepAlgoAPI_Cut(once, rising_hole));
}

// A null shape gives the default ShapeMeasure.
ShapeMeasure measure(const ShapeHandle& shape)
{
    ShapeMeasure m;
    if (shape.is_null())
        return m;
    GProp_GProps volume;
    BRepGProp::VolumeProperties(shape.get(), volume);
    m.volume = volume.Mass();
    GProp_GProps area;
    BRepGProp::SurfaceProperties(shape.get(), area);
    m.area = area.Mass();
    // The map holds a face shared by two solids once, where an explorer would meet it twice.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape.get(), TopAbs_FACE, faces);
    m.faces = faces.Extent();
    for (TopExp_Explorer e(shape.get(), TopAbs_SOLID); e.More(); e.Next())
        ++m.solids;
    // The centre is that of the bounding box, not the centre of mass. Any margin the box adds
    // evenly on both sides cancels out in the middle.
    Bnd_Box box;
    BRepBndLib::Add(shape.get(), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    m.centre[0] = (x0 + x1) / 2;
    m.centre[1] = (y0 + y1) / 2;
    m.centre[2] = (z0 + z1) / 2;
    return m;
}

// Copying each face separately gives it edges of its own, so neighbours no longer share any and
// the result is an unconnected set. left_out counts from 0: 2 skips map(3), and -1 skips none.
ShapeHandle loose_faces_of(const ShapeHandle& shape, int left_out)
{
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape.get(), TopAbs_FACE, map);
    for (int i = 1; i <= map.Extent(); ++i)
        if (i != left_out + 1)
            builder.Add(faces, BRepBuilderAPI_Copy(map(i)).Shape());
    return ShapeHandle(faces);
}

// The centre of mass of the face's surface, which for a curved face need not lie on it. face_index
// must be from 0 to the number of faces less one.
std::array<double, 3> face_centre(const ShapeHandle& shape, int face_index)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape.get(), TopAbs_FACE, faces);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(faces(face_index + 1), props);
    const gp_Pnt centre = props.CentreOfMass();
    return {centre.X(), centre.Y(), centre.Z()};
}

void write_plain_step(const ShapeHandle& shape, const std::string& path, const char* unit)
{
    // Init registers the write.step settings, so it has to come before they are set. The settings
    // belong to the whole process and stay in force for later writers.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.unit", unit);
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    STEPControl_Writer writer;
    writer.Transfer(shape.get(), STEPControl_AsIs);
    if (writer.Write(path.c_str()) != IFSelect_RetDone)
        throw std::runtime_error("cannot write " + path);
}

void write_face_iges(const ShapeHandle& shape, const std::string& path)
{
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);  // mode 0: faces, no solid entities
    writer.AddShape(shape.get());
    // Completes the IGES model from the shapes added so far, so it follows AddShape and precedes
    // Write.
    writer.ComputeModel();
    if (!writer.Write(path.c_str()))
        throw std::runtime_error("cannot write " + path);
}

void write_bracket_assembly_step(const std::string& path)
{
    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());

    // One variable serves both AddShape and the face map below: a sub-shape is found by identity,
    // and a face of a second make_bent_plate() would not belong to this part.
    const TopoDS_Shape bracket = make_bent_plate().get();
    // false keeps the plate a single part. A cut can return a compound, which would otherwise be
    // broken up into an assembly.
    const TDF_Label part = shapes->AddShape(bracket, false);
    TDataStd_Name::Set(part, "Bracket");
    colours->SetColor(part, Quantity_Color(1, 0, 0, Quantity_TOC_RGB), XCAFDoc_ColorSurf);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(bracket, TopAbs_FACE, faces);
    colours->SetColor(shapes->AddSubShape(part, faces(1)), Quantity_Color(0, 0, 1, Quantity_TOC_RGB),
                      XCAFDoc_ColorSurf);

    const TDF_Label frame = shapes->NewShape();
    TDataStd_Name::Set(frame, "Frame");
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(100, 0, 0));
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), std::numbers::pi / 2);
    gp_Trsf lifted;
    lifted.SetTranslation(gp_Vec(0, 200, 0));
    // Both components refer to the same part label, so name and colours are stored once and shared
    // by the two instances.
    shapes->AddComponent(frame, part, TopLoc_Location(moved));
    // The right-hand factor acts first: (100, 0, 0) is turned to (0, 100, 0) and then moved to (0,
    // 300, 0).
    shapes->AddComponent(frame, part, TopLoc_Location(lifted * turned));
    // Rebuilds the assembly's own shape from its components, which have to be in place before
    // this.
    shapes->UpdateAssemblies();

    STEPCAFControl_Writer writer;
    // Set after the writer is made, because its constructor registers the STEP settings.
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    const bool ok = writer.Transfer(document) && writer.Write(path.c_str()) == IFSelect_RetDone;
    // The application keeps an open document, so it is closed before a failure is thrown.
    XCAFApp_Application::GetApplication()->Close(document);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

// The path decides the reader: whatever file_kind_of does not call IGES is read as STEP. An
// unreadable file throws, so it cannot pass for an empty shape.
ShapeMeasure measure_file(const std::string& path)
{
    const bool iges = file_kind_of(path) == FileKind::iges;
    TopoDS_Shape shape;
    if (iges) {
        IGESControl_Controller::Init();
        IGESControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("cannot read " + path);
        reader.TransferRoots();
        shape = reader.OneShape();
    } else {
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("cannot read " + path);
        reader.TransferRoots();
        // Several roots come back as one compound, so measure() covers everything that was
        // transferred.
        shape = reader.OneShape();
    }
    return measure(ShapeHandle(shape));
}

}  // namespace exchange_testing
