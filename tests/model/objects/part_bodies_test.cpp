/*
 * Checks what a part offers as a whole once its objects are regenerated: its flats united into one
 * sheet body or one solid, its holes, its saved form, and its place in the model's list of solids.
 * The tests draw rectangles through plate features, regenerate the part and compare areas and
 * volumes with values worked out by hand. The order in which features are added matters, because a
 * cut acts on the plates added before it. The last test also installs a neighbour that supplies
 * bodies from outside the parts.
 */
#include "model/framework/model_version.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;

// Gives the tests an empty part, 2 thick, under a fresh root. A failed ASSERT in SetUp keeps the
// test body from running with null pointers.
class PartBodiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // Held by pointer because it needs the root, which exists only after the call above.
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(PartBodiesTest, TwoPlatesAndAHoleUniteIntoOneStrippedBody)
{
    auto* plates = new plate_feature(part, "Plates");
    // The two plates meet along x = 10, so their union has no overlap to subtract: 50 + 50 = 100
    // before the cut.
    add_flat(plates, true, 0, 0, 10, 5);
    add_flat(plates, true, 10, 0, 20, 5);
    auto* holes = new plate_feature(part, "Holes");
    // With the plate flag false the rectangle is a cut, here 2 x 1 inside the first plate.
    add_flat(holes, false, 2, 2, 4, 3);
    regenerate_part(part);
    EXPECT_EQ(part->get_Bodies2D().count(), 2) << "the cut makes no material";
    EXPECT_EQ(part->get_Bodies3D().count(), 2);

    BODY* flat = part->unite_Bodies(false, 0.0);
    ASSERT_NE(flat, nullptr);
    double area = 0.0;
    double accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(flat, 0.001, area, accuracy).ok());
    // 2 x 50 for the plates less 2 x 1 for the hole.
    EXPECT_NEAR(area, 98.0, 1e-6) << "the plates' faces less the hole";
    EXPECT_EQ(find_entitymap(flat), nullptr) << "the system's attributes are stripped";
    // A plate added after the cut keeps its material.
    auto* later = new plate_feature(part, "Later");
    // This 4 x 3 plate covers the hole completely. Its overlap with the first plate counts once in
    // the union, so the area returns to 100 instead of growing by 12.
    add_flat(later, true, 1, 1, 5, 4);
    regenerate_part(part);
    BODY* with_later = part->unite_Bodies(false, 0.0);
    ASSERT_NE(with_later, nullptr);
    ASSERT_TRUE(api_ent_area(with_later, 0.001, area, accuracy).ok());
    EXPECT_NEAR(area, 100.0, 1e-6);
    // The united body is separate from the part's own bodies, so the test deletes it itself.
    api_del_entity(with_later);

    BODY* solid = part->unite_Bodies3D();
    ASSERT_NE(solid, nullptr);
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(solid, volume).ok());
    EXPECT_NEAR(volume, 2.0 * 100.0, 1e-6) << "both plates, less the hole, plus the later plate over it";
    EXPECT_EQ(part->get_Bodies3D().count(), 3) << "the part keeps its own bodies";
    api_del_entity(flat);
    api_del_entity(solid);
}

// Cuts take their faces out of the plates' 2D bodies, so a part without
// thickness shows its holes too.
TEST_F(PartBodiesTest, HolesAreCutFromTheFacesAlsoWithoutThickness)
{
    smpart* flat_part = nullptr;
    ASSERT_TRUE(api_qvl_create_faces_only_smpart(root, &flat_part, 1.0, "").ok());
    EXPECT_EQ(flat_part->get_Thickness(), 0.0);
    auto* plates = new plate_feature(flat_part, "Plates");
    flat_object* plate = add_flat(plates, true, 0, 0, 10, 5);
    auto* holes = new plate_feature(flat_part, "Holes");
    add_flat(holes, false, 2, 2, 4, 3);
    regenerate_part(flat_part);
    ASSERT_NE(plate->get_Body2D(), nullptr);
    EXPECT_EQ(plate->get_Body3D(), nullptr);
    double area = 0.0;
    double accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(plate->get_Body2D(), 0.001, area, accuracy).ok());
    // 10 x 5 less the 2 x 1 hole, measured on the plate's own 2D body and not on a union.
    EXPECT_NEAR(area, 48.0, 1e-6);
}

// The plates' faces carry maps onto the cuts' outlines; a model with them
// saves and reads back.
TEST_F(PartBodiesTest, AModelWithHolesSavesAndReadsBack)
{
    auto* plates = new plate_feature(part, "Plates");
    add_flat(plates, true, 0, 0, 10, 5);
    auto* holes = new plate_feature(part, "Holes");
    add_flat(holes, false, 2, 2, 4, 3);
    regenerate_part(part);
    set_whole_model_io(true);
    const std::string text = model_test::save_text(root);
    // The switch is set by a free function and outlives the test, so it is put back as soon as the
    // text is written. Reading runs with it off.
    set_whole_model_io(false);
    ENTITY_LIST all;
    const outcome read = model_test::restore_text(text, get_current_model_version(), all);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_GT(all.count(), 0);
}

// Nothing has been drawn or regenerated, and both unions answer with null rather than an empty
// body.
TEST_F(PartBodiesTest, APartWithoutBodiesUnitesToNothing)
{
    EXPECT_EQ(part->unite_Bodies(false, 0.0), nullptr);
    EXPECT_EQ(part->unite_Bodies3D(), nullptr);
}

// The active view's document holds one imported body and one pipe body.
struct document_with_bodies : ShellNeighbour {
    ENTITY* imported = nullptr;
    ENTITY* pipe = nullptr;
    // Adds whatever the two pointers hold, so a test sets both before the model asks.
    bool active_document_bodies(ENTITY_LIST& imported_out, ENTITY_LIST& pipes_out) override
    {
        imported_out.add(imported);
        pipes_out.add(pipe);
        return true;
    }
};

TEST_F(PartBodiesTest, AllSolidsOfTheModelFirstPartToLast)
{
    auto* plates = new plate_feature(part, "Plates");
    flat_object* first = add_flat(plates, true, 0, 0, 10, 5);
    smpart* second_part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &second_part, 1.0, 1.0, "").ok());
    auto* more = new plate_feature(second_part, "More");
    flat_object* second = add_flat(more, true, 0, 0, 4, 4);
    // Regeneration works on one part at a time, so both need their own call before the model can
    // list their solids.
    regenerate_part(part);
    regenerate_part(second_part);

    ENTITY_LIST imported;
    ENTITY_LIST pipes;
    ENTITY_LIST solids = root->get_AllBodies3D(imported, pipes);
    ASSERT_EQ(solids.count(), 2);
    EXPECT_EQ(solids[0], first->get_Body3D());
    EXPECT_EQ(solids[1], second->get_Body3D());
    EXPECT_EQ(imported.count(), 0) << "no active view";
    EXPECT_EQ(pipes.count(), 0);

    document_with_bodies document;
    // The flats' 2D bodies serve as the outside bodies. They differ from the solids, so a count of
    // 2 below shows that the outside bodies stay out of the list of solids.
    document.imported = first->get_Body2D();
    document.pipe = second->get_Body2D();
    // Declared after the document, so it is destroyed first and the document outlives its
    // installation.
    ScopedNeighbour<ShellNeighbour> installed(&document);
    solids = root->get_AllBodies3D(imported, pipes);
    EXPECT_EQ(solids.count(), 2);
    ASSERT_EQ(imported.count(), 1);
    EXPECT_EQ(imported[0], first->get_Body2D());
    ASSERT_EQ(pipes.count(), 1);
    EXPECT_EQ(pipes[0], second->get_Body2D());
}

}  // namespace
