// Exported planar faces carry exact parameter curves for all their edges,
// so the engine's checks and writers need not compute them.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 30 x 20 x 2 plate with a round hole and a square pocket.
TopoDS_Shape holed_plate()
{
    TopoDS_Compound tools;
    BRep_Builder b;
    b.MakeCompound(tools);
    // The pin passes right through the plate, while the box starts at z = 1 and leaves a floor 1
    // thick. They span x from 5 to 11 and from 18 to 24, so the two openings stay apart.
    b.Add(tools, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(8, 10, -1), gp::DZ()), 3, 4).Shape());
    b.Add(tools, BRepPrimAPI_MakeBox(gp_Pnt(18, 6, 1), gp_Pnt(24, 12, 3)).Shape());
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(30, 20, 2).Shape(), tools).Shape();
}

// The plate goes into the kernel and out again, so the curves examined are those of the exported
// shape and not the ones the engine's cut left on the original.
TEST(PlanePcurves, EveryEdgeOfAnExportedPlaneHasItsStoredExactCurveOnThatPlane)
{
    occ_shape in;
    in.set_native(occ_hold(holed_plate()));
    BODY* body = nullptr;
    ASSERT_TRUE(api_occ_to_body(in, body).ok());
    occ_shape out;
    ASSERT_TRUE(api_body_to_occ(body, out).ok());
    const TopoDS_Shape& shape = occ_native(out);

    int planes = 0, checked = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        // The false leaves the surface unrestricted, so the face's bounds need not be worked out
        // from its edges.
        const BRepAdaptor_Surface surface(face, false);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        ++planes;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            double a = 0, b = 0, c0 = 0, c1 = 0;
            // For a plane the engine can compute a missing curve on request, so a non-null result
            // proves little; this flag tells a stored curve from a computed one.
            Standard_Boolean stored = false;
            const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, a, b, &stored);
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, c0, c1);
            ASSERT_FALSE(pcurve.IsNull());
            ASSERT_FALSE(curve.IsNull());
            EXPECT_TRUE(stored);
            // The same parameters reach the same point in space.
            for (double t : {0.0, 0.3, 1.0}) {
                // Equal fractions of both ranges must meet, so a curve that covers the right line
                // backwards or at uneven speed fails too.
                const gp_Pnt2d uv = pcurve->Value(a + t * (b - a));
                const gp_Pnt on_plane = surface.Value(uv.X(), uv.Y());
                EXPECT_LT(on_plane.Distance(curve->Value(c0 + t * (c1 - c0))), 1e-9);
            }
            ++checked;
        }
    }
    EXPECT_EQ(planes, 11);  // box faces 6, pocket walls 4, pocket floor 1
    // An edge counts once for each plane it bounds. The plate's shape gives 16 on the sides, 9 on
    // top, 5 below, 16 on the pocket walls and 4 on its floor, 50 in all.
    EXPECT_GT(checked, 40);
    api_delent(body);
}

TEST(FacesToOcc, SomeFacesOfABodyShareTheirCommonEdge)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {4, 3, 2}, block).ok());
    ENTITY_LIST faces;
    get_faces(block, faces);
    // The first face and every face that shares an edge with it.
    const FACE* first = static_cast<FACE*>(faces[0]);
    ENTITY_LIST first_edges;
    get_edges(const_cast<FACE*>(first), first_edges);
    std::vector<const FACE*> chosen{first};
    for (ENTITY* e : faces) {
        ENTITY_LIST edges;
        get_edges(e, edges);
        // The size test ends the search after one neighbour, so two faces are chosen although four
        // of the block's faces touch the first. The break keeps a face from being added again for
        // another common edge.
        if (e != first && chosen.size() < 2)
            for (ENTITY* ed : edges)
                if (first_edges.contains(ed)) {
                    chosen.push_back(static_cast<FACE*>(e));
                    break;
                }
    }
    ASSERT_EQ(chosen.size(), 2u);
    occ_shape shape;
    ASSERT_TRUE(api_faces_to_occ(chosen, shape).ok());
    EXPECT_EQ(shape.face_count(), 2);
    EXPECT_EQ(shape.edge_count(), 7);  // 4 + 4, one shared
    // Two rectangles have 4 + 4 corners, and the shared edge accounts for two of them twice.
    EXPECT_EQ(shape.vertex_count(), 6);
    for (const FACE* f : chosen)
        EXPECT_GT(shape.index_of(f), 0);
    // A null face must give a failed outcome. This comes last because it passes the same shape
    // whose counts and indexes were checked above.
    EXPECT_FALSE(api_faces_to_occ({nullptr}, shape).ok());
    api_delent(block);
}

}  // namespace
