#include "model/neighbours/dialogs_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_alignment.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/regeneration_report.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;
using objects_test::volume_of;

VERTEX* vertex_at(BODY* body, double x, double y)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_vertices(body, list).ok());
    for (ENTITY* v : list)
        if (is_equal(static_cast<VERTEX*>(v)->position(), SPAposition(x, y, 0.0)))
            return static_cast<VERTEX*>(v);
    return nullptr;
}

struct box {
    SPAposition low;
    SPAposition high;
};

box box_of(ENTITY* e)
{
    ENTITY_LIST list;
    list.add(e);
    box b;
    EXPECT_TRUE(api_get_entity_box(list, b.low, b.high).ok());
    return b;
}

void expect_near(const SPAposition& p, const SPAposition& q, double tol = 1e-9)
{
    EXPECT_NEAR(p.x(), q.x(), tol);
    EXPECT_NEAR(p.y(), q.y(), tol);
    EXPECT_NEAR(p.z(), q.z(), tol);
}

class FlatPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        base_feature = new plate_feature(part, "Base");
        base = add_flat(base_feature, true, 0.0, 0.0, 10.0, 5.0);
    }

    // A flat of a new feature whose frame stands on the base's right edge:
    // origin at (10, 0), the y axis towards (10, 5). Its outline is drawn in
    // that frame as [0, 10] x [0, 5].
    flat_object* add_referenced_flat()
    {
        next_feature = new plate_feature(part, "Next");
        flat_object* flat = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_object(next_feature, 1, true, nullptr, &flat).ok());
        flat->set_OriginReference(VERTEX_REFERENCE(vertex_at(base->get_Body1D(), 10.0, 0.0), 0, 0));
        flat->set_AxisDirectionReference(VERTEX_REFERENCE(vertex_at(base->get_Body1D(), 10.0, 5.0), 0, 0));
        EXPECT_TRUE(flat->update_ReferenceTransf());
        std::vector<EDGE*> outline = objects_test::rectangle(0.0, 0.0, 10.0, 5.0);
        for (EDGE* e : outline)
            EXPECT_TRUE(api_apply_transf(e, flat->get_ReferenceTransf()).ok());
        EXPECT_TRUE(flat->build_Body1D(outline).ok());
        next_feature->objects.push_back(flat);
        return flat;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    plate_feature* base_feature = nullptr;
    plate_feature* next_feature = nullptr;
    flat_object* base = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FlatPlacementTest, ReferenceFrameStandsOnTheReferencedEdge)
{
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    flat_object* flat = add_referenced_flat();
    // AxisToAlign 1: y runs from origin to axis vertex, x = y x z.
    expect_near(SPAposition(0.0, 0.0, 0.0) * flat->get_ReferenceTransf(), SPAposition(10.0, 0.0, 0.0));
    expect_near(SPAposition(1.0, 0.0, 0.0) * flat->get_ReferenceTransf(), SPAposition(11.0, 0.0, 0.0));
    expect_near(SPAposition(0.0, 1.0, 0.0) * flat->get_ReferenceTransf(), SPAposition(10.0, 1.0, 0.0));
    EXPECT_TRUE((flat->get_ReferenceTransf() * flat->get_InverseReferenceTransf()).identity());
    EXPECT_TRUE(flat->get_StoredReferenceTransf() == flat->get_ReferenceTransf());

    // AxisToAlign 0: x runs along the edge.
    flat->set_AxisToAlign(0);
    ASSERT_TRUE(flat->update_ReferenceTransf());
    expect_near(SPAposition(1.0, 0.0, 0.0) * flat->get_ReferenceTransf(), SPAposition(10.0, 1.0, 0.0));
    expect_near(SPAposition(0.0, 1.0, 0.0) * flat->get_ReferenceTransf(), SPAposition(9.0, 0.0, 0.0));

    // Both references at one point: no frame.
    flat->set_AxisDirectionReference(flat->get_OriginReference());
    EXPECT_FALSE(flat->update_ReferenceTransf());
    EXPECT_TRUE(flat->get_ReferenceTransf().identity());
}

TEST_F(FlatPlacementTest, ReferencesFoundOnlyInTheOutlineLeaveTheFrame)
{
    // Before the base is regenerated its vertices exist only in its outline.
    next_feature = new plate_feature(part, "Next");
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(next_feature, 1, true, nullptr, &flat).ok());
    flat->set_OriginReference(VERTEX_REFERENCE(vertex_at(base->get_Body1D(), 10.0, 0.0), 0, 0));
    flat->set_AxisDirectionReference(VERTEX_REFERENCE(vertex_at(base->get_Body1D(), 10.0, 5.0), 0, 0));
    EXPECT_TRUE(flat->update_ReferenceTransf());
    EXPECT_TRUE(flat->get_ReferenceTransf().identity());
    expect_near(flat->get_OriginPosition(), SPAposition(10.0, 0.0, 0.0));
    expect_near(flat->get_AxisPosition(), SPAposition(10.0, 5.0, 0.0));
}

TEST_F(FlatPlacementTest, OutlineFollowsAMovedReferenceWhenItsFeatureAsks)
{
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    flat_object* flat = add_referenced_flat();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The base grows by 2 to the right: the referenced edge moves.
    ASSERT_TRUE(base->move_OutlineVertex(vertex_at(base->get_Body1D(), 10.0, 0.0), SPAposition(12.0, 0.0, 0.0), true));
    ASSERT_TRUE(base->move_OutlineVertex(vertex_at(base->get_Body1D(), 10.0, 5.0), SPAposition(12.0, 5.0, 0.0), true));

    // Without the feature's state bit the outline stays where it was drawn.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NE(vertex_at(flat->get_Body1D(), 20.0, 5.0), nullptr);
    expect_near(SPAposition(0.0, 0.0, 0.0) * flat->get_ReferenceTransf(), SPAposition(12.0, 0.0, 0.0));

    next_feature->set_StateBit0(true);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NE(vertex_at(flat->get_Body1D(), 12.0, 0.0), nullptr);
    EXPECT_NE(vertex_at(flat->get_Body1D(), 22.0, 5.0), nullptr);
    EXPECT_EQ(vertex_at(flat->get_Body1D(), 20.0, 5.0), nullptr);
    EXPECT_TRUE(flat->get_StoredReferenceTransf() == flat->get_ReferenceTransf());
    // The plate is swept from the moved outline: 10 x 5 x 2.
    EXPECT_NEAR(volume_of(flat->get_Body3D()), 100.0, 1e-9);
    // A second pass finds nothing more to move.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NE(vertex_at(flat->get_Body1D(), 22.0, 5.0), nullptr);
}

TEST_F(FlatPlacementTest, BuildingWithMoveCarriesTheOutlineIntoTheCurrentFrame)
{
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    next_feature = new plate_feature(part, "Next");
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(next_feature, 1, true, nullptr, &flat).ok());
    flat->set_OriginReference(VERTEX_REFERENCE(vertex_at(base->get_Body1D(), 10.0, 0.0), 0, 0));
    flat->set_AxisDirectionReference(VERTEX_REFERENCE(vertex_at(base->get_Body1D(), 10.0, 5.0), 0, 0));
    ASSERT_TRUE(flat->update_ReferenceTransf());
    // Drawn in the frame's own coordinates (stored frame: the identity).
    ASSERT_TRUE(flat->build_Body1D(objects_test::rectangle(0.0, 0.0, 3.0, 5.0), true).ok());
    EXPECT_NE(vertex_at(flat->get_Body1D(), 10.0, 0.0), nullptr);
    EXPECT_NE(vertex_at(flat->get_Body1D(), 13.0, 5.0), nullptr);
    EXPECT_TRUE(flat->get_StoredReferenceTransf() == flat->get_ReferenceTransf());
}

TEST_F(FlatPlacementTest, ModelFrameOfPlainAndReferencedFlats)
{
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // No references: the part's frame.
    EXPECT_TRUE(base->get_ModelTransf() == part->get_PartTransf());
    EXPECT_TRUE((base->get_ModelTransf() * base->get_InverseModelTransf()).identity());

    flat_object* flat = add_referenced_flat();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // With a solid: the reference frame carried by the plate's placement.
    const SPAtransf expected = flat->get_ReferenceTransf() * flat->get_AlignmentTransf() * part->get_PartTransf();
    expect_near(SPAposition(0.0, 0.0, 0.0) * flat->get_ModelTransf(), SPAposition(0.0, 0.0, 0.0) * expected);
    expect_near(SPAposition(1.0, 2.0, 0.0) * flat->get_ModelTransf(), SPAposition(1.0, 2.0, 0.0) * expected);
    // Outline coordinates reach model space through both frames.
    expect_near(SPAposition(10.0, 0.0, 0.0) * flat->get_ReferenceToModelTransf(),
                SPAposition(10.0, 0.0, 0.0) * part->get_PartTransf());
    expect_near(SPAposition(10.0, 0.0, 0.0) * flat->get_ReferenceToModelTransf() * flat->get_ModelToReferenceTransf(),
                SPAposition(10.0, 0.0, 0.0));
}

// Base, a right-angle bend of inner radius 1 (t = 2, K = 1) and a flange,
// each its own feature: the flange is laid against the bend's far end.
class FlatAlignmentTest : public FlatPlacementTest {
protected:
    void build_bent_part()
    {
        auto* bend_feature = new plate_feature(part, "Bend");
        ASSERT_TRUE(api_qvl_create_bend_object(bend_feature, 0, 90.0, 1.0, nullptr, &bend).ok());
        ASSERT_NEAR(bend->get_BendAllowance().value(), std::numbers::pi, 1e-12);
        ASSERT_TRUE(bend->build_Body1D(objects_test::rectangle(10.0, 0.0, 10.0 + std::numbers::pi, 5.0)).ok());
        bend->set_BendAxis(SPAposition(10.0, 0.0, 0.0), SPAunit_vector(0.0, 1.0, 0.0), SPAunit_vector(0.0, 0.0, 1.0));
        bend_feature->objects.push_back(bend);
        flange_feature = new plate_feature(part, "Flange");
        flange = add_flat(flange_feature, true, 10.0 + std::numbers::pi, 0.0, 20.0 + std::numbers::pi, 5.0);
    }

    bend_object* bend = nullptr;
    plate_feature* flange_feature = nullptr;
    flat_object* flange = nullptr;
    objects_test::constant_k_factor k_one{100};
};

TEST_F(FlatAlignmentTest, FlangeStandsOnTheFarEndOfTheBend)
{
    build_bent_part();
    const RegenerationResult result = regenerate_part(part);
    ASSERT_FALSE(result.status.is_error());
    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(flange->is_AlignedInPass());
    EXPECT_FALSE(bend->is_AlignedInPass());

    // In the part's frame the bend's far end spans x in [11, 13] at z = 1
    // (inner radius 1 about the axis at x = 10, z = 1); the flange rises
    // 10 from there.
    const SPAtransf part_transf = part->get_PartTransf();
    const box bent = box_of(bend->get_Body3D());
    const box standing = box_of(flange->get_Body3D());
    expect_near(standing.low, SPAposition(11.0, 0.0, 1.0) * part_transf, 1e-6);
    expect_near(standing.high, SPAposition(13.0, 5.0, 11.0) * part_transf, 1e-6);
    EXPECT_NEAR(bent.high.x(), standing.high.x(), 1e-6);

    // The three solids join into one without overlap.
    BODY* whole = nullptr;
    ASSERT_TRUE(api_copy_body(base->get_Body3D(), whole).ok());
    for (BODY* piece : {bend->get_Body3D(), flange->get_Body3D()}) {
        BODY* copy = nullptr;
        ASSERT_TRUE(api_copy_body(piece, copy).ok());
        ASSERT_TRUE(api_unite(copy, whole).ok());
    }
    ENTITY_LIST lumps;
    ASSERT_TRUE(api_get_lumps(whole, lumps).ok());
    EXPECT_EQ(lumps.count(), 1);
    EXPECT_NEAR(volume_of(whole), 2.0 * 100.0 + std::numbers::pi / 4.0 * (9.0 - 1.0) * 5.0, 1e-6);
    (void)api_delent(whole);

    // The alignment is kept relative to the part's frame.
    const SPAtransf placed = flange->get_AlignmentTransf() * part_transf;
    expect_near(SPAposition(10.0 + std::numbers::pi, 0.0, 0.0) * placed, SPAposition(11.0, 0.0, 1.0) * part_transf,
                1e-6);

    // A second regeneration places it the same way.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const box again = box_of(flange->get_Body3D());
    expect_near(again.low, standing.low, 1e-9);
    expect_near(again.high, standing.high, 1e-9);
}

TEST_F(FlatAlignmentTest, AReferencedFlangeIsAlignedAndFramedAtItsReference)
{
    build_bent_part();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The flange's frame stands on the bend's far edge.
    flange->set_AxisToAlign(1);
    flange->set_OriginReference(VERTEX_REFERENCE(vertex_at(bend->get_Body1D(), 10.0 + std::numbers::pi, 0.0), 0, 0));
    flange->set_AxisDirectionReference(
        VERTEX_REFERENCE(vertex_at(bend->get_Body1D(), 10.0 + std::numbers::pi, 5.0), 0, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_TRUE(flange->is_AlignedInPass());

    // Where the reference's vertex stands in the bent solid: the inner edge
    // of the far end, at (11, 0, 1) in the part's frame.
    SPAposition origin;
    ASSERT_TRUE(flange->get_OriginReference().get_ModelPosition(origin));
    const SPAtransf part_transf = part->get_PartTransf();
    expect_near(origin, SPAposition(11.0, 0.0, 1.0) * part_transf, 1e-6);
    // The model frame starts there, its y axis along the edge and its z the
    // flange's sheet normal (towards the inside of the bend).
    const SPAtransf model = flange->get_ModelTransf();
    expect_near(SPAposition(0.0, 0.0, 0.0) * model, origin, 1e-6);
    expect_near(SPAposition(0.0, 1.0, 0.0) * model, SPAposition(11.0, 1.0, 1.0) * part_transf, 1e-6);
    expect_near(SPAposition(0.0, 0.0, 1.0) * model, SPAposition(10.0, 0.0, 1.0) * part_transf, 1e-6);
}

TEST_F(FlatAlignmentTest, PlatesOfTheSecondFeatureAndCutsAreNotAligned)
{
    build_bent_part();
    auto* cut_feature = new plate_feature(part, "Cut");
    flat_object* cut = add_flat(cut_feature, false, 2.0, 2.0, 3.0, 3.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    for (flat_object* flat : {base, static_cast<flat_object*>(bend), cut}) {
        EXPECT_EQ(flat->regenerate_alignment().get_Flags(), regen_status::DONE);
        EXPECT_FALSE(flat->is_AlignedInPass());
    }
    EXPECT_EQ(cut->get_Body3D(), nullptr);
}

TEST_F(FlatAlignmentTest, APlateWithoutSolidMissesItsInput)
{
    build_bent_part();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    flange->set_Invalid(true);
    const regen_status status = flange->regenerate_alignment();
    EXPECT_TRUE(status.is_error());
    EXPECT_EQ(status.get_Flags(), regen_status::MISSING_INPUT);
    EXPECT_EQ(status.get_Entity(), flange);
}

TEST(OutlineEdgesJoin, OnlyEdgesThatShareAStretchJoin)
{
    struct row {
        SPAposition a1, a2, b1, b2;
        bool joined;
    };
    const row rows[] = {
        {{0, 0, 0}, {0, 5, 0}, {0, 5, 0}, {0, 0, 0}, true},   // the same edge, run the other way
        {{0, 0, 0}, {0, 5, 0}, {0, 2, 0}, {0, 8, 0}, true},   // overlapping
        {{0, 0, 0}, {0, 5, 0}, {0, 5, 0}, {0, 9, 0}, false},  // touching end to end
        {{0, 0, 0}, {0, 5, 0}, {0, 9, 0}, {0, 5, 0}, false},  // touching, other direction
        {{0, 0, 0}, {0, 5, 0}, {0, 6, 0}, {0, 9, 0}, false},  // apart on one line
        {{0, 0, 0}, {0, 5, 0}, {1, 0, 0}, {1, 5, 0}, false},  // parallel, apart
        {{0, 0, 0}, {0, 5, 0}, {0, 0, 0}, {5, 0, 0}, false},  // across
    };
    for (const row& r : rows)
        EXPECT_EQ(outline_edges_join(r.a1, r.a2, r.b1, r.b2), r.joined)
            << r.a1.y() << " " << r.b1.x() << " " << r.b1.y() << " " << r.b2.y();
}

TEST(AlignmentTransf, DegenerateFramesAreRefused)
{
    joined_edges e;
    e.A1 = {10, 0, 0};
    e.A2 = {10, 5, 0};
    e.B1 = {10, 5, 0};
    e.B2 = {10, 0, 0};
    e.P1 = {10, 0, 0};
    e.P2 = {10, 5, 0};
    e.neighbour_side_normal = {1, 0, 0};
    e.Q1 = {0, 5, 0};
    e.Q2 = {0, 0, 0};
    e.own_side_normal = {-1, 0, 0};
    // Laid from x = 0 onto x = 10: a shift by 10.
    SPAtransf result;
    ASSERT_TRUE(compute_alignment_transf(e, result));
    expect_near(SPAposition(0, 0, 0) * result, SPAposition(10, 0, 0));
    expect_near(SPAposition(3, 4, -2) * result, SPAposition(13, 4, -2));

    const SPAtransf before = translate_transf(SPAvector(1, 2, 3));
    for (int broken = 0; broken < 2; ++broken) {
        joined_edges d = e;
        if (broken == 0)
            d.A2 = d.A1;  // the neighbour's outline edge has no length
        else
            d.own_side_normal = SPAvector(0, 0, 0);  // no side face normal
        SPAtransf untouched = before;
        EXPECT_FALSE(compute_alignment_transf(d, untouched)) << broken;
        EXPECT_TRUE(untouched == before);
    }
}

// A feature whose alignment meets the same problem as its neighbour's.
class troubled_feature : public feature {
public:
    troubled_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    regen_status regenerate_alignment() override
    {
        report_regeneration_problem("Warning: Matrix inverse impossible");
        return {regen_status::GEOMETRY_FAILED, this};
    }
};

TEST_F(FlatPlacementTest, AProblemIsReportedOncePerRegeneration)
{
    new troubled_feature(part, "One");
    new troubled_feature(part, "Two");
    const RegenerationResult result = regenerate_part(part);
    EXPECT_EQ(result.messages, (std::vector<std::string>{"Warning: Matrix inverse impossible"}));
    EXPECT_EQ(result.failed.count(), 2);
    // The installed pass shows them once, after the rebuild.
    struct shown_messages : DialogsNeighbour {
        bool show_regeneration_messages(const std::vector<std::string>& messages) override
        {
            shown.push_back(messages);
            return true;
        }
        std::vector<std::vector<std::string>> shown;
    } dialogs;
    {
        ScopedNeighbour<DialogsNeighbour> installed(&dialogs);
        PartRegeneration pass;
        (void)pass.regenerate_part(part);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], result.messages);
    // Outside a regeneration nothing is collected.
    report_regeneration_problem("lost");
    EXPECT_TRUE(regenerate_part(part).messages.size() == 1u);
}

}  // namespace
