// The sketch plane: settings, its list of construction entities, its
// transforms and what it does when its references fail.

#include "model/groups/group_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_plane_grids.h"
#include "sketch_test_support.h"
#include "unfold_workflow/parametric_features.h"

#include <numbers>

namespace {

using sketch_test::expect_position_near;
using sketch_test::outline_vertex_at;

// The tests work on the root, part and plane that the base fixture supplies, and add further
// planes, plates and parts where one of each is not enough.
class SketchPlane : public sketch_test::SketchPart {
protected:
    // The constructor itself links the line into the plane's list, at the newest end, so callers
    // need no insert call. EXPECT is used because ASSERT needs a function returning void; if the
    // creation fails the test goes on and the caller may get null.
    construction_line* new_line()
    {
        construction_line* line = nullptr;
        EXPECT_TRUE(api_run([&] { line = new construction_line(plane, false); }).ok());
        return line;
    }
};

TEST_F(SketchPlane, ANewPlaneStartsWithTheDefaultSettingsAndIsNamedAndGrouped)
{
    EXPECT_EQ(plane->get_FeatureName(), "Sketch Plane 1");
    EXPECT_EQ(part->get_FirstFeature(), plane);
    EXPECT_EQ(plane->get_GroupOwner(), root->get_GroupManager());
    EXPECT_TRUE(plane->get_GridOn());
    EXPECT_EQ(plane->get_GridSpacingX(), 5.0);
    EXPECT_EQ(plane->get_GridSpacingY(), 5.0);
    EXPECT_TRUE(plane->get_SnapOn());
    EXPECT_EQ(plane->get_SnapSpacingX(), 1.0);
    EXPECT_EQ(plane->get_SnapSpacingY(), 1.0);
    EXPECT_TRUE(plane->get_FrontSide());
    EXPECT_EQ(plane->get_FirstConstructionEntity(), nullptr);
    // A plane without references still regenerates as done.
    EXPECT_TRUE(plane->regenerate_end().is_done());

    sketch_plane* second = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &second).ok());
    EXPECT_EQ(second->get_FeatureName(), "Sketch Plane 2");
    // Holds the pointer from the successful call, to show below that creation in a null part fails
    // and leaves the output argument as it was.
    sketch_plane* untouched = second;
    EXPECT_FALSE(api_qvl_create_sketch_plane(nullptr, {}, {}, 0, &second).ok());
    EXPECT_EQ(second, untouched);
}

// The lower limits differ: 0.0001 for the grid and 0.01 for the snap. Zero and -2.0 both become
// 0.0001, 0.005 becomes 0.01, and 0.01 itself stays. The limit is stored as it is, so exact
// comparison holds.
TEST_F(SketchPlane, SpacingsAtOrBelowTheLimitsStoreTheLimits)
{
    plane->set_GridSpacingX(0.0);
    plane->set_GridSpacingY(-2.0);
    plane->set_SnapSpacingX(0.005);
    plane->set_SnapSpacingY(0.01);
    EXPECT_EQ(plane->get_GridSpacingX(), 0.0001);
    EXPECT_EQ(plane->get_GridSpacingY(), 0.0001);
    EXPECT_EQ(plane->get_SnapSpacingX(), 0.01);
    EXPECT_EQ(plane->get_SnapSpacingY(), 0.01);
}

TEST_F(SketchPlane, ParameterFiftySevenIsTheFrontSideAndSettingsCopy)
{
    // Starts as true so that the false expected below can only have been written by the call.
    bool taken = true;
    EXPECT_TRUE(plane->set_BooleanParameter(sketch_plane_front_side_parameter, false, taken, 1));
    EXPECT_FALSE(taken);
    EXPECT_FALSE(plane->get_FrontSide());
    EXPECT_FALSE(plane->get_BooleanParameter(sketch_plane_front_side_parameter));

    sketch_plane* other = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &other).ok());
    // Both values differ from a new plane's defaults of 5.0 and true, so finding them on the other
    // plane proves the copy. The front side, already switched to false above, travels with them.
    plane->set_GridSpacingX(2.5);
    plane->set_SnapOn(false);
    other->copy_GridSettings(*plane);
    EXPECT_EQ(other->get_GridSpacingX(), 2.5);
    EXPECT_FALSE(other->get_SnapOn());
    EXPECT_FALSE(other->get_FrontSide());
}

TEST_F(SketchPlane, TheListRunsOldestToNewestAndMendsItsEnds)
{
    construction_line* a = new_line();
    construction_line* b = new_line();
    construction_line* c = new_line();
    EXPECT_EQ(plane->get_FirstConstructionEntity(), a);
    EXPECT_EQ(plane->get_ConstructionEntity(), c);
    EXPECT_EQ(b->get_NextConstructionEntity(), a);      // towards the oldest
    EXPECT_EQ(b->get_PreviousConstructionEntity(), c);  // towards the newest

    // Taking out the middle entity must join its two neighbours in both directions, so both links
    // are read.
    plane->remove_ConstructionEntity(b);
    EXPECT_EQ(a->get_PreviousConstructionEntity(), c);
    EXPECT_EQ(c->get_NextConstructionEntity(), a);
    // The second argument is the older neighbour: b goes in just after a, on the newer side. With
    // null, as further down, the entity becomes the oldest.
    plane->insert_ConstructionEntity(b, a);
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{a, b, c}));
    plane->remove_ConstructionEntity(a);
    EXPECT_EQ(plane->get_FirstConstructionEntity(), b);
    plane->insert_ConstructionEntity(a, nullptr);
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{a, b, c}));
    // Removing the newest entity moves that end of the list back to b, and inserting c after b
    // makes c the newest again.
    plane->remove_ConstructionEntity(c);
    EXPECT_EQ(plane->get_ConstructionEntity(), b);
    plane->insert_ConstructionEntity(c, b);
    EXPECT_EQ(plane->get_ConstructionEntity(), c);

    // Detach and attach (undo and redo of a creation) put it back in place.
    b->detach();
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{a, c}));
    // Like the insert, attach is given the older neighbour, so b returns between a and c and not
    // to the newest end where a new line would go.
    b->attach(a, 1);
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{a, b, c}));
}

TEST_F(SketchPlane, ErasingThePlaneErasesItsConstructionEntities)
{
    new_line();
    new_line();
    // The erase empties both ends of the list and takes the plane out of the part, which then has
    // no first feature.
    ASSERT_TRUE(api_run([&] { plane->erase(); }).ok());
    EXPECT_EQ(plane->get_FirstConstructionEntity(), nullptr);
    EXPECT_EQ(plane->get_ConstructionEntity(), nullptr);
    EXPECT_EQ(part->get_FirstFeature(), nullptr);
}

TEST_F(SketchPlane, AxisTypeOneTakesTheDirectionAsYAndTheXAxisToItsRight)
{
    flat_object* flat = add_plate(100.0, 60.0);
    sketch_plane* upright = nullptr;
    const VERTEX_REFERENCE origin(outline_vertex_at(flat, 100.0, 0.0), 0, 0);
    const VERTEX_REFERENCE above(outline_vertex_at(flat, 100.0, 60.0), 0, 0);
    // The direction runs from (100, 0) to (100, 60), which is (0, 1, 0). With the normal (0, 0,
    // 1), y cross z gives x = (1, 0, 0), so the plane's axes are parallel to the part's and only
    // the origin moves.
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, origin, above, 1, &upright).ok());
    ASSERT_TRUE(upright->rebuild_CoordinateTransform());
    const SPAtransf t = upright->get_CoordinateTransform();
    expect_position_near(SPAposition(0.0, 0.0, 0.0) * t, 100.0, 0.0);
    expect_position_near(SPAposition(0.0, 1.0, 0.0) * t, 100.0, 1.0);  // y along the direction
    expect_position_near(SPAposition(1.0, 0.0, 0.0) * t, 101.0, 0.0);  // x = y cross z
    // There and back: (3, 4) goes to (103, 4), and the inverse must return it to (3, 4).
    expect_position_near(SPAposition(3.0, 4.0, 0.0) * t * upright->get_InverseCoordinateTransform(), 3.0, 4.0);
}

TEST_F(SketchPlane, APlaneWhoseVertexIsGoneKeepsItsLastPlacementAndReportsMissingInput)
{
    flat_object* flat = add_plate(100.0, 60.0);
    sketch_plane* anchored = nullptr;
    const VERTEX_REFERENCE origin(outline_vertex_at(flat, 100.0, 0.0), 0, 0);
    const VERTEX_REFERENCE axis(outline_vertex_at(flat, 100.0, 60.0), 0, 0);
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, origin, axis, 0, &anchored).ok());
    ASSERT_TRUE(anchored->rebuild_PlacementTransform());
    const SPAtransf placed = anchored->get_PlacementTransform();
    EXPECT_NEAR((SPAposition(0.0, 0.0, 0.0) * placed).x(), 100.0, 1e-9);
    EXPECT_NEAR((SPAposition(0.0, 0.0, 0.0) * placed).y(), 0.0, 1e-9);
    // If the placement were the identity, the comparisons below could not tell a kept placement
    // from one reset to the identity.
    ASSERT_FALSE(placed.identity());

    // The flat loses its bodies: no vertex of the solids can be found.
    ASSERT_TRUE(flat->set_Invalid(true));
    EXPECT_FALSE(anchored->rebuild_PlacementTransform());
    EXPECT_TRUE(anchored->get_PlacementTransform() == placed);
    // Regeneration reports the lost vertex as missing input, and like the failed rebuild before it
    // leaves the last placement standing.
    EXPECT_TRUE(anchored->regenerate_alignment().has_missing_input());
    EXPECT_TRUE(anchored->get_PlacementTransform() == placed);
}

TEST_F(SketchPlane, TheBackSidePlacesAThicknessBelow)
{
    ASSERT_TRUE(plane->rebuild_PlacementTransform());
    const SPAposition front = plane->get_Origin();
    plane->set_FrontSide(false);
    ASSERT_TRUE(plane->rebuild_PlacementTransform());
    // The origin drops by 2.0 along z while the normal still points up: the back side shifts the
    // plane and does not flip it.
    expect_position_near(plane->get_Origin(), front.x(), front.y(), front.z() - 2.0);
    EXPECT_NEAR(plane->get_Normal().z(), 1.0, 1e-12);
}

TEST_F(SketchPlane, ShowAllUnhidesThePlaneAndItsLinesWhateverItIsGiven)
{
    construction_line* line = new_line();
    line->set_Hidden(true);
    // Although it is passed true, this call shows the plane and also the line hidden just before
    // it.
    plane->set_Hidden(true);
    EXPECT_FALSE(line->get_Hidden());
    EXPECT_FALSE(plane->get_Hidden());
}

TEST_F(SketchPlane, TheUnfoldBuildGetsTheBasePlaneInsideItsTransaction)
{
    ENTITY* made = nullptr;
    smpart* fresh = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &fresh, 1.0, 1.0, "").ok());
    const outcome kept = api_run([&] {
        const outcome plane_made = unfold_workflow::parametric_feature_creator().CreateSketchPlane(fresh, {}, {}, made);
        // A failed outcome is only a return value inside the block. Raising it as a kernel error
        // makes the surrounding api_run fail, so that its outcome carries the number and message.
        if (!plane_made.ok())
            sys_error(plane_made.error_number(), plane_made.message());
    });
    ASSERT_TRUE(kept.ok()) << kept.message();
    ASSERT_TRUE(is_sketch_plane(made));
    EXPECT_EQ(fresh->get_FirstFeature(), made);

    // A build that gives up takes the plane back with it.
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &other, 1.0, 1.0, "").ok());
    const outcome given_up = api_run([&] {
        ENTITY* dropped = nullptr;
        (void)unfold_workflow::parametric_feature_creator().CreateSketchPlane(other, {}, {}, dropped);
        // Raised after the plane was made, so the block is undone as a whole and the other part
        // ends without a feature.
        sys_error(KERN_NOT_AVAILABLE, "the rest is not available");
    });
    EXPECT_FALSE(given_up.ok());
    EXPECT_EQ(other->get_FirstFeature(), nullptr);
}

}  // namespace

namespace {

TEST_F(SketchPlane, TheDesignersGridReachesEveryPlaneOfEveryPart)
{
    sketch_plane* second = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &second).ok());
    smpart* other_part = nullptr;
    sketch_plane* third = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &other_part, 1.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_sketch_plane(other_part, {}, {}, 0, &third).ok());
    // The result counts the planes reached: two in the first part and one in the second. The snap
    // spacing of 0.001 is below the limit, so each plane stores 0.01.
    EXPECT_EQ(apply_grid_settings_to_sketch_planes(root, false, 5.0, true, 0.001), 3);
    for (const sketch_plane* p : {plane, second, third}) {
        EXPECT_FALSE(p->get_GridOn());
        EXPECT_EQ(p->get_GridSpacingX(), 5.0);
        EXPECT_EQ(p->get_GridSpacingY(), 5.0);
        EXPECT_TRUE(p->get_SnapOn());
        EXPECT_EQ(p->get_SnapSpacingX(), 0.01);
        EXPECT_EQ(p->get_SnapSpacingY(), 0.01);
    }
    // Without a root no plane is reached and the count is 0.
    EXPECT_EQ(apply_grid_settings_to_sketch_planes(nullptr, true, 5.0, true, 1.0), 0);
}

}  // namespace
