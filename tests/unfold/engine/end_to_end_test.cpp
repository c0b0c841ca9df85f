// Kernel-made sheet parts unfolded end to end: the faces become Ge
// surfaces, the plane and cylinder developers lay them flat and the run
// attaches them along their shared edges.

#include <cmath>
#include <numbers>

#include "engine_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "sheet_part_run.h"

namespace {

struct Hole {
    GePoint4 centre;
    double radius;
};

std::vector<Hole> flat_holes(const GeDatabase& db)
{
    std::vector<Hole> holes;
    for (int i = 0; i < db.GetCount(); ++i) {
        const GeSurface& s = *db.GetAt(i);
        for (int l = 0; l < s.GetLoopCount(); ++l)
            for (int c = 0; c < s.GetLoop(l)->GetCurveCount(); ++c)
                if (const auto* circle = dynamic_cast<const GeCircle*>(s.GetLoop(l)->GetCurve(c)))
                    holes.push_back({circle->GetCentre(), circle->GetRadius()});
    }
    return holes;
}

bool has_hole(const std::vector<Hole>& holes, double x, double y, double radius)
{
    for (const Hole& h : holes)
        if (std::fabs(h.centre.x - x) < 1e-3 && std::fabs(h.centre.y - y) < 1e-3 && std::fabs(h.radius - radius) < 1e-9)
            return true;
    return false;
}

class SheetPartRunTest : public UnfoldRunTest {
protected:
    ~SheetPartRunTest() override
    {
        if (part.body != nullptr)
            api_delent(part.body);
    }

    // The bent plate made, its skins converted and the run set up.
    void prepare_bent_plate(double thickness)
    {
        part = make_sheet_part(bent_plate_shape());
        ASSERT_NE(part.body, nullptr);
        ASSERT_TRUE(prepare_sheet_part_run(part, thickness, run)) << run.error;
    }

    SheetPart part;
    SheetPartRun run;
};

class SheetPartUnfold : public SheetPartRunTest, public ::testing::WithParamInterface<int> {};
using SheetPartPlanes = SheetPartRunTest;
using SheetPartBadInput = SheetPartRunTest;

// The constant method with K = 1 (the middle of the sheet) and K = 0.5.
INSTANTIATE_TEST_SUITE_P(KFactorPercent, SheetPartUnfold, ::testing::Values(100, 50));

TEST_P(SheetPartUnfold, ABentPlateUnfoldsToItsDevelopedLengthWithTheHolesInPlace)
{
    use_constant_k_factor(GetParam());
    const double k = GetParam() / 100.0;
    ASSERT_NO_FATAL_FAILURE(prepare_bent_plate(2.0));
    ASSERT_EQ(produce_sheet_part_flat(part, run), 1) << run.error;
    ASSERT_EQ(run.output.GetCount(), 3);

    GePoint4 lo, hi;
    output_box(run.output, lo, hi);
    const double length = 80.0 + bend_length(k);
    EXPECT_NEAR(hi.y - lo.y, length, 1e-3);
    EXPECT_NEAR(hi.x - lo.x, 40.0, 1e-3);
    EXPECT_NEAR(lo.x, 0.0, 1e-6);
    EXPECT_NEAR(lo.y, 0.0, 1e-6);
    EXPECT_EQ(run.pattern.m_sheet_thickness, 2.0);

    // The reference edge runs from y = 40 to y = 0 across the width, so the
    // flat x is 40 - y; the flat y runs along the sheet.
    const std::vector<Hole> holes = flat_holes(run.output);
    EXPECT_EQ(holes.size(), 3u);
    EXPECT_TRUE(has_hole(holes, 30.0, 15.0, 2.5));
    EXPECT_TRUE(has_hole(holes, 10.0, 35.0, 2.5));
    EXPECT_TRUE(has_hole(holes, 20.0, 50.0 + bend_length(k) + 15.0, 4.0));
}

TEST_P(SheetPartUnfold, StaircasesUnfoldToTheirLegsAndBendsWithOneHolePerLeg)
{
    use_constant_k_factor(GetParam());
    const double k = GetParam() / 100.0;
    for (int n : {1, 2, 5}) {
        SheetPart stairs = make_sheet_part(staircase_shape(n));
        ASSERT_NE(stairs.body, nullptr);
        SheetPartRun r;
        ASSERT_TRUE(prepare_sheet_part_run(stairs, 2.0, r)) << r.error;
        ASSERT_EQ(produce_sheet_part_flat(stairs, r), 1) << n << ": " << r.error;
        GePoint4 lo, hi;
        output_box(r.output, lo, hi);
        EXPECT_NEAR(hi.y - lo.y, 20.0 * (n + 1) + n * bend_length(k), 1e-3) << n;
        EXPECT_NEAR(hi.x - lo.x, 30.0, 1e-3) << n;
        const std::vector<Hole> holes = flat_holes(r.output);
        EXPECT_EQ(static_cast<int>(holes.size()), n + 1);
        for (int leg = 0; leg <= n; ++leg)
            EXPECT_TRUE(has_hole(holes, 15.0, 20.0 * leg + leg * bend_length(k) + 10.0, 3.0)) << n << " " << leg;
        api_delent(stairs.body);
    }
}

TEST_P(SheetPartUnfold, AnExplicitSideOfOneBendLeavesTheLaterBendsToTheirPartners)
{
    use_constant_k_factor(GetParam());
    const double k = GetParam() / 100.0;
    part = make_sheet_part(staircase_shape(2));
    ASSERT_NE(part.body, nullptr);
    ASSERT_TRUE(prepare_sheet_part_run(part, 2.0, run)) << run.error;
    // The first bend turns left: the left skin is its inner skin, side 2.
    // The second bend still finds its side from its partner face.
    std::vector<int> partners = run.unfold.GetPartners();
    partners[1] = -2;
    run.unfold.SetPartners(partners);
    ASSERT_EQ(produce_sheet_part_flat(part, run), 1) << run.error;
    GePoint4 lo, hi;
    output_box(run.output, lo, hi);
    EXPECT_NEAR(hi.y - lo.y, 60.0 + 2.0 * bend_length(k), 1e-3);
    EXPECT_NEAR(hi.x - lo.x, 30.0, 1e-3);
    EXPECT_TRUE(run.unfold.UsesExplicitSides());
    // The sheet's thickness calculation cannot use a run with explicit sides.
    std::vector<FACE*> faces;
    double t = 0.0;
    EXPECT_FALSE(run.unfold.GetOrderedFaces(faces, t));
}

TEST_P(SheetPartUnfold, TheSourceBodyIsNotChanged)
{
    use_constant_k_factor(GetParam());
    part = make_sheet_part(bent_plate_shape());
    ASSERT_NE(part.body, nullptr);
    double volume_before = 0.0, volume_after = 0.0;
    ENTITY_LIST faces_before, faces_after;
    api_body_volume(part.body, volume_before);
    api_get_faces(part.body, faces_before);
    ASSERT_TRUE(prepare_sheet_part_run(part, 2.0, run)) << run.error;
    ASSERT_EQ(produce_sheet_part_flat(part, run), 1) << run.error;
    api_body_volume(part.body, volume_after);
    api_get_faces(part.body, faces_after);
    EXPECT_DOUBLE_EQ(volume_after, volume_before);
    EXPECT_EQ(faces_after.iteration_count(), faces_before.iteration_count());
}

TEST_F(SheetPartPlanes, AConvertedLegUnfoldsAloneWithItsHoles)
{
    ASSERT_NO_FATAL_FAILURE(prepare_bent_plate(2.0));
    run.unfold.SetUnfoldOrder({0});
    run.unfold.SetPartners({3});
    ASSERT_EQ(produce_sheet_part_flat(part, run), 1) << run.error;
    GePoint4 lo, hi;
    output_box(run.output, lo, hi);
    EXPECT_TRUE(lo.AsVector().IsEqual(P(0, 0, 0), 1e-9));
    EXPECT_TRUE(hi.AsVector().IsEqual(P(40, 50, 0), 1e-9));
    const std::vector<Hole> holes = flat_holes(run.output);
    EXPECT_EQ(holes.size(), 2u);
    EXPECT_TRUE(has_hole(holes, 30.0, 15.0, 2.5));
    EXPECT_TRUE(has_hole(holes, 10.0, 35.0, 2.5));
}

TEST_F(SheetPartBadInput, AnOpenSheetWithoutAnOppositeSkinGivesNoFlatPattern)
{
    ASSERT_NO_FATAL_FAILURE(prepare_bent_plate(2.0));
    // Every partner is a face of the same skin: there is no sheet.
    run.unfold.SetPartners({1, 0, 1});
    EXPECT_EQ(produce_sheet_part_flat(part, run), 0);
    EXPECT_EQ(run.error, "Error: Not a cone - cone relationship.");
}

TEST_F(SheetPartBadInput, AThicknessOtherThanTheSheetsGivesNoFlatPattern)
{
    ASSERT_NO_FATAL_FAILURE(prepare_bent_plate(5.0));
    EXPECT_EQ(produce_sheet_part_flat(part, run), 0);
    EXPECT_EQ(run.error, "Error: Can't find opposide side.");
}

TEST_F(SheetPartBadInput, FacesThatDoNotTouchGiveNoFlatPattern)
{
    ASSERT_NO_FATAL_FAILURE(prepare_bent_plate(2.0));
    // The two legs without the bend between them.
    run.unfold.SetUnfoldOrder({0, 2});
    run.unfold.SetPartners({3, 5});
    EXPECT_EQ(produce_sheet_part_flat(part, run), 0);
    EXPECT_EQ(run.error, "Error: Can't find the curve to attach to.");
}

}  // namespace
