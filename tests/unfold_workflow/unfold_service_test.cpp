// The unfold service as the unfold sheet drives it: pick a face, run,
// build, undo and redo, on kernel-made sheet parts.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/bend_feature.h"
#include "features/flat_feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"
#include "step_round_trip.h"
#include "unfold_workflow/manual_unfold_set.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// What a built part is made of.
struct PartSummary {
    int plates = 0;
    int cuts = 0;
    int bends = 0;
    int bend_lines = 0;
    int solids = 0;       // plates and bends with their 3D body
    double length = 0.0;  // the longer side of the plates' outline box
    double width = 0.0;   // the shorter side
    std::vector<double> hole_diameters;
};

// Walks the part's features and sorts each object into a bend, a plate or a cut. The bend test
// comes first, so a bend is not counted as a plate whatever its operation flag says. Plates and
// bends widen the box that gives length and width; cuts do not.
PartSummary summarize(const smpart* part)
{
    PartSummary s;
    SPAbox box;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = static_cast<flat_object*>(o);
            s.bend_lines += flat->get_BendLines().count();
            const SPAbox outline = flat->get_OutlineBox();
            // Counted before the object is sorted, so a cut that had a body would raise the number
            // too. The bent plate's expected 3 is its 2 plates and 1 bend.
            if (flat->get_Body3D() != nullptr)
                ++s.solids;
            if (is_bend_object(flat)) {
                ++s.bends;
                box = box | outline;
            } else if (flat->get_Operation()) {
                ++s.plates;
                box = box | outline;
            } else {
                ++s.cuts;
                // The x extent of the outline box is the diameter for round holes only; another
                // cut shape would give just its width along x.
                s.hole_diameters.push_back(outline.high().x() - outline.low().x());
            }
        }
    }
    const double dx = box.high().x() - box.low().x();
    const double dy = box.high().y() - box.low().y();
    // Taking the larger side as the length gives the same result whether the flat is laid along x
    // or along y. A flat lying at a slant would give the size of its axis-parallel box instead.
    s.length = std::max(dx, dy);
    s.width = std::min(dx, dy);
    // Sorted so that tests can compare diameters by index, whatever order the features come in.
    std::sort(s.hole_diameters.begin(), s.hole_diameters.end());
    return s;
}

class UnfoldServiceRun : public UnfoldWorkflowTest {
protected:
    // A test that deletes its body itself must set part.body to null, or it would be deleted
    // twice. The service member is still alive here, since members are destroyed after this
    // destructor's body has run.
    ~UnfoldServiceRun() override
    {
        if (part.body != nullptr)
            api_delent(part.body);
    }
    // Overwrites part without deleting a body it already holds, so a test that calls this in a
    // loop must delete the old one first. The assertion leaves only this function, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void make(const SheetPartShape& shape)
    {
        part = make_sheet_part(shape);
        ASSERT_NE(part.body, nullptr);
    }
    // Looks the face up by a point on each call instead of keeping a pointer, so it also works
    // after part.body has been replaced by an imported copy of the plate.
    FACE* first_leg() { return face_at(part.body, part.left_skin_probes.front()); }

    SheetPart part;
    UnfoldService service;
};

// One service handles both passes, so the second pick also shows that an earlier unfold does not
// hinder a pick on a new body.
TEST_F(UnfoldServiceRun, TheBentPlateUnfoldsIntoANewPartWithItsBendAndHoles)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
        const FaceAnalysis analysis = service.PickFace(first_leg());
        ASSERT_TRUE(analysis.used) << analysis.message;
        EXPECT_EQ(analysis.structure, UnfoldStructure::automatic);
        EXPECT_TRUE(analysis.analysed);
        EXPECT_EQ(analysis.face_kind, face_kind_plane);
        EXPECT_EQ(analysis.face_kind_name, "Plane Surface");
        EXPECT_NEAR(analysis.thickness, 2.0, 1e-9);
        EXPECT_GT(analysis.reference_edge_count, 0);
        EXPECT_EQ(analysis.message, "");

        const UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double k = percent / 100.0;
        const PartSummary s = summarize(built.part);
        EXPECT_EQ(s.plates, 2);
        EXPECT_EQ(s.bends, 1);
        EXPECT_EQ(s.bend_lines, 1);
        EXPECT_EQ(s.solids, 3);
        // The straight parts add up to 80 and the quarter bend has inner radius 3 and thickness 2.
        // At 100 percent the bend is (3 + 1) * pi / 2 = 6.283, for a length of 86.283; at 50
        // percent it is 3.5 * pi / 2 = 5.498, for 85.498.
        EXPECT_NEAR(s.length, 80.0 + (3.0 + k * 2.0 / 2.0) * std::numbers::pi / 2.0, 1e-6);
        EXPECT_NEAR(s.width, 40.0, 1e-6);
        // An assertion, because the three indexed reads below need the entries to exist.
        ASSERT_EQ(s.cuts, 3);
        EXPECT_NEAR(s.hole_diameters[0], 5.0, 1e-6);
        EXPECT_NEAR(s.hole_diameters[1], 5.0, 1e-6);
        EXPECT_NEAR(s.hole_diameters[2], 8.0, 1e-6);
        EXPECT_NEAR(built.part->get_Thickness(), 2.0, 1e-9);
        api_delent(part.body);
        part.body = nullptr;
    }
}

// The developed length follows the compensation method in force.
// A face already unfolded is refused, until its body ends: a new face the
// allocator may make at its address is then not taken for it.
TEST_F(UnfoldServiceRun, AnUnfoldedFaceIsRefusedUntilItsBodyEnds)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    ASSERT_TRUE(service.PickFace(first_leg()).used);
    ASSERT_NE(service.Unfold().part, nullptr);
    const std::vector<FACE*> built = service.GetBuiltFaces();
    EXPECT_NE(std::find(built.begin(), built.end(), first_leg()), built.end());
    EXPECT_FALSE(service.PickFace(first_leg()).used);

    // The service is not told of the deletion, yet its list must be empty at the next query. A
    // list that still held the old pointers would refuse a new face placed at the same address.
    ASSERT_TRUE(api_del_entity(part.body).ok());
    part.body = nullptr;
    EXPECT_TRUE(service.GetBuiltFaces().empty());
}

TEST_F(UnfoldServiceRun, TheDevelopedBendFollowsTheCompensationMethod)
{
    struct Case {
        int method;
        double thickness;  // what the analysis shows
        double bend;       // the developed length of the bend
    };
    // The factor comes from the options function itself, so this test checks how it is applied to
    // the bend and not its value.
    const double din_k = options::din_6935_k_factor(2.0, 3.0);
    // Without compensation the bend keeps the arc of its inner radius, 3 * pi / 2 = 4.712, so the
    // plate develops to 84.712, and the analysis reports a thickness of 0.
    for (const Case c : {Case{compensation_din_6935, 2.0, (3.0 + din_k * 2.0 / 2.0) * std::numbers::pi / 2.0},
                         Case{compensation_none_template, 0.0, 3.0 * std::numbers::pi / 2.0}}) {
        SCOPED_TRACE(c.method);
        COptionsHolder::GetCompensation().m_intCompensationMethod = c.method;
        ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
        UnfoldService fresh;
        const FaceAnalysis analysis = fresh.PickFace(first_leg());
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_NEAR(analysis.thickness, c.thickness, 1e-9);
        const UnfoldBuildResult built = fresh.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        EXPECT_NEAR(summarize(built.part).length, 80.0 + c.bend, 1e-6);
        api_delent(part.body);
        part.body = nullptr;
    }
}

// The bent plate as the application opens it from a STEP file.
TEST_F(UnfoldServiceRun, TheBentPlateFromAStepFileUnfoldsToItsDevelopedLength)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    std::string error;
    BODY* imported = through_step_file(part.body, error);
    ASSERT_NE(imported, nullptr) << error;
    // The original is deleted only once the import has succeeded. If the assertion above fails,
    // part.body still holds it and the destructor cleans it up.
    api_delent(part.body);
    part.body = imported;
    // The same imported body is unfolded three times. That takes a new service per pass, because a
    // service refuses the faces it has already built, as the last check of the loop shows.
    for (int percent : {100, 75, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        UnfoldService fresh;
        const FaceAnalysis analysis = fresh.PickFace(first_leg());
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_EQ(analysis.structure, UnfoldStructure::automatic);
        EXPECT_NEAR(analysis.thickness, 2.0, 1e-6);
        const UnfoldBuildResult built = fresh.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double k = percent / 100.0;
        const PartSummary s = summarize(built.part);
        // At 75 percent the bend is 3.75 * pi / 2 = 5.890, for a length of 85.890. The tolerance
        // is wider than for the kernel-made plate because this geometry has been through two
        // files.
        EXPECT_NEAR(s.length, 80.0 + (3.0 + k * 2.0 / 2.0) * std::numbers::pi / 2.0, 1e-5);
        EXPECT_NEAR(s.width, 40.0, 1e-5);
        EXPECT_EQ(s.plates, 2);
        EXPECT_EQ(s.bends, 1);
        EXPECT_EQ(s.cuts, 3);
        // The built faces are not picked again.
        EXPECT_FALSE(fresh.PickFace(first_leg()).used);
    }
}

// Saves the model as text and opens it as a second model beside the first, so that both parts can
// be compared in memory. The staircase has three bends joining four plates.
TEST_F(UnfoldServiceRun, TheNewPartSavesAndReopensWithTheSameFlatsAndBends)
{
    ASSERT_NO_FATAL_FAILURE(make(staircase_shape(3)));
    ASSERT_TRUE(service.PickFace(first_leg()).analysed);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    const PartSummary before = summarize(built.part);
    EXPECT_EQ(before.plates, 4);
    EXPECT_EQ(before.bends, 3);
    EXPECT_EQ(before.cuts, 4);

    ENTITY_LIST list;
    // The root is saved, not the part alone, so the text holds a whole model that
    // api_open_model_text can open.
    list.add(root);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read = reopened->get_FirstSMPart();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_SMPartName(), built.part->get_SMPartName());
    const PartSummary after = summarize(read);
    EXPECT_EQ(after.plates, before.plates);
    EXPECT_EQ(after.bends, before.bends);
    EXPECT_EQ(after.cuts, before.cuts);
    EXPECT_EQ(after.bend_lines, before.bend_lines);
    EXPECT_NEAR(after.length, before.length, 1e-9);
    EXPECT_NEAR(after.width, before.width, 1e-9);
    // Each bend keeps its angle and radius, feature by feature.
    feature* a = built.part->get_FirstFeature();
    feature* b = read->get_FirstFeature();
    // Both feature lists are walked in step and the loop stops at the end of the shorter one. The
    // two null checks after it then catch a part that lost or gained features.
    for (; a != nullptr && b != nullptr; a = a->get_NextFeature(), b = b->get_NextFeature()) {
        EXPECT_EQ(a->get_FeatureName(), b->get_FeatureName());
        // An assertion, because the casts below are valid only if both features are bends.
        ASSERT_EQ(is_bend_feature(a), is_bend_feature(b));
        if (!is_bend_feature(a))
            continue;
        const bend_object* x = static_cast<bend_feature*>(a)->get_BendObject();
        const bend_object* y = static_cast<bend_feature*>(b)->get_BendObject();
        // Compared to within a few units in the last place, so the text must carry angle and
        // radius at full precision. The looser checks that follow compare with the shape's nominal
        // 3 and 90.
        EXPECT_DOUBLE_EQ(x->get_Angle(), y->get_Angle());
        EXPECT_DOUBLE_EQ(x->get_InnerRadius(), y->get_InnerRadius());
        EXPECT_NEAR(x->get_InnerRadius(), 3.0, 1e-9);
        EXPECT_NEAR(x->get_Angle(), 90.0, 1e-6);
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

TEST_F(UnfoldServiceRun, UndoTakesTheWholePartAwayInOneStepAndRedoBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    ASSERT_TRUE(service.PickFace(first_leg()).analysed);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    ASSERT_EQ(part_count(), 1);
    const PartSummary made = summarize(built.part);

    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part_count(), 0);
    // The part object outlives the undo, so the pointer can still be read: it has left the model
    // and lost its features. Redo must then bring back this same object, not a copy, which the
    // pointer comparison below checks.
    EXPECT_EQ(built.part->get_FirstFeature(), nullptr);
    // Nothing older is left to undo: the build was one step.
    EXPECT_FALSE(history->undo_last_group());

    ASSERT_TRUE(history->redo_last_group());
    ASSERT_EQ(part_count(), 1);
    EXPECT_EQ(root->get_FirstSMPart(), built.part);
    const PartSummary again = summarize(built.part);
    EXPECT_EQ(again.plates, made.plates);
    EXPECT_EQ(again.bends, made.bends);
    EXPECT_EQ(again.cuts, made.cuts);
    EXPECT_NEAR(again.length, made.length, 1e-9);
}

TEST_F(UnfoldServiceRun, ThePartTakesAFreeNameAndTheDocumentTitleAsComment)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    service.SetDocumentTitle("bracket.step");
    EXPECT_EQ(service.MakeDefaultPartName(), "Pattern 1");
    service.SetPartName("Bracket");
    EXPECT_EQ(service.ValidatePartName(), "");
    ASSERT_TRUE(service.PickFace(first_leg()).analysed);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(built.part->get_SMPartName(), "Bracket");
    // The document title reaches the part's comment without its file extension: "bracket.step"
    // becomes "bracket".
    EXPECT_EQ(built.part->get_Comment(), "bracket");
    // The name was valid before the build; it is the part just built that now holds it.
    EXPECT_EQ(service.ValidatePartName(), "Error: Part name already exists.");
    service.SetPartName("");
    EXPECT_EQ(service.ValidatePartName(), "Error: Invalid part name.");
}

// Bad input: the page gets one message naming the face, the document gains
// nothing and the service keeps no half-made unfold.
class UnfoldServiceBadInput : public UnfoldServiceRun {
protected:
    // Picks a face that must fail and then tries to unfold anyway. The part count and the end of
    // the history are taken before the pick, so a trace left by either call shows up at the end.
    // The names argument is a piece of text that the message must contain, matched with its case.
    void expect_refused(FACE* picked, const std::string& names)
    {
        const int parts = part_count();
        event_qvl* history_end = last_event();
        const FaceAnalysis analysis = service.PickFace(picked);
        EXPECT_FALSE(analysis.analysed);
        EXPECT_EQ(analysis.structure, UnfoldStructure::none);
        EXPECT_NE(analysis.message.find(names), std::string::npos) << analysis.message;
        EXPECT_EQ(service.GetReferenceEdgeCount(), 0);
        const UnfoldBuildResult built = service.Unfold();
        EXPECT_EQ(built.part, nullptr);
        EXPECT_EQ(built.result.message(), "Error: Can not start unfoldig.");
        EXPECT_EQ(part_count(), parts);
        EXPECT_EQ(last_event(), history_end);
    }
    // A body united with the part at the point.
    void add_bump(BODY* tool)
    {
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(api_unite(tool, part.body).ok());
    }
};

TEST_F(UnfoldServiceBadInput, ASolidBlockIsNoSheet)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 10, 10), block).ok());
    part.body = block;
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(block, faces).ok());
    expect_refused(static_cast<FACE*>(faces[0]), "Face ");
}

TEST_F(UnfoldServiceBadInput, AThickerPatchMakesTheThicknessVary)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    // The second leg (outer skin at x = 55, from z = 4 to 34) made 1 thicker.
    BODY* patch = nullptr;
    // The patch sits directly on the skin at x = 55 and reaches to x = 56, so the wall there is 3
    // thick against 2 elsewhere. The pick is on the first leg, so the fault has to be found while
    // walking on to the second.
    ASSERT_TRUE(api_solid_block(SPAposition(55, 0, 4), SPAposition(56, 40, 34), patch).ok());
    ASSERT_NO_FATAL_FAILURE(add_bump(patch));
    expect_refused(first_leg(), "has no opposite face");
}

TEST_F(UnfoldServiceBadInput, ASphericalDimpleCannotBeDeveloped)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    BODY* dimple = nullptr;
    // Centred on the skin with a radius of 1.5, less than the thickness of 2, the ball bulges out
    // on one side without breaking through the other.
    ASSERT_TRUE(api_solid_sphere(part.right_skin_probes.back(), 1.5, dimple).ok());
    ASSERT_NO_FATAL_FAILURE(add_bump(dimple));
    expect_refused(first_leg(), "face ");
}

TEST_F(UnfoldServiceRun, AFaceOfAnotherKindIsRefusedWithoutTouchingTheSheet)
{
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 5.0, ball).ok());
    part.body = ball;
    ENTITY_LIST faces;
    // A ball has a single face, so the first in the list is the spherical one.
    ASSERT_TRUE(api_get_faces(ball, faces).ok());
    const FaceAnalysis analysis = service.PickFace(static_cast<FACE*>(faces[0]));
    EXPECT_FALSE(analysis.used);
    EXPECT_EQ(analysis.face_kind, face_kind_other);
    EXPECT_EQ(analysis.message, "Error: Unsupported surface type.");
}

// A cancel at any stage leaves the document as it was.
TEST_F(UnfoldServiceRun, ACancelledRunOrBuildChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_plate_shape()));
    struct Case {
        const char* stage;
        int at;
    };
    // Each case names a stage and the count of finished steps at which the callback asks to stop.
    // Together they cover the pick, the flat pattern and the building of the part, at its start
    // and further on.
    for (const Case c : {Case{"Analysis", 3}, Case{"Flat pattern", 0}, Case{"Flat pattern", 1}, Case{"Part", 0},
                         Case{"Part", 2}, Case{"Part", 3}}) {
        SCOPED_TRACE(std::string(c.stage) + " " + std::to_string(c.at));
        event_qvl* history_end = last_event();
        const int live = live_entity_count();
        // Returning false cancels. The same callback goes to both the pick and the unfold, and it
        // takes effect only in the call that reports the named stage.
        const services::ProgressCallback cancel_there = [&](const services::ProgressStep& p) {
            return !(p.stage == c.stage && p.done == c.at);
        };
        // A fresh sheet per case: the parts built before make their faces unpickable.
        UnfoldService service;
        const FaceAnalysis analysis = service.PickFace(first_leg(), cancel_there);
        if (std::string(c.stage) == "Analysis") {
            EXPECT_FALSE(analysis.used);
            EXPECT_EQ(analysis.message, "");
            // A cancelled pick leaves nothing to unfold, so the remaining checks do not apply to
            // this case.
            continue;
        }
        ASSERT_TRUE(analysis.analysed) << analysis.message << " " << static_cast<int>(analysis.structure);
        const UnfoldBuildResult built = service.Unfold(cancel_there);
        EXPECT_TRUE(built.result.was_cancelled());
        EXPECT_EQ(built.part, nullptr);
        EXPECT_EQ(built.result.message(), "");
        EXPECT_EQ(part_count(), 0);
        EXPECT_EQ(last_event(), history_end);
        // The count was taken before the pick, so this also catches entities that were half made
        // and then left behind without being attached to a part.
        EXPECT_EQ(live_entity_count(), live);
        // The unfold itself survives a cancel: Unfold may be pressed again.
        const UnfoldBuildResult again = service.Unfold();
        ASSERT_NE(again.part, nullptr) << again.result.message();
        // Takes the repeated build away again, so that the next case starts from a document
        // without parts, as its part count check of 0 expects.
        ASSERT_TRUE(get_active_history_manager()->undo_last_group());
    }
}

// A tube starts a closed unfold, with its direction arrow and thickness.
TEST_F(UnfoldServiceRun, ATubeStartsAClosedUnfoldWithItsDirectionAndThickness)
{
    BODY* tube = nullptr;
    BODY* bore = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 50), 12.0, 12.0, 12.0, nullptr, tube).ok());
    // The bore runs 1 past each end of the tube, so its end faces do not coincide with the tube's
    // in the subtraction. Radii of 12 and 10 leave the wall of 2 that the analysis must report.
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, -1), SPAposition(0, 0, 51), 10.0, 10.0, 10.0, nullptr, bore).ok());
    ASSERT_TRUE(api_subtract(bore, tube).ok());
    part.body = tube;
    FACE* outer = face_at(tube, SPAposition(12, 0, 25));
    ASSERT_NE(outer, nullptr);
    const FaceAnalysis analysis = service.PickFace(outer);
    EXPECT_TRUE(analysis.used);
    EXPECT_EQ(analysis.structure, UnfoldStructure::closed);
    EXPECT_EQ(analysis.face_kind, face_kind_cylinder);
    EXPECT_EQ(analysis.face_kind_name, "Cylinder Surface");
    EXPECT_TRUE(analysis.analysed) << analysis.message;
    EXPECT_NEAR(analysis.thickness, 2.0, 1e-9);
    EXPECT_FALSE(analysis.thickness_needs_entry);
    EXPECT_EQ(service.GetDirection(), 1);
    SPAposition origin;
    SPAvector before, after;
    ASSERT_TRUE(service.GetDirectionArrow(origin, before));
    service.FlipDirection();
    EXPECT_EQ(service.GetDirection(), 2);
    ASSERT_TRUE(service.GetDirectionArrow(origin, after));
    // The % operator is the dot product, so this is the squared length of the sum of both arrows.
    // It vanishes only if flipping gives an exactly opposite arrow of equal length; 1e-12 allows
    // the sum a length of 1e-6.
    EXPECT_NEAR((before + after) % (before + after), 0.0, 1e-12);
    const UnfoldBuildResult built = service.Unfold();
    EXPECT_NE(built.part, nullptr) << built.result.message();
    EXPECT_EQ(part_count(), 1);
}

// A body of one face has nothing to walk: it starts a manual unfold of
// that face, which develops into a plate of the face's size.
TEST_F(UnfoldServiceRun, ABodyOfOneFaceStartsAManualUnfoldOfThatFace)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(40, 20, 2), block).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(block, faces).ok());
    // The size expected at the end, 40 by 20, relies on the first listed face being one of the
    // block's two large ones; a side face would be only 2 wide.
    FACE* one[] = {static_cast<FACE*>(faces[0])};
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, one, sheet).ok());
    api_delent(block);
    part.body = sheet;
    ENTITY_LIST sheet_faces;
    ASSERT_TRUE(api_get_faces(sheet, sheet_faces).ok());
    ASSERT_EQ(sheet_faces.count(), 1);
    const FaceAnalysis analysis = service.PickFace(static_cast<FACE*>(sheet_faces[0]));
    EXPECT_TRUE(analysis.used);
    EXPECT_EQ(analysis.structure, UnfoldStructure::manual);
    EXPECT_TRUE(analysis.analysed);
    // Nothing lies opposite the face: the user must give the thickness.
    EXPECT_TRUE(analysis.thickness_needs_entry);
    ASSERT_NE(service.GetManualSet(), nullptr);
    EXPECT_EQ(service.GetManualSet()->GetStepCount(), 1);
    // Has to come between the pick and the unfold, in place of the user's entry. The value is the
    // thickness of the block the face was taken from.
    service.SetThickness(2.0);
    const UnfoldBuildResult built = service.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    const PartSummary s = summarize(built.part);
    EXPECT_EQ(s.plates, 1);
    EXPECT_EQ(s.bends, 0);
    EXPECT_NEAR(s.length, 40.0, 1e-6);
    EXPECT_NEAR(s.width, 20.0, 1e-6);
    EXPECT_EQ(part_count(), 1);
}

// Uses no fixture: only the kernel bodies and the two lookup functions are involved.
TEST(UnfoldFaceKinds, KernelSurfacesGiveTheirKindAndName)
{
    BODY* cylinder = nullptr;
    BODY* cone = nullptr;
    BODY* ball = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 10), 3.0, 3.0, 3.0, nullptr, cylinder).ok());
    // The last radius is the one at the top. With 1 against 3 at the base the side is a cone; the
    // call above, with 3 throughout, gives a cylinder.
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 10), 3.0, 3.0, 1.0, nullptr, cone).ok());
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 2.0, ball).ok());
    // Uses EXPECT inside, since a fatal assertion returns no value and would not compile in a
    // lambda that returns a vector.
    const auto kinds_of = [](BODY* body) {
        std::vector<int> kinds;
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(body, faces).ok());
        for (ENTITY* f : faces)
            kinds.push_back(GetFaceKind(static_cast<FACE*>(f)));
        // Sorted so that the order in which the kernel lists the faces does not matter. The
        // expected lists are written in ascending order of the kind constants, with plane before
        // cylinder and cone.
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    };
    EXPECT_EQ(kinds_of(cylinder), (std::vector<int>{face_kind_plane, face_kind_plane, face_kind_cylinder}));
    EXPECT_EQ(kinds_of(cone), (std::vector<int>{face_kind_plane, face_kind_plane, face_kind_cone}));
    EXPECT_EQ(kinds_of(ball), (std::vector<int>{face_kind_other}));
    // A null face has a kind of its own, distinct from the "other" kind that a real but
    // unsupported surface such as the sphere gets.
    EXPECT_EQ(GetFaceKind(nullptr), face_kind_none);
    EXPECT_EQ(GetFaceKindName(face_kind_cylinder), "Cylinder Surface");
    EXPECT_EQ(GetFaceKindName(face_kind_elliptical_cone), "Elliptical Cone Surface");
    EXPECT_EQ(GetFaceKindName(face_kind_spline), "Nurbs Surface");
    EXPECT_EQ(GetFaceKindName(face_kind_other), "");
    for (BODY* b : {cylinder, cone, ball})
        api_delent(b);
}

}  // namespace
