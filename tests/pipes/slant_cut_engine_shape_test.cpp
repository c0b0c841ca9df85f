// A sloped slant-cut pipe handed to the modelling engine: the curves its
// cylinder faces get for the cut rims must follow the rims within each
// rim's tolerance, or the engine's checker refuses the shape and its
// volume integrals drift (the rims are B-splines, one of them made by
// offsetting the other).

#include "pipe_test_document.h"
#include "pipes/round_pipe_builders.h"
#include "platform/kernel/bridge/occ_bridge.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

namespace {

const pipes::RoundSplitFlags seam_at_180{false, false, true, false};

// The farthest a face's curve of the edge lies from the edge, at the
// edge's own parameters.
double stray_on_face(const TopoDS_Edge& edge, const TopoDS_Face& face)
{
    double a = 0, z = 0, c0 = 0, c1 = 0;
    const Handle(Geom2d_Curve) on_face = BRep_Tool::CurveOnSurface(edge, face, a, z);
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, c0, c1);
    EXPECT_FALSE(on_face.IsNull());
    EXPECT_FALSE(curve.IsNull());
    if (on_face.IsNull() || curve.IsNull())
        return 0.0;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    double worst = 0.0;
    for (int i = 0; i <= 400; ++i) {
        const double t = c0 + (c1 - c0) * i / 400;
        const gp_Pnt2d uv = on_face->Value(t);
        worst = std::max(worst, surface->Value(uv.X(), uv.Y()).Distance(curve->Value(t)));
    }
    return worst;
}

TEST(SlantCutEngineShape, CurvesOnTheCylindersFollowTheRimsAndTheShapeIsValid)
{
    for (const double slope : {15.0, 30.0}) {
        SCOPED_TRACE(slope);
        pipes_test::RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, slope, -slope, 20, 2, seam_at_180, 0));
        occ_shape converted;
        ASSERT_TRUE(api_body_to_occ(document.pipes()[0]->get_Body(), converted).ok());
        const TopoDS_Shape& shape = *static_cast<const TopoDS_Shape*>(converted.native());
        int cylinders = 0;
        int rims = 0;
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            if (BRepAdaptor_Surface(face, false).GetType() != GeomAbs_Cylinder)
                continue;
            ++cylinders;
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                if (BRep_Tool::IsClosed(edge, face))
                    continue;  // the seam
                ++rims;
                EXPECT_LE(stray_on_face(edge, face), BRep_Tool::Tolerance(edge));
                // Healing alone left the outer rims 0.03 mm off: a tolerance
                // grown to cover such a stray would hide it.
                EXPECT_LT(BRep_Tool::Tolerance(edge), 1e-5);
            }
        }
        EXPECT_EQ(cylinders, 2);
        EXPECT_EQ(rims, 4);
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    }
}

}  // namespace
