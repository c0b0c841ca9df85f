/*
 * Checks the queries that lead from kernel topology back to the model: from an edge, vertex or
 * body to its flat object and feature, and from vertices to edge references. The fixture builds a
 * manager, a part, a plate feature and one flat, then regenerates the part so that the flat has a
 * 2D and a 3D body. The lookups start from entities of these bodies. Blocks and curves made
 * directly with the kernel serve as the counterexample, since they belong to no flat.
 */
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/attribute_removal.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "../objects/objects_test_support.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;

class ModelQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        plate = new plate_feature(part, "Plate");
        flat = add_flat(plate, true, 0, 0, 40, 20);
        // Regeneration has to follow the adding of the flat, because the tests need the bodies it
        // leaves on it. The two asserts after it keep a test from running on null bodies.
        regenerate_part(part);
        ASSERT_NE(flat->get_Body2D(), nullptr);
        ASSERT_NE(flat->get_Body3D(), nullptr);
    }

    // Takes the kernel's listing function as a parameter, so one helper serves edges, vertices and
    // faces. A failed listing is reported but does not end the test, and callers that use front()
    // rely on at least one entity being found.
    std::vector<ENTITY*> listed(ENTITY* e, outcome (*list)(ENTITY*, ENTITY_LIST&))
    {
        ENTITY_LIST entities;
        EXPECT_TRUE(list(e, entities).ok());
        std::vector<ENTITY*> found;
        for (ENTITY* entity : entities)
            found.push_back(entity);
        return found;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    plate_feature* plate = nullptr;
    flat_object* flat = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(ModelQueriesTest, EntitiesOfAFlatFindTheirFlatAndFeature)
{
    EXPECT_EQ(find_flat_object(flat), flat);
    for (ENTITY* edge : listed(flat->get_Body2D(), api_get_edges)) {
        EXPECT_EQ(find_flat_object(edge), flat);
        EXPECT_EQ(find_owner_feature(edge), plate);
    }
    for (ENTITY* vertex : listed(flat->get_Body3D(), api_get_vertices))
        EXPECT_EQ(find_flat_object(vertex), flat);
    EXPECT_EQ(find_picked_feature(flat->get_Body3D()), flat) << "a body stands for what it is mapped to";
    const std::vector<ENTITY*> solid_edges = listed(flat->get_Body3D(), api_get_edges);
    // Picking an edge of the solid gives the plate, while picking the whole body gave the flat.
    // The two results differ on purpose.
    EXPECT_EQ(find_picked_feature(solid_edges.front()), plate);

    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), block).ok());
    const std::vector<ENTITY*> faces = listed(block, api_get_faces);
    EXPECT_EQ(find_flat_object(faces.front()), nullptr) << "an unmapped body belongs to no flat";
    EXPECT_EQ(find_picked_feature(faces.front()), nullptr);
    EXPECT_EQ(find_picked_feature(nullptr), nullptr);
    api_del_entity(block);
}

TEST_F(ModelQueriesTest, OwnerTransformsAreTheIdentityWithoutATransformedBody)
{
    EDGE* free_edge = nullptr;
    ASSERT_TRUE(api_curve_line({0, 0, 0}, {1, 0, 0}, free_edge).ok());
    // Neither null nor an edge outside a body has an owner to take a transform from, so both give
    // the identity.
    EXPECT_TRUE(get_owner_body_transf(nullptr) == SPAtransf());
    EXPECT_TRUE(get_owner_body_transf(free_edge) == SPAtransf());
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), block).ok());
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(5, 0, 0))).ok());
    VERTEX* v = static_cast<VERTEX*>(listed(block, api_get_vertices).front());
    // The plain position is in the body's own space and the model position includes its transform.
    // Their difference is the move of 5, whichever vertex comes first in the list.
    EXPECT_NEAR(get_vertex_model_position(v).x() - get_vertex_position(v).x(), 5.0, 1e-12);
    api_del_entity(block);
    api_del_entity(free_edge);
}

TEST_F(ModelQueriesTest, EdgeReferencesAreFoundBetweenVerticesInEitherOrder)
{
    const auto* edge = static_cast<EDGE*>(listed(flat->get_Body2D(), api_get_edges).front());
    VERTEX_REFERENCE start;
    VERTEX_REFERENCE end;
    ASSERT_TRUE(get_edge_vertex_references(edge, start, end));
    const EDGE_REFERENCE expected = find_edgemap(edge)->get_EdgeReference();
    for (const EDGE_REFERENCE& found :
         {find_edge_reference_between(start, end), find_edge_reference_between(end, start)}) {
        EXPECT_EQ(found.get_Edge(), expected.get_Edge());
        EXPECT_EQ(found.get_GenerationCount(), expected.get_GenerationCount());
    }

    bool is_start = false;
    // The return value tells whether the question could be answered, and the answer itself is in
    // is_start. The end vertex gives true with is_start false; a null edge gives false.
    EXPECT_TRUE(is_edge_start_vertex(edge, edge->end(), is_start));
    EXPECT_FALSE(is_start);
    EXPECT_FALSE(is_edge_start_vertex(nullptr, edge->end(), is_start));
    EDGE* circle = nullptr;
    // Equal start and end angles make a full circle, whose one vertex is both start and end.
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 1.0, 0.0, 0.0, circle).ok());
    EXPECT_TRUE(is_edge_start_vertex(circle, circle->start(), is_start));
    EXPECT_TRUE(is_start) << "a closed edge's vertex is its start";

    // The regeneration below rebuilds every flat's 2D body: edges of the old
    // one are gone, references stay.
    flat_object* other = add_flat(plate, true, 100, 0, 110, 10);
    regenerate_part(part);
    VERTEX_REFERENCE elsewhere;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(other, SPAposition(100, 0, 0), elsewhere, vertex));
    // The first reference was taken before the regeneration and is still usable here. It belongs
    // to the first flat and the other to the second, so the search comes back unset.
    EXPECT_FALSE(find_edge_reference_between(start, elsewhere).is_set()) << "two flats share no edge";
    // x = 55 lies between the flats, which span 0 to 40 and 100 to 110, so there is no vertex to
    // find.
    EXPECT_FALSE(find_vertex_reference_at(other, SPAposition(55, 0, 0), elsewhere, vertex));

    api_del_entity(circle);
}

TEST_F(ModelQueriesTest, StrippingTheSystemsAttributesKeepsTheKernelsOwn)
{
    BODY* copy = nullptr;
    // Working on a copy leaves the flat's own body and its mapping untouched by the stripping.
    ASSERT_TRUE(api_copy_body(flat->get_Body2D(), copy).ok());
    ENTITY* edge = listed(copy, api_get_edges).front();
    // Stands for an attribute that is not the model's own. The first strip must pass over it and
    // the second must take it too.
    new ATTRIB_GEN_INTEGER(edge, "colour", 3);
    new entitymap(copy, flat);
    strip_attrib_qvl(copy);
    EXPECT_EQ(find_edgemap(edge), nullptr);
    EXPECT_EQ(find_entitymap(copy), nullptr);
    EXPECT_NE(edge->attrib(), nullptr) << "the kernel's attribute stays";
    strip_all_attributes(copy);
    EXPECT_EQ(edge->attrib(), nullptr);
    api_del_entity(copy);
}

}  // namespace
