/*
 * Drives the regeneration of a part from drawn outlines to finished bodies and compares the
 * results with closed formulas. Most tests share a fixture that can lay out two flats with a bend
 * between them, then change the thickness, add a notch, save the part or leave an outline out
 * before regenerating. Small features that repeat or record their stages show how passes and
 * stages are run. The last test reduces a solid's attributes to counts, to show that its topology
 * leads back to the outline.
 */
#include "model/objects/bend_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/framework/model_version.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/messages.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <numbers>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;
using objects_test::volume_of;

// A feature whose end stage never settles.
class restless_feature : public feature {
public:
    restless_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    regen_status regenerate_end() override
    {
        ++end_calls;
        // Asks for another pass on each call, so only the limit on passes can end the
        // regeneration.
        return {regen_status::REPEAT, this};
    }
    int end_calls = 0;
};

class PartRegenerationTest : public ::testing::Test {
protected:
    // The part is 2 thick and starts without features; the tests add what they need.
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }

    // Two 10 x 5 flats joined by a right-angle bend of inner radius 1 in a
    // sheet of 2, K = 1: the strip between them is the bend allowance long.
    void build_two_flats_and_bend()
    {
        auto* base = new plate_feature(part, "Base");
        auto* flange = new plate_feature(part, "Flange");
        first = add_flat(base, true, 0.0, 0.0, 10.0, 5.0);
        ASSERT_TRUE(api_qvl_create_bend_object(flange, 0, 90.0, 1.0, nullptr, &bend).ok());
        // A quarter turn measured at the middle of the sheet: pi / 2 x (1 + 2 / 2) = pi. The strip
        // and the second flat are placed by this length.
        const double allowance = bend->get_BendAllowance().value();
        ASSERT_NEAR(allowance, std::numbers::pi, 1e-12);
        ASSERT_TRUE(bend->build_Body1D(objects_test::rectangle(10.0, 0.0, 10.0 + allowance, 5.0)).ok());
        // The axis is given at x = 10, where the first flat ends and the strip begins. It runs
        // along y, with the sheet's normal along z.
        bend->set_BendAxis(SPAposition(10.0, 0.0, 0.0), SPAunit_vector(0.0, 1.0, 0.0), SPAunit_vector(0.0, 0.0, 1.0));
        // The helper for flats adds its flat to the feature's list, but a bend made directly has
        // to be added here. get_Objects and the alignment go through that list.
        flange->objects.push_back(bend);
        second = add_flat(flange, true, 10.0 + allowance, 0.0, 20.0 + allowance, 5.0);
    }

    // The radii of the cylindrical faces of the body, smallest first.
    static std::vector<double> cylinder_radii(BODY* body)
    {
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(body, faces).ok());
        std::vector<double> radii;
        for (ENTITY* e : faces) {
            // The kernel describes a cylinder as a cone without taper, so there is no cylinder
            // class to cast to. The cast gives null for planes, and cylinder() drops cones that do
            // have a taper.
            auto* cone_surface = dynamic_cast<CONE*>(static_cast<FACE*>(e)->geometry());
            if (cone_surface != nullptr && cone_surface->def().cylinder())
                radii.push_back(cone_surface->def().base.major_axis.len());
        }
        // Sorting makes the result independent of the order in which faces are listed, so the
        // first entry is the inner radius and lists of two bodies can be compared directly.
        std::sort(radii.begin(), radii.end());
        return radii;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_object* first = nullptr;
    bend_object* bend = nullptr;
    flat_object* second = nullptr;
    // A member, so the options exist before SetUp and the test body run and last until the fixture
    // is destroyed. 100 percent gives K = 1, on which the expected allowance of pi rests.
    objects_test::constant_k_factor k_one{100};
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(PartRegenerationTest, TwoFlatsAndBendMatchClosedForms)
{
    build_two_flats_and_bend();
    // The counts are checked as well as the shapes: one pass is enough when no stage asks for a
    // repeat.
    const RegenerationResult result = regenerate_part(part);
    ASSERT_FALSE(result.status.is_error());
    EXPECT_EQ(result.passes, 1);
    EXPECT_EQ(result.failed.count(), 0);
    ASSERT_NE(bend->get_Body3D(), nullptr);

    // The strip is a rectangle across the axis: swept from its profile.
    EXPECT_TRUE(bend->is_SimpleBend());
    // A quarter ring of radii r and r + t, 5 wide.
    EXPECT_NEAR(volume_of(bend->get_Body3D()), std::numbers::pi / 4.0 * (3.0 * 3.0 - 1.0 * 1.0) * 5.0, 1e-6);
    const std::vector<double> radii = cylinder_radii(bend->get_Body3D());
    // Stops the test before the two entries are read if a cylinder is missing.
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 1.0, 1e-9);
    EXPECT_NEAR(radii[1], 3.0, 1e-9);
    // Each flat has 10 x 5 x 2 = 100. The ring has pi / 4 x 8 x 5 = 10 pi, the same as the unbent
    // strip of pi x 5 x 2, so bending neither adds nor loses material.
    const double total =
        volume_of(first->get_Body3D()) + volume_of(bend->get_Body3D()) + volume_of(second->get_Body3D());
    EXPECT_NEAR(total, 2.0 * 10.0 * 5.0 * 2.0 + 10.0 * std::numbers::pi, 1e-6);
}

TEST_F(PartRegenerationTest, ANotchedBendIsBentByTheKernel)
{
    build_two_flats_and_bend();
    auto* cut_feature = new plate_feature(part, "Notch");
    // The cut reaches from y = -1 to 1 while the strip starts at y = 0, so it takes a 1 x 1 notch
    // out of the strip's edge. The outline is then no longer a plain rectangle, and the bend does
    // not count as simple.
    add_flat(cut_feature, false, 11.0, -1.0, 12.0, 1.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_FALSE(bend->is_SimpleBend());
    // With K = 1 the neutral layer is the middle one, so bending keeps the
    // volume: the ring loses the notch's 1 x 1 x 2.
    EXPECT_NEAR(volume_of(bend->get_Body3D()), std::numbers::pi / 4.0 * (3.0 * 3.0 - 1.0 * 1.0) * 5.0 - 2.0, 1e-6);
    EXPECT_EQ(cylinder_radii(bend->get_Body3D()).front(), 1.0);

    // Without the hole the same bend is built from its profile again.
    cut_feature->objects.clear();
    // Emptying the list does not delete the cut, but the feature no longer reports it, and that is
    // enough for the regeneration to leave it out.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_TRUE(bend->is_SimpleBend());
    EXPECT_NEAR(volume_of(bend->get_Body3D()), std::numbers::pi / 4.0 * (3.0 * 3.0 - 1.0 * 1.0) * 5.0, 1e-6);
}

TEST_F(PartRegenerationTest, SavedAndReopenedPartKeepsItsBodies)
{
    build_two_flats_and_bend();
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    // The objects are put in the list beside the root, so the text holds the two flats and the
    // bend with their bodies.
    set_whole_model_io(true);
    ENTITY_LIST list;
    list.add(root);
    list.add(first);
    list.add(bend);
    list.add(second);
    std::string text;
    const outcome saved = api_save_entity_list_to_text(list, text);
    // Put back before the check below, because a failing ASSERT leaves the test at once and the
    // switch would stay on for the tests after it.
    set_whole_model_io(false);
    ASSERT_TRUE(saved.ok()) << saved.message();

    ENTITY_LIST all;
    const outcome restored = model_test::restore_text(text, get_current_model_version(), all);
    ASSERT_TRUE(restored.ok()) << restored.message();
    auto* back = model_test::first_of<bend_object>(all);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->get_Body3D(), nullptr);
    // The original is still in memory, so the restored bend is compared with it directly, without
    // regenerating the restored part.
    EXPECT_NEAR(volume_of(back->get_Body3D()), volume_of(bend->get_Body3D()), 1e-9);
    EXPECT_EQ(cylinder_radii(back->get_Body3D()), cylinder_radii(bend->get_Body3D()));
    // The link to the owning feature is restored too, and the restored bend still answers with its
    // allowance.
    ASSERT_NE(back->get_OwningFeature(), nullptr);
    EXPECT_EQ(back->get_OwningFeature()->get_FeatureName(), "Flange");
    EXPECT_NEAR(back->get_BendAllowance().value(), std::numbers::pi, 1e-12);
}

TEST_F(PartRegenerationTest, ThicknessChangeRebuildsTheBend)
{
    build_two_flats_and_bend();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    part->set_Thickness(1.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The inner radius stays 1 and the outer one follows the new thickness, 1 + 1 = 2. The flat
    // shrinks to 10 x 5 x 1 = 50.
    EXPECT_EQ(cylinder_radii(bend->get_Body3D()), (std::vector<double>{1.0, 2.0}));
    EXPECT_NEAR(volume_of(first->get_Body3D()), 50.0, 1e-6);
}

TEST_F(PartRegenerationTest, PartWithoutThicknessGetsOutlinesOnly)
{
    build_two_flats_and_bend();
    part->set_Thickness(0.0);
    const RegenerationResult result = regenerate_part(part);
    EXPECT_FALSE(result.status.is_error());
    // The cast gives the braced list a single element type, without which the loop does not
    // compile; a bend is a flat object as well.
    for (flat_object* flat : {first, static_cast<flat_object*>(bend), second}) {
        EXPECT_NE(flat->get_Body2D(), nullptr);
        EXPECT_EQ(flat->get_Body3D(), nullptr);
        // An object counts as rebuilt even though no solid was made, since the flat stages are the
        // whole of its work at thickness 0.
        EXPECT_TRUE(result.rebuilt.contains(flat));
    }
    EXPECT_EQ(result.rebuilt.count(), get_regeneration_list(part).count());
}

TEST_F(PartRegenerationTest, FailedStageInvalidatesAndIsRetriedNextTime)
{
    auto* owner = new plate_feature(part, "Broken");
    flat_object* flat = nullptr;
    // The flat is left without an outline, which is the missing input the pass has to report.
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, nullptr, &flat).ok());
    owner->objects.push_back(flat);
    auto* good = new plate_feature(part, "Good");
    flat_object* plate = add_flat(good, true, 0.0, 0.0, 1.0, 1.0);

    RegenerationResult result = regenerate_part(part);
    EXPECT_TRUE(result.status.has_missing_input());
    EXPECT_TRUE(result.failed.contains(flat));
    EXPECT_EQ(flat->get_Body2D(), nullptr);
    // The failure stays with the feature it happened in: the second feature does not depend on the
    // first and gets its solid in the same pass.
    EXPECT_NE(plate->get_Body3D(), nullptr) << "the rest of the part is rebuilt";

    // Supplying the outline is the only repair. The test does not reset the invalid mark; the next
    // regeneration tries the flat again, clears the mark and builds 2 x 2 x 2 = 8.
    ASSERT_TRUE(flat->build_Body1D(objects_test::rectangle(0.0, 0.0, 2.0, 2.0)).ok());
    result = regenerate_part(part);
    EXPECT_FALSE(result.status.is_error());
    EXPECT_EQ(flat->get_Invalid(), 0);
    ASSERT_NE(flat->get_Body3D(), nullptr);
    EXPECT_NEAR(volume_of(flat->get_Body3D()), 8.0, 1e-6);
}

// A stage that fails without a word still leaves the feature named, and
// the installed pass shows it: a part never quietly stands still.
TEST_F(PartRegenerationTest, AFailureNoStageExplainedNamesItsFeature)
{
    auto* owner = new plate_feature(part, "Broken");
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, nullptr, &flat).ok());
    owner->objects.push_back(flat);
    const std::string named =
        "The feature \"Broken\" could not be regenerated: it and the features that depend on it are marked invalid.";
    // Comparing the whole list also shows that the message comes once and that nothing else is
    // reported.
    EXPECT_EQ(regenerate_part(part).messages, std::vector<std::string>{named});

    // Has to exist before the pass runs, so that the message box is recorded.
    services::ScopedMessageRecorder shown;
    PartRegeneration pass;
    // The free function above hands its messages back, while this method shows them. It returns
    // true although the feature failed, so the result alone does not tell a caller that the part
    // is complete.
    EXPECT_TRUE(pass.regenerate_part(part));
    ASSERT_EQ(shown->message_box_count(), 1u);
    EXPECT_EQ(shown->message_boxes().front().text, named);
}

TEST_F(PartRegenerationTest, RepeatRequestsAreBounded)
{
    auto* restless = new restless_feature(part, "Restless");
    const RegenerationResult result = regenerate_part(part);
    // Reaching the limit counts as a failure of the feature that still asks for a repeat: it is
    // marked invalid, listed as failed and named as the cause in one message. The end stage runs
    // once per pass, so the two counts agree.
    EXPECT_EQ(result.passes, max_regeneration_passes);
    EXPECT_TRUE(result.repeat_bound_hit);
    EXPECT_EQ(restless->end_calls, max_regeneration_passes);
    EXPECT_NE(restless->get_Invalid(), 0);
    EXPECT_TRUE(result.failed.contains(restless));
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].find("did not settle"), std::string::npos);
}

// A feature that counts the stages the pass gives it.
class counting_feature : public objects_test::plate_feature {
public:
    using plate_feature::plate_feature;
    // The stages that only record return DONE without calling the base class. The feature's
    // objects do not need them, because the pass gives these stages to the objects itself.
    regen_status regenerate_begin() override { return count("begin"); }
    regen_status regenerate_placement() override { return count("placement"); }
    regen_status regenerate_flat() override { return count("flat"); }
    regen_status regenerate_solid() override { return count("solid"); }
    regen_status regenerate_alignment() override
    {
        // The status from counting is dropped here: the result that matters comes from the plate
        // feature, which passes the alignment on to its objects.
        count("alignment");
        return plate_feature::regenerate_alignment();
    }
    regen_status regenerate_end() override { return count("end"); }
    std::vector<std::string> stages;

private:
    // Records the stage name in call order and reports success, so the list can be compared with
    // the expected sequence.
    regen_status count(const char* stage)
    {
        stages.push_back(stage);
        return {regen_status::DONE, this};
    }
};

TEST_F(PartRegenerationTest, StagesRunPerThickness)
{
    auto* counted = new counting_feature(part, "Counted");
    add_flat(counted, true, 0.0, 0.0, 4.0, 3.0);
    using stages = std::vector<std::string>;
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(counted->stages, (stages{"begin", "placement", "flat", "solid", "alignment", "end"}));

    // Names are appended, so the first run's six entries must go before the second run is
    // compared.
    counted->stages.clear();
    part->set_Thickness(0.0);
    const RegenerationResult outline_only = regenerate_part(part);
    ASSERT_FALSE(outline_only.status.is_error());
    // At thickness 0 the sequence stops after the flat stage: solid, alignment and end are not
    // called.
    EXPECT_EQ(counted->stages, (stages{"begin", "placement", "flat"}));
    EXPECT_EQ(outline_only.rebuilt.count(), get_regeneration_list(part).count());
}

TEST_F(PartRegenerationTest, InstalledPassServesTheModel)
{
    build_two_flats_and_bend();
    PartRegeneration pass;
    // Makes the pass the one that regeneration_neighbour() returns for this scope. It is declared
    // after the pass and therefore goes away first.
    ScopedNeighbour<RegenerationNeighbour> installed(&pass);
    EXPECT_TRUE(regeneration_neighbour().regenerate_part(part));
    EXPECT_NE(second->get_Body3D(), nullptr);
}

}  // namespace

namespace {

// Counts what the attributes of one body say. The two maps are keyed by outline element and side,
// so an outline edge that was split shows as a count above 1, and one that lost its map as a
// missing key.
struct topology_map {
    int mapped_vertices = 0;
    std::map<std::pair<ENTITY*, int>, int> vertex_sides;  // (outline vertex, side) -> count
    std::map<std::pair<ENTITY*, int>, int> edge_sides;    // (outline edge, side) -> count
    int thickness_edges = 0;
    int main_faces = 0;
    int side_faces = 0;
};

// Walks vertices, edges and faces in turn. Elements without a map or type code are passed over
// rather than reported, so a gap shows up as a low count in the caller's checks.
topology_map map_of(BODY* body)
{
    topology_map m;
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_vertices(body, list).ok());
    for (ENTITY* v : list)
        if (vertexmap* map = find_vertexmap(v)) {
            ++m.mapped_vertices;
            ++m.vertex_sides[{map->get_Vertex1D(), map->get_Side3D()}];
        }
    // One list serves the three queries, so it is emptied in between to keep vertices out of the
    // edge loop and edges out of the face loop.
    list.clear();
    EXPECT_TRUE(api_get_edges(body, list).ok());
    for (ENTITY* e : list) {
        if (edgemap* map = find_edgemap(e))
            ++m.edge_sides[{map->get_Edge1D(), map->get_Side3D()}];
        // Tested apart from the map, because an edge across the sheet is recognised by its type
        // code and not by an outline edge.
        if (get_entity_type_code(e) == entity_type_codes::thickness_edge)
            ++m.thickness_edges;
    }
    list.clear();
    EXPECT_TRUE(api_get_faces(body, list).ok());
    for (ENTITY* f : list) {
        // The comparison converts to 1 or 0, so the sum is the number of faces with that code.
        m.main_faces += get_entity_type_code(f) == entity_type_codes::main_face;
        m.side_faces += get_entity_type_code(f) == entity_type_codes::side_face;
    }
    return m;
}

TEST_F(PartRegenerationTest, BendAndFlatBodiesMapBackToTheirOutlines)
{
    build_two_flats_and_bend();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    for (flat_object* flat : {first, static_cast<flat_object*>(bend)}) {
        // Adds the object's type to a failure message, so it is clear whether the flat or the bend
        // failed.
        SCOPED_TRACE(flat->type_name());
        const topology_map m = map_of(flat->get_Body3D());
        // Each of the four outline corners on both sides of the sheet, each
        // outline edge on both sides, four edges across the thickness.
        EXPECT_EQ(m.mapped_vertices, 8);
        // Eight mapped vertices on eight different keys mean that no corner and side is used
        // twice.
        EXPECT_EQ(m.vertex_sides.size(), 8u);
        EXPECT_EQ(m.edge_sides.size(), 8u);
        for (const auto& [key, count] : m.edge_sides)
            EXPECT_EQ(count, 1);
        EXPECT_EQ(m.thickness_edges, 4);
        EXPECT_EQ(m.main_faces, 2) << "the two sheet faces: planes of a flat, cylinders of a bend";
        EXPECT_EQ(m.side_faces, 4);
        // Checked first because the next line reads through the pointer. The solid as a whole
        // leads back to its object, as its edges and vertices lead back to the outline.
        ASSERT_NE(find_entitymap(flat->get_Body3D()), nullptr);
        EXPECT_EQ(find_entitymap(flat->get_Body3D())->get_EntityPointer(), flat);
    }
}

}  // namespace
