/*
 * Projects bodies onto a view plane with Open CASCADE's hidden line removal and delivers the
 * drawing as straight IHL_SEGMENT entities. api_ihl_compute builds a frame from eye and target,
 * converts the bodies and loads them into one HLRBRep_Algo, then fetches each wanted kind of line
 * as a compound, which add_segments cuts into chords. The segments gather in a local list and
 * reach the caller's list only after the whole run has succeeded.
 */
#include "platform/kernel/hlr/hidden_line.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>

namespace {

struct view_frame {
    gp_Ax2 axes;  // origin at the target, z towards the eye
};

// y is model +z as seen from the eye (model +y when looking along z).
view_frame make_frame(const SPAposition& eye, const SPAposition& target)
{
    // Points from the target to the eye. Its length is tested before gp_Dir is built, since gp_Dir
    // throws on a zero vector.
    const gp_Vec d(eye.x() - target.x(), eye.y() - target.y(), eye.z() - target.z());
    if (d.Magnitude() < 1e-12)
        sys_error(KERN_BAD_ARGUMENT, "the eye and the target coincide");
    const gp_Dir view(d);
    gp_Vec up(0, 0, 1);
    // Looking almost straight along z, model z has next to no part in the view plane and y would
    // vanish, so model y stands in for it.
    if (std::abs(view.Z()) > 1 - 1e-9)
        up = gp_Vec(0, 1, 0);
    // Taking away the part of up along the view leaves a vector in the view plane. With the eye on
    // +x, view is (1, 0, 0), y is (0, 0, 1) and x = y cross view is (0, 1, 0).
    gp_Vec y = up - gp_Vec(view) * up.Dot(gp_Vec(view));
    const gp_Dir x = gp_Dir(y.Crossed(gp_Vec(view)));
    return {gp_Ax2(occ_point(target), view, x)};
}

// Appends the edges of a compound as segments: lines whole, curves as
// runs of chords of equal parameter step (equal chords on circles).
void add_segments(const TopoDS_Shape& compound, int visibility, double chord, int token, ENTITY_LIST& out)
{
    // The result for a kind of line with no edges is a null shape, which simply adds nothing.
    if (compound.IsNull())
        return;
    for (TopExp_Explorer x(compound, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        BRepAdaptor_Curve c(e);
        const double a = c.FirstParameter(), b = c.LastParameter();
        int pieces = 1;
        if (c.GetType() == GeomAbs_Circle) {
            // The angle whose chord rises chord above the arc: no sampling needed.
            const double r = c.Circle().Radius();
            // Half the step, h, solves r (1 - cos h) = chord. For r = 10 and chord = 0.1 the step
            // is about 0.283, so a full circle gets 23 pieces. A circle no larger than chord falls
            // back to quarter turns.
            const double step = r > chord ? 2 * std::acos(1 - chord / r) : M_PI / 2;
            pieces = std::max(2, static_cast<int>(std::ceil(std::abs(b - a) / step)));
        } else if (c.GetType() != GeomAbs_Line) {
            // Only the number of points is taken from the probe; the points themselves are set
            // below at equal parameter steps.
            GCPnts_TangentialDeflection probe(c, 0.5, chord);
            pieces = std::max(2, probe.NbPoints() - 1);
        }
        gp_Pnt prev = c.Value(a);
        for (int i = 1; i <= pieces; ++i) {
            const gp_Pnt next = c.Value(a + (b - a) * i / pieces);
            // Chords of no length are left out, but prev still moves on to the next point.
            if (prev.Distance(next) > 1e-9)
                out.add(new IHL_SEGMENT({prev.X(), prev.Y(), 0.0}, {next.X(), next.Y(), 0.0}, visibility, token));
            prev = next;
        }
    }
}

}  // namespace

outcome api_ihl_compute(ENTITY_LIST& entities, int token, const SPAposition& eye, const SPAposition& target,
                        int perspective, int hide_smooth_edges, int keep_hidden, int seam_lines, int skip_outlines,
                        ENTITY_LIST& segments, AcisOptions*)
{
    ENTITY_LIST made;
    outcome result = api_run([&] {
        const view_frame frame = make_frame(eye, target);
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        Bnd_Box box;
        int bodies = 0;
        for (ENTITY* e : entities) {
            if (!is_BODY(e))
                continue;
            occ_shape shape;
            outcome r = api_body_to_occ(static_cast<BODY*>(e), shape, true);
            if (!r.ok())
                sys_error(r.error_number(), r.error_info_ref());
            const TopoDS_Shape& s = occ_native(shape);
            // All bodies go into the same algorithm, so that one body can hide the lines of
            // another.
            algo->Add(s);
            BRepBndLib::Add(s, box);
            ++bodies;
        }
        if (bodies == 0)
            return;
        const double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        // The chord height follows the diagonal of the box round all bodies in model space, so it
        // does not change with the view direction: a diagonal of 200 gives 0.2.
        const double chord = std::max(size * 1e-3, 1e-7);
        // With the eye at this distance from the view plane, what lies in the plane through the
        // target keeps its size. At focus 100, a point 50 nearer to the eye is drawn at twice its
        // size.
        const double focus = occ_point(eye).Distance(frame.axes.Location());
        HLRAlgo_Projector projector =
            perspective ? HLRAlgo_Projector(frame.axes, focus) : HLRAlgo_Projector(frame.axes);
        try {
            // The order matters: the projector must be set before Update, and Hide works on the
            // data Update prepares.
            algo->Projector(projector);
            algo->Update();
            algo->Hide();
            HLRBRep_HLRToShape lines(algo);
            add_segments(lines.VCompound(), IHL_SEGMENT::visible_edge, chord, token, made);
            if (!hide_smooth_edges)
                add_segments(lines.Rg1LineVCompound(), IHL_SEGMENT::visible_edge, chord, token, made);
            if (seam_lines)
                add_segments(lines.RgNLineVCompound(), IHL_SEGMENT::visible_edge, chord, token, made);
            if (!skip_outlines)
                add_segments(lines.OutLineVCompound(), IHL_SEGMENT::visible_outline, chord, token, made);
            // The same kinds again under the same switches, now from the hidden compounds and with
            // the hidden flags.
            if (keep_hidden) {
                add_segments(lines.HCompound(), IHL_SEGMENT::hidden_edge, chord, token, made);
                if (!hide_smooth_edges)
                    add_segments(lines.Rg1LineHCompound(), IHL_SEGMENT::hidden_edge, chord, token, made);
                if (seam_lines)
                    add_segments(lines.RgNLineHCompound(), IHL_SEGMENT::hidden_edge, chord, token, made);
                if (!skip_outlines)
                    add_segments(lines.OutLineHCompound(), IHL_SEGMENT::hidden_outline, chord, token, made);
            }
        } catch (const Standard_Failure& f) {
            sys_error(API_FAILED, std::string("hidden line failed: ") + f.GetMessageString());
        }
    });
    if (result.ok())
        segments.add(made);
    return result;
}
