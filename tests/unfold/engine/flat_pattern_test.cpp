/*
 * Runs GeUnfold on hand-made surfaces and checks the flat faces it writes to the output database.
 * A run needs Prepare first, then the order, partners and thickness, and last ProduceFlatPatern,
 * which develops the faces in the given order and attaches each later one to a face already laid.
 * It answers 1 or 0, with the reason for a failure in GetErrorText. The tests cover positions,
 * edge marks, reference lines, loose flanges, cone faces and refused input, and end with the
 * reflection matrix on its own.
 */
#include "engine_test_support.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "elliptic_cone_faces.h"
#include "unfold/engine/flat_face_attach.h"
#include "unfold/geometry/ge_conical_surface.h"

namespace {

// The databases and the pattern are handed to the run as pointers. They are declared before it, so
// they are destroyed after it.
class FlatPattern : public UnfoldRunTest {
protected:
    GeDatabase input, output;
    GeFlatPattern pattern;
    GeUnfold unfold;

    // The default reference line has zero length, which leaves the first face where it was
    // developed. Partners are all 0, one for each entry of the order, since plane faces develop
    // here without an opposite skin.
    int run(const std::vector<int>& order, const GePoint4& ref_start = P(0, 0, 0), const GePoint4& ref_end = P(0, 0, 0))
    {
        unfold.Prepare(&input, &output, &pattern);
        unfold.SetUnfoldOrder(order);
        unfold.SetPartners(std::vector<int>(order.size(), 0));
        unfold.SetThickness(2.0);
        return unfold.ProduceFlatPatern(ref_start, ref_end);
    }

    const GeSurface& flat(int id) const
    {
        const GeSurface* s = output.FindById(id);
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

// An L of two faces: a 50 x 40 base and a 30 high leg standing on its edge
// x = 50, with a hole in each.
void add_l_shape(GeDatabase& db)
{
    add_surface(db, make_plane({P(0, 0, 0), P(50, 0, 0), P(50, 40, 0), P(0, 40, 0)}, {{P(20, 10, 0), 3.0}}));
    add_surface(db, make_plane({P(50, 0, 0), P(50, 0, 30), P(50, 40, 30), P(50, 40, 0)}, {{P(50, 25, 12), 2.0}}));
}

TEST_F(FlatPattern, AnLShapeUnfoldsToTheSumOfItsLegsWithTheHolesInPlace)
{
    add_l_shape(input);
    ASSERT_EQ(run({0, 1}), 1) << unfold.GetErrorText();
    ASSERT_EQ(output.GetCount(), 2);
    GePoint4 lo, hi;
    output_box(output, lo, hi);
    // The base gives 50 and the leg 30. Planes meeting at a sharp edge get no bend allowance, so
    // the sum is exact.
    EXPECT_NEAR(hi.x - lo.x, 80.0, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 40.0, 1e-9);
    EXPECT_EQ(pattern.m_sheet_thickness, 2.0);

    // The base stays where it was developed; the leg's hole lies 12 beyond
    // the shared edge.
    GePoint4 c;
    ASSERT_TRUE(first_circle_centre(flat(0), c));
    EXPECT_TRUE(c.AsVector().IsEqual(P(20, 10, 0), 1e-9));
    ASSERT_TRUE(first_circle_centre(flat(1), c));
    EXPECT_TRUE(c.AsVector().IsEqual(P(62, 25, 0), 1e-9));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(flat(i).GetColor(), GeColor(20, 100, 100));
        EXPECT_EQ(flat(i).m_id, i);
    }
}

TEST_F(FlatPattern, TheNeighboursEdgeIsMarkedAndTheAttachedCopyInactive)
{
    add_l_shape(input);
    ASSERT_EQ(run({0, 1}), 1);
    int marked = 0, inactive = 0;
    // The ends are collected and later looked up without regard to direction, because the two
    // copies can run opposite ways: in the input the base's edge goes from y = 0 to 40 and the
    // leg's from 40 to 0.
    GePointArray marked_ends, inactive_ends;
    for (int id = 0; id < 2; ++id) {
        // Loop 0 is the outline, which make_plane adds first, so its curves are lines; the hole's
        // circle sits in a later loop.
        const GeBoundedCurve* loop = flat(id).GetLoop(0);
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const auto* line = dynamic_cast<const GeLine*>(loop->GetCurve(i));
            // The mark belongs on the face that was already lying flat, face 0, while the inactive
            // copy belongs to the face attached to it, face 1.
            if (line->GetMark() == 1002) {
                ++marked;
                EXPECT_EQ(id, 0);
                EXPECT_NEAR(line->GetStart().x, 50.0, 1e-9);
                EXPECT_NEAR(line->GetEnd().x, 50.0, 1e-9);
                marked_ends.Add(line->GetStart());
                marked_ends.Add(line->GetEnd());
            }
            if (!line->IsActive()) {
                ++inactive;
                EXPECT_EQ(id, 1);
                inactive_ends.Add(line->GetStart());
                inactive_ends.Add(line->GetEnd());
            }
        }
    }
    ASSERT_EQ(marked, 1);
    ASSERT_EQ(inactive, 1);
    // The two flat copies of the shared edge lie on each other.
    EXPECT_GE(marked_ends.Find(inactive_ends[0], 1e-9), 0);
    EXPECT_GE(marked_ends.Find(inactive_ends[1], 1e-9), 0);
}

TEST_F(FlatPattern, AReferenceLinePutsTheFirstEdgeOnXWithTheFaceAboveIt)
{
    add_l_shape(input);
    // The base's edge x = 0, from (0, 40) down to the origin.
    ASSERT_EQ(run({0, 1}, P(0, 40, 0), P(0, 0, 0)), 1) << unfold.GetErrorText();
    GePoint4 lo, hi;
    flat(0).GetBoundingBox(lo, hi);
    EXPECT_TRUE(lo.AsVector().IsEqual(P(0, 0, 0), 1e-9));
    // The edge of length 40 now lies along x and the base's 50 runs up y. The leg continues in y,
    // which gives the 80 checked below.
    EXPECT_TRUE(hi.AsVector().IsEqual(P(40, 50, 0), 1e-9));
    output_box(output, lo, hi);
    EXPECT_NEAR(hi.y, 80.0, 1e-9);
    int reference_edges = 0;
    const GeBoundedCurve* loop = flat(0).GetLoop(0);
    for (int i = 0; i < loop->GetCurveCount(); ++i)
        if (loop->GetCurve(i)->GetMark() == 1001)
            ++reference_edges;
    EXPECT_EQ(reference_edges, 1);
}

// n + 1 legs of length 20 and width 30 turning by 90 degrees alternately
// up and along, one hole in the middle of each.
void add_plane_staircase(GeDatabase& db, int n)
{
    GePoint4 at(0, 0, 0);
    for (int k = 0; k <= n; ++k) {
        // Even legs run along x and odd ones up z. Each leg's second edge is the closing edge of
        // the next leg, run the other way, so neighbours share a full edge of 30.
        const GeVector3 d = k % 2 == 0 ? GeVector3(20, 0, 0) : GeVector3(0, 0, 20);
        const GePoint4 end = at.AddVector(d);
        // Half a step along the leg and half the width across: for the first leg this is (10, 15,
        // 0).
        const GePoint4 mid = at.AddVector(d.Scaled(0.5)).AddVector(GeVector3(0, 15, 0));
        add_surface(db, make_plane({at, end, end.AddVector(GeVector3(0, 30, 0)), at.AddVector(GeVector3(0, 30, 0))},
                                   {{mid, 2.0}}));
        at = end;
    }
}

TEST_F(FlatPattern, AStaircaseOfPlanesUnfoldsToOneStrip)
{
    for (int n : {1, 4, 9}) {
        GeDatabase db, out;
        add_plane_staircase(db, n);
        GeUnfold u;
        GeFlatPattern pat;
        u.Prepare(&db, &out, &pat);
        std::vector<int> order;
        for (int k = 0; k <= n; ++k)
            order.push_back(k);
        u.SetUnfoldOrder(order);
        u.SetPartners(std::vector<int>(order.size(), 0));
        // The reference line is the first leg's edge at x = 0, so the width of 30 falls along x
        // and the legs stack up in y.
        ASSERT_EQ(u.ProduceFlatPatern(P(0, 0, 0), P(0, 30, 0)), 1) << u.GetErrorText();
        GePoint4 lo, hi;
        output_box(out, lo, hi);
        EXPECT_NEAR(hi.x - lo.x, 30.0, 1e-9) << n;
        EXPECT_NEAR(hi.y - lo.y, 20.0 * (n + 1), 1e-9) << n;
        // Every hole lies in the middle of its own leg.
        for (int k = 0; k <= n; ++k) {
            GePoint4 c;
            ASSERT_TRUE(first_circle_centre(*out.FindById(k), c));
            EXPECT_NEAR(std::fabs(c.x - lo.x), 15.0, 1e-9) << n << " " << k;
            // Each leg before this one adds 20, and the hole is 10 into its own: for k = 3 it lies
            // at 70.
            EXPECT_NEAR(c.y - lo.y, 20.0 * k + 10.0, 1e-9) << n << " " << k;
        }
    }
}

TEST_F(FlatPattern, AFaceWithoutASharedEdgeFailsTheRunInsteadOfLyingLoose)
{
    add_l_shape(input);
    add_surface(input, make_plane({P(200, 0, 0), P(220, 0, 0), P(220, 10, 0)}));
    // The stray face comes second, so the run stops there: face 0 is already in the output, and
    // face 1 is not laid although it could attach.
    EXPECT_EQ(run({0, 2, 1}), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: Can't find the curve to attach to.");
    EXPECT_EQ(output.GetCount(), 1);
    EXPECT_EQ(output.FindById(2), nullptr);
}

TEST_F(FlatPattern, AnEdgeEndMatchedTwiceFailsTheRunInsteadOfGuessing)
{
    add_surface(input, make_plane({P(0, 0, 0), P(50, 0, 0), P(50, 40, 0), P(0, 40, 0)}));
    // A leg with a stub edge so short that both its ends lie within the
    // connection tolerance of the base corner (50, 0, 0).
    add_surface(input, make_plane({P(50, 0, 0), P(50, 0, 0.0004), P(50, 0, 30), P(50, 40, 30), P(50, 40, 0.0004)}));
    // The leg's closing edge alone would match the base's edge, its ends being at most 0.0004 off
    // against a tolerance of 0.001. The stub's other end lies as close to (50, 0, 0), so that
    // corner has two candidates and the run gives up.
    EXPECT_EQ(run({0, 1}), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: Can't find the curve to attach to.");
    EXPECT_EQ(output.GetCount(), 1);
}

TEST_F(FlatPattern, ALooseFlangeSlidesAlongTheEdgeToItsPlace)
{
    add_surface(input, make_plane({P(0, 0, 0), P(50, 0, 0), P(50, 40, 0), P(0, 40, 0)}));
    GeSurface* flange = add_surface(input, make_plane({P(50, 10, 0), P(50, 10, 30), P(50, 30, 30), P(50, 30, 0)}));
    // Without the loose flag the partial edge is no connection.
    {
        // A separate output and run keep this failed attempt out of the fixture's own. It has to
        // come before the loose flag is set, since both runs read the same input surface.
        GeDatabase strict_output;
        GeUnfold strict;
        strict.Prepare(&input, &strict_output, &pattern);
        strict.SetUnfoldOrder({0, 1});
        strict.SetPartners({0, 0});
        EXPECT_EQ(strict.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 0);
    }
    flange->SetLooseMatch(true);
    ASSERT_EQ(run({0, 1}), 1) << unfold.GetErrorText();
    GePoint4 lo, hi;
    flat(1).GetBoundingBox(lo, hi);
    // The flange keeps its own place at y = 10 to 30 instead of moving to a corner of the base
    // edge, and its height of 30 carries x from 50 to 80.
    EXPECT_TRUE(lo.AsVector().IsEqual(P(50, 10, 0), 1e-6));
    EXPECT_TRUE(hi.AsVector().IsEqual(P(80, 30, 0), 1e-6));
}

TEST_F(FlatPattern, AnIdNamedTwiceIsDevelopedOnceAndUnknownIdsAreSkipped)
{
    add_l_shape(input);
    // The second 1 must not add another copy, and 17, which has no surface, must not fail the run.
    ASSERT_EQ(run({0, 1, 1, 17}), 1) << unfold.GetErrorText();
    EXPECT_EQ(output.GetCount(), 2);
}

TEST_F(FlatPattern, TheInputSurfacesAreNotChanged)
{
    add_l_shape(input);
    std::vector<GePointArray> before;
    for (int i = 0; i < input.GetCount(); ++i)
        before.push_back(input.GetAt(i)->GetCurveEndPoints(true, 0.01));
    // The reference line makes the run move the base as well as the leg, so a change written back
    // to the input would show in the end points.
    ASSERT_EQ(run({0, 1}, P(0, 40, 0), P(0, 0, 0)), 1);
    for (int i = 0; i < input.GetCount(); ++i) {
        const GePointArray after = input.GetAt(i)->GetCurveEndPoints(true, 0.01);
        ASSERT_EQ(after.GetSize(), before[static_cast<std::size_t>(i)].GetSize());
        for (int k = 0; k < after.GetSize(); ++k)
            EXPECT_TRUE(after[k].AsVector().IsEqual(before[static_cast<std::size_t>(i)][k], 1e-15));
        EXPECT_TRUE(input.GetAt(i)->GetLoop(0)->GetCurve(0)->IsActive());
    }
}

TEST_F(FlatPattern, WithoutCompensationTheRunDevelopsAtThicknessZero)
{
    // Replaces the constant method chosen by the fixture's constructor, and must be set before the
    // run. run() still passes a thickness of 2.0, so the 0.0 below shows that the method overrides
    // it.
    COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_none_template;
    add_l_shape(input);
    ASSERT_EQ(run({0, 1}), 1);
    EXPECT_EQ(pattern.m_sheet_thickness, 0.0);
}

TEST_F(FlatPattern, AThicknessThatIsNoNumberIsRefused)
{
    add_l_shape(input);
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetUnfoldOrder({0, 1});
    unfold.SetPartners({0, 0});
    // Each ordered comparison with NaN is false, so a plain check for a negative thickness would
    // let it through. The run is set up by hand because run() passes 2.0.
    unfold.SetThickness(std::nan(""));
    EXPECT_EQ(unfold.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 0);
    EXPECT_EQ(output.GetCount(), 0);
    EXPECT_FALSE(unfold.GetErrorText().empty());
}

// A third of a frustum band of the cone (half angle 30 degrees) over the
// base ellipse of semi-axes 20 and 20 k in z = 0, up to z = 10.
std::unique_ptr<GeConicalSurface> cone_piece(double k)
{
    elliptic_cone_faces::EllipticCone cone;
    cone.ratio = k;
    return elliptic_cone_faces::frustum_piece(cone, 0.0, 2.0 * M_PI / 3.0, 0.0, 10.0);
}

TEST_F(FlatPattern, AConeFaceDevelopsAsTheFirstFace)
{
    // Circular and elliptical, from the outer skin, with nothing to attach
    // to: laid flat where developed, its generators keeping their length.
    struct Case {
        double ratio;
        int state;
    };
    for (const Case c : {Case{1.0, 64}, Case{0.5, 264}}) {
        GeDatabase in, out;
        GeFlatPattern flat_pattern;
        GeUnfold run;
        // The database owns the face, so this pointer stays good for measuring the generators
        // after the run.
        const GeConicalSurface* face = static_cast<const GeConicalSurface*>(add_surface(in, cone_piece(c.ratio)));
        run.Prepare(&in, &out, &flat_pattern);
        run.SetUnfoldOrder({0});
        // A negative entry names the side directly instead of a partner face, so the database
        // needs no second cone. Here -1 goes with the outer skin.
        run.SetPartners({-1});
        run.SetThickness(2.0);
        ASSERT_EQ(run.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 1) << run.GetErrorText();
        ASSERT_EQ(out.GetCount(), 1);
        const GeSurface* developed = out.FindById(0);
        ASSERT_NE(developed, nullptr);
        EXPECT_EQ(developed->m_state, c.state);
        // The face's two generators (the second and fourth curve of its loop).
        std::vector<double> expected;
        for (const int g : {1, 3}) {
            GePoint4 a, b;
            ASSERT_TRUE(face->GetLoop(0)->GetCurve(g)->GetStartPoint(a));
            ASSERT_TRUE(face->GetLoop(0)->GetCurve(g)->GetEndPoint(b));
            expected.push_back(a.DistanceTo(b));
        }
        std::vector<double> lengths;
        for (int i = 0; i < developed->GetLoop(0)->GetCurveCount(); ++i) {
            const auto* line = dynamic_cast<const GeLine*>(developed->GetLoop(0)->GetCurve(i));
            // The tag filter leaves out other straight pieces of the developed outline; exactly
            // two lines, the generators, must remain.
            if (line != nullptr && line->GetTag() == 0)
                lengths.push_back(line->GetStart().DistanceTo(line->GetEnd()));
        }
        // Sorting removes any dependence on the order of curves in the developed loop. At ratio 1
        // both generators measure 10 / cos 30° = 11.547, while an elliptical cone can give two
        // different lengths.
        std::sort(expected.begin(), expected.end());
        std::sort(lengths.begin(), lengths.end());
        ASSERT_EQ(lengths.size(), 2u) << c.ratio;
        EXPECT_NEAR(lengths[0], expected[0], 1e-9) << c.ratio;
        EXPECT_NEAR(lengths[1], expected[1], 1e-9) << c.ratio;
    }
}

// The loop is a single generator rather than a closed outline. That is enough here, because the
// run is expected to refuse the face before anything is laid flat.
std::unique_ptr<GeConicalSurface> cylinder_with_one_line(double radius)
{
    auto s = std::make_unique<GeConicalSurface>(P(0, 0, 0), GeVector3(0, 0, 1), GeVector3(radius, 0, 0), 1.0,
                                                GeVector3(0, 1, 0));
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeLine>(P(radius, 0, 0), P(radius, 0, 10)));
    s->AddLoop(std::move(loop));
    return s;
}

TEST_F(FlatPattern, ACylinderWhosePartnerIsNotTheOtherSkinIsRefused)
{
    add_surface(input, cylinder_with_one_line(5.0));
    add_surface(input, cylinder_with_one_line(3.0));
    add_surface(input, make_plane({P(0, 0, 0), P(10, 0, 0), P(0, 10, 0)}));
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetUnfoldOrder({0});
    // The radii 5 and 3 lie 2 apart, so at a thickness of 1 the second cylinder cannot be the
    // opposite skin of the first.
    unfold.SetThickness(1.0);
    unfold.SetPartners({1});
    EXPECT_EQ(unfold.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: Can't find opposide side.");
    // No conical partner at all: the Part's own text.
    unfold.SetPartners({2});
    // Surface 2 is the plane. The same prepared run is started again, and its new error text has
    // to replace the earlier one.
    EXPECT_EQ(unfold.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 0);
    EXPECT_EQ(unfold.GetErrorText(), "Error: Not a cone - cone relationship.");
    EXPECT_EQ(output.GetCount(), 0);
}

TEST(FlatFaceReflection, MirrorsAcrossTheLineAndKeepsItsPoints)
{
    // The line is y = x, so the reflection swaps x and y and keeps z, as (2, 0, 5) going to (0, 2,
    // 5) shows. The direction given has length 1.414, so the result must not depend on a unit
    // vector.
    const GeMatrix4 m = reflection_across_line(P(1, 1, 0), GeVector3(1, 1, 0));
    EXPECT_TRUE(P(3, 3, 0).Transform(m).AsVector().IsEqual(P(3, 3, 0), 1e-12));
    EXPECT_TRUE(P(2, 0, 5).Transform(m).AsVector().IsEqual(P(0, 2, 5), 1e-12));
    EXPECT_TRUE(P(1, 0, 0).Transform(m).AsVector().IsEqual(P(0, 1, 0), 1e-12));
}

}  // namespace
