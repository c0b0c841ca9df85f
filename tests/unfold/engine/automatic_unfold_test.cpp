// The automatic start on kernel-made sheet parts: every face of the body
// becomes a surface, and the run finds the thickness, the start pair and
// the order of development by itself.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "sheet_part_run.h"

namespace {

// The id of a surface in a run is the index of its face in the list filled by
// prepare_whole_body_run. A face that is not in the list gives -1.
int id_of(const std::vector<FACE*>& faces, FACE* face)
{
    const auto it = std::find(faces.begin(), faces.end(), face);
    return it == faces.end() ? -1 : static_cast<int>(it - faces.begin());
}

// Holds one body, the run prepared from it and the lists that turn its faces into ids. Whatever a
// test stores in body is deleted by the destructor, so a test that makes its own body puts it
// there as well.
class AutomaticUnfold : public UnfoldRunTest {
protected:
    ~AutomaticUnfold() override
    {
        // body is still null when a test stops before it has made one.
        if (body != nullptr)
            api_delent(body);
    }
    // A failed ASSERT returns from make() only, not from the test. Callers therefore wrap the call
    // in ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a run that was never set up.
    void make(const SheetPartShape& shape)
    {
        part = make_sheet_part(shape);
        body = part.body;
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(prepare_whole_body_run(body, run, faces)) << run.error;
        skins = locate_skin_faces(part);
    }
    // The ids of a skin's pieces along the sheet.
    std::vector<int> skin_ids(const std::vector<FACE*>& skin) const
    {
        std::vector<int> ids;
        for (FACE* f : skin)
            ids.push_back(id_of(faces, f));
        return ids;
    }
    // The reference line comes from part, so make() has to run first.
    int automatic() { return run.unfold.UnfoldAutomatic(GePoint4(part.reference_start), GePoint4(part.reference_end)); }
    // The sheet is developed along y, so its length is the y extent of the output box. The flat
    // must have been produced before.
    double flat_length()
    {
        GePoint4 lo, hi;
        output_box(run.output, lo, hi);
        return hi.y - lo.y;
    }

    BODY* body = nullptr;
    SheetPart part;
    SheetPartRun run;
    std::vector<FACE*> faces;
    SkinFaces skins;
};

TEST_F(AutomaticUnfold, TheBentPlateStartsOnItsReferenceLegAndWalksAlongTheLeftSkin)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    ASSERT_EQ(automatic(), 1) << run.unfold.GetErrorText();
    EXPECT_EQ(run.unfold.GetErrorText(), "");
    EXPECT_NEAR(run.unfold.GetThickness(), 2.0, 1e-9);
    EXPECT_EQ(run.unfold.GetStartFaceId(), id_of(faces, skins.left[0]));
    EXPECT_EQ(run.unfold.GetOppositeFaceId(), id_of(faces, skins.right[0]));
    EXPECT_EQ(run.unfold.GetUnfoldOrder(), skin_ids(skins.left));
    // The two lists run in step: entry i of the partners is the right skin's face opposite entry i
    // of the order.
    EXPECT_EQ(run.unfold.GetPartners(), skin_ids(skins.right));
    // Both skins of the order are marked.
    EXPECT_EQ(run.unfold.GetMarkedSurfaces().size(), 6u);
}

// The parameter is the number of bends; everything else comes from the base fixture.
class AutomaticStaircase : public AutomaticUnfold, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Bends, AutomaticStaircase, ::testing::Values(1, 2, 5));

TEST_P(AutomaticStaircase, UnfoldsToTheLengthsOfTheManualOrder)
{
    const int n = GetParam();
    {
        ASSERT_NO_FATAL_FAILURE(make(staircase_shape(n)));
        ASSERT_EQ(automatic(), 1) << run.unfold.GetErrorText();
        EXPECT_NEAR(run.unfold.GetThickness(), 2.0, 1e-9);
        EXPECT_EQ(run.unfold.GetUnfoldOrder(), skin_ids(skins.left));
        EXPECT_EQ(run.unfold.GetPartners(), skin_ids(skins.right));
        // flat_length() and output_box() read run.output, so the flat has to be produced first.
        ASSERT_EQ(produce_sheet_part_flat(part, run), 1) << run.error;
        // n bends join n + 1 legs of 20: for n = 2 that is 60 plus twice bend_length(1.0).
        EXPECT_NEAR(flat_length(), 20.0 * (n + 1) + n * bend_length(1.0), 1e-3);

        // A second run on the same part with its order given beforehand. The two flats have to
        // agree to 1e-9, far closer than the 1e-3 allowed against the length worked out by hand.
        SheetPartRun manual;
        ASSERT_TRUE(prepare_sheet_part_run(part, 2.0, manual)) << manual.error;
        ASSERT_EQ(produce_sheet_part_flat(part, manual), 1) << manual.error;
        GePoint4 lo, hi, mlo, mhi;
        output_box(run.output, lo, hi);
        output_box(manual.output, mlo, mhi);
        EXPECT_NEAR(hi.y - lo.y, mhi.y - mlo.y, 1e-9);
        EXPECT_NEAR(hi.x - lo.x, mhi.x - mlo.x, 1e-9);
    }
}

TEST_F(AutomaticUnfold, TheThicknessComesFromTheBendsAndAgreesWithTheSkins)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    // 9 is wrong for this sheet, so the 2 found below must come from the collection and not from a
    // value left standing.
    run.unfold.SetThickness(9.0);
    run.unfold.CollectThicknessCandidates();
    EXPECT_NEAR(run.unfold.GetThickness(), 2.0, 1e-9);
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(run.unfold.GetThicknessCandidates().empty());
    EXPECT_NEAR(run.unfold.GetThicknessCandidates().front(), 2.0, 1e-9);
}

TEST_F(AutomaticUnfold, AReferenceLineOnNoFaceGivesNoStart)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    // The line passes far from the plate. A failed start returns 0, leaves its reason in the error
    // text and keeps the order empty.
    EXPECT_EQ(run.unfold.UnfoldAutomatic(P(500, 500, 500), P(600, 500, 500)), 0);
    EXPECT_EQ(run.unfold.GetErrorText(), "Error: Can't start at the defined point.");
    EXPECT_TRUE(run.unfold.GetUnfoldOrder().empty());
}

TEST_F(AutomaticUnfold, ABendWithoutItsOppositeSkinIsNamed)
{
    // make() is not used because it would prepare a run with all the faces. The body still goes
    // into the member, so that the destructor deletes it.
    part = make_sheet_part(bent_plate_shape());
    body = part.body;
    ASSERT_NE(body, nullptr);
    skins = locate_skin_faces(part);
    // The body with the outer skin of the bend left out.
    SheetPartRun cut;
    // Ids in this run are indexes into kept, not into faces: leaving a face out can shift the ids
    // of the others, so the expected text looks the bend up in kept.
    std::vector<FACE*> kept;
    ASSERT_TRUE(prepare_whole_body_run(body, cut, kept, skins.right[1])) << cut.error;
    EXPECT_EQ(cut.unfold.UnfoldAutomatic(GePoint4(part.reference_start), GePoint4(part.reference_end)), 0);
    EXPECT_EQ(cut.unfold.GetErrorText(),
              "Error: Face " + std::to_string(id_of(kept, skins.left[1])) + " has no opposite face at thickness 2.");
    EXPECT_TRUE(cut.unfold.GetUnfoldOrder().empty());
}

TEST_F(AutomaticUnfold, ALegOfAnotherThicknessIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    // The second leg's right skin moved 1 further out: the sheet is 3
    // thick there.
    auto* leg = dynamic_cast<GePlaneSurface*>(run.input.GetAt(id_of(faces, skins.right[2])));
    ASSERT_NE(leg, nullptr);
    GeMatrix4 shift;
    // The normal itself serves as the shift, so the step of 1 outwards rests on its having unit
    // length and pointing out of the sheet.
    shift.SetTranslation(leg->GetNormal());
    leg->Transform(shift, false);
    // make() set the run up before the leg was moved, so it is prepared again on the changed
    // surface.
    run.unfold.Prepare(&run.input, &run.output, &run.pattern);
    EXPECT_EQ(automatic(), 0);
    // The first leg and the bend still measure 2, so the walk gets as far as the second leg. The
    // face named is the left one, which has not moved itself but finds nothing at distance 2.
    EXPECT_EQ(run.unfold.GetErrorText(),
              "Error: Face " + std::to_string(id_of(faces, skins.left[2])) + " has no opposite face at thickness 2.");
}

TEST_F(AutomaticUnfold, ASolidBlockIsRefused)
{
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 10, 10), body).ok());
    ASSERT_TRUE(prepare_whole_body_run(body, run, faces)) << run.error;
    // The line is an edge of the block, so the refusal comes from the shape and not from a line
    // that meets no face.
    EXPECT_EQ(run.unfold.UnfoldAutomatic(P(0, 0, 0), P(10, 0, 0)), 0);
    EXPECT_NE(run.unfold.GetErrorText().find("is no sheet"), std::string::npos) << run.unfold.GetErrorText();
    EXPECT_TRUE(run.unfold.GetUnfoldOrder().empty());
}

TEST_F(AutomaticUnfold, APickedBendStartsWithItsOppositeSkinAndBranchesToBothLegs)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    const std::vector<int> left = skin_ids(skins.left);
    const std::vector<int> right = skin_ids(skins.right);
    GeSurface* bend = run.input.GetAt(left[1]);
    ASSERT_EQ(run.unfold.StartFromFace(bend, GePoint4(part.left_skin_probes[1])), 1) << run.unfold.GetErrorText();
    EXPECT_EQ(run.unfold.GetErrorText(), "");
    EXPECT_NEAR(run.unfold.GetThickness(), 2.0, 1e-9);
    // The walk comes back to the bend for the second leg.
    EXPECT_EQ(run.unfold.GetUnfoldOrder(), (std::vector<int>{left[1], left[0], left[1], left[2]}));
    // The partners repeat along with the order, so both lists have four entries and right[1]
    // stands at 0 and 2, wherever the bend does.
    EXPECT_EQ(run.unfold.GetPartners(), (std::vector<int>{right[1], right[0], right[1], right[2]}));
}

TEST_F(AutomaticUnfold, APickedPlaneIsNoStartFace)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    // This is the very face the automatic start chooses on this part; picked by hand it is
    // refused, because it is a plane and not a bend.
    EXPECT_EQ(run.unfold.StartFromFace(run.input.GetAt(id_of(faces, skins.left[0])), P(0, 0, 0)), 0);
    EXPECT_EQ(run.unfold.GetErrorText(), "Error: Unsupported surface type.");
}

}  // namespace
