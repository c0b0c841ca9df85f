/*
 * Finds the curves where bodies, faces or a plane meet, or where a wire falls on a target, and
 * either returns them as a wire body or imprints them on the bodies. Operands are first exported
 * into the coordinates of one of the bodies, since the engine can only compare shapes placed in a
 * common frame. Intersections go through one section routine, while projection uses the engine's
 * projector and keeps the images in reach. Results without edges are an error for slicing, face
 * intersection and projection, but leave the two imprint calls with nothing to do.
 */
#include "platform/kernel/modeling/slicing.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/modeling/imprint_curves.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/modeling/wire_import.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <Message_Report.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepProj_Projection.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <sstream>

namespace {

// The curves where a and b meet (a plane when b is null).
TopoDS_Shape section(const TopoDS_Shape& a, const TopoDS_Shape* b, const gp_Pln* plane, const char* what)
{
    // Held by pointer because the operation is created inside the try block and read after it.
    // When b is null, plane must not be, as it is dereferenced. The false argument holds back the
    // calculation so that approximation can be switched on before Build.
    std::unique_ptr<BRepAlgoAPI_Section> op;
    try {
        op = b != nullptr ? std::make_unique<BRepAlgoAPI_Section>(a, *b, false)
                          : std::make_unique<BRepAlgoAPI_Section>(a, *plane, false);
        op->Approximation(true);
        op->Build();
    } catch (const Standard_Failure& f) {
        engine_failed(what, f.GetMessageString());
    }
    if (!op->IsDone() || op->HasErrors())
        engine_failed(what, engine_errors_in_words(op->GetReport()));
    return op->Shape();
}

// A section that finds nothing can still return a compound, so edges are looked for instead of a
// null shape. Contact at a single point yields no edge and counts as not meeting.
bool has_edges(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_EDGE).More(); }

// The listed faces of an operand as one compound.
TopoDS_Shape faces_from(const body_operand& op, ENTITY_LIST& faces)
{
    // The operand's index for a face must follow the same numbering as this map, which starts at
    // 1. That leaves 0 free to mark an entity that is not a face.
    TopTools_IndexedMapOfShape fmap;
    TopExp::MapShapes(occ_native(op.shape), TopAbs_FACE, fmap);
    TopoDS_Compound out;
    BRep_Builder b;
    b.MakeCompound(out);
    for (ENTITY* f : faces) {
        const int i = is_FACE(f) ? op.shape.index_of(f) : 0;
        if (i <= 0)
            sys_error(KERN_BAD_ARGUMENT, "a listed face is not a face of its body");
        b.Add(out, fmap(i));
    }
    return out;
}

// Curves found in the blank's coordinates, for the tool's own.
TopoDS_Shape into_own_coordinates(const TopoDS_Shape& curves, const body_operand& located)
{
    // The located shape carries the placement that took the tool into the blank's frame, and its
    // inverse takes the curves back. With a tool shifted by 10 along x, a curve at x = 12 returns
    // to x = 2.
    return curves.Moved(occ_native(located.shape).Location().Inverted());
}

}  // namespace

outcome api_planar_slice(BODY* body, const SPAposition& point, const SPAunit_vector& normal, BODY*& slice, AcisOptions*)
{
    return api_run([&] {
        // A proper unit vector has length 1, so a length under one half means that no direction
        // was given.
        if (normal.len() < 0.5)
            sys_error(KERN_BAD_ARGUMENT, "the slicing plane has no normal");
        body_operand op;
        export_operand(body, body, op);
        const gp_Pln plane(occ_point(point), occ_direction(normal));
        const TopoDS_Shape curves = section(occ_native(op.shape), nullptr, &plane, "planar slice");
        if (!has_edges(curves))
            sys_error(API_FAILED, "planar slice failed: the plane does not meet the body");
        slice = wire_body_from_engine(occ_hold(curves));
    });
}

outcome api_fafa_int(FACE* face1, FACE* face2, BODY*& wire, AcisOptions*)
{
    return api_run([&] {
        BODY* b1 = owning_body(face1);
        BODY* b2 = owning_body(face2);
        if (b1 == nullptr || b2 == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "both faces must belong to bodies");
        body_operand op1, op2;
        export_operand(b1, b1, op1);
        // The second body is placed in the first one's coordinates, so the returned wire is in the
        // frame of face1's body. Both faces may lie on one body, which is then exported twice.
        export_operand(b2, b1, op2);
        ENTITY_LIST l1, l2;
        l1.add(face1);
        l2.add(face2);
        const TopoDS_Shape f2 = faces_from(op2, l2);
        const TopoDS_Shape curves = section(faces_from(op1, l1), &f2, nullptr, "face intersection");
        if (!has_edges(curves))
            sys_error(API_FAILED, "face intersection failed: the faces do not meet");
        wire = wire_body_from_engine(occ_hold(curves));
    });
}

outcome api_imprint(BODY* tool, BODY* blank, AcisOptions*)
{
    return api_run([&] {
        if (!is_BODY(tool) || !is_BODY(blank) || tool == blank)
            sys_error(KERN_BAD_ARGUMENT, "the tool and the blank must be two bodies");
        body_operand blank_op, tool_op;
        export_operand(blank, blank, blank_op);
        export_operand(tool, blank, tool_op);
        TopoDS_Shape curves;
        // A tool without faces is taken as a wire: its own edges, already in the blank's
        // coordinates, are the curves to imprint, and the tool itself is left alone.
        const bool tool_is_wire = !TopExp_Explorer(occ_native(tool_op.shape), TopAbs_FACE).More();
        if (tool_is_wire)
            curves = occ_native(tool_op.shape);
        else
            curves = section(occ_native(blank_op.shape), &occ_native(tool_op.shape), nullptr, "imprint");
        if (!has_edges(curves))
            return;  // nothing meets: nothing to imprint
        // The curves are found once, before either body is imprinted, so both receive the same
        // ones.
        imprint_curves(blank, occ_hold(curves), "imprint");
        if (!tool_is_wire)
            imprint_curves(tool, occ_hold(into_own_coordinates(curves, tool_op)), "imprint");
    });
}

outcome api_selectively_imprint(BODY* tool, ENTITY_LIST& tool_faces, BODY* blank, ENTITY_LIST& blank_faces,
                                bool imprint_tool, ENTITY_LIST*, AcisOptions*)
{
    return api_run([&] {
        if (!is_BODY(tool) || !is_BODY(blank) || tool == blank)
            sys_error(KERN_BAD_ARGUMENT, "the tool and the blank must be two bodies");
        body_operand blank_op, tool_op;
        export_operand(blank, blank, blank_op);
        export_operand(tool, blank, tool_op);
        // The selection works only here: unlisted faces are not in the compounds and so produce no
        // curves. The imprinting below is given the whole bodies, not the listed faces.
        const TopoDS_Shape tool_part = faces_from(tool_op, tool_faces);
        const TopoDS_Shape curves = section(faces_from(blank_op, blank_faces), &tool_part, nullptr, "imprint");
        if (!has_edges(curves))
            return;
        imprint_curves(blank, occ_hold(curves), "imprint");
        if (imprint_tool)
            imprint_curves(tool, occ_hold(into_own_coordinates(curves, tool_op)), "imprint");
    });
}

outcome api_project_wire(BODY* wire, BODY* target, const SPAunit_vector& direction, double distance, AcisOptions*)
{
    return api_run([&] {
        if (!is_BODY(wire) || !is_BODY(target))
            sys_error(KERN_BAD_ARGUMENT, "the wire and the target must be bodies");
        // Written as a negated comparison so that a distance that is not a number is refused too.
        // The length check matters because gp_Dir throws on a zero vector, and it is built outside
        // the try block below.
        if (direction.len() < 0.5 || !(distance > 0))
            sys_error(KERN_BAD_ARGUMENT, "no projection direction or distance");
        body_operand target_op, wire_op;
        export_operand(target, target, target_op);
        export_operand(wire, target, wire_op);
        const gp_Dir d(direction.x(), direction.y(), direction.z());
        TopoDS_Compound kept;
        BRep_Builder b;
        b.MakeCompound(kept);
        try {
            // The projector works along the whole line of the direction, behind the wire as well
            // as ahead, and can give several images, such as the top and bottom of a plate.
            BRepProj_Projection projection(occ_native(wire_op.shape), occ_native(target_op.shape), d);
            // Only images within the distance, ahead along the direction.
            for (; projection.More(); projection.Next()) {
                // This is the shortest gap between the wire and the image, so an image is kept or
                // dropped whole, judged by its nearest point.
                BRepExtrema_DistShapeShape gap(occ_native(wire_op.shape), projection.Current());
                if (!gap.IsDone() || gap.NbSolution() == 0)
                    continue;
                // For a level wire at z = 30 projected down by 25 onto a plate from z = 0 to 10,
                // the top image has a gap of 20 and stays, while the bottom one has 30 and is
                // dropped. An image 5 above the wire gives a dot product of -5 and is dropped as
                // lying behind. The tolerance keeps an image that coincides with the wire.
                const gp_Vec step(gap.PointOnShape1(1), gap.PointOnShape2(1));
                if (step.Dot(gp_Vec(d)) >= -SPAresabs && gap.Value() <= distance + SPAresabs)
                    b.Add(kept, projection.Current());
            }
        } catch (const Standard_Failure& f) {
            engine_failed("project wire", f.GetMessageString());
        }
        if (!has_edges(kept))
            sys_error(API_FAILED, "project wire failed: the wire's projection misses the target");
        imprint_curves(target, occ_hold(kept), "project wire");
    });
}
