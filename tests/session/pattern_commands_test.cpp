// The pattern commands of an older punch and of a flat as the layers answer
// them: a Ø10 punch at the middle of a 200 x 200 x 2 plate repeated on a
// ring or a grid, the plate with its punch repeated in a row. Each command
// makes its pattern with the command's values and is one undo step that
// takes the model back to the same saved text; so is a change of the
// pattern's values afterwards.

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/register_feature_classes.h"
#include "model/framework/context_menu.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "model_test_support.h"
#include "session/feature_kinds_of_layers.h"
#include "session/patterns_of_layers.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives the pattern commands through the same menu entry points on a small model and judges them
// by the feature they append and by the saved text. The layers' answers are installed in the
// neighbour slots as the fixture is constructed, so they are in place when SetUp builds and
// regenerates the plate and then the punch. A test saves the text, sends a command id to the punch
// or the flat object, takes the new pattern from the end of the part's feature chain and hands
// both texts to the undo check.
class PatternCommands : public ::testing::Test {
protected:
    // The order matters: the part needs the root, the plate needs the sketch plane, and the punch
    // is measured from a corner of the plate, so the plate is regenerated before that corner is
    // looked up.
    void SetUp() override
    {
        register_feature_classes();
        register_sketch_classes();
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, plane).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(-100, -100, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());

        ASSERT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Diameter(10.0);
        punch->set_SketchPlane(plane);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(-100, -100, 0), corner, vertex));
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        // Measured from the corner at (-100, -100), distances of 100 and 100 put the punch at (0,
        // 0), the middle of the plate.
        punch->set_Distances(100.0, 100.0);
        ASSERT_TRUE(punch->build_Outline().ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        // The undo check also clears the redo list before it compares with the earlier text, so
        // both texts are taken with an empty list.
        history()->clear_RedoList();
    }

    history_manager* history() const { return root->get_HistoryManager(); }
    // Walks the chain to its end, where the tests expect a newly made pattern. Null for a part
    // without features.
    feature* last_feature() const
    {
        feature* f = part->get_FirstFeature();
        while (f != nullptr && f->get_NextFeature() != nullptr)
            f = f->get_NextFeature();
        return f;
    }
    // May be null, so a test that expects a group asserts it before reading the name.
    group* first_group() const { return root->get_GroupManager()->get_SubGroup(); }

    // Undo and redo give the text after again; undo with the redo list
    // let go gives the text before, exactly. The model is left before.
    void expect_one_exact_undo_step(const std::string& before, const std::string& after)
    {
        // A failed ASSERT in here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(history()->undo_last_group());
        ASSERT_TRUE(history()->redo_last_group());
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole model texts.
        EXPECT_TRUE(model_test::save_text_undated(root) == after);
        ASSERT_TRUE(history()->undo_last_group());
        // The undone step cannot be redone after this, so a test with several steps has to check
        // the newest first.
        history()->clear_RedoList();
        EXPECT_TRUE(model_test::save_text_undated(root) == before);
    }

    // Each answer is declared before the ScopedNeighbour that points to it. Members are destroyed
    // in reverse order, so the slot is released while its answer still exists.
    session::LayerFeatureKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed{&kinds};
    session::LayerPatterns patterns;
    ScopedNeighbour<PatternsNeighbour> patterns_installed{&patterns};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
    smpart_manager* root = nullptr;
    std::unique_ptr<model_test::active_root> active;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    flat_feature* plate = nullptr;
    punch_feature* punch = nullptr;
};

TEST_F(PatternCommands, CircularPatternOfAPunchIsOneExactUndoStepAndSoIsAChangeOfItsElements)
{
    const std::string before = model_test::save_text_undated(root);
    ASSERT_TRUE(punch->on_context_menu_command(nullptr, 33008));
    ASSERT_TRUE(is_polar_array_feature(last_feature()));
    // The cast is unchecked; the assertion above ends the test if the last feature is of another
    // kind.
    auto* pattern = static_cast<polar_array_feature*>(last_feature());
    EXPECT_EQ(pattern->get_SourceFeatures().count(), 1);
    EXPECT_TRUE(pattern->get_SourceFeatures().contains(punch));
    const polar_array_feature::Rings rings = pattern->get_Rings();
    EXPECT_TRUE(rings.grid);
    EXPECT_EQ(rings.rings, 1);
    EXPECT_EQ(rings.elements, 6);
    EXPECT_NEAR(rings.ring_distance, 15.0, 1e-9) << "1.5 times the hole's 10";
    EXPECT_TRUE(rings.rotate);
    EXPECT_EQ(rings.start_angle, 0.0);
    EXPECT_EQ(rings.fill_angle, 180.0);
    EXPECT_TRUE(rings.full_circle);
    EXPECT_TRUE(rings.hex_symmetry);
    ASSERT_NE(first_group(), nullptr);
    EXPECT_EQ(first_group()->get_GroupName(), "Circular Pattern");
    EXPECT_TRUE(first_group()->is_Member(pattern));
    // The punch is repeated now: its menu offers the pattern's edit only.
    EXPECT_EQ(punch->find_Pattern(), pattern);
    context_menu menu;
    ASSERT_TRUE(punch->append_context_menu(nullptr, &menu, 0));
    EXPECT_TRUE(menu.contains(33010));
    EXPECT_FALSE(menu.contains(33008));
    const std::string after = model_test::save_text_undated(root);
    // If the texts were equal, the undo check would pass for a command that changed nothing.
    ASSERT_FALSE(after == before);

    // As the pattern's panel changes a value.
    record_delta_state_event();
    // Carries the old value 6 and the new value 4, so undo can go back and redo forward. The old
    // value has to agree with the 6 elements the command gave.
    record_change_integer_event(pattern, polar_array_feature::elements_id, 6, 4);
    int taken = 0;
    ASSERT_TRUE(pattern->set_IntegerParameter(polar_array_feature::elements_id, 4, taken, 0));
    (void)regenerate_part(part);
    EXPECT_EQ(pattern->get_Rings().elements, 4);
    const std::string changed = model_test::save_text_undated(root);
    ASSERT_FALSE(changed == after);
    // The change is undone first, from 4 back to 6 elements, which leaves the model at the text
    // after the command. That is the state from which the second call undoes the command itself.
    expect_one_exact_undo_step(after, changed);
    EXPECT_EQ(pattern->get_Rings().elements, 6);
    expect_one_exact_undo_step(before, after);
    // The pattern's creation is undone by now, so the check asks the punch and leaves the pattern
    // pointer alone.
    EXPECT_EQ(punch->find_Pattern(), nullptr);
}

TEST_F(PatternCommands, RectangularPatternOfAPunchIsAThreeByThreeGridClearOfThePunch)
{
    const std::string before = model_test::save_text_undated(root);
    ASSERT_TRUE(punch->on_context_menu_command(nullptr, 33009));
    ASSERT_TRUE(is_rectangular_array_feature(last_feature()));
    auto* pattern = static_cast<rectangular_array_feature*>(last_feature());
    EXPECT_TRUE(pattern->get_SourceFeatures().contains(punch));
    const rectangular_array_feature::Grid grid = pattern->get_Grid();
    EXPECT_EQ(grid.number_x, 3);
    EXPECT_EQ(grid.number_y, 3);
    // Centres 15 apart leave 5 between the edges of neighbouring holes of diameter 10.
    EXPECT_NEAR(grid.distance_x, 15.0, 1e-9);
    EXPECT_NEAR(grid.distance_y, 15.0, 1e-9);
    EXPECT_EQ(grid.start_angle, 0.0);
    EXPECT_EQ(grid.fill_angle, 90.0);
    EXPECT_FALSE(grid.hex_symmetry);
    EXPECT_FALSE(grid.fit_distance);
    ASSERT_NE(first_group(), nullptr);
    EXPECT_EQ(first_group()->get_GroupName(), "Rectangular Pattern");
    EXPECT_TRUE(first_group()->is_Member(pattern));
    // The argument is saved before the helper's first undo, so it holds the model with the pattern
    // in place.
    expect_one_exact_undo_step(before, model_test::save_text_undated(root));
}

TEST_F(PatternCommands, AFlatsRectangularPatternRepeatsItWithItsDependentsInARowClearOfIt)
{
    const std::string before = model_test::save_text_undated(root);
    // Kept as a pointer, null or not, to show afterwards that the command put no new group at the
    // head of the list.
    group* groups_before = first_group();
    // The command goes to the flat object, while the pattern's sources hold the feature that owns
    // it.
    ASSERT_TRUE(plate->get_FlatObject()->on_context_menu_command(nullptr, 33009));
    ASSERT_TRUE(is_rectangular_array_feature(last_feature()));
    auto* pattern = static_cast<rectangular_array_feature*>(last_feature());
    const ENTITY_LIST sources = pattern->get_SourceFeatures();
    EXPECT_TRUE(sources.contains(plate));
    EXPECT_TRUE(sources.contains(punch)) << "the punch hangs from the plate's corner";
    const rectangular_array_feature::Grid grid = pattern->get_Grid();
    EXPECT_EQ(grid.number_x, 3);
    EXPECT_EQ(grid.number_y, 1);
    // A step of 300 leaves a gap of 100 between neighbouring plates 200 wide.
    EXPECT_NEAR(grid.distance_x, 300.0, 1e-9) << "1.5 times the plate's 200";
    EXPECT_NEAR(grid.distance_y, 300.0, 1e-9);
    EXPECT_EQ(first_group(), groups_before) << "no group of its own";
    expect_one_exact_undo_step(before, model_test::save_text_undated(root));
}

}  // namespace
