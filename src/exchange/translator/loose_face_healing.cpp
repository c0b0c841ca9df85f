/*
 * Sews faces that belong to no solid into shells, turns the closed ones into solids, and replaces
 * swept surfaces by elementary ones where they match. The constructor does all the work;
 * afterwards face_after leads from an input face to its successor, so that colours can follow.
 * heal_loose_faces applies this to a finished body and renumbers its face colours.
 */
#include "exchange/translator/loose_face_healing.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SweptSurface.hxx>
#include <ShapeCustom.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

namespace {

// Gaps that writers leave between neighbouring faces are a few microns at
// most; sheet thicknesses start at a tenth of a millimetre, so 1e-3 mm joins
// the gaps without merging real features.
constexpr double sewing_tolerance = 1e-3;

// Trimmed surfaces are peeled off first, in a loop as they may be nested; otherwise a trimmed
// extrusion would not be seen as swept.
bool is_swept(const TopoDS_Face& face)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface))
        surface = trimmed->BasisSurface();
    return !Handle(Geom_SweptSurface)::DownCast(surface).IsNull();
}

// The face on an analytic surface when its swept surface is one; null when
// it stays as it is.
TopoDS_Face analytic_face(const TopoDS_Face& face)
{
    if (!is_swept(face))
        return {};
    const TopoDS_Shape upgraded = ShapeCustom::SweptToElementary(face);
    // Only a single face that is no longer swept counts as upgraded; anything else leaves the
    // original in use.
    if (upgraded.IsNull() || upgraded.ShapeType() != TopAbs_FACE || is_swept(TopoDS::Face(upgraded)))
        return {};
    return TopoDS::Face(upgraded);
}

}  // namespace

struct LooseFaceHealing::Data {
    BRepBuilderAPI_Sewing sewing{sewing_tolerance};
    TopTools_DataMapOfShapeShape analytic;  // input face -> face on the analytic surface
    TopoDS_Shape result;
};

// A single solid anywhere in the shape is enough to leave the whole of it alone, loose faces
// included.
bool LooseFaceHealing::needed(const TopoDS_Shape& shape)
{
    return TopExp_Explorer(shape, TopAbs_FACE).More() && !TopExp_Explorer(shape, TopAbs_SOLID).More();
}

LooseFaceHealing::LooseFaceHealing(const TopoDS_Shape& shape) : data_(std::make_unique<Data>())
{
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        const TopoDS_Face analytic = analytic_face(face);
        if (analytic.IsNull()) {
            data_->sewing.Add(face);
            continue;
        }
        // Sewing gets the analytic face and never sees the input one, so this entry is the only
        // link between them for face_after.
        data_->analytic.Bind(face, analytic);
        data_->sewing.Add(analytic);
        ++surfaces_made_analytic_;
    }
    // Must follow the last Add and come before the result or the modified faces are asked for.
    data_->sewing.Perform();
    const TopoDS_Shape sewn = data_->sewing.SewedShape();

    BRep_Builder builder;
    TopoDS_Compound healed;
    builder.MakeCompound(healed);
    for (TopExp_Explorer e(sewn, TopAbs_SHELL); e.More(); e.Next()) {
        const TopoDS_Shell& shell = TopoDS::Shell(e.Current());
        TopoDS_Shape solid;
        // Only a closed shell can bound a solid. SolidFromShell also orients it so that the
        // material lies inside; an open shell, or one that gives no solid, is kept as a shell.
        if (BRep_Tool::IsClosed(shell))
            solid = ShapeFix_Solid().SolidFromShell(shell);
        if (!solid.IsNull()) {
            builder.Add(healed, solid);
            ++solids_made_;
        } else {
            builder.Add(healed, shell);
        }
    }
    // Faces that found no neighbour to be sewn to.
    for (TopExp_Explorer e(sewn, TopAbs_FACE, TopAbs_SHELL); e.More(); e.Next())
        builder.Add(healed, e.Current());
    // Curves beside the faces are kept as they were.
    for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next())
        builder.Add(healed, e.Current());
    // A single result stands on its own rather than in a compound of one.
    TopoDS_Iterator items(healed);
    // Holds for no items or several; exactly one item replaces it below.
    data_->result = healed;
    if (items.More()) {
        const TopoDS_Shape first = items.Value();
        items.Next();
        if (!items.More())
            data_->result = first;
    }
}

LooseFaceHealing::~LooseFaceHealing() = default;

const TopoDS_Shape& LooseFaceHealing::result() const { return data_->result; }

// Follows up to two replacements, input face to analytic face and that to sewn face. A face that
// neither step changed comes back as it is.
TopoDS_Face LooseFaceHealing::face_after(const TopoDS_Face& face) const
{
    const TopoDS_Shape* analytic = data_->analytic.Seek(face);
    const TopoDS_Face& sewn = analytic != nullptr ? TopoDS::Face(*analytic) : face;
    if (data_->sewing.IsModified(sewn))
        return TopoDS::Face(data_->sewing.Modified(sewn));
    return sewn;
}

// Returns the number of solids made. At 0 the body is untouched, even if some of its faces could
// have been sewn into an open shell.
int heal_loose_faces(TranslatedBody& body)
{
    if (body.shape.is_null() || !LooseFaceHealing::needed(body.shape.get()))
        return 0;
    LooseFaceHealing healing(body.shape.get());
    if (healing.solids_made() == 0)
        return 0;
    TopTools_IndexedMapOfShape faces_before;
    TopExp::MapShapes(body.shape.get(), TopAbs_FACE, faces_before);
    TopTools_IndexedMapOfShape faces_after;
    TopExp::MapShapes(healing.result(), TopAbs_FACE, faces_after);
    std::map<int, RgbColour> colours_after;
    for (const auto& [index, colour] : body.face_colours) {
        if (index < 0 || index >= faces_before.Extent())
            continue;
        // Turns a 0-based index into the map's 1-based one and back: index 2 is face 3 before
        // healing, and if its successor is face 5 afterwards, the colour goes under 4. FindIndex
        // gives 0 for a face not in the result, whose colour is then dropped.
        const int after = faces_after.FindIndex(healing.face_after(TopoDS::Face(faces_before(index + 1))));
        if (after > 0)
            colours_after[after - 1] = colour;
    }
    body.face_colours = std::move(colours_after);
    body.shape = ShapeHandle(healing.result());
    return healing.solids_made();
}
