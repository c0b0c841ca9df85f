// What a punch feature offers on its own: its context menu (the pattern
// commands, the "Feature" popup), the undo step of a command chosen there,
// "Show All", and its Distance dimensions, placed along the sketch plane's
// axes from the measure origin, on a 100 x 100 x 2 plate.

#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"

#include "features/feature_create_operations.h"
#include "features/feature_dimension_rows.h"
#include "features/flat_feature.h"
#include "model/framework/context_menu.h"
#include "model/history/history_manager.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "root/model_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace ids = services::ids;

// Gives each test a fresh root, a regenerated plate and the part's history. Punches are not made
// here: a test calls placed_punch for one with an outline, or creates its own to see how a punch
// behaves without one.
class PunchCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // Held by pointer because the root it activates does not exist until SetUp has run.
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        history = root->get_HistoryManager();
    }

    // Finds the plate's outline vertex at a point of the flat pattern (z is 0). A miss is recorded
    // as a failure without ending the test, and the reference is then returned as the search left
    // it.
    VERTEX_REFERENCE plate_corner(double x, double y)
    {
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(x, y, 0), corner, vertex));
        return corner;
    }

    // A circle of diameter 10, measured from the plate's corner at `from`.
    punch_feature_circular* placed_punch(double d1, double d2, sketch_plane* plane = nullptr,
                                         SPAposition from = SPAposition(0, 0, 0))
    {
        // The order matters: diameter, plane and measure origin are set before the distances,
        // which are counted from that origin along the plane's axes, and update_Outline comes last
        // because it builds from all of them. Without that last call the punch has no outline and
        // offers no menu.
        punch_feature_circular* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
        double taken = 0.0;
        // The setter reports the value it applied through `taken`; the helper does not look at it,
        // since 10 lies within the range.
        punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), 10.0, taken, 0);
        punch->set_SketchPlane(plane);
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(
            new snap_point_vertex(punch, punch, true, plate_corner(from.x(), from.y()))));
        punch->set_Distances(d1, d2);
        EXPECT_TRUE(punch->update_Outline().ok());
        return punch;
    }

    // Lists the commands that stand directly in the menu, in menu order. Popups are skipped, so
    // their entries do not disturb an exact comparison.
    static std::vector<int> top_commands(const context_menu& menu)
    {
        std::vector<int> commands;
        for (const context_menu::item& item : menu.items())
            if (!item.popup)
                commands.push_back(item.command);
        return commands;
    }

    // The pointer returned belongs to the menu's item and is good only while that menu lives. Null
    // means that no popup has exactly this text.
    static const context_menu* popup_of(const context_menu& menu, const std::string& text)
    {
        for (const context_menu::item& item : menu.items())
            if (item.popup && item.text == text)
                return item.popup.get();
        return nullptr;
    }

    // Must stand before the ScopedNeighbour that takes its address: members are destroyed in
    // reverse order, so the slot is given up while the pass still exists.
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    history_manager* history = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(PunchCommandsTest, TheMenuOffersBothPatternsAndTheFeaturePopupButNothingWithoutAnOutline)
{
    // Created but never given an origin or an outline, so append_context_menu must answer false
    // and leave the menu empty rather than half filled.
    punch_feature_circular* unplaced = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &unplaced).ok());
    context_menu none;
    EXPECT_FALSE(unplaced->append_context_menu(nullptr, &none, 0));
    EXPECT_TRUE(none.items().empty());

    punch_feature_circular* punch = placed_punch(20.0, 30.0);
    context_menu menu;
    ASSERT_TRUE(punch->append_context_menu(nullptr, &menu, 0));
    // An exact comparison: 33008 is the circular and 33009 the rectangular pattern, in that order.
    // 33010, which edits a pattern, is missing because no pattern copies this punch.
    EXPECT_EQ(top_commands(menu), (std::vector<int>{33008, 33009}));
    EXPECT_EQ(menu.items()[0].text, "Circular Pattern");
    EXPECT_EQ(menu.items()[1].text, "Rectangular Pattern");
    EXPECT_FALSE(menu.contains(33010));
    const context_menu* popup = popup_of(menu, "Feature");
    ASSERT_NE(popup, nullptr);
    // The third feature of the part may be suppressed.
    for (int command :
         {ids::ID_DISPLAY_OBJECTS, ids::ID_SHOW_ALL, ids::ID_EDIT, ids::ID_SUPPRESS_FEATURE, ids::ID_DELETE_FEATURE})
        EXPECT_TRUE(popup->contains(command)) << command;
}

// Stands for the pattern features: the feature given is a pattern that
// copies the punch given, and the patterns asked for are counted.
class fake_patterns : public PatternsNeighbour, public FeatureKindsNeighbour {
public:
    // Both pointers are compared by identity only. A test sets them before the punch looks for its
    // pattern.
    const ENTITY* pattern = nullptr;
    const ENTITY* copied = nullptr;
    std::vector<std::vector<ENTITY*>> circular, rectangular;
    ENTITY* edited = nullptr;

    // Copies the entities out of the list, so the test can compare them after the command has
    // returned, without holding on to the list it was given.
    static std::vector<ENTITY*> listed(const ENTITY_LIST& features)
    {
        std::vector<ENTITY*> out;
        for (ENTITY* e : features)
            out.push_back(e);
        return out;
    }

    // Together with lists_feature this answers the two questions the search for a pattern asks: is
    // this feature a pattern, and does it copy that punch? Only the configured pair gets a yes to
    // the second.
    bool is_reference_feature(const ENTITY* e) override { return e == pattern; }
    bool lists_feature(const ENTITY* p, const ENTITY* f) override { return p == pattern && f == copied; }
    bool create_circular_pattern(const ENTITY_LIST& features) override
    {
        circular.push_back(listed(features));
        return true;
    }
    bool create_rectangular_pattern(const ENTITY_LIST& features) override
    {
        rectangular.push_back(listed(features));
        return true;
    }
    bool edit_pattern(ENTITY* p) override
    {
        edited = p;
        return true;
    }
};

TEST_F(PunchCommandsTest, APatternedPunchOffersEditPatternWhichOpensItsPattern)
{
    punch_feature_circular* punch = placed_punch(20.0, 30.0);
    // Has to be created after `punch`, because the search for a pattern runs only over the
    // features that follow. In the other order the same pair would not be found.
    punch_feature_circular* later = placed_punch(70.0, 70.0);
    fake_patterns patterns;
    patterns.pattern = later;
    patterns.copied = punch;
    // One object fills two slots: the kinds slot lets the punch find its pattern, and the patterns
    // slot carries out the edit. The fake is declared first, so it outlives both installations.
    ScopedNeighbour<PatternsNeighbour> installed_patterns(&patterns);
    ScopedNeighbour<FeatureKindsNeighbour> installed_kinds(&patterns);
    EXPECT_EQ(punch->find_PatternFeature(), later);
    EXPECT_EQ(later->find_PatternFeature(), nullptr) << "only features after the punch are searched";
    context_menu menu;
    ASSERT_TRUE(punch->append_context_menu(nullptr, &menu, 0));
    // For a copied punch, 33010 takes the place of the two commands that create patterns; the
    // comparison would fail if 33008 or 33009 were still offered.
    EXPECT_EQ(top_commands(menu), std::vector<int>{33010});
    EXPECT_EQ(menu.items()[0].text, "Edit Pattern...");
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33010));
    // The command passes on the pattern, not the punch whose menu was used.
    EXPECT_EQ(patterns.edited, later);
}

TEST_F(PunchCommandsTest, PatternCommandsPatternThePunchOrSayTheyAreNotAvailable)
{
    punch_feature_circular* punch = placed_punch(20.0, 30.0);
    const std::string before = model_test::save_text_undated(root);
    {
        // Collects the message boxes raised within this block. No PatternsNeighbour is installed
        // yet, so each command has to end in a message.
        services::ScopedMessageRecorder messages;
        for (int command : {33008, 33009}) {
            // The command answers true although it only shows a message: it counts as handled.
            EXPECT_TRUE(punch->on_context_menu_command(nullptr, command)) << command;
            // The recorder is not emptied between the commands, so the count goes from 1 to 2,
            // which shows exactly one box for each command.
            ASSERT_EQ(messages->message_box_count(), command == 33008 ? 1u : 2u);
            EXPECT_EQ(messages->message_boxes().back().text, "Patterns are not available in this version.");
        }
        // The texts are compared inside EXPECT_TRUE, so a mismatch prints the expression and not
        // two whole saved models.
        EXPECT_TRUE(model_test::save_text_undated(root) == before) << "nothing changes";
    }

    fake_patterns patterns;
    ScopedNeighbour<PatternsNeighbour> installed(&patterns);
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33008));
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33009));
    ASSERT_EQ(patterns.circular.size(), 1u);
    ASSERT_EQ(patterns.rectangular.size(), 1u);
    // Each command reaches its own creator once, with a list that holds just the chosen punch.
    EXPECT_EQ(patterns.circular[0], std::vector<ENTITY*>{punch});
    EXPECT_EQ(patterns.rectangular[0], std::vector<ENTITY*>{punch});
}

TEST_F(PunchCommandsTest, SuppressFromThePunchsMenuIsOneUndoStep)
{
    placed_punch(20.0, 30.0);
    punch_feature_circular* punch = placed_punch(70.0, 70.0);
    // Regenerated before the snapshot, so that the text differs later only by what the command
    // does and not by work still pending from the placement.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const std::string before = model_test::save_text_undated(root);
    ASSERT_TRUE(punch->on_context_menu_command(nullptr, ids::ID_SUPPRESS_FEATURE));
    EXPECT_TRUE(punch->get_Suppressed());
    const std::string after = model_test::save_text_undated(root);
    // Without this the undo and redo comparisons below could pass for a command that recorded
    // nothing.
    ASSERT_NE(after, before);
    // A single undo has to bring the punch back. If the command had spread its events over two
    // groups, this would undo only the later one.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(punch->get_Suppressed());
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    // The undone step leaves the model as it was (its events gone with the
    // redo list).
    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// On a plane anchored at (100, 0) and (100, 100) (x along the plate's y, y
// along its -x) a punch 30 and 20 from the corner (100, 0): Distance 1 runs
// from (100, 0) to (100, 30), set off along +x, Distance 2 from (100, 0) to
// (80, 0), set off along -y.
TEST_F(PunchCommandsTest, TheDistanceDimensionsRunAlongThePlaneAxesFromTheMeasureOrigin)
{
    sketch_plane* plane = nullptr;
    // The first corner is the plane's origin and the second gives the direction of its x axis. The
    // plane is regenerated before the punch takes its axes from it.
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, plate_corner(100, 0), plate_corner(100, 100), 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch_feature_circular* punch = placed_punch(30.0, 20.0, plane, SPAposition(100, 0, 0));
    // Kept as a reference: the checks after each switch below read the punch's current rows
    // through it, without asking again.
    const FeatureDimensionRows& rows = punch->get_DimensionRows();
    EXPECT_EQ(rows.placed_count(), 0) << "placed only while the display objects are on";

    punch->set_ShowDisplayObjects(true);
    EXPECT_TRUE(rows.shown());
    EXPECT_EQ(rows.placed_count(), 4);
    struct Case {
        int parameter;
        SPAposition to;
        SPAvector offset_direction;
    };
    // Parameters 16 and 17 are the two distances. With x along the plate's y, 30 leads from (100,
    // 0) to (100, 30); with y along the plate's -x, 20 leads to (80, 0). Each dimension is set off
    // at a right angle to its own run.
    for (const Case& c : {Case{16, {100, 30, 0}, {1, 0, 0}}, Case{17, {80, 0, 0}, {0, -1, 0}}}) {
        const FeatureDimension* d = rows.find(FeatureDimensionRows::flat_pattern_view, c.parameter);
        ASSERT_NE(d, nullptr) << c.parameter;
        EXPECT_TRUE(d->placed);
        EXPECT_TRUE(is_equal(d->from, SPAposition(100, 0, 0))) << c.parameter;
        EXPECT_TRUE(is_equal(d->to, c.to)) << c.parameter;
        // Both vectors are added to the origin so that they can be compared as positions, with the
        // tolerance used for the end points above.
        EXPECT_TRUE(is_equal(SPAposition(0, 0, 0) + d->offset_direction, SPAposition(0, 0, 0) + c.offset_direction));
        EXPECT_DOUBLE_EQ(d->offset, feature_dimension_offset());
    }
    // In the model the same lengths along the placed axes.
    SPAvector x, y, z;
    punch->get_PlacedAxes(x, y, z);
    const FeatureDimension* placed = rows.find(FeatureDimensionRows::model_view, 16);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(is_equal(placed->from, punch->get_MeasureOriginModelPosition()));
    // Uses the placed axes and not the flat ones, so it holds wherever the plate stands in the
    // model.
    EXPECT_TRUE(is_equal(placed->to, punch->get_MeasureOriginModelPosition() + 30.0 * x));

    bool taken = true;
    // The rows need two switches at once. The display objects are still on from above, yet turning
    // off the dimension display alone hides the rows, and turning it on again is enough to show
    // them.
    punch->set_BooleanParameter(static_cast<ParameterId>(punch_feature_ver2::dimension_display_id), false, taken, 1);
    EXPECT_FALSE(rows.shown()) << "the dimension display is off";
    punch->set_BooleanParameter(static_cast<ParameterId>(punch_feature_ver2::dimension_display_id), true, taken, 1);
    EXPECT_TRUE(rows.shown());
}

TEST_F(PunchCommandsTest, ShowAllBringsBackHiddenDimensionsSwitchesTheObjectsOffAndChangesNoModel)
{
    punch_feature_circular* punch = placed_punch(20.0, 30.0);
    punch->set_ShowDisplayObjects(true);
    // Hides one row by view and parameter; the check that follows makes sure there is something
    // for the command to bring back.
    punch->hide_Dimension(FeatureDimensionRows::flat_pattern_view, 16);
    ASSERT_TRUE(punch->get_DimensionRows().find(FeatureDimensionRows::flat_pattern_view, 16)->hidden);
    const std::string before = model_test::save_text_undated(root);
    // The command does two things: it clears the hidden mark of the row, and it turns the display
    // objects off. The rows are therefore no longer hidden one by one, yet not shown either.
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, ids::ID_SHOW_ALL));
    EXPECT_FALSE(punch->get_DimensionRows().find(FeatureDimensionRows::flat_pattern_view, 16)->hidden);
    EXPECT_FALSE(punch->get_ShowDisplayObjects());
    EXPECT_FALSE(punch->get_DimensionRows().shown());
    // The hidden mark and the display switch have both changed since the snapshot, and the text is
    // still the same, so neither belongs to the saved model.
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

}  // namespace

namespace {

// The Origin position as a drag sets it (flag 1) snaps to the plane's grid;
// as an undo or redo puts it back (flag 0) it is taken as recorded.
TEST_F(PunchCommandsTest, AnUndoneOriginPositionIsNotSnappedAgain)
{
    sketch_plane* plane = nullptr;
    // Anchored at the plate's origin with x along the plate's x, so the two distances equal the
    // coordinates of the position and the snapped values can be read off directly.
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, plate_corner(0, 0), plate_corner(100, 0), 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    plane->set_SnapOn(true);
    plane->set_SnapSpacingX(5.0);
    plane->set_SnapSpacingY(5.0);
    punch_feature_circular* punch = placed_punch(20.0, 30.0, plane);
    SPAposition taken;
    const auto origin = static_cast<ParameterId>(punch_feature_ver2::origin_id);
    // With flag 1 and a spacing of 5, x = 23 goes to 25 and y = 31 to 30, the nearest grid lines.
    ASSERT_TRUE(punch->set_PositionParameter(origin, SPAposition(23.0, 31.0, 0.0), taken, 1, 0));
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 25.0);
    EXPECT_DOUBLE_EQ(punch->get_Distance2(), 30.0);
    // The same position with flag 0, while the snap is still on, is stored as 23 and 31. Snapping
    // here would make an undo return to a place other than the one recorded.
    ASSERT_TRUE(punch->set_PositionParameter(origin, SPAposition(23.0, 31.0, 0.0), taken, 0, 0));
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 23.0);
    EXPECT_DOUBLE_EQ(punch->get_Distance2(), 31.0);
}

}  // namespace
