// Fillets and chamfers as the layers below the shell see them: a pick of a
// fillet's arc or a chamfer's edge stands for its feature, and "Suppress
// all fillets" finds fillet features.

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/neighbour_slot.h"
#include "session/feature_kinds_of_layers.h"

#include <gtest/gtest.h>

namespace {

// Finds the flat's vertex at (x, y) in the plane z = 0. A failed search is recorded and the test
// goes on with the reference as it stands, because ASSERT macros cannot be used in a function that
// returns a value.
VERTEX_REFERENCE corner_at(flat_object* flat, double x, double y)
{
    VERTEX_REFERENCE reference;
    VERTEX* vertex = nullptr;
    EXPECT_TRUE(find_vertex_reference_at(flat, SPAposition(x, y, 0.0), reference, vertex));
    return reference;
}

TEST(CornerFeatureKinds, APickedArcOrChamferEdgeStandsForItsFeature)
{
    register_feature_classes();
    session::LayerFeatureKinds kinds;
    // The slot is given the address of kinds, which is declared first and so is destroyed after
    // it.
    ScopedNeighbour<FeatureKindsNeighbour> installed(&kinds);
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
    flat_feature* plate = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 50)).ok());
    // The plate is regenerated before its corners are looked up by position.
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 5.0, &fillet).ok());
    // The fillet and the chamfer sit on opposite corners, (0, 0) and (100, 50). At size 5 on a 100
    // x 50 plate they share no side's end, so each leaves its own separate edge.
    ASSERT_NE(fillet->add_Corner(corner_at(plate->get_FlatObject(), 0, 0)), nullptr);
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 5.0, 5.0, &chamfer).ok());
    ASSERT_NE(chamfer->add_Corner(corner_at(plate->get_FlatObject(), 100, 50)), nullptr);
    // The edges below are read after this second regeneration, which follows the adding of both
    // corners.
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    EXPECT_TRUE(kinds.is_fillet_feature(fillet));
    EXPECT_FALSE(kinds.is_fillet_feature(chamfer));
    EXPECT_FALSE(kinds.is_fillet_feature(plate));
    // The counts are needed because the loop checks an arc or a cut only where it finds one; a
    // body without either would otherwise pass.
    int arcs = 0;
    int cuts = 0;
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body2D(), edges).ok());
    for (ENTITY* edge : edges) {
        // The attribute on the edge decides which feature the pick must give: the fillet for an
        // arc, the chamfer for a cut.
        if (find_fillet_attribute(edge) != nullptr) {
            EXPECT_EQ(find_picked_feature(edge), fillet);
            ++arcs;
        } else if (find_chamfer_attribute(edge) != nullptr) {
            EXPECT_EQ(find_picked_feature(edge), chamfer);
            ++cuts;
        } else {
            // An edge with neither attribute is a plain side, and picking it must give the plate.
            EXPECT_EQ(find_picked_feature(edge), plate);
        }
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(cuts, 1);
}

}  // namespace
