/*
 * Turns the loose edges of an engine shape into one kernel wire body. The edges are first chained
 * into wires, then each is converted by its curve type, and api_make_ewire makes a body of each
 * chain. The wires of later bodies are hung behind those of the first, and the emptied bodies are
 * dropped.
 */
#include "platform/kernel/modeling/wire_import.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

namespace {

// Raises the failure of an inner API call again with its own number and detail.
[[noreturn]] void refused(const outcome& r) { sys_error(r.error_number(), r.error_info_ref()); }

EDGE* spline_edge(const BRepAdaptor_Curve& c)
{
    // The adaptor's basis curve does not include the edge's placement, so that is applied here.
    // Trimming to the edge's range makes the conversion cover only the part the edge uses.
    Handle(Geom_Curve) basis = c.Curve().Curve();
    Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(
        Handle(Geom_Curve)::DownCast(basis->Transformed(c.Trsf())), c.FirstParameter(), c.LastParameter());
    Handle(Geom_BSplineCurve) bs = GeomConvert::CurveToBSplineCurve(trimmed);
    std::vector<SPAposition> poles;
    std::vector<double> weights;
    for (int i = 1; i <= bs->NbPoles(); ++i) {
        poles.push_back(kernel_position(bs->Pole(i)));
        weights.push_back(bs->Weight(i));
    }
    // A curve with n poles and degree d has n + d + 1 flat knots. A cubic with 4 poles has 8, such
    // as 0 0 0 0 1 1 1 1, of which the loop below keeps 0 0 0 1 1 1.
    TColStd_Array1OfReal flat(1, bs->NbPoles() + bs->Degree() + 1);
    bs->KnotSequence(flat);
    // Our knot vectors leave out the first and last of the engine's.
    std::vector<double> knots;
    for (int i = flat.Lower() + 1; i < flat.Upper(); ++i)
        knots.push_back(flat(i));
    bs3_curve curve = bs3_curve_from_ctrlpts(
        bs->Degree(), bs->IsRational(), false, false, static_cast<int>(poles.size()), poles.data(),
        bs->IsRational() ? weights.data() : nullptr, SPAresabs, static_cast<int>(knots.size()), knots.data(), 1e-12);
    if (curve == nullptr)
        sys_error(API_FAILED, "an intersection curve could not be converted");
    EDGE* e = nullptr;
    outcome r = api_mk_ed_bs3_curve(curve, e);
    // Deleted before the outcome is looked at, so the curve is released on a refusal too.
    bs3_curve_delete(curve);
    if (!r.ok())
        refused(r);
    return e;
}

EDGE* edge_of(const TopoDS_Edge& oe)
{
    BRepAdaptor_Curve c(oe);
    // The adaptor follows the curve and ignores the edge's orientation, so the ends of a reversed
    // edge are exchanged to make a the start.
    gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
    if (oe.Orientation() == TopAbs_REVERSED)
        std::swap(a, b);
    EDGE* e = nullptr;
    outcome r;
    if (c.GetType() == GeomAbs_Line) {
        r = api_mk_ed_line(kernel_position(a), kernel_position(b), e);
    } else if (c.GetType() == GeomAbs_Circle) {
        const double t0 = c.FirstParameter(), t1 = c.LastParameter();
        // Coinciding ends leave too few distinct points for the other branch. From 0 to 2 pi the
        // three points stand at 0, 120 and 240 degrees.
        if (a.Distance(b) < SPAresabs) {  // a whole circle: three points round it
            r = api_curve_arc_3pt(kernel_position(a), kernel_position(c.Value(t0 + (t1 - t0) / 3)),
                                  kernel_position(c.Value(t0 + 2 * (t1 - t0) / 3)), true, e);
        } else {
            // The middle parameter gives the same point in either orientation, so exchanged ends
            // give the same arc run backwards.
            r = api_curve_arc_3pt(kernel_position(a), kernel_position(c.Value((t0 + t1) / 2)), kernel_position(b),
                                  false, e);
        }
    } else {
        return spline_edge(c);
    }
    if (!r.ok())
        refused(r);
    return e;
}

}  // namespace

BODY* wire_body_from_engine(const engine_shape& shape)
{
    const TopoDS_Shape& s = occ_native(shape);
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (TopExp_Explorer x(s, TopAbs_EDGE); x.More(); x.Next())
        edges->Append(x.Current());
    if (edges->IsEmpty())
        return nullptr;
    Handle(TopTools_HSequenceOfShape) wires;
    // With the shared flag off, ends are matched by distance, within 1e-6, and need not be the
    // same vertex.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, false, wires);

    BODY* body = nullptr;
    WIRE* last = nullptr;
    for (int i = 1; i <= wires->Length(); ++i) {
        std::vector<EDGE*> chain;
        // The wire explorer visits edges in the order they connect, so the chain runs end to end.
        for (BRepTools_WireExplorer w(TopoDS::Wire(wires->Value(i))); w.More(); w.Next())
            chain.push_back(edge_of(w.Current()));
        if (chain.empty())
            continue;
        BODY* piece = nullptr;
        outcome r = api_make_ewire(static_cast<int>(chain.size()), chain.data(), piece);
        if (!r.ok())
            refused(r);
        if (body == nullptr) {
            body = piece;
        } else {
            // Gather every wire in the first body.
            WIRE* w = piece->wire();
            // The wires are detached first, so that losing the piece leaves them alive in the
            // first body.
            piece->set_wire(nullptr);
            last->set_next(w);
            for (WIRE* x = w; x != nullptr; x = x->next())
                x->set_owner(body);
            piece->lose();
        }
        // last goes to the end of the whole chain, as a piece may bring several wires and the next
        // one must be hung behind them all.
        for (last = body->wire(); last->next() != nullptr; last = last->next()) {}
    }
    // Still null when no wire gave an edge.
    return body;
}
