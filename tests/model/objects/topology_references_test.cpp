/*
 * Checks how references made from a flat's outline corner or edge are resolved as its part is
 * regenerated, and what a flat answers about dependencies, pierced faces and menu commands. The
 * fixture stops at the outline, so each test decides whether and when to call regenerate_part.
 * Before that call a corner reference can only reach the outline vertex; afterwards the same
 * reference object reaches the 2D body and the solid. The last test needs no regeneration, because
 * menu calls are answered through the sketch plane.
 */
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/topology_references.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/messages.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class TopologyReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // Held by pointer because it needs the root, which exists only after the call above.
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        owner = new objects_test::plate_feature(part, "Plate");
        flat = objects_test::add_flat(owner, true, 0.0, 0.0, 4.0, 3.0);
        ENTITY_LIST list;
        ASSERT_TRUE(api_get_vertices(flat->get_Body1D(), list).ok());
        // The outline's corners are (0,0), (4,0), (4,3) and (0,3); only (4,3) passes both limits,
        // which sit well clear of the coordinates so that no exact comparison is needed.
        for (ENTITY* v : list)
            if (static_cast<VERTEX*>(v)->position().x() > 3.0 && static_cast<VERTEX*>(v)->position().y() > 2.0)
                corner = static_cast<VERTEX*>(v);
        // The list is used again for edges; vertices left in it would be cast to EDGE below.
        list.clear();
        ASSERT_TRUE(api_get_edges(flat->get_Body1D(), list).ok());
        // Both ends must lie beyond x = 3. The edges along y = 0 and y = 3 each have an end at x =
        // 0, so only the edge at x = 4 is taken.
        for (ENTITY* e : list)
            if (static_cast<EDGE*>(e)->start_pos().x() > 3.0 && static_cast<EDGE*>(e)->end_pos().x() > 3.0)
                right_edge = static_cast<EDGE*>(e);
        // The loops leave these null when nothing matches, so setup fails here before a test can
        // build a reference from null.
        ASSERT_NE(corner, nullptr);
        ASSERT_NE(right_edge, nullptr);
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    objects_test::plate_feature* owner = nullptr;
    flat_object* flat = nullptr;
    // Both are entities of the outline body, not of the 2D body or the solid.
    VERTEX* corner = nullptr;
    EDGE* right_edge = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(TopologyReferenceTest, CornerAndEdgeAreFoundAgainAfterTheThicknessChanged)
{
    // The last argument picks the side of the plate: with 1 the corner is expected at z =
    // -thickness, with 0 the edge below is expected at z = 0.
    const VERTEX_REFERENCE bottom_corner(corner, 0, 1);
    const EDGE_REFERENCE top_edge(right_edge, 0, 0);
    EXPECT_EQ(bottom_corner.get_FlatObject(), flat);
    EXPECT_EQ(bottom_corner.get_Feature(), owner);

    // The first round builds the solid and the second rebuilds it thinner. The references are not
    // made again, so the bottom corner has to follow from z = -2 to z = -1 in the plate's
    // coordinates.
    for (double thickness : {2.0, 1.0}) {
        SCOPED_TRACE(thickness);
        part->set_Thickness(thickness);
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        SPAposition p;
        ASSERT_TRUE(bottom_corner.get_ModelPosition(p));
        // The plate is placed by the part's transform.
        const SPAposition expected = SPAposition(4.0, 3.0, -thickness) * part->get_PartTransf();
        EXPECT_NEAR(p.x(), expected.x(), 1e-9);
        EXPECT_NEAR(p.y(), expected.y(), 1e-9);
        EXPECT_NEAR(p.z(), expected.z(), 1e-9);
        VERTEX* current = nullptr;
        ASSERT_TRUE(bottom_corner.find_current_vertex(current));
        EXPECT_NEAR(current->position().z(), -thickness, 1e-9) << "in the plate's own coordinates";
        VERTEX* in_2d = nullptr;
        EXPECT_EQ(bottom_corner.find_vertex(in_2d), VERTEX_REFERENCE::found_in_2d);
        // The vertex found belongs to the 2D body, so it is a different entity from the outline
        // vertex the reference was made from.
        EXPECT_NE(in_2d, corner);

        EDGE* edge = top_edge.find_current_edge();
        ASSERT_NE(edge, nullptr);
        for (const SPAposition& end : {edge->start_pos(), edge->end_pos()}) {
            EXPECT_NEAR(end.x(), 4.0, 1e-9);
            EXPECT_NEAR(end.z(), 0.0, 1e-9);
        }
        EXPECT_NE(top_edge.find_edge(), nullptr);
    }
}

TEST_F(TopologyReferenceTest, UnsetReferenceFindsNothing)
{
    const VERTEX_REFERENCE none;
    SPAposition p(1.0, 1.0, 1.0);
    EXPECT_EQ(none.get_Position(p), VERTEX_REFERENCE::not_found);
    EXPECT_FALSE(none.get_ModelPosition(p));
    ENTITY_LIST features;
    none.add_feature_to(features);
    EXPECT_EQ(features.count(), 0);
    EXPECT_EQ(EDGE_REFERENCE().find_current_edge(), nullptr);
}

TEST_F(TopologyReferenceTest, BeforeRegenerationTheOutlineVertexAnswers)
{
    const VERTEX_REFERENCE top_corner(corner, 0, 0);
    VERTEX* found = nullptr;
    EXPECT_EQ(top_corner.find_vertex(found), VERTEX_REFERENCE::found_in_outline);
    EXPECT_EQ(found, corner);
    // Unlike find_vertex, this does not fall back to the outline.
    EXPECT_FALSE(top_corner.find_current_vertex(found)) << "no solid yet";
}

// A reference names a live vertex only once the flat's 2D body carries it:
// the outline vertex alone is not valid.
TEST_F(TopologyReferenceTest, AReferenceIsValidOnceItsVertexIsIn2D)
{
    const VERTEX_REFERENCE top_corner(corner, 0, 0);
    EXPECT_FALSE(top_corner.is_valid()) << "only the outline vertex";
    EXPECT_FALSE(VERTEX_REFERENCE().is_valid());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The reference made before the pass turns valid without being made again, so validity is
    // worked out when asked.
    EXPECT_TRUE(top_corner.is_valid());
}

// A flat placed against a corner of an earlier feature's plate depends on
// that feature: the corner's edges are the feature's.
TEST_F(TopologyReferenceTest, AFlatDependsOnTheFeatureWhoseCornerPlacesIt)
{
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // Added after the pass and not regenerated here: the dependency is answered from the
    // references alone.
    auto* later = new objects_test::plate_feature(part, "Later");
    auto* other = new objects_test::plate_feature(part, "Other");
    flat_object* placed = objects_test::add_flat(later, true, 0.0, 0.0, 2.0, 2.0);
    const VERTEX_REFERENCE top_corner(corner, 0, 0);

    ENTITY_LIST first_feature;
    first_feature.add(owner);
    ENTITY_LIST unrelated;
    unrelated.add(other);
    EXPECT_TRUE(top_corner.touches_any(first_feature));
    EXPECT_FALSE(top_corner.touches_any(unrelated));
    EXPECT_FALSE(VERTEX_REFERENCE().touches_any(first_feature));

    // Asked before and after the reference is set, so that the dependency is seen to come from the
    // reference.
    EXPECT_FALSE(placed->depends_on(first_feature));
    placed->set_OriginReference(top_corner);
    EXPECT_TRUE(placed->depends_on(first_feature));
    EXPECT_FALSE(placed->depends_on(unrelated));
}

// The line through the solid's origin along a direction meets only the
// planar faces across it: the two faces at right angles to the direction.
TEST_F(TopologyReferenceTest, PiercedFacesAreThoseAcrossTheDirection)
{
    ENTITY_LIST none;
    flat->collect_PiercedFaces(SPAvector(0, 0, 1), none);
    EXPECT_EQ(none.count(), 0) << "no solid yet";
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    for (const SPAvector& direction : {SPAvector(0, 0, 1), SPAvector(1, 0, 0), SPAvector(0, 1, 0)}) {
        // A new list for each direction: faces left from the direction before would raise the
        // count above 2.
        ENTITY_LIST faces;
        flat->collect_PiercedFaces(direction, faces);
        ASSERT_EQ(faces.count(), 2);
        for (ENTITY* e : faces) {
            const auto* plane = static_cast<const PLANE*>(static_cast<FACE*>(e)->geometry());
            const SPAunit_vector n = plane->normal();
            // The size of the dot product is 1 for a normal along the direction either way round,
            // and 0 for a side face: for (0,0,1), a normal of (0,0,-1) gives 1 and (1,0,0) gives
            // 0.
            EXPECT_NEAR(std::fabs(n.x() * direction.x() + n.y() * direction.y() + n.z() * direction.z()), 1.0, 1e-9);
        }
    }
}

// The flat's menu is its sketch plane's: what the plane handles, the flat
// handles, except its own "Rectangular Pattern"; without a plane it offers
// and handles nothing else.
class menu_plane : public objects_test::plate_feature {
public:
    using plate_feature::plate_feature;
    bool append_context_menu(IVMDisplayObject*, context_menu*, int) override { return true; }
    bool on_context_menu_command(IVMDisplayObject*, int command) override
    {
        // Recorded before the answer is chosen, so a command the plane declines would show up too.
        commands.push_back(command);
        return command == 33021;
    }
    std::vector<int> commands;
};

TEST_F(TopologyReferenceTest, TheFlatsMenuIsItsSketchPlanes)
{
    EXPECT_FALSE(flat->append_context_menu(nullptr, nullptr, 0));
    EXPECT_FALSE(flat->on_context_menu_command(nullptr, 33021));

    auto* plane = new menu_plane(part, "Sketch plane");
    flat_object* sketched = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, plane, &sketched).ok());
    EXPECT_TRUE(sketched->append_context_menu(nullptr, nullptr, 0));
    EXPECT_TRUE(sketched->on_context_menu_command(nullptr, 33021));
    {
        // "Rectangular Pattern" is the flat's own: without patterns the user
        // hears so, and the plane is not asked.
        services::ScopedMessageRecorder messages;
        EXPECT_TRUE(sketched->on_context_menu_command(nullptr, 33009));
        ASSERT_EQ(messages->message_boxes().size(), 1u);
        EXPECT_EQ(messages->message_boxes().front().text, "Patterns are not available in this version.");
    }
    // Had 33009 been passed on, it would stand here beside 33021.
    EXPECT_EQ(plane->commands, (std::vector<int>{33021}));
}

}  // namespace
