// What the user does with an older punch directly, on a 100 x 100 x 2 plate
// drawn on the part's base sketch plane: its context menu and pattern
// commands, its dimension texts, its debug lines, and the drag of its
// position handle onto another snap point, which must undo in one step.

#include "punch/punch_display_seam.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"
#include "root/model_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Stand-ins for the display objects: distinct addresses the fake display
// seam maps to the parameters they show.
IVMDisplayObject* display_object(int k)
{
    // The array is static, so an index gives the same address in each call. Nothing in these tests
    // reads through the pointers; they serve only as map keys, and the index has to stay within 0
    // to 7.
    static char objects[8];
    return reinterpret_cast<IVMDisplayObject*>(&objects[k]);
}

// Answers the punch's questions about its display objects from a map that the test fills. It knows
// one punch at a time, the owner.
class ShownParameters : public PunchDisplayObjects {
public:
    int parameter_of(ENTITY* punch, IVMDisplayObject* object) override
    {
        const auto found = parameters.find(object);
        // An object that is not in the map, or a punch that is not the owner, gives 0, which
        // stands for no parameter.
        return punch == owner && found != parameters.end() ? found->second : 0;
    }
    bool clear_hidden_by_user(ENTITY* punch) override
    {
        // Only calls for the owner are counted, though the answer is true for others as well.
        cleared += punch == owner ? 1 : 0;
        return true;
    }
    ENTITY* owner = nullptr;
    std::map<IVMDisplayObject*, int> parameters;
    int cleared = 0;
};

// Keeps what it is asked; a pattern lists the punch once `repeating` is set.
class RecordedPatterns : public PatternsNeighbour {
public:
    bool lists_feature(const ENTITY* pattern, const ENTITY* f) override
    {
        return pattern == repeating && f == repeated;
    }
    bool create_circular_pattern(const ENTITY_LIST& features) override { return keep('C', features); }
    bool create_rectangular_pattern(const ENTITY_LIST& features) override { return keep('R', features); }
    bool edit_pattern(ENTITY* pattern) override
    {
        edited = pattern;
        return true;
    }
    // The letters of all calls add up in kinds, while asked is emptied first and so holds only the
    // features of the latest call.
    bool keep(char kind, const ENTITY_LIST& features)
    {
        kinds += kind;
        asked.clear();
        for (ENTITY* e : features)
            asked.push_back(e);
        return true;
    }
    const ENTITY* repeating = nullptr;
    const ENTITY* repeated = nullptr;
    std::string kinds;
    std::vector<ENTITY*> asked;
    ENTITY* edited = nullptr;
};

// Lets a test declare one feature to be a pattern. The null check matters because pattern starts
// as null, and a null entity would otherwise match it.
class PatternKind : public FeatureKindsNeighbour {
public:
    bool is_reference_feature(const ENTITY* e) override { return e != nullptr && e == pattern; }
    const ENTITY* pattern = nullptr;
};

// Sets up the plate on a sketch plane, which the drag needs for its snap points, and keeps the
// display seam installed throughout each test.
class OlderPunchInteraction : public ::testing::Test {
protected:
    // The plane is made before the plate because the flat object is drawn on it. The regeneration
    // at the end gives the tests a finished plate to find corners on.
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        // Snap points within 2 x 5 of the handle are taken.
        plane->set_SnapSpacingX(5.0);
        plane->set_SnapSpacingY(5.0);
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, plane).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        shown.owner = nullptr;
    }

    // The unfold build's way: sizes, plane, measure origin on the plate's
    // corner (0, 0), distances, outline.
    punch_feature* place_round(double diameter, double d1, double d2, bool outline = true)
    {
        punch_feature* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        // No kind is set, since a new punch is already circular.
        punch->set_Diameter(diameter);
        punch->set_SketchPlane(plane);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(d1, d2);
        // Without an outline the part is not regenerated either, which leaves a punch that has its
        // origin and distances but no hole.
        if (outline) {
            EXPECT_TRUE(punch->build_Outline().ok());
            EXPECT_FALSE(regenerate_part(part).status.is_error());
        }
        // The seam follows the punch made last. A test that places two has to set the owner back
        // if it goes on with the first.
        shown.owner = punch;
        return punch;
    }

    // Reads the centre from the outline's edge and not from the position the punch stores, so it
    // shows where the hole really is after a drag, an undo or a redo.
    static SPAposition hole_centre(const punch_feature* punch)
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(punch->get_OutlineObject()->get_Body1D(), edges).ok());
        SPAposition centre, start;
        EXPECT_TRUE(api_qvl_get_circle_edge(static_cast<EDGE*>(edges[0]), centre, start).ok());
        return centre;
    }

    static std::vector<int> commands_of(const context_menu& menu)
    {
        std::vector<int> commands;
        // Popups are given as -1 so that the order of the entries can be checked together with the
        // commands.
        for (const context_menu::item& i : menu.items())
            commands.push_back(i.popup ? -1 : i.command);
        return commands;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
    // Declared ahead of its registration below, which takes its address; members are destroyed in
    // reverse, so the registration ends first.
    ShownParameters shown;
    ScopedNeighbour<PunchDisplayObjects> shown_installed{&shown};
};

TEST_F(OlderPunchInteraction, TheMenuOffersPatternsOnlyForAPunchWithItsOutline)
{
    RecordedPatterns patterns;
    ScopedNeighbour<PatternsNeighbour> installed(&patterns);
    PatternKind kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed(&kinds);

    punch_feature* punch = place_round(10.0, 60.0, 20.0);
    // This second punch has no outline. Its menu stays empty, and the command is refused even when
    // it is sent directly, so the handler checks for the outline as well and does not depend on
    // the menu.
    punch_feature* bare = place_round(10.0, 30.0, 20.0, false);
    context_menu none;
    EXPECT_FALSE(bare->append_context_menu(nullptr, &none, 0));
    EXPECT_TRUE(none.items().empty());
    EXPECT_FALSE(bare->on_context_menu_command(nullptr, 33008));
    EXPECT_EQ(patterns.kinds, "");
    // Placing the bare punch made it the seam's owner, so the first one is put back before its
    // menu is opened.
    shown.owner = punch;

    context_menu menu;
    ASSERT_TRUE(punch->append_context_menu(nullptr, &menu, 0));
    // The entries are read by index below, so a shorter menu has to stop the test here.
    ASSERT_GE(menu.items().size(), 3u);
    EXPECT_EQ(commands_of(menu)[0], 33008);
    EXPECT_EQ(menu.items()[0].text, "Circular Pattern");
    EXPECT_EQ(commands_of(menu)[1], 33009);
    EXPECT_EQ(menu.items()[1].text, "Rectangular Pattern");
    EXPECT_EQ(commands_of(menu)[2], -1) << "the Feature popup";
    EXPECT_FALSE(menu.contains(33010));

    // A later pattern that repeats the punch: only "Edit Pattern...".
    flat_feature* later = nullptr;
    // An ordinary flat feature plays the pattern. It is created after the punch, one helper
    // declares it a reference feature and the other says that it lists the punch; with both set,
    // find_Pattern finds it.
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &later).ok());
    kinds.pattern = later;
    patterns.repeating = later;
    patterns.repeated = punch;
    EXPECT_EQ(punch->find_Pattern(), later);
    context_menu repeated;
    ASSERT_TRUE(punch->append_context_menu(nullptr, &repeated, 0));
    // Once a pattern repeats the punch, editing takes the first place and both create commands are
    // gone.
    EXPECT_EQ(commands_of(repeated)[0], 33010);
    EXPECT_EQ(repeated.items()[0].text, "Edit Pattern...");
    EXPECT_FALSE(repeated.contains(33008));
    EXPECT_FALSE(repeated.contains(33009));
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33010));
    // The pattern itself is handed on for editing, not the punch on which the command was called.
    EXPECT_EQ(patterns.edited, later);
}

TEST_F(OlderPunchInteraction, ThePatternCommandsHandThePunchToThePatterns)
{
    punch_feature* punch = place_round(10.0, 60.0, 20.0);
    {
        // Without patterns the user is told so and nothing changes.
        services::ScopedMessageRecorder messages;
        const std::string before = model_test::save_text_undated(root);
        // The command counts as handled even though no patterns are installed: the user gets one
        // message box and the model text stays the same.
        EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33008));
        ASSERT_EQ(messages->message_boxes().size(), 1u);
        EXPECT_EQ(messages->message_boxes().front().text, "Patterns are not available in this version.");
        EXPECT_TRUE(model_test::save_text_undated(root) == before);
    }
    RecordedPatterns patterns;
    ScopedNeighbour<PatternsNeighbour> installed(&patterns);
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33008));
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33009));
    // Both commands arrived, circular first. The list of features is from the second call alone
    // and holds just the punch.
    EXPECT_EQ(patterns.kinds, "CR");
    ASSERT_EQ(patterns.asked.size(), 1u);
    EXPECT_EQ(patterns.asked.front(), punch);
}

TEST_F(OlderPunchInteraction, DimensionTextsShowTheValueUnlessItIsZero)
{
    punch_feature* punch = place_round(10.0, 30.0, 0.0);
    struct Case {
        int parameter;
        const char* text;
    };
    // The second distance is 0, so its text is the bare label, while 30 and 10 appear in brackets.
    // For the last entry only the return value is checked, not the text.
    const Case cases[] = {{16, "Distance 1 (30)"}, {17, "Distance 2"}, {20, "Diameter (10)"},
                          {23, "Angle"},           {25, "Origin"},     {56, ""}};
    // The six cases take the objects 0 to 5, which leaves object 7 unmapped for the check after
    // the loop.
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k)
        shown.parameters[display_object(k)] = cases[k].parameter;
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
        SCOPED_TRACE(cases[k].parameter);
        // Starts with a text that no case expects, so a call that returns true without writing
        // anything fails.
        std::string text = "unchanged";
        ASSERT_TRUE(punch->get_DisplayText(display_object(k), text, 0));
        if (cases[k].parameter != 56) {
            EXPECT_EQ(text, cases[k].text);
        }
    }
    // Another object is none of the punch's: the feature's answer.
    std::string text;
    // The qualified call goes past the override to the base class. For an object that is not its
    // own, the punch has to give the same answer.
    EXPECT_EQ(punch->get_DisplayText(display_object(7), text, 0),
              static_cast<feature*>(punch)->feature::get_DisplayText(display_object(7), text, 0));
    EXPECT_EQ(static_cast<int>(punch->get_Cursor()), 256);

    // "Show All" is the punch's own: its display objects are no longer
    // hidden by the user.
    EXPECT_TRUE(punch->on_context_menu_command(nullptr, 33013));
    EXPECT_EQ(shown.cleared, 1);
}

// Catches what debug_ent writes to a C stream in memory. The buffer and its size are only reliable
// once the stream is closed, so the string is made after fclose, and the buffer then has to be
// freed here.
std::string debug_text(const ENTITY* e)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* fp = open_memstream(&buffer, &size);
    e->debug_ent(fp);
    std::fclose(fp);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The labels in the order they appear; npos for a missing one.
std::vector<std::size_t> label_positions(const std::string& text, const std::vector<std::string>& labels)
{
    std::vector<std::size_t> at;
    // Gives the first occurrence of each label, in the order of the labels asked for; sorted
    // positions therefore mean that the labels appear in that order.
    for (const std::string& label : labels)
        at.push_back(text.find(label));
    return at;
}

TEST_F(OlderPunchInteraction, DebugLinesNameTheOriginThePlaneThenTheKindsSizesThenTheDistances)
{
    punch_feature* round = place_round(10.0, 30.0, 20.0);
    const std::string text = debug_text(round);
    const std::vector<std::size_t> at = label_positions(
        text, {"get_MeasureOriginSnapPoint", "get_SketchPlane", "Diameter", "Distance 1", "Distance 2"});
    // Missing labels are ruled out before the order is tested. npos is the largest value there is,
    // so a missing last label would still look sorted.
    for (std::size_t k = 0; k < at.size(); ++k)
        ASSERT_NE(at[k], std::string::npos) << k << "\n" << text;
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    EXPECT_EQ(text.find("Size X"), std::string::npos);

    // Only the kind changes, on the same punch. The lines must then switch to the stretched sizes
    // and drop the diameter, although the punch was given one.
    round->set_Kind(punch_feature::Kind::rectangular);
    const std::string stretched = debug_text(round);
    const std::vector<std::size_t> order =
        label_positions(stretched, {"get_MeasureOriginSnapPoint", "get_SketchPlane", "Size X", "Size Y", "Rotation",
                                    "Insertion", "Distance 1", "Distance 2"});
    for (std::size_t k = 0; k < order.size(); ++k)
        ASSERT_NE(order[k], std::string::npos) << k << "\n" << stretched;
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << stretched;
    EXPECT_EQ(stretched.find("Diameter"), std::string::npos);
}

// The handle dragged to (52, 4) snaps to the middle of the plate's lower
// edge (50, 0): that point becomes the punch's own measure origin, the hole
// stays where the handle let go, and the whole drag undoes in one step.
TEST_F(OlderPunchInteraction, APositionDragOntoASnapPointMakesItTheMeasureOriginInOneUndoStep)
{
    // The options are created and loaded under a test profile, because the end of the drag is
    // expected to leave the punch's diameter in them, which is checked below. They are destroyed
    // again at the end of the test.
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(false);
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    punch_feature* punch = place_round(4.0, 30.0, 20.0);
    IVMDisplayObject* handle = display_object(0);
    shown.parameters[handle] = punch_feature::origin_id;
    // Kept to compare by address: the drag has to replace this snap point, and the undo has to
    // bring back the very same one.
    snap_point* first_origin = punch->get_MeasureOriginSnapPoint();
    history_manager* history = root->get_HistoryManager();
    history->clear_RedoList();
    const std::string before = model_test::save_text_undated(root);

    // The press returns false, yet it has an effect: it fills the plane's snap points, which the
    // snapping below looks through.
    EXPECT_FALSE(punch->on_widget_press(nullptr, handle));
    EXPECT_FALSE(plane->get_SnapPoints().empty()) << "the press makes the plane's snap points";

    // As the handle's drag ends: the new position with snapping, recorded
    // as a position change, then the punch's own end of the drag.
    record_delta_state_event();
    // The old position is read before the parameter is set, since the change event below needs
    // both the old and the new one.
    const SPAposition was = punch->get_Position();
    SPAposition taken;
    // The handle lies about 4.5 from (50, 0), within the reach of 10. The snap point found is only
    // held as pending here; it becomes the origin when the drag ends.
    ASSERT_TRUE(punch->set_PositionParameter(static_cast<ParameterId>(25), SPAposition(52.0, 4.0, 0.0), taken, 1, 0));
    record_change_position_event(punch, 25, was, punch->get_Position());
    ASSERT_NE(punch->get_PendingMeasureOrigin(), nullptr);
    // The end of the drag turns the pending snap point into the measure origin, so afterwards
    // nothing may be pending any more.
    EXPECT_TRUE(punch->on_widget_drag(nullptr, handle));

    EXPECT_EQ(punch->get_PendingMeasureOrigin(), nullptr);
    snap_point* origin = punch->get_MeasureOriginSnapPoint();
    ASSERT_NE(origin, nullptr);
    EXPECT_NE(origin, first_origin);
    EXPECT_EQ(origin->get_Feature(), punch) << "the punch keeps its own copy";
    EXPECT_TRUE(is_equal(punch->get_MeasureOrigin(), SPAposition(50.0, 0.0, 0.0)));
    // The distances now count from (50, 0): 52 - 50 = 2 and 4 - 0 = 4.
    EXPECT_NEAR(punch->get_Distance1(), 2.0, 1e-9);
    EXPECT_NEAR(punch->get_Distance2(), 4.0, 1e-9);
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(52.0, 4.0, 0.0)));
    EXPECT_TRUE(plane->get_SnapPoints().empty()) << "the drag's end clears them";
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblPunchDiameter, 4.0);
    const std::string after = model_test::save_text_undated(root);

    // A single undo has to take back the position and the origin together, as both belong to the
    // group opened before the drag.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(punch->get_MeasureOriginSnapPoint(), first_origin);
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(30.0, 20.0, 0.0)));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(52.0, 4.0, 0.0)));
    ASSERT_TRUE(history->undo_last_group());
    // The text to compare with was saved with an empty redo list, so the entry left by this undo
    // is dropped first.
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
    COptionsHolder::Destroy();
}

}  // namespace
