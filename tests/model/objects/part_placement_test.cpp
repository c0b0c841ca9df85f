// The part's placement applied to its bodies: the flat pattern takes the
// part's transform at every regeneration, the solid a given transform after
// its flat's alignment.

#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void expect_position(const SPAposition& found, const SPAposition& expected)
{
    EXPECT_NEAR(found.x(), expected.x(), 1e-9);
    EXPECT_NEAR(found.y(), expected.y(), 1e-9);
    EXPECT_NEAR(found.z(), expected.z(), 1e-9);
}

struct counting_dimensions : DimensionsNeighbour {
    int rebuilds = 0;
    bool rebuild_reference_dimensions(ENTITY*) override
    {
        ++rebuilds;
        return true;
    }
};

class PartPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        plates = new objects_test::plate_feature(part, "Plates");
        flat = objects_test::add_flat(plates, true, 0, 0, 40, 20);
    }

    // Where the point of the body's own coordinates lies in model space.
    static SPAposition placed(BODY* body, const SPAposition& p) { return p * get_owner_body_transf(body); }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    objects_test::plate_feature* plates = nullptr;
    flat_object* flat = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// The move and rotate tools' transform places the flat pattern at every
// regeneration; taken back, the pattern is where it was drawn.
TEST_F(PartPlacement, RegenerationPlacesTheFlatPatternByThePartsTransform)
{
    const SPAtransf moved =
        rotate_transf(std::numbers::pi / 2, SPAvector(0, 0, 1)) * translate_transf(SPAvector(100, 50, 0));
    part->set_Transf(moved);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_NE(flat->get_Body2D(), nullptr);
    expect_position(placed(flat->get_Body2D(), SPAposition(40, 20, 0)), SPAposition(80, 90, 0));

    part->set_Transf(SPAtransf());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    expect_position(placed(flat->get_Body2D(), SPAposition(40, 20, 0)), SPAposition(40, 20, 0));
}

// A transform replaces the one the bodies had; with the flag the bend lines
// move too, and the reference dimensions are rebuilt.
TEST_F(PartPlacement, ApplyTransformReplacesTheFlatPatternsTransform)
{
    counting_dimensions dimensions;
    ScopedNeighbour<DimensionsNeighbour> installed(&dimensions);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    auto* line = new bend_line(flat);
    line->set_EndPositions(SPAposition(0, 10, 0), SPAposition(40, 10, 0));

    part->apply_Transform(translate_transf(SPAvector(5, 0, 0)), false);
    part->apply_Transform(translate_transf(SPAvector(0, 7, 0)), false);
    expect_position(placed(flat->get_Body2D(), SPAposition(0, 0, 0)), SPAposition(0, 7, 0));
    SPAposition start, end;
    ASSERT_TRUE(line->get_EdgeEndPositions(start, end));
    expect_position(start, SPAposition(0, 10, 0));
    EXPECT_EQ(dimensions.rebuilds, 0) << "the model has no reference-dimension manager";

    root->set_ReferenceDimensionManager(part);
    part->apply_Transform(translate_transf(SPAvector(0, 7, 0)), true);
    ASSERT_TRUE(line->get_EdgeEndPositions(start, end));
    expect_position(start, SPAposition(0, 17, 0));
    expect_position(end, SPAposition(40, 17, 0));
    EXPECT_EQ(dimensions.rebuilds, 1);
    root->set_ReferenceDimensionManager(nullptr);
}

// The solid takes its flat's alignment followed by the given transform:
// given the part's placement it stands where the regeneration put it.
TEST_F(PartPlacement, ApplyTransfPlacesTheSolidAfterItsAlignment)
{
    part->set_Angle(90);
    part->set_Gap(5);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    BODY* solid = flat->get_Body3D();
    ASSERT_NE(solid, nullptr);
    const SPAposition corner(40, 20, 0);
    const SPAposition regenerated = placed(solid, corner);
    expect_position(regenerated, corner * part->get_PartTransf());

    part->apply_Transf(SPAtransf());
    expect_position(placed(solid, corner), corner);
    part->apply_Transf(part->get_PartTransf());
    expect_position(placed(solid, corner), regenerated);

    const SPAtransf alignment = translate_transf(SPAvector(0, 0, 3));
    flat->set_AlignmentTransf(alignment);
    part->apply_Transf(rotate_transf(std::numbers::pi, SPAvector(1, 0, 0)));
    expect_position(placed(solid, corner), SPAposition(40, -20, -3));
}

}  // namespace
