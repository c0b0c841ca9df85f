// The manual unfold through the headless unfold service: faces added one by
// one as the user picks them, refused faces leaving the walk as it was, the
// walk cut back, and the result compared with the automatic unfold.

#include <map>
#include <vector>

#include "model/part/smpart.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/manual_unfold_set.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// Builds a solid, feeds its faces one at a time to the unfold service and checks both the walk the
// service keeps and the flat pattern it produces. The staircase tests hold the faces of one skin
// in order in the fixture, add them with AddManualFace and inspect the steps through GetManualSet.
// Flat results are reduced to bounding boxes keyed by surface id, which lets a manual run be
// compared with an automatic one whatever the order of the faces. Refusals are judged by a
// snapshot of the walk taken before the pick and compared after it. The service keeps its state
// between calls, so faces have to be added before Run.
struct FlatBox {
    GePoint4 low;
    GePoint4 high;
};

// Every flat face of the last run by its surface id.
std::map<int, FlatBox> flat_boxes(const UnfoldService& service)
{
    std::map<int, FlatBox> boxes;
    const GeDatabase* flats = service.GetFlatOutput();
    // Without flat output the map is empty, which the callers notice by its size.
    if (flats == nullptr)
        return boxes;
    for (int i = 0; i < flats->GetCount(); ++i) {
        FlatBox box;
        flats->GetAt(i)->GetBoundingBox(box.low, box.high);
        // Two surfaces with the same id would share one entry, so the map would come out smaller
        // than the walk and the size check in the test would fail.
        boxes[flats->GetAt(i)->m_id] = box;
    }
    return boxes;
}

// What a refused pick must leave alone.
struct WalkState {
    int steps = 0;
    FACE* active = nullptr;
    std::vector<FACE*> used;
    std::vector<FACE*> next;
    double gap = 0.0;

    // Everything is copied out of the set, so the snapshot keeps its values while the live set
    // goes on changing.
    explicit WalkState(const GeManualUnfold& set)
        : steps(set.GetStepCount()), active(set.GetActiveFace()), gap(set.GetLargestContactGap())
    {
        set.GetUsedFaces(used);
        set.GetNextFaces(next);
    }
    // Compares all members, faces by pointer and in order, and the gap without a tolerance: a
    // refused pick may not disturb even its last digit.
    bool operator==(const WalkState&) const = default;
};

class ManualUnfold : public UnfoldWorkflowTest {
protected:
    // Deletes the body the test made; it is still null when a test stopped before making one.
    ~ManualUnfold() override
    {
        if (body != nullptr)
            api_delent(body);
    }
    // A staircase with n bends has n + 1 legs, so the walk holds 2n + 1 faces: 4 bends give 9,
    // with legs at even and bends at odd places. A fatal failure leaves just this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void make_staircase(int bends)
    {
        const SheetPart part = make_sheet_part(staircase_shape(bends));
        ASSERT_NE(part.body, nullptr);
        // Stored before the faces are checked, so the destructor still deletes the body if one of
        // them is not found.
        body = part.body;
        // The left skin's pieces in order: leg 0, bend 0, leg 1 ...
        walk = faces_at(body, part.left_skin_probes);
        for (FACE* f : walk)
            ASSERT_NE(f, nullptr);
    }
    // Adds each face of the walk; every one must be taken.
    void add_all()
    {
        // The order matters: a face is taken only if it adjoins the walk so far, and neighbours in
        // the list adjoin on the body.
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const ManualFaceAnswer answer = service.AddManualFace(walk[i]);
            ASSERT_TRUE(answer.taken) << "face " << i << ": " << answer.message;
        }
    }

    BODY* body = nullptr;
    // Pointers to faces of the body, usable as long as the body exists.
    std::vector<FACE*> walk;
    UnfoldService service;
};

// The flat faces must agree within 1e-6: same faces, same places.
void expect_same_flats(const std::map<int, FlatBox>& expected, const std::map<int, FlatBox>& got)
{
    // Equal sizes, together with finding every expected id below, mean that both runs hold the
    // same ids.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [id, box] : expected) {
        SCOPED_TRACE(id);
        // Stops before at(), which would throw for an id that is not there.
        ASSERT_TRUE(got.contains(id));
        const FlatBox& m = got.at(id);
        // Low and high corners are compared in x and y, the plane of the flat pattern; z is left
        // out.
        EXPECT_NEAR(m.low.x, box.low.x, 1e-6);
        EXPECT_NEAR(m.low.y, box.low.y, 1e-6);
        EXPECT_NEAR(m.high.x, box.high.x, 1e-6);
        EXPECT_NEAR(m.high.y, box.high.y, 1e-6);
    }
}

TEST_F(ManualUnfold, TheStaircaseFaceByFaceEqualsTheAutomaticUnfold)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(4));
    const FaceAnalysis automatic = service.PickFace(walk.front());
    ASSERT_TRUE(automatic.analysed) << automatic.message;
    const services::Result automatic_run = service.Run();
    ASSERT_TRUE(automatic_run.ok()) << automatic_run.message();
    // The boxes are copied out now because the service is reset before the manual run.
    const std::map<int, FlatBox> expected = flat_boxes(service);
    // Each of the walk's faces must have a flat of its own: four bends give nine.
    ASSERT_EQ(expected.size(), walk.size());

    service.Reset();
    ASSERT_NO_FATAL_FAILURE(add_all());
    const GeManualUnfold* set = service.GetManualSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetStepCount(), static_cast<int>(walk.size()));
    EXPECT_EQ(service.GetAnalysis().structure, UnfoldStructure::manual);
    EXPECT_NEAR(service.GetThickness(), 2.0, 1e-9);
    const services::Result manual_run = service.Run();
    ASSERT_TRUE(manual_run.ok()) << manual_run.message();
    ASSERT_NO_FATAL_FAILURE(expect_same_flats(expected, flat_boxes(service)));
    // And the part built from it.
    const UnfoldBuildResult built = service.Build();
    ASSERT_NE(built.part, nullptr) << built.result.message();
    // Building the part ends the walk, and the service no longer has a manual set afterwards.
    EXPECT_EQ(service.GetManualSet(), nullptr);
}

TEST_F(ManualUnfold, TheAutomaticOrderTurnedIntoAWalkUnfoldsTheSame)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(3));
    ASSERT_TRUE(service.PickFace(walk.front()).analysed);
    ASSERT_TRUE(service.Run().ok());
    const std::map<int, FlatBox> expected = flat_boxes(service);
    // The face is picked again after the run so that there is an automatic analysis to convert.
    ASSERT_TRUE(service.PickFace(walk.front()).analysed);
    ASSERT_TRUE(service.ConvertToManual());
    const GeManualUnfold& set = *service.GetManualSet();
    ASSERT_EQ(set.GetStepCount(), static_cast<int>(walk.size()));
    // A step names its face by an index, which GetCandidate turns back into the kernel face. The
    // steps must follow the skin from the first leg on.
    for (int n = 0; n < set.GetStepCount(); ++n)
        EXPECT_EQ(set.GetCandidate(set.GetStep(n).face), walk[static_cast<std::size_t>(n)]) << n;
    EXPECT_NEAR(service.GetThickness(), 2.0, 1e-9);
    const services::Result run = service.Run();
    ASSERT_TRUE(run.ok()) << run.message();
    ASSERT_NO_FATAL_FAILURE(expect_same_flats(expected, flat_boxes(service)));
    // Nothing to turn without an automatic analysis.
    EXPECT_FALSE(service.ConvertToManual());
}

TEST_F(ManualUnfold, EachBendOfTheWalkIsMeasuredOnItsOwnSideOfTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(2));
    ASSERT_NO_FATAL_FAILURE(add_all());
    const GeManualUnfold& set = *service.GetManualSet();
    // Left and right turns alternate: the left skin is the outer skin of
    // one bend and the inner skin of the next.
    EXPECT_EQ(set.GetStep(0).direction, 2);
    // Steps 1 and 3 are the two bends, with legs at 0, 2 and 4.
    EXPECT_EQ(set.GetStep(1).kind, face_kind_cylinder);
    EXPECT_EQ(set.GetStep(3).kind, face_kind_cylinder);
    EXPECT_NE(set.GetStep(1).direction, set.GetStep(3).direction);
    // The first step shares its relation with a return to a face already used; the steps after it
    // each continue from the one before.
    EXPECT_EQ(set.GetStep(0).relation, step_start_or_return);
    for (int n = 1; n < set.GetStepCount(); ++n)
        EXPECT_EQ(set.GetStep(n).relation, step_continuation);
    // Each record chains to the one before.
    EXPECT_EQ(set.GetStep(0).record->GetPrevious(), nullptr);
    EXPECT_EQ(set.GetStep(2).record->GetPrevious(), set.GetStep(1).record);
    EXPECT_EQ(set.GetStep(2).record->GetMode(), "MANUAL");
}

TEST_F(ManualUnfold, FlipTurnsTheActiveFacesDirectionAndItsArrow)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(1));
    ASSERT_TRUE(service.AddManualFace(walk[0]).taken);
    ASSERT_TRUE(service.AddManualFace(walk[1]).taken);
    const int before = service.GetDirection();
    SPAposition origin;
    SPAvector first, second;
    // The arrow is read before and after the flip; the origin is just overwritten the second time.
    ASSERT_TRUE(service.GetDirectionArrow(origin, first));
    service.FlipDirection();
    // The direction is 1 or 2, and a flip swaps them. The service, the active step and the last
    // face's record must then all tell the same side.
    EXPECT_EQ(service.GetDirection(), before == 1 ? 2 : 1);
    EXPECT_EQ(service.GetManualSet()->GetStep(1).direction, service.GetDirection());
    EXPECT_EQ(service.GetManualSet()->GetLastFaceRecord()->GetSide(), service.GetDirection());
    ASSERT_TRUE(service.GetDirectionArrow(origin, second));
    // The % operator is the dot product, so this is the squared length of the sum, which vanishes
    // when the two arrows are opposite.
    EXPECT_NEAR((first + second) % (first + second), 0.0, 1e-12);
    service.FlipDirection();
    EXPECT_EQ(service.GetDirection(), before);
}

TEST_F(ManualUnfold, AFaceThatDoesNotAdjoinTheWalkIsRefusedAndTheWalkStays)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(2));
    ASSERT_TRUE(service.AddManualFace(walk[0]).taken);
    ASSERT_TRUE(service.AddManualFace(walk[1]).taken);
    const WalkState before(*service.GetManualSet());
    // The walk ends at bend 0, whose free neighbour is leg 1, walk[2]. Bend 1 and leg 2 lie
    // further along and touch neither face unfolded so far.
    for (FACE* far : {walk[3], walk[4]}) {
        const ManualFaceAnswer answer = service.AddManualFace(far);
        EXPECT_FALSE(answer.taken);
        EXPECT_EQ(answer.message, "Error: The face does not adjoin the faces unfolded so far.");
        EXPECT_TRUE(WalkState(*service.GetManualSet()) == before);
    }
    // The walk goes on from where it was.
    EXPECT_TRUE(service.AddManualFace(walk[2]).taken);
}

TEST_F(ManualUnfold, CuttingBackKeepsTheRecordOfAFaceThatStays)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(2));
    // Leg 0, bend 0, leg 1, back to leg 0: the return shares leg 0's record.
    for (int i : {0, 1, 2, 0})
        ASSERT_TRUE(service.AddManualFace(walk[static_cast<std::size_t>(i)]).taken) << i;
    // The reference is used across the cut and the later additions, so it relies on the service
    // keeping the same set object meanwhile.
    const GeManualUnfold& set = *service.GetManualSet();
    ASSERT_EQ(set.GetStepCount(), 4);
    GeUnfoldFace* first_record = set.GetStep(0).record;
    ASSERT_NE(first_record, nullptr);
    EXPECT_EQ(set.GetStep(3).record, first_record);
    EXPECT_EQ(set.GetStep(3).relation, step_start_or_return);

    // Cuts the walk at step 1, which also drops leg 1 and the return to leg 0. The dropped return
    // shares its record with step 0, so the cut must not take that record away.
    service.RemoveManualFace(walk[1]);
    ASSERT_EQ(set.GetStepCount(), 1);
    EXPECT_EQ(set.GetActiveFace(), walk[0]);
    EXPECT_EQ(set.GetStep(0).record, first_record);
    EXPECT_EQ(set.GetLastFaceRecord(), first_record);
    // Reading the face through the old pointer checks that the record itself is still in place,
    // beyond the pointers being equal.
    EXPECT_EQ(first_record->GetFace(), walk[0]);
    std::vector<FACE*> used, next;
    set.GetUsedFaces(used);
    set.GetNextFaces(next);
    EXPECT_EQ(used, std::vector<FACE*>{walk[0]});
    EXPECT_EQ(next, std::vector<FACE*>{walk[1]});
    // The walk goes on, chained to the kept record.
    ASSERT_TRUE(service.AddManualFace(walk[1]).taken);
    EXPECT_EQ(set.GetStep(1).record->GetPrevious(), first_record);
    const services::Result run = service.Run();
    EXPECT_TRUE(run.ok()) << run.message();
}

TEST_F(ManualUnfold, RemovingTheFirstFaceEmptiesTheWalk)
{
    ASSERT_NO_FATAL_FAILURE(make_staircase(1));
    ASSERT_NO_FATAL_FAILURE(add_all());
    // Cutting at the first step leaves an empty set rather than no set. The direction is then 0,
    // there is no arrow, and Run answers with an error.
    service.RemoveManualFace(walk[0]);
    EXPECT_EQ(service.GetManualSet()->GetStepCount(), 0);
    EXPECT_EQ(service.GetDirection(), 0);
    SPAposition origin;
    SPAvector direction;
    EXPECT_FALSE(service.GetDirectionArrow(origin, direction));
    EXPECT_EQ(service.Run().message(), "Error: No Faces for Unfold.");
}

// An L-shaped block: the two faces of its inner corner, laid flat beside
// the top face, would cover the same square.
BODY* make_l_block(double height)
{
    const std::vector<SPAposition> corners = {
        {0, 0, 0},      {2, 0, 0},      {2, 1, 0},      {1, 1, 0},      {1, 2, 0},      {0, 2, 0},
        {0, 0, height}, {2, 0, height}, {2, 1, height}, {1, 1, height}, {1, 2, height}, {0, 2, height},
    };
    // The corner lists run counter-clockwise seen from outside, so the bottom is listed backward.
    // The top is face 0, the bottom face 1, and the side from corner i to the next is face i + 2.
    std::vector<std::vector<int>> faces = {{6, 7, 8, 9, 10, 11}, {5, 4, 3, 2, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        // The remainder closes the ring, so the sixth side joins corner 5 to corner 0.
        const int j = (i + 1) % 6;
        faces.push_back({i, j, j + 6, i + 6});
    }
    BODY* body = nullptr;
    return api_make_polyhedron(corners, faces, body).ok() ? body : nullptr;
}

TEST_F(ManualUnfold, AFaceThatWouldLieOverThePatternIsRefusedAndTheWalkStays)
{
    body = make_l_block(1.5);
    ASSERT_NE(body, nullptr);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    // The indices rely on the kernel listing the faces in the order they were made: sides 2 and 3
    // of the outline, the two at the inner corner, are faces 4 and 5.
    FACE* top = static_cast<FACE*>(faces[0]);
    FACE* corner_a = static_cast<FACE*>(faces[4]);  // y = 1, facing +y
    FACE* corner_b = static_cast<FACE*>(faces[5]);  // x = 1, facing +x
    // All faces of the block are flat, and with the filter on two flat faces do not count as
    // neighbours, so nothing could follow the top.
    service.SetManualAddFilter(false);
    ASSERT_TRUE(service.AddManualFace(top).taken);
    // Laid flat about y = 1, this face covers x from 1 to 2 and y from 1 to 2.5. The other one,
    // about x = 1, would cover x from 1 to 2.5 and y from 1 to 2, so they would share the unit
    // square between 1 and 2.
    const ManualFaceAnswer a = service.AddManualFace(corner_a);
    ASSERT_TRUE(a.taken) << a.message;
    // Going back to the top makes it the active face again, so the next pick is laid out from the
    // top and not from the first corner face, which it also touches.
    ASSERT_TRUE(service.AddManualFace(top).taken);
    const WalkState before(*service.GetManualSet());
    const ManualFaceAnswer b = service.AddManualFace(corner_b);
    EXPECT_FALSE(b.taken);
    EXPECT_EQ(b.message, "Error: The face would lie over the flat pattern.");
    EXPECT_TRUE(WalkState(*service.GetManualSet()) == before);
    // A face beside the pattern instead is taken.
    FACE* outer = static_cast<FACE*>(faces[2]);  // y = 0
    // Laid flat about y = 0, this face reaches down to y = -1.5, clear of what is already there.
    const ManualFaceAnswer c = service.AddManualFace(outer);
    EXPECT_TRUE(c.taken) << c.message;
}

TEST_F(ManualUnfold, WithTheFilterTwoFlatFacesNeverAdjoin)
{
    body = make_l_block(1.5);
    ASSERT_NE(body, nullptr);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    ASSERT_TRUE(service.AddManualFace(static_cast<FACE*>(faces[0])).taken);
    std::vector<FACE*> next;
    service.GetManualSet()->GetNextFaces(next);
    EXPECT_TRUE(next.empty());
    // The face at y = 0 shares an edge with the top and is still refused: with the filter left on,
    // sharing an edge is not enough for two flat faces.
    EXPECT_FALSE(service.AddManualFace(static_cast<FACE*>(faces[2])).taken);
}

}  // namespace
