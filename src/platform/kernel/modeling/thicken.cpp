/*
 * Grows a sheet body into a solid, or makes a parallel free face from a single face, with the
 * engine's offset algorithm. The sheet is exported to an engine shape, offset with its history
 * recorded, held against the caller's box and adopted back into the same body. The history ties
 * the old faces, edges and vertices to their successors, so every route has to end with one that
 * leads from the exported sheet to the final shape. Offset, fusion and box check all come before
 * the adoption, so a failure in them ends the call before the body is rebuilt.
 */
#include "platform/kernel/modeling/thicken.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools_History.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>

namespace {

// Codes without a wording of their own fall to the default, which keeps the engine's number in the
// message.
std::string offset_error(BRepOffset_Error e)
{
    switch (e) {
    case BRepOffset_BadNormalsOnGeometry:
        return "the surface normals are not defined everywhere";
    case BRepOffset_C0Geometry:
        return "a surface is not smooth (C0)";
    case BRepOffset_NotConnectedShell:
        return "the sheet is not connected";
    case BRepOffset_CannotTrimEdges:
        return "the offset edges cannot be trimmed";
    case BRepOffset_CannotFuseVertices:
        return "the offset vertices cannot be joined";
    case BRepOffset_CannotExtentEdge:
        return "an offset edge cannot be extended";
    case BRepOffset_UserBreak:
        return "interrupted";
    default:
        return "the engine could not offset the sheet (error " + std::to_string(static_cast<int>(e)) + ")";
    }
}

// Offsets (thickening: into a solid) and reports the history.
struct offset_run {
    TopoDS_Shape shape;
    Handle(BRepTools_History) history;
};

// Without failure, an offset that does not succeed raises an error. With it, the engine's code is
// stored there and an empty run comes back, so the caller must look at the code before using the
// shape or history. A successful run leaves *failure as it was, and an engine exception raises an
// error in both cases.
offset_run offset(const TopoDS_Shape& s, double distance, bool thickening, const char* what,
                  BRepOffset_Error* failure = nullptr)
{
    BRepOffset_MakeOffset mo;
    try {
        // The intersection join extends neighbouring faces until they meet instead of rounding the
        // gap between them; the last flag chooses between a closed solid and a moved sheet.
        mo.Initialize(s, distance, 1e-6, BRepOffset_Skin, false, false, GeomAbs_Intersection, thickening);
        mo.MakeOffsetShape();
    } catch (const Standard_Failure& f) {
        engine_failed(what, f.GetMessageString());
    }
    if (!mo.IsDone()) {
        if (failure != nullptr) {
            *failure = mo.Error();
            return {};
        }
        engine_failed(what, offset_error(mo.Error()));
    }
    // The history is collected from mo while it still exists; callers get only the shape and this
    // record.
    TopTools_ListOfShape arguments;
    arguments.Append(s);
    return {mo.Shape(), new BRepTools_History(arguments, mo)};
}

// The successors of a sheet's faces, edges and vertices in the fusion of
// its two half thickenings: through each half, then through the fusion.
Handle(BRepTools_History) fused_halves_history(const TopoDS_Shape& sheet, const offset_run& front,
                                               const offset_run& back, BRepAlgoAPI_Fuse& fuse)
{
    Handle(BRepTools_History) joined = new BRepTools_History;
    // An empty list of modified shapes has two meanings: a removed shape has no successor, while
    // an untouched one is its own and must be carried to the next stage.
    auto successors = [](const TopTools_ListOfShape& modified, bool removed, const TopoDS_Shape& s) {
        TopTools_ListOfShape out = modified;
        if (out.IsEmpty() && !removed)
            out.Append(s);
        return out;
    };
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape inputs;
        TopExp::MapShapes(sheet, kind, inputs);
        for (int i = 1; i <= inputs.Extent(); ++i) {
            const TopoDS_Shape& input = inputs(i);
            for (const offset_run* half : {&front, &back}) {
                const TopTools_ListOfShape middles =
                    successors(half->history->Modified(input), half->history->IsRemoved(input), input);
                // Each successor in a half is followed into the fusion, so a face split there gets
                // several entries. A shape that comes through as itself needs no entry, and one of
                // another kind is no successor.
                for (const TopoDS_Shape& middle : middles)
                    for (const TopoDS_Shape& last : successors(fuse.Modified(middle), fuse.IsDeleted(middle), middle))
                        if (!last.IsSame(input) && last.ShapeType() == kind)
                            joined->AddModified(input, last);
            }
        }
    }
    return joined;
}

// Both sides of a sheet whose offset surface cannot be offset once more (a
// spline only C1 at its knots offsets into a C0 surface): each half grows
// from the sheet itself, and the two halves are fused along it.
offset_run thicken_in_halves(const TopoDS_Shape& sheet, double thickness)
{
    // With thickness 4 the halves grow by +2 and -2, both from the same sheet, which gives them
    // the common boundary to be joined along.
    const offset_run front = offset(sheet, thickness / 2, true, "thicken");
    const offset_run back = offset(sheet, -thickness / 2, true, "thicken");
    BRepAlgoAPI_Fuse fuse(front.shape, back.shape);
    if (!fuse.IsDone())
        engine_failed("thicken", "the two halves of the wall could not be joined");
    return {fuse.Shape(), fused_halves_history(sheet, front, back, fuse)};
}

// A body with any solid in it is turned away first. A wire body passes that test and is stopped by
// the second, since it has no face to grow.
void refuse_solids(const occ_shape& s)
{
    if (TopExp_Explorer x(occ_native(s), TopAbs_SOLID); x.More())
        sys_error(KERN_BAD_ARGUMENT, "only a sheet body can be thickened");
    if (TopExp_Explorer x(occ_native(s), TopAbs_FACE); !x.More())
        sys_error(KERN_BAD_ARGUMENT, "the body has no faces to thicken");
}

void check_box(const TopoDS_Shape& s, const SPAposition& low, const SPAposition& high)
{
    if (low.x() > high.x() || low.y() > high.y() || low.z() > high.z())
        return;  // no box given
    Bnd_Box b;
    BRepBndLib::Add(s, b);
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    // With the high corner at x = 10, a shape reaching 10.0000005 passes and one reaching 10.00001
    // fails.
    const double tol = 1e-6;
    if (x0 < low.x() - tol || y0 < low.y() - tol || z0 < low.z() - tol || x1 > high.x() + tol || y1 > high.y() + tol ||
        z1 > high.z() + tol)
        engine_failed("thicken", "the thickened body leaves the given box");
}

}  // namespace

outcome api_sheet_thicken(BODY* sheet, double thickness, bool both, const SPAposition& box_low,
                          const SPAposition& box_high, bool, AcisOptions*)
{
    API_BEGIN
    if (!is_BODY(sheet))
        sys_error(KERN_BAD_ARGUMENT, "no body");
    // A NaN compares false with everything and would slip past the size test, hence the separate
    // test for finite values. Negative values pass, as they choose the other side.
    if (!std::isfinite(thickness) || std::abs(thickness) < SPAresabs)
        sys_error(KERN_BAD_ARGUMENT, "the thickness is zero");
    // op must live until the adoption, which takes its address to match the result with the
    // exported body.
    body_operand op;
    export_operand(sheet, sheet, op);
    refuse_solids(op.shape);
    TopoDS_Shape start = occ_native(op.shape);
    Handle(BRepTools_History) history;
    offset_run grown;
    // With thickness 4 the sheet moves to -2 and grows by 4 from there, so the wall ends at +2.
    if (both) {
        // Move the sheet half way back first, then grow the whole thickness.
        offset_run back = offset(start, -thickness / 2, false, "thicken");
        // Has to start as no error, because offset writes to it only on failure.
        BRepOffset_Error failure = BRepOffset_NoError;
        grown = offset(back.shape, thickness, true, "thicken", &failure);
        // Only this failure has a second way. It begins again from the sheet as exported, so the
        // history of the moved sheet plays no part in it.
        if (failure == BRepOffset_C0Geometry) {
            grown = thicken_in_halves(start, thickness);
            history = grown.history;
        } else if (failure != BRepOffset_NoError) {
            engine_failed("thicken", offset_error(failure));
        } else {
            // The two steps are chained in the order they ran: sheet to moved sheet, then moved
            // sheet to solid. The solid's history alone knows nothing of the original faces.
            history = back.history;
            history->Merge(grown.history);
        }
    } else {
        grown = offset(start, thickness, true, "thicken");
        history = grown.history;
    }
    // Must stay ahead of the adoption, so that a result outside the box never reaches the body.
    check_box(grown.shape, box_low, box_high);
    adopt_engine_result(sheet, {&op}, occ_hold(grown.shape), std::make_shared<Handle(BRepTools_History)>(history));
    API_END
    return result;
}

outcome api_offset_face(FACE* given_face, double distance, FACE*& offset_face, AcisOptions*)
{
    API_BEGIN
    if (!is_FACE(given_face))
        sys_error(KERN_BAD_ARGUMENT, "no face");
    occ_shape face_shape;
    outcome r = api_face_to_occ(given_face, face_shape);
    // The inner call reports by outcome; its number and detail are raised again for this block to
    // return.
    if (!r.ok())
        sys_error(r.error_number(), r.error_info_ref());
    offset_run moved = offset(occ_native(face_shape), distance, false, "offset face");
    // The engine shape comes back as a whole body, which serves only as a carrier for the one face
    // wanted.
    BODY* holder = body_from_engine(occ_hold(moved.shape));
    SHELL* shell = holder->lump() != nullptr ? holder->lump()->shell() : nullptr;
    FACE* face = shell != nullptr ? shell->face() : nullptr;
    if (face == nullptr || face->next() != nullptr)
        engine_failed("offset face", "the offset is not one face");
    // Free the face from its temporary body, then drop the body.
    shell->set_face(nullptr);
    // Both links are cut, shell to face and face to shell, so that losing the holder does not take
    // the face with it.
    face->set_shell(nullptr);
    holder->lose();
    // Set last, so the caller's pointer keeps its value when an earlier step fails.
    offset_face = face;
    API_END
    return result;
}
