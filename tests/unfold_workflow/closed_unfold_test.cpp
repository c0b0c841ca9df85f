// The closed unfold through the unfold service: a tube picked on its face
// develops alone, cut along the ruling through the start point, with the
// bend lines of the face record.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/part/smpart.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "face_test_bodies.h"
#include "sheet_metal_parts.h"
#include "unfold/faces/face_surface.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_entity.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// The points of every curve of the flat faces, chords of at most 1 degree.
[[maybe_unused]] std::vector<GePoint4> outline_points(const GeDatabase& flat)
{
    std::vector<GePoint4> points;
    for (int i = 0; i < flat.GetCount(); ++i) {
        std::vector<GeCurve*> curves;
        flat.GetAt(i)->CollectCurves(curves);
        for (const GeCurve* c : curves) {
            const GePointArray p = c->Tessellate(std::numbers::pi / 180.0);
            for (int k = 0; k < p.GetSize(); ++k)
                points.push_back(p[k]);
        }
    }
    return points;
}

class ClosedUnfold : public UnfoldWorkflowTest {
protected:
    ~ClosedUnfold() override
    {
        if (body != nullptr)
            api_delent(body);
    }
    // A tube of inner radius r and wall t from z = 0 to z = length.
    void make_tube(double r, double t, double length)
    {
        BODY* bore = nullptr;
        ASSERT_TRUE(
            api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, length), r + t, r + t, r + t, nullptr, body)
                .ok());
        ASSERT_TRUE(
            api_solid_cylinder_cone(SPAposition(0, 0, -1), SPAposition(0, 0, length + 1), r, r, r, nullptr, bore).ok());
        ASSERT_TRUE(api_subtract(bore, body).ok());
    }
    FACE* face(double x, double y, double z) { return face_at(body, SPAposition(x, y, z)); }

    BODY* body = nullptr;
    UnfoldService service;
};

struct TubeCase {
    double k_percent;
    bool pick_outer;
};

class ClosedTube : public ClosedUnfold, public ::testing::WithParamInterface<TubeCase> {};

TEST_P(ClosedTube, DevelopsToARectangleOnTheNeutralFibre)
{
    const double r = 10.0, t = 2.0, length = 50.0;
    const double k = GetParam().k_percent / 100.0;
    use_constant_k_factor(static_cast<int>(GetParam().k_percent));
    make_tube(r, t, length);
    FACE* picked = GetParam().pick_outer ? face(r + t, 0, 25) : face(r, 0, 25);
    ASSERT_NE(picked, nullptr);
    const FaceAnalysis analysis = service.PickFace(picked);
    ASSERT_TRUE(analysis.used);
    EXPECT_EQ(analysis.structure, UnfoldStructure::closed);
    ASSERT_TRUE(analysis.analysed) << analysis.message;
    EXPECT_TRUE(analysis.message.empty());
    EXPECT_NEAR(analysis.thickness, t, 1e-9);
    EXPECT_FALSE(service.NeedsDirection());

    const services::Result run = service.Run();
    ASSERT_TRUE(run.ok()) << run.message();
    const GeDatabase* flat = service.GetFlatOutput();
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetCount(), 1);
    GePoint4 lo, hi;
    flat->GetAt(0)->GetBoundingBox(lo, hi);
    const double width = 2.0 * std::numbers::pi * (r + k * t / 2.0);
    const double across = std::max(hi.x - lo.x, hi.y - lo.y);
    const double along = std::min(hi.x - lo.x, hi.y - lo.y);
    EXPECT_NEAR(across, width, 1e-6);
    EXPECT_NEAR(along, length, 1e-6);
    EXPECT_NEAR(std::fabs(hi.z) + std::fabs(lo.z), 0.0, 1e-9);

    const UnfoldBuildResult built = service.Build();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(part_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(KFactorsAndSkins, ClosedTube,
                         ::testing::Values(TubeCase{100, true}, TubeCase{100, false}, TubeCase{50, true},
                                           TubeCase{75, false}));

}  // namespace

namespace {

// The face record of a tube holds one bend line per ruling of the 24 round
// it, each turning by 2 pi / 24; the flat carries those that do not lie on
// the cut: 23 when the cut runs along a ruling, all 24 when it runs between
// two. They lie across the flat at equal steps of the developed width.
struct BendLineCase {
    double start_angle;  // of the start point round the axis, from the seam
    int developed;
};

class ClosedTubeBendLines : public ClosedUnfold, public ::testing::WithParamInterface<BendLineCase> {};

TEST_P(ClosedTubeBendLines, TheFlatCarriesTheRulingsOffTheCut)
{
    const double r = 10.0, t = 2.0, length = 50.0;
    make_tube(r, t, length);
    const FaceAnalysis analysis = service.PickFace(face(r + t, 0, 25));
    ASSERT_TRUE(analysis.analysed) << analysis.message;
    GeUnfoldFace* record = service.GetClosedFace();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), "CONE");
    GePointArray starts, ends;
    std::vector<double> angles;
    std::vector<unsigned char> flips;
    record->GetBendLines(starts, ends, angles, flips);
    ASSERT_EQ(starts.GetSize(), 24);
    for (double a : angles)
        EXPECT_NEAR(a, 2.0 * std::numbers::pi / 24.0, 1e-9);
    for (int i = 0; i < starts.GetSize(); ++i)
        EXPECT_NEAR(std::fabs(ends[i].z - starts[i].z), length, 1e-9);
    std::vector<int> kinds;
    record->GetSnapPoints(kinds);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), static_cast<int>(snap_on_face)), 48);

    const double a = GetParam().start_angle;
    ASSERT_TRUE(service.SetClosedStartPoint(SPAposition((r + t) * std::cos(a), (r + t) * std::sin(a), 25.0)));
    const services::Result run = service.Run();
    ASSERT_TRUE(run.ok()) << run.message();
    const auto* flat = dynamic_cast<const GePlaneSurface*>(service.GetFlatOutput()->GetAt(0));
    ASSERT_NE(flat, nullptr);
    const GeBendingInformation* bending = flat->GetBendingInformation();
    ASSERT_NE(bending, nullptr);
    ASSERT_EQ(bending->GetExtraLineCount(), GetParam().developed);
    GePoint4 lo, hi;
    flat->GetBoundingBox(lo, hi);
    const bool across_x = hi.x - lo.x > hi.y - lo.y;
    const double width = across_x ? hi.x - lo.x : hi.y - lo.y;
    std::vector<double> places;
    for (const auto& line : bending->extra_lines) {
        const GePoint4 p = line->GetStart();
        const GePoint4 q = line->GetEnd();
        EXPECT_NEAR(across_x ? q.x - p.x : q.y - p.y, 0.0, 1e-6);
        EXPECT_NEAR(std::fabs(across_x ? q.y - p.y : q.x - p.x), length, 1e-6);
        places.push_back(across_x ? p.x - lo.x : p.y - lo.y);
    }
    std::sort(places.begin(), places.end());
    const double step = width / 24.0;
    EXPECT_NEAR(places.front(), GetParam().developed == 24 ? step / 2.0 : step, 1e-6);
    for (std::size_t i = 1; i < places.size(); ++i)
        EXPECT_NEAR(places[i] - places[i - 1], step, 1e-6);
    const UnfoldBuildResult built = service.Build();
    ASSERT_NE(built.part, nullptr) << built.result.message();
}

INSTANTIATE_TEST_SUITE_P(CutOnAndBetweenRulings, ClosedTubeBendLines,
                         ::testing::Values(BendLineCase{0.0, 23}, BendLineCase{std::numbers::pi / 24.0, 24}));

}  // namespace

namespace {

// A cone frustum tube develops to a sector of an annulus: its two cut edges
// lie on rulings of the slant length s meeting at the apex's image, its
// rims on circles about that point of radii r / sin(a), and it spans the
// angle 2 pi sin(a), a being the half angle. Without compensation the face
// itself is developed, so the numbers are exact.
// The start line is the start face's ruling through the start point, from
// the pick on: the cut through the seam, then through a chosen point.
TEST_F(ClosedUnfold, TheStartLineIsTheRulingThroughTheStartPoint)
{
    const double r = 10.0, t = 2.0, length = 50.0;
    make_tube(r, t, length);
    ASSERT_TRUE(service.PickFace(face(r + t, 0, 25)).analysed);
    const SPAposition seam = service.GetClosedStartPoint();
    SPAposition start, end;
    ASSERT_TRUE(service.GetClosedStartLine(start, end));
    const auto expect_ruling = [&](double x, double y) {
        EXPECT_NEAR(start.x(), x, 1e-9);
        EXPECT_NEAR(start.y(), y, 1e-9);
        EXPECT_NEAR(end.x(), x, 1e-9);
        EXPECT_NEAR(end.y(), y, 1e-9);
        EXPECT_NEAR(std::fabs(end.z() - start.z()), length, 1e-9);
    };
    expect_ruling(seam.x(), seam.y());
    EXPECT_NEAR(std::hypot(seam.x(), seam.y()), r + t, 1e-9);

    const double a = std::numbers::pi / 3.0;
    ASSERT_TRUE(service.SetClosedStartPoint(SPAposition((r + t) * std::cos(a), (r + t) * std::sin(a), 0.0)));
    ASSERT_TRUE(service.GetClosedStartLine(start, end));
    expect_ruling((r + t) * std::cos(a), (r + t) * std::sin(a));
    EXPECT_NEAR(service.GetClosedStartPoint().z(), 0.0, 1e-12);
}

TEST_F(ClosedUnfold, AConeFrustumTubeDevelopsToItsAnnulusSector)
{
    COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_none_template;
    const double r1 = 20.0, r2 = 10.0, h = 30.0, t = 2.0;
    const double s = std::hypot(h, r1 - r2);
    const double sine = (r1 - r2) / s;
    // The inner skin: the same half angle, t across the wall.
    const double shift = t / std::sqrt(1.0 - sine * sine);
    const double widen = (r1 - r2) / h;
    BODY* bore = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, h), r1, r1, r2, nullptr, body).ok());
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, -1), SPAposition(0, 0, h + 1), r1 - shift + widen,
                                        r1 - shift + widen, r2 - shift - widen, nullptr, bore)
                    .ok());
    ASSERT_TRUE(api_subtract(bore, body).ok());
    FACE* outer = face((r1 + r2) / 2.0, 0, h / 2.0);
    ASSERT_NE(outer, nullptr);
    const FaceAnalysis analysis = service.PickFace(outer);
    EXPECT_EQ(analysis.face_kind, face_kind_cone);
    ASSERT_TRUE(analysis.analysed) << analysis.message;
    const services::Result run = service.Run();
    ASSERT_TRUE(run.ok()) << run.message();
    const GeDatabase* flat = service.GetFlatOutput();
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetCount(), 1);

    std::vector<const GeLine*> cut_edges;
    std::vector<GeCurve*> curves;
    flat->GetAt(0)->CollectCurves(curves);
    for (const GeCurve* c : curves)
        if (const auto* line = dynamic_cast<const GeLine*>(c);
            line != nullptr && std::fabs(line->GetStart().DistanceTo(line->GetEnd()) - s) < 1e-6)
            cut_edges.push_back(line);
    ASSERT_EQ(cut_edges.size(), 2u);
    const GeLine a(cut_edges[0]->GetStart(), cut_edges[0]->GetEnd());
    const GeLine b(cut_edges[1]->GetStart(), cut_edges[1]->GetEnd());
    // The apex image: where the two cut edges' lines meet.
    const GeVector3 da = a.GetEnd().Subtract(a.GetStart()).Normalized();
    const GeVector3 db = b.GetEnd().Subtract(b.GetStart()).Normalized();
    const GeVector3 w = a.GetStart().Subtract(b.GetStart());
    const double cross = da.x * db.y - da.y * db.x;
    ASSERT_GT(std::fabs(cross), 1e-6);
    const double u = (db.x * w.y - db.y * w.x) / cross;
    const GePoint4 apex = a.GetStart().AddVector(da.Scaled(u));
    // The sector's opening, seen from the apex image (it is below pi here).
    const GeVector3 to_a = a.GetStart().Subtract(apex).Add(a.GetEnd().Subtract(apex));
    const GeVector3 to_b = b.GetStart().Subtract(apex).Add(b.GetEnd().Subtract(apex));
    EXPECT_NEAR(to_a.GetAngle(to_b, 1e-12), 2.0 * std::numbers::pi * sine, 1e-6);
    const double outer_radius = r1 / sine, inner_radius = r2 / sine;
    int on_rims = 0;
    for (const GePoint4& p : outline_points(*flat)) {
        const double d = p.DistanceTo(apex);
        const bool on_rim = std::fabs(d - outer_radius) < 1e-6 || std::fabs(d - inner_radius) < 1e-6;
        const bool on_cut = d > inner_radius - 1e-6 && d < outer_radius + 1e-6;
        EXPECT_TRUE(on_rim || on_cut) << d;
        on_rims += on_rim ? 1 : 0;
    }
    EXPECT_GT(on_rims, 100);
}

// A face that does not close on itself is no closed start: the engine's
// closed analysis names it and leaves nothing to develop.
TEST_F(ClosedUnfold, AFaceThatDoesNotCloseIsNamed)
{
    const SheetPart plate = make_sheet_part(bent_plate_shape());
    ASSERT_NE(plate.body, nullptr);
    body = plate.body;
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    GeDatabase input, output;
    GeFlatPattern pattern;
    GeSurface* bend = nullptr;
    for (int i = 0; i < faces.count(); ++i) {
        std::unique_ptr<GeSurface> surface;
        ASSERT_TRUE(CreateGeSurfaceFromFace(static_cast<FACE*>(faces[i]), surface, false));
        surface->m_id = i;
        if (bend == nullptr && dynamic_cast<GeConicalSurface*>(surface.get()) != nullptr)
            bend = surface.get();
        input.AddSurface(std::move(surface));
    }
    ASSERT_NE(bend, nullptr);
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    EXPECT_EQ(unfold.AnalyseClosed(bend, GePoint4()), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: Face " + std::to_string(bend->m_id) + " does not close on itself.");
    EXPECT_TRUE(unfold.GetUnfoldOrder().empty());
    EXPECT_EQ(unfold.AnalyseClosed(nullptr, GePoint4()), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: No Faces for Unfold.");
}

// A tube of one skin has no other skin to measure: the user gives the
// thickness, and the direction says on which side of the face the sheet
// lies (1 into the material, towards the axis here; 2 away from it).
TEST_F(ClosedUnfold, ALoneSkinTakesTheUsersThicknessAndSide)
{
    use_constant_k_factor(50);
    const double radius = 10.0, length = 40.0, t = 2.0, k = 0.5;
    BODY* solid = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, length), radius, radius, radius, nullptr, solid)
            .ok());
    FACE* side[] = {face_at(solid, SPAposition(radius, 0, length / 2.0))};
    ASSERT_NE(side[0], nullptr);
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, side, body).ok());
    api_delent(solid);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    ASSERT_EQ(faces.count(), 1);

    const FaceAnalysis analysis = service.PickFace(static_cast<FACE*>(faces[0]));
    ASSERT_TRUE(analysis.analysed) << analysis.message;
    EXPECT_EQ(analysis.structure, UnfoldStructure::closed);
    EXPECT_TRUE(analysis.thickness_needs_entry);
    EXPECT_TRUE(service.NeedsDirection());
    service.SetThickness(t);
    EXPECT_EQ(service.GetDirection(), 1);
    const auto developed_width = [&] {
        const services::Result run = service.Run();
        EXPECT_TRUE(run.ok()) << run.message();
        GePoint4 lo, hi;
        if (service.GetFlatOutput() == nullptr)
            return 0.0;
        service.GetFlatOutput()->GetAt(0)->GetBoundingBox(lo, hi);
        return std::max(hi.x - lo.x, hi.y - lo.y);
    };
    EXPECT_NEAR(developed_width(), 2.0 * std::numbers::pi * (radius - t + k * t / 2.0), 1e-6);
    service.FlipDirection();
    EXPECT_EQ(service.GetDirection(), 2);
    EXPECT_NEAR(developed_width(), 2.0 * std::numbers::pi * (radius + k * t / 2.0), 1e-6);
    EXPECT_NEAR(service.GetThickness(), t, 1e-12);
}

// A B-spline tube closes on itself along its seam line: the closed analysis
// takes it alone, from the start point, with the side left to the caller
// (it has no other skin).
TEST_F(ClosedUnfold, ASplineTubeIsAClosedStart)
{
    const double r = 10.0, h = 20.0;
    FACE* tube = face_bodies::spline_tube_face(r, h, 1);
    ASSERT_NE(tube, nullptr);
    GeDatabase input, output;
    GeFlatPattern pattern;
    std::unique_ptr<GeSurface> surface;
    ASSERT_TRUE(CreateGeSurfaceFromFace(tube, surface, true));
    ASSERT_NE(dynamic_cast<GeSplineSurface*>(surface.get()), nullptr);
    surface->m_id = 0;
    GeSurface* start = surface.get();
    input.AddSurface(std::move(surface));
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetThickness(1.0);
    ASSERT_EQ(unfold.AnalyseClosed(start, GePoint4(r, 0, h / 2)), 1) << unfold.GetErrorText();
    EXPECT_TRUE(unfold.UsesExplicitSides());
    EXPECT_EQ(unfold.GetUnfoldOrder(), std::vector<int>{0});
    EXPECT_EQ(unfold.GetStartSurface(), start);
    EXPECT_DOUBLE_EQ(unfold.GetThickness(), 1.0);
    api_del_entity(tube);
}

}  // namespace
