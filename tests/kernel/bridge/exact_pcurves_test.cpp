// Faces on circular cylinders and cones bounded by circles and rulings,
// and cylinders bounded by the ellipses of plane cuts, are converted with
// curves on their surfaces made as the faces are built (exact, or for the
// ellipses matched far inside the edge tolerance), so the engine's face
// healing runs only for the faces that need it; the converted shapes stay
// valid and keep their volume.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/cylinder_band.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomConvert.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A 40 x 30 x 2 plate with a 3 x 2 grid of round holes.
TopoDS_Shape punched_plate()
{
    TopoDS_Compound pins;
    BRep_Builder b;
    b.MakeCompound(pins);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            b.Add(pins, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(8 + 12 * i, 9 + 12 * j, -1), gp::DZ()), 2.5, 4).Shape());
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(40, 30, 2).Shape(), pins).Shape();
}

// A quarter of a tube (a bend zone): two partial cylinders bounded by
// arcs and rulings.
TopoDS_Shape quarter_tube()
{
    const gp_Ax2 axis(gp_Pnt(0, 0, 0), gp::DY());
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(axis, 5, 30, std::numbers::pi / 2).Shape(),
                           BRepPrimAPI_MakeCylinder(axis, 3, 30, std::numbers::pi / 2).Shape())
        .Shape();
}

// A cylinder cut by a slanted plane: its top edge is an ellipse, which is
// no straight line on the cylinder but winds once round it.
TopoDS_Shape slanted_cylinder()
{
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 4, 20).Shape();
    const TopoDS_Shape above =
        BRepPrimAPI_MakeBox(gp_Ax2(gp_Pnt(-20, -20, 10), gp_Dir(0.3, 0, 1), gp::DX()), 40, 40, 40).Shape();
    return BRepAlgoAPI_Cut(cylinder, above).Shape();
}

double volume_of(const TopoDS_Shape& s)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

struct Part {
    const char* name;
    TopoDS_Shape (*make)();
    int healed;  // curved faces left to the engine's healing
    // Relative: exact curves keep the volume to rounding; healed faces get
    // approximated ones.
    double volume_tolerance;
};

class ExactPcurves : public testing::TestWithParam<Part> {};

TEST_P(ExactPcurves, ConvertedPartIsValidKeepsItsVolumeAndHealsOnlyWhatItMust)
{
    const TopoDS_Shape original = GetParam().make();
    occ_shape in;
    in.set_native(occ_hold(original));
    BODY* body = nullptr;
    ASSERT_TRUE(api_occ_to_body(in, body).ok());

    occ_shape out;
    ASSERT_TRUE(api_body_to_occ(body, out).ok());
    const TopoDS_Shape& shape = occ_native(out);
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    EXPECT_EQ(out.healed_face_count(), GetParam().healed);
    EXPECT_EQ(out.face_count(), in.face_count());
    EXPECT_NEAR(volume_of(shape), volume_of(original), GetParam().volume_tolerance * volume_of(original));
    api_delent(body);
}

INSTANTIATE_TEST_SUITE_P(Parts, ExactPcurves,
                         testing::Values(Part{"punched_plate", punched_plate, 0, 1e-9},
                                         Part{"quarter_tube", quarter_tube, 0, 1e-9},
                                         Part{"cone", [] { return BRepPrimAPI_MakeCone(6, 2, 9).Shape(); }, 0, 1e-9},
                                         // The engine's own cut measures
                                         // 2e-9 of the closed form off; the
                                         // converted part 4e-11.
                                         Part{"slanted_cylinder", slanted_cylinder, 0, 1e-8}),
                         [](const testing::TestParamInfo<Part>& p) { return std::string(p.param.name); });

// Every edge of every curved face carries its stored curve on that face,
// which reaches the edge's points at the edge's own parameters (the seam's
// two curves included).
TEST(ExactPcurves, CurvesOnCylindersAndConesFollowTheirEdges)
{
    TopoDS_Compound parts;
    BRep_Builder b;
    b.MakeCompound(parts);
    b.Add(parts, punched_plate());
    b.Add(parts, BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(100, 0, 0), gp::DZ()), 6, 2, 9).Shape());
    occ_shape in;
    in.set_native(occ_hold(parts));
    BODY* body = nullptr;
    ASSERT_TRUE(api_occ_to_body(in, body).ok());
    occ_shape out;
    ASSERT_TRUE(api_body_to_occ(body, out).ok());
    ASSERT_EQ(out.healed_face_count(), 0);

    int curved = 0, checked = 0, seams = 0;
    for (TopExp_Explorer f(occ_native(out), TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const BRepAdaptor_Surface surface(face, false);
        if (surface.GetType() == GeomAbs_Plane)
            continue;
        ++curved;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            double a = 0, z = 0, c0 = 0, c1 = 0;
            Standard_Boolean stored = false;
            const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, a, z, &stored);
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, c0, c1);
            ASSERT_FALSE(pcurve.IsNull());
            EXPECT_TRUE(stored);
            EXPECT_DOUBLE_EQ(a, c0);
            EXPECT_DOUBLE_EQ(z, c1);
            seams += BRep_Tool::IsClosed(edge, face) ? 1 : 0;
            for (double t : {0.0, 0.25, 0.6, 1.0}) {
                const gp_Pnt2d uv = pcurve->Value(a + t * (z - a));
                EXPECT_LT(surface.Value(uv.X(), uv.Y()).Distance(curve->Value(c0 + t * (c1 - c0))), 1e-9);
            }
            ++checked;
        }
    }
    EXPECT_EQ(curved, 7);    // six holes and the cone's side
    EXPECT_EQ(checked, 28);  // two circles and the seam twice, each
    EXPECT_EQ(seams, 14);
    api_delent(body);
}

// The slanted cylinder whose rim comes as a B-spline, as the kernel's own
// plane cuts hand it over: the healed side gets its curve of the rim by
// projection, which must follow the rim at the rim's own parameters, not
// only come near it. The volume is the closed form: the cut plane is 4
// above the base on the axis.
TEST(ExactPcurves, HealedCurvesOfASplineRimFollowTheRim)
{
    TopoDS_Shape original = slanted_cylinder();
    BRep_Builder b;
    int rims = 0;
    for (TopExp_Explorer e(original, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        double f = 0, l = 0;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
        if (c.IsNull() || !c->IsKind(STANDARD_TYPE(Geom_Ellipse)))
            continue;
        b.UpdateEdge(edge, GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l)),
                     BRep_Tool::Tolerance(edge));
        ++rims;
    }
    ASSERT_EQ(rims, 1);
    occ_shape in;
    in.set_native(occ_hold(original));
    BODY* body = nullptr;
    ASSERT_TRUE(api_occ_to_body(in, body).ok());
    occ_shape out;
    ASSERT_TRUE(api_body_to_occ(body, out).ok());
    EXPECT_EQ(out.healed_face_count(), 1);

    int checked = 0;
    for (TopExp_Explorer f(occ_native(out), TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const BRepAdaptor_Surface surface(face, false);
        if (surface.GetType() != GeomAbs_Cylinder)
            continue;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            double a = 0, z = 0, c0 = 0, c1 = 0;
            const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, a, z);
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, c0, c1);
            ASSERT_FALSE(pcurve.IsNull());
            for (int i = 0; i <= 40; ++i) {
                const double t = c0 + i * (c1 - c0) / 40;
                const gp_Pnt2d uv = pcurve->Value(t);
                EXPECT_LE(surface.Value(uv.X(), uv.Y()).Distance(curve->Value(t)), BRep_Tool::Tolerance(edge)) << t;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 4);  // the base circle, the rim and the seam twice
    // Measured adaptively, as the kernel measures bodies: the fixed rule
    // misses a spline-bounded plane by 1e-3 of its area.
    GProp_GProps props;
    BRepGProp::VolumeProperties(occ_native(out), props, 1e-9, true);
    const double expected = std::numbers::pi * 4 * 4 * 4;
    EXPECT_NEAR(props.Mass(), expected, 1e-9 * expected);
    api_delent(body);
}

// A band on a cylinder between two slanted cuts, as the mitred legs of a
// pipe are made: both rims are ellipses, the face is converted without
// healing and valid, and the curves of the rims on it reach the rims'
// points at the rims' own parameters to well inside their tolerance.
TEST(ExactPcurves, EllipseRimsOfACylinderBandFollowTheirEdges)
{
    BODY* band = nullptr;
    const SPAunit_vector up(0, 0, 1);
    ASSERT_TRUE(api_cylinder_sheet_between_planes({0, 0, 0}, up, 50.0, {{0, 0, 0}, normalise(SPAvector(1, 0, 1))},
                                                  {{0, 0, 300}, normalise(SPAvector(0, -1, 2))},
                                                  SPAunit_vector(0, 1, 0), band)
                    .ok());
    occ_shape out;
    ASSERT_TRUE(api_body_to_occ(band, out).ok());
    EXPECT_EQ(out.healed_face_count(), 0);
    EXPECT_TRUE(BRepCheck_Analyzer(occ_native(out)).IsValid());
    int ellipses = 0;
    for (TopExp_Explorer f(occ_native(out), TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const BRepAdaptor_Surface surface(face, false);
        ASSERT_EQ(surface.GetType(), GeomAbs_Cylinder);
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            double a = 0, z = 0, c0 = 0, c1 = 0;
            const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, a, z);
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, c0, c1);
            ASSERT_FALSE(pcurve.IsNull());
            if (!curve->IsKind(STANDARD_TYPE(Geom_Ellipse)))
                continue;
            ++ellipses;
            for (int i = 0; i <= 200; ++i) {
                const double t = c0 + i * (c1 - c0) / 200;
                const gp_Pnt2d uv = pcurve->Value(t);
                EXPECT_LT(surface.Value(uv.X(), uv.Y()).Distance(curve->Value(t)), 1e-8) << t;
            }
        }
    }
    EXPECT_EQ(ellipses, 2);
    api_delent(band);
}

}  // namespace
