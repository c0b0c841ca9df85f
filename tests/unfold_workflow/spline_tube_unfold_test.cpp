// The closed unfold of a tube whose skins are B-spline surfaces: each skin
// is the extrusion of a periodic spline through points round a circle, so
// it is a B-spline approximation of a cylinder. Picked on its outer skin,
// the tube finds its inner skin, cuts open along the ruling through the
// start point wherever that lies, and develops to the length of its K-factor
// fibre, as the cylinder tube does.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/part/smpart.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// A solid cylinder from z0 to z1 whose side is the extrusion of a periodic
// cubic spline through points round the circle of the radius.
BODY* spline_cylinder(double radius, double z0, double z1, int points)
{
    std::vector<SPAposition> ring;
    for (int i = 0; i <= points; ++i) {
        const double a = 2.0 * std::numbers::pi * (i % points) / points;
        ring.emplace_back(radius * std::cos(a), radius * std::sin(a), z0);
    }
    EDGE* edge = nullptr;
    BODY* wire = nullptr;
    if (!api_curve_spline(static_cast<int>(ring.size()), ring.data(), nullptr, nullptr, edge, true, true).ok() ||
        !api_make_ewire(1, &edge, wire).ok())
        return nullptr;
    sweep_options options;
    options.set_solid(true);
    BODY* solid = nullptr;
    return api_sweep_with_options(wire, SPAvector(0, 0, z1 - z0), &options, solid).ok() ? solid : nullptr;
}

std::vector<FACE*> spline_faces(BODY* body)
{
    ENTITY_LIST list;
    std::vector<FACE*> faces;
    if (api_get_faces(body, list).ok())
        for (ENTITY* e : list)
            if (is_SPLINE(static_cast<FACE*>(e)->geometry()))
                faces.push_back(static_cast<FACE*>(e));
    return faces;
}

// The largest distance of the face's surface from the cylinder of the radius
// about the z axis, over a grid of its parameter box.
double radial_deviation(FACE* face, double radius)
{
    const surface& s = face->geometry()->equation();
    const SPAinterval u = s.param_range_u(), v = s.param_range_v();
    double largest = 0.0;
    for (int i = 0; i <= 360; ++i)
        for (int j = 0; j <= 4; ++j) {
            const SPAposition p =
                s.eval_position(SPApar_pos(u.start_pt() + u.length() * i / 360.0, v.start_pt() + v.length() * j / 4.0));
            largest = std::max(largest, std::fabs(std::hypot(p.x(), p.y()) - radius));
        }
    return largest;
}

struct SplineTubeCase {
    int k_percent;
    bool move_start;  // cut along the ruling at 1 rad instead of the seam
};

class SplineTube : public UnfoldWorkflowTest, public ::testing::WithParamInterface<SplineTubeCase> {
protected:
    ~SplineTube() override
    {
        if (body != nullptr)
            api_delent(body);
    }
    // The tube of inner radius r and wall t from z = 0 to z = length, each
    // skin through 32 points. The boolean's input check refuses the swept
    // spline solids although they are sound (their volumes are right), so
    // it is left out for this cut.
    void make_tube(double r, double t, double length)
    {
        body = spline_cylinder(r + t, 0.0, length, 32);
        BODY* bore = spline_cylinder(r, -1.0, length + 1.0, 32);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(bore, nullptr);
        const int check = get_int_option_or("check_boolean_input", 1);
        api_set_int_option("check_boolean_input", 0);
        const outcome cut = api_subtract(bore, body);
        api_set_int_option("check_boolean_input", check);
        ASSERT_TRUE(cut.ok()) << cut.message();
    }

    BODY* body = nullptr;
    UnfoldService service;
};

TEST_P(SplineTube, DevelopsToARectangleOnItsKFactorFibre)
{
    const double r = 10.0, t = 2.0, length = 50.0;
    const double k = GetParam().k_percent / 100.0;
    use_constant_k_factor(GetParam().k_percent);
    make_tube(r, t, length);
    const std::vector<FACE*> skins = spline_faces(body);
    ASSERT_EQ(skins.size(), 2u);
    const bool first_outer = radial_deviation(skins[0], r + t) < radial_deviation(skins[1], r + t);
    FACE* outer = first_outer ? skins[0] : skins[1];
    FACE* inner = first_outer ? skins[1] : skins[0];
    // How far the B-spline skins stray from the circles they approximate.
    const double stray = std::max(radial_deviation(outer, r + t), radial_deviation(inner, r));
    EXPECT_LT(stray, 1e-3);

    const FaceAnalysis analysis = service.PickFace(outer);
    ASSERT_TRUE(analysis.used);
    EXPECT_EQ(analysis.structure, UnfoldStructure::closed);
    ASSERT_TRUE(analysis.analysed) << analysis.message;
    // The inner skin was found: thickness and side come from it.
    EXPECT_FALSE(service.NeedsDirection());
    EXPECT_NEAR(analysis.thickness, t, 1e-3);
    if (GetParam().move_start) {
        ASSERT_TRUE(service.SetClosedStartPoint(SPAposition((r + t) * std::cos(1.0), (r + t) * std::sin(1.0), 25)));
    }

    // The face record holds one bend line per ruling of the 24 round the
    // tube, turning once round in all.
    GeUnfoldFace* record = service.GetClosedFace();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), "SPLINE");
    GePointArray starts, ends;
    std::vector<double> angles;
    std::vector<unsigned char> flips;
    record->GetBendLines(starts, ends, angles, flips);
    ASSERT_EQ(starts.GetSize(), 24);
    double turn = 0.0;
    for (double a : angles)
        turn += a;
    EXPECT_NEAR(turn, 2.0 * std::numbers::pi, 1e-9);
    const services::Result run = service.Run();
    ASSERT_TRUE(run.ok()) << run.message();
    const GeDatabase* flat = service.GetFlatOutput();
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetCount(), 1);
    GePoint4 lo, hi;
    flat->GetAt(0)->GetBoundingBox(lo, hi);
    const double width = 2.0 * std::numbers::pi * (r + k * t / 2.0);
    // The strip lays pieces of at most 0.1 rad flat along their chords (each
    // short by its arc times 0.1^2 / 24), and a skin off its circle by d
    // changes the length round by at most 2 pi d.
    const double tolerance = width * 0.1 * 0.1 / 24.0 + 2.0 * std::numbers::pi * stray;
    EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), width, tolerance) << "skins off their circles by " << stray;
    EXPECT_NEAR(std::min(hi.x - lo.x, hi.y - lo.y), length, 1e-6);

    // The face record's bend lines (one per ruling of 24 round the tube) come
    // out across the flat, those off the cut, each the tube's length.
    const auto* plane = dynamic_cast<const GePlaneSurface*>(flat->GetAt(0));
    ASSERT_NE(plane, nullptr);
    const GeBendingInformation* bending = plane->GetBendingInformation();
    ASSERT_NE(bending, nullptr);
    EXPECT_GE(bending->GetExtraLineCount(), 23);
    EXPECT_LE(bending->GetExtraLineCount(), 24);
    for (const auto& line : bending->extra_lines)
        EXPECT_NEAR(line->GetStart().DistanceTo(line->GetEnd()), length, 1e-6);

    const UnfoldBuildResult built = service.Build();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(part_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(KFactorsAndCuts, SplineTube,
                         ::testing::Values(SplineTubeCase{100, false}, SplineTubeCase{50, false},
                                           SplineTubeCase{50, true}, SplineTubeCase{75, true}));

}  // namespace
