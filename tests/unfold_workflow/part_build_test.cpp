// The part built from an unfold result: the attachment edge search, the
// bend data, and a build that fails half way.

#include <cmath>
#include <numbers>

#include "engine_test_support.h"
#include "features/bend_feature.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_database.h"
#include "unfold_workflow/attachment_edge.h"
#include "unfold_workflow/bend_list.h"
#include "unfold_workflow/fold_check.h"
#include "unfold_workflow/part_build.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

// Kernel edges of the closed polygon.
ENTITY_LIST polygon_edges(const std::vector<SPAposition>& corners)
{
    ENTITY_LIST edges;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % corners.size()], e).ok());
        edges.add(e);
    }
    return edges;
}

std::vector<SPAposition> rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

class AttachmentSearch : public UnfoldWorkflowTest {
protected:
    void SetUp() override { ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok()); }
    flat_object* add_flat(const std::vector<SPAposition>& corners)
    {
        flat_feature* f = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &f).ok());
        EXPECT_TRUE(f->create_FlatObject({}, {}, 0, true, nullptr).ok());
        std::vector<EDGE*> edges;
        for (ENTITY* e : polygon_edges(corners))
            edges.push_back(static_cast<EDGE*>(e));
        EXPECT_TRUE(f->get_FlatObject()->build_Body1D(edges).ok());
        return f->get_FlatObject();
    }
    Attachment search(const std::vector<SPAposition>& loop)
    {
        return FindAttachmentEdge(part, surface, polygon_edges(loop), 0.001);
    }
    SPAposition position_of(const VERTEX_REFERENCE& r)
    {
        SPAposition p;
        r.get_Position(p);
        return p;
    }

    smpart* part = nullptr;
    GePlaneSurface surface;
};

TEST_F(AttachmentSearch, TheOverlappingEdgeOfTheFirstFlatPlacesTheFace)
{
    flat_object* base = add_flat(rectangle(0, 0, 40, 20));
    const Attachment a = search(rectangle(40, 0, 60, 20));
    ASSERT_NE(a.attached_to, nullptr);
    EXPECT_EQ(a.flat, base);
    // The shared edge is x = 40, from y = 0 to 20 in the flat's outline.
    const SPAposition pa = position_of(a.ref_a);
    const SPAposition pb = position_of(a.ref_b);
    EXPECT_NEAR(pa.x(), 40.0, 1e-9);
    EXPECT_NEAR(pb.x(), 40.0, 1e-9);
    EXPECT_NEAR(std::fabs(pa.y() - pb.y()), 20.0, 1e-9);
    // The loop edge x = 40 runs from (40, 20) to (40, 0): the direction points back along it.
    EXPECT_NEAR(a.position.x, 40.0, 1e-9);
    EXPECT_NEAR(a.position.y, 20.0, 1e-9);
    EXPECT_NEAR(a.direction.y, 1.0, 1e-9);
}

TEST_F(AttachmentSearch, TouchingOnlyAtACornerOrBeyondTheEdgeIsNoAttachment)
{
    add_flat(rectangle(0, 0, 40, 20));
    EXPECT_EQ(search(rectangle(40, 20, 60, 40)).attached_to, nullptr);
    // On the line of the flat's edge x = 40 but 0.01 beyond its end.
    EXPECT_EQ(search(rectangle(40, 20.01, 60, 40)).attached_to, nullptr);
}

TEST_F(AttachmentSearch, TheFirstFlatInFeatureOrderWinsEvenWithAShorterEdge)
{
    // The loop shares x = 40 (length 5) with the first flat and y = 0
    // (length 20) with the second.
    flat_object* first = add_flat(rectangle(0, 0, 40, 5));
    add_flat(rectangle(40, -30, 60, 0));  // later, with a longer shared edge y = 0
    const Attachment a = search(rectangle(40, 0, 60, 5));
    ASSERT_NE(a.attached_to, nullptr);
    EXPECT_EQ(a.flat, first);
}

TEST_F(AttachmentSearch, AStoredAttachmentLineTakesOnlyEdgesAlongIt)
{
    add_flat(rectangle(0, 0, 40, 20));
    add_flat(rectangle(0, 20, 40, 40));
    // The loop overlaps the first flat's edge x = 40 and the second's too;
    // the line says y from 20 on.
    surface.SetReferenceDirection(GePoint4(40, 40, 0), GeVector3(0, -1, 0));
    const Attachment along = search(rectangle(40, 0, 60, 40));
    ASSERT_NE(along.attached_to, nullptr);
    surface.SetReferenceDirection(GePoint4(45, 0, 0), GeVector3(0, 1, 0));
    EXPECT_EQ(search(rectangle(40, 0, 60, 40)).attached_to, nullptr);
}

// A build keeps one listing of the part's flats for all its searches: flats
// added after a search are found by the next, a flat whose outline was
// rebuilt is read again, and each answer is the one a fresh search gives.
TEST_F(AttachmentSearch, AKeptListingFollowsTheGrowingPartAsAFreshSearchDoes)
{
    OutlineCorners kept;
    const auto kept_search = [&](const std::vector<SPAposition>& loop) {
        return FindAttachmentEdge(part, surface, polygon_edges(loop), 0.001, &kept);
    };
    EXPECT_EQ(kept_search(rectangle(40, 0, 60, 20)).attached_to, nullptr) << "an empty part";

    flat_object* base = add_flat(rectangle(0, 0, 40, 20));
    EXPECT_EQ(kept_search(rectangle(40, 0, 60, 20)).flat, base);
    EXPECT_EQ(kept_search(rectangle(60, 0, 80, 20)).attached_to, nullptr);

    flat_object* next = add_flat(rectangle(40, 0, 60, 20));
    const Attachment found = kept_search(rectangle(60, 0, 80, 20));
    EXPECT_EQ(found.flat, next);
    EXPECT_EQ(search(rectangle(60, 0, 80, 20)).flat, next);
    EXPECT_NEAR(position_of(found.ref_a).x(), 60.0, 1e-9);
    EXPECT_NEAR(position_of(found.ref_b).x(), 60.0, 1e-9);
    EXPECT_EQ(kept.flats_of(part).size(), 2u);

    // The second flat's outline moves on to x = 70: the kept corners follow.
    std::vector<EDGE*> edges;
    for (ENTITY* e : polygon_edges(rectangle(40, 0, 70, 20)))
        edges.push_back(static_cast<EDGE*>(e));
    ASSERT_TRUE(next->build_Body1D(edges).ok());
    EXPECT_EQ(kept_search(rectangle(60, 0, 80, 20)).flat, search(rectangle(60, 0, 80, 20)).flat);
    const Attachment moved = kept_search(rectangle(70, 0, 90, 20));
    EXPECT_EQ(moved.flat, next);
    EXPECT_NEAR(position_of(moved.ref_a).x(), 70.0, 1e-9);

    // Another part is listed afresh.
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &other, 2.0, 2.0, "").ok());
    EXPECT_EQ(FindAttachmentEdge(other, surface, polygon_edges(rectangle(40, 0, 60, 20)), 0.001, &kept).attached_to,
              nullptr);
    EXPECT_TRUE(kept.flats_of(other).empty());
}

// The bend data of the result.
TEST(BendList, ListEntriesKeepTheirOrderAndShortLinesAreLeftOut)
{
    GePlaneSurface flat;
    auto info = std::make_unique<GeBendingInformation>();
    info->AddExtraLine(std::make_unique<GeLine>(GePoint4(0, 0, 0), GePoint4(0, 10, 0)), std::numbers::pi / 2, 3.0, 0.4,
                       0);
    info->AddExtraLine(std::make_unique<GeLine>(GePoint4(5, 0, 0), GePoint4(5, 1e-9, 0)), std::numbers::pi / 4, 2.0,
                       0.5, 0);
    info->AddExtraLine(std::make_unique<GeLine>(GePoint4(9, 0, 0), GePoint4(9, 10, 0)), -std::numbers::pi / 3, 1.0, 0.6,
                       1);
    flat.SetBendingInformation(std::move(info));
    const std::vector<BendEntry> bends = CollectBendList(flat, false);
    ASSERT_EQ(bends.size(), 2u);
    EXPECT_NEAR(bends[0].angle_degrees, 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(bends[0].k_factor, 0.4);
    EXPECT_TRUE(bends[0].direction);
    EXPECT_NEAR(bends[1].angle_degrees, 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(bends[1].radius, 1.0);
    EXPECT_FALSE(bends[1].direction);
}

class BendLinesOnAFlat : public AttachmentSearch {};

TEST_F(BendLinesOnAFlat, AFlatGetsOneBendLinePerEntryInOrder)
{
    flat_object* flat = add_flat(rectangle(0, 0, 40, 20));
    std::vector<BendEntry> bends(3);
    for (int i = 0; i < 3; ++i) {
        bends[i].start = SPAposition(10.0 * (i + 1), 0, 0);
        bends[i].end = SPAposition(10.0 * (i + 1), 20, 0);
        bends[i].angle_degrees = 30.0 * (i + 1);
        bends[i].radius = i + 1.0;
        bends[i].k_factor = 0.1 * (i + 1);
        bends[i].direction = i % 2 == 0;
    }
    const outcome made = api_run([&] { CreateBendLines(flat, bends, nullptr); });
    ASSERT_TRUE(made.ok()) << made.message();
    const ENTITY_LIST lines = flat->get_BendLines();
    ASSERT_EQ(lines.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto* line = static_cast<bend_line*>(lines[i]);
        EXPECT_NEAR(line->get_Angle(), (30.0 * (i + 1)) * std::numbers::pi / 180.0, 1e-12);
        EXPECT_DOUBLE_EQ(line->get_InnerRadius(), i + 1.0);
        EXPECT_DOUBLE_EQ(line->get_KFactor(), 0.1 * (i + 1));
        EXPECT_EQ(line->get_Direction(), i % 2 == 0);
        SPAposition a, b;
        line->get_EndPositions(a, b);
        EXPECT_NEAR(a.x(), 10.0 * (i + 1), 1e-12);
    }
}

// A result that starts with a developed bend: the bend takes its axis from
// its own loop, and the flat after it hangs from the bend's edge.
TEST_F(UnfoldWorkflowTest, AResultStartingWithABendBuildsABendFeatureFirst)
{
    GeDatabase output;
    GeFlatPattern pattern;
    auto bend = make_plane({P(0, 0, 0), P(10, 0, 0), P(10, 20, 0), P(0, 20, 0)});
    bend->m_state = 32;
    auto info = std::make_unique<GeBendingInformation>();
    info->SetBendLine(P(5, 0, 0), P(5, 20, 0));
    info->SetBendData(std::numbers::pi / 2, 3.0, 2.0);
    info->SetKFactor(0.5);
    bend->SetBendingInformation(std::move(info));
    add_surface(output, std::move(bend));
    add_surface(output, make_plane({P(10, 0, 0), P(30, 0, 0), P(30, 20, 0), P(10, 20, 0)}))->m_state = 8;

    PartBuildInput input;
    input.root = root;
    input.output = &output;
    input.pattern = &pattern;
    input.thickness = 2.0;
    const UnfoldBuildResult built = BuildPartFromUnfold(input);
    ASSERT_NE(built.part, nullptr) << built.result.message();
    feature* first = built.part->get_FirstFeature();
    ASSERT_TRUE(is_bend_feature(first));
    const bend_object* made = static_cast<bend_feature*>(first)->get_BendObject();
    EXPECT_NEAR(made->get_Angle(), 90.0, 1e-9);
    EXPECT_NEAR(made->get_InnerRadius(), 3.0, 1e-9);
    ASSERT_EQ(made->get_BendLines().count(), 1);
    EXPECT_DOUBLE_EQ(static_cast<bend_line*>(made->get_BendLines()[0])->get_KFactor(), 0.5);
    // The axis runs through the loop point farthest from the bend line, along it.
    EXPECT_NEAR(std::fabs(made->get_AxisPosition().x() - 5.0), 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(made->get_AxisDirection().y()), 1.0, 1e-9);

    feature* second = first->get_NextFeature();
    ASSERT_TRUE(is_flat_feature(second));
    const flat_object* flat = static_cast<flat_feature*>(second)->get_FlatObject();
    ASSERT_TRUE(flat->get_OriginReference().is_set());
    EXPECT_EQ(flat->get_OriginReference().get_FlatObject(), made);
}

// A creation that fails half way takes the whole build back: no part, no
// history event, no entity left behind.
TEST_F(UnfoldWorkflowTest, ABuildThatFailsHalfWayLeavesTheModelAsItWas)
{
    GeDatabase output;
    GeFlatPattern pattern;
    auto good = make_plane({P(0, 0, 0), P(40, 0, 0), P(40, 20, 0), P(0, 20, 0)});
    good->m_state = 8;
    add_surface(output, std::move(good));
    // A second face whose outline crosses itself: its flat cannot be made.
    auto crossing = make_plane({P(40, 0, 0), P(60, 0, 0), P(40, 20, 0), P(60, 20, 0)});
    crossing->m_state = 8;
    crossing->SetNormal(GeVector3(0, 0, 1));
    add_surface(output, std::move(crossing));

    event_qvl* history_end = last_event();
    const int live = live_entity_count();
    PartBuildInput input;
    input.root = root;
    input.output = &output;
    input.pattern = &pattern;
    input.thickness = 2.0;
    const UnfoldBuildResult built = BuildPartFromUnfold(input);
    EXPECT_EQ(built.part, nullptr);
    EXPECT_FALSE(built.result.was_cancelled());
    EXPECT_NE(built.result.message().find("crosses itself"), std::string::npos) << built.result.message();
    EXPECT_EQ(part_count(), 0);
    EXPECT_EQ(last_event(), history_end);
    EXPECT_EQ(live_entity_count(), live);

    // The same with the second face mended builds, as one undo step.
    GeDatabase mended;
    add_surface(mended, make_plane({P(0, 0, 0), P(40, 0, 0), P(40, 20, 0), P(0, 20, 0)}))->m_state = 8;
    add_surface(mended, make_plane({P(40, 0, 0), P(60, 0, 0), P(60, 20, 0), P(40, 20, 0)}))->m_state = 8;
    input.output = &mended;
    const UnfoldBuildResult ok = BuildPartFromUnfold(input);
    ASSERT_NE(ok.part, nullptr) << ok.result.message();
    EXPECT_EQ(part_count(), 1);
    ASSERT_TRUE(get_active_history_manager()->undo_last_group());
    EXPECT_EQ(part_count(), 0);
}

// A plate that touches none of the plates before it cannot be folded: the
// part is still built (its flat pattern is right), and the user is told that
// its 3D body is not the part that was unfolded.
TEST_F(UnfoldWorkflowTest, APlateThatCannotBeFoldedIsReportedWithThePart)
{
    GeDatabase output;
    GeFlatPattern pattern;
    add_surface(output, make_plane({P(0, 0, 0), P(40, 0, 0), P(40, 20, 0), P(0, 20, 0)}))->m_state = 8;
    add_surface(output, make_plane({P(40, 0, 0), P(60, 0, 0), P(60, 20, 0), P(40, 20, 0)}))->m_state = 8;
    add_surface(output, make_plane({P(100, 0, 0), P(120, 0, 0), P(120, 20, 0), P(100, 20, 0)}))->m_state = 8;

    PartBuildInput input;
    input.root = root;
    input.output = &output;
    input.pattern = &pattern;
    input.thickness = 2.0;
    input.part_name = "Loose";
    const UnfoldBuildResult built = BuildPartFromUnfold(input);
    ASSERT_NE(built.part, nullptr) << built.result.message();
    const FoldCheck fold = check_folded_plates(*built.part);
    EXPECT_EQ(fold.plates, 1);
    EXPECT_EQ(fold.folded, 0);
    EXPECT_EQ(built.notice, "The part \"Loose\" was built, but 1 of its 1 plates could not be folded against the "
                            "plate they touch: its flat pattern is right, its 3D body is not the part that was "
                            "unfolded.");
}

TEST(FoldNotice, SaysHowManyPlatesStayFlatAndWhatTheRegenerationMet)
{
    struct row {
        FoldCheck check;
        std::vector<std::string> messages;
        std::string notice;
    };
    const row rows[] = {
        {{3, 3}, {}, ""},
        {{3, 3}, {"Warning: Matrix inverse impossible"}, "Warning: Matrix inverse impossible"},
        {{23, 20},
         {"Warning: Matrix inverse impossible"},
         "The part \"Box\" was built, but 3 of its 23 plates could not be folded against the plate they touch: its "
         "flat pattern is right, its 3D body is not the part that was unfolded.\nWarning: Matrix inverse impossible"},
    };
    for (const row& r : rows)
        EXPECT_EQ(fold_notice("Box", r.check, r.messages), r.notice);
}

}  // namespace
