/*
 * Checks the events that carry undo and redo: how they are recorded, replayed, discarded, saved
 * and opened again. A test opens a group with record_delta_state_event, makes its change, and then
 * records that change with the old and new values or places. undo_last_group takes a group back,
 * newest event first, and puts it on the redo list, from which redo_last_group repeats it, oldest
 * first. Status texts, feature order and the probe's live set show what the replay did. The last
 * tests go through saved text, including one in an older form.
 */
#include "model/design/feature.h"
#include "model/history/change_value_events.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/history/lifecycle_events.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/services/messages.h"
#include "probe_entity.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

using model_test::active_root;

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    }

    // The feature joins the end of the part's list as it is constructed, so no separate insert is
    // needed.
    feature* add_feature(const std::string& name) { return new feature(part, name); }

    std::vector<feature*> features() const
    {
        std::vector<feature*> list;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            list.push_back(f);
        return list;
    }

    // Catches the status texts, which tell which event a replay handled last.
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    history_manager* history = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<active_root> active;
};

// The recorders must do nothing at all without an active model, rather than make an event and then
// find no list for it.
TEST_F(EventsTest, RecordersMakeNothingWithoutAnActiveModel)
{
    active.reset();
    EXPECT_EQ(get_active_history_manager(), nullptr);
    // Opens a bulletin board so that anything the recorders create would be counted. The count has
    // to be read before api_bb_end closes the board.
    api_bb_begin();
    record_delta_state_event();
    record_change_double_event(part, 0, 1.0, 2.0);
    record_create_entity_event(part);
    EXPECT_EQ(bb_current_counts().created, 0) << "no event may be made that no list holds";
    api_bb_end(outcome(API_FAILED));
    // Also shows that the fixture's own setup leaves the undo list empty.
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
}

// A manager made with plain new has no history, unlike the fixture's root. The first recorder call
// creates one and later calls must reuse it.
TEST_F(EventsTest, FirstRecordingGivesAModelItsHistory)
{
    auto* bare = new smpart_manager;
    // Takes over from the fixture's active root for this test and, being local, goes before it.
    active_root bare_active(bare);
    ASSERT_EQ(bare->get_HistoryManager(), nullptr);
    record_delta_state_event();
    history_manager* made = bare->get_HistoryManager();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(is_delta_state_event(made->get_LastAddedUndoEvent()));
    record_change_integer_event(bare, 3, 1, 2);
    EXPECT_EQ(bare->get_HistoryManager(), made);
    EXPECT_TRUE(is_change_integer_event(made->get_LastAddedUndoEvent()));
}

// Three kinds of value change on two entities share one group, so a single undo or redo must
// replay them all.
TEST_F(EventsTest, ChangeEventsReplayThroughTheTypedSetters)
{
    feature* f = add_feature("Flat 1");
    record_delta_state_event();
    // Each change is made by its setter and recorded on the next line, with the old value before
    // the new one.
    f->set_Suppressed(true);
    record_change_boolean_event(f, PARAMETER_SUPPRESSED, false, true);
    f->set_FeatureName("Renamed");
    record_change_string_event(f, PARAMETER_NAME, "Flat 1", "Renamed");
    part->set_Thickness(2.5);
    record_change_double_event(part, PARAMETER_THICKNESS, 1.0, 2.5);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(f->get_Suppressed());
    EXPECT_EQ(f->get_FeatureName(), "Flat 1");
    EXPECT_EQ(part->get_Thickness(), 1.0);
    EXPECT_EQ(messages->status_text(), "Undo: Toggle Value");  // the last event undone is the oldest

    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(f->get_Suppressed());
    EXPECT_EQ(f->get_FeatureName(), "Renamed");
    EXPECT_EQ(part->get_Thickness(), 2.5);
    // Redo runs the other way from undo, so the thickness, recorded last, leaves its text.
    EXPECT_EQ(messages->status_text(), "Redo: Change Value");
}

// Undoing a change on an attribute restores the value but leaves the status text alone, unlike the
// same event on a part or feature.
TEST_F(EventsTest, AttributeChangesCallOnlyTheAttributeSetter)
{
    auto* a = new probe_attrib(part);
    double taken = 0;
    a->set_DoubleParameter(PROBE_VALUE, 4.0, taken, 1);
    record_delta_state_event();
    record_change_double_event(a, PROBE_VALUE, 0.0, 4.0);
    // Plants a known text, so any message from the undo would show.
    services::set_status_text("before");
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(a->value(), 0.0);
    EXPECT_EQ(messages->status_text(), "before");
}

// The recorder accepts a null entity, and the failure appears only when the event is replayed, as
// a false result from the undo.
TEST_F(EventsTest, EventWithNoEntityFails)
{
    record_delta_state_event();
    record_change_double_event(nullptr, PROBE_VALUE, 0.0, 4.0);
    EXPECT_FALSE(history->undo_last_group());
}

TEST_F(EventsTest, CreatedFeatureUndoDetachesAndRedoAppends)
{
    feature* first = add_feature("A");
    record_delta_state_event();
    feature* created = add_feature("B");
    // Switched on beforehand so that the undo can be seen to switch it off.
    created->set_ShowDisplayObjects(true);
    record_create_entity_event(created);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(features(), (std::vector<feature*>{first}));
    // The undone feature is off the part but still exists, since the redo list needs it.
    EXPECT_FALSE(created->get_ShowDisplayObjects());
    EXPECT_EQ(messages->status_text(), "Undo: Create Entity");

    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(features(), (std::vector<feature*>{first, created}));
    EXPECT_TRUE(created->get_ShowDisplayObjects());  // edit(1) shows it again
    EXPECT_EQ(messages->status_text(), "Redo: Create Entity");
}

TEST_F(EventsTest, DeletedFirstFeatureComesBackAtTheFront)
{
    feature* a = add_feature("A");
    feature* b = add_feature("B");
    record_delta_state_event();
    part->detach_Feature(a);
    // The second argument is the feature that stood before the deleted one. Null means A was
    // first, so the undo puts it back in front of B instead of appending it.
    record_delete_entity_event(a, nullptr);
    EXPECT_EQ(features(), (std::vector<feature*>{b}));

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(features(), (std::vector<feature*>{a, b}));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(features(), (std::vector<feature*>{b}));
}

// Follows an undone creation until its event is discarded. The attribute is off the part after the
// undo but stays alive while redo could still bring it back.
TEST_F(EventsTest, DiscardedCreationErasesTheDetachedAttribute)
{
    record_delta_state_event();
    auto* a = new probe_attrib(part);
    record_create_attrib_event(a, part);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part->attrib(), nullptr);
    EXPECT_EQ(probe_attrib::live().count(a), 1u);

    record_delta_state_event();
    EXPECT_EQ(probe_attrib::live().count(a), 1u) << "a group's marker alone keeps what there is to redo";
    record_change_double_event(part, 0, 1.0, 2.0);  // the group's first change empties the redo list
    // Looks the address up in the live set without reading through it, as the attribute is gone by
    // now.
    EXPECT_EQ(probe_attrib::live().count(a), 0u);
}

TEST_F(EventsTest, DeletedAttributeComesBackOnItsOwner)
{
    auto* a = new probe_attrib(part);
    record_delta_state_event();
    a->detach();
    // The owner is passed separately because the attribute was detached on the line before.
    record_delete_attrib_event(a, part);
    EXPECT_EQ(part->attrib(), nullptr);
    ASSERT_TRUE(history->undo_last_group());
    // The same object must return, with the link from part to attribute and the one back both
    // restored.
    EXPECT_EQ(part->attrib(), a);
    EXPECT_EQ(a->entity(), part);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(part->attrib(), nullptr);
}

TEST_F(EventsTest, DiscardedCreationOfAnEntityErasesIt)
{
    feature* kept = add_feature("A");
    record_delta_state_event();
    feature* created = add_feature("B");
    record_create_entity_event(created);
    ASSERT_TRUE(history->undo_last_group());
    // Emptying the redo list discards the creation event and with it the feature, so created must
    // not be used after this. What is checked is that the part and its remaining feature are
    // untouched.
    history->clear_RedoList();
    EXPECT_EQ(features(), (std::vector<feature*>{kept}));
    EXPECT_EQ(part->get_Feature(), kept);
}

// Fills the history with three groups, saves, reopens, and compares the lists event by event
// before replaying. Five events in group 0 and three in group 1 make the eight on the undo list;
// group 2 goes to the redo list.
TEST_F(EventsTest, HistorySurvivesSaveAndOpen)
{
    feature* f = add_feature("Flat 1");
    // Group 0: kinds a feature cannot replay, kept only to round-trip.
    record_delta_state_event();
    record_change_position_event(f, 60, SPAposition(1, 2, 3), SPAposition(4, 5, 6));
    record_change_integer_event(f, 61, -4, 9);
    // A snap point given where there was none (a change of nothing would
    // record nothing).
    record_change_snap_point_event(f, 62, nullptr, new probe_attrib(f));
    record_update_vertex_reference_event(f, 127, nullptr, 3, nullptr, 4);
    // Group 1: a long rename and a deletion.
    record_delta_state_event();
    // Long enough to show up any shortening of texts in the file.
    const std::string long_name(200, 'x');
    f->set_FeatureName(long_name);
    record_change_string_event(f, PARAMETER_NAME, "Flat 1", long_name);
    feature* deleted = add_feature("Gone");
    part->detach_Feature(deleted);
    // Here the deleted feature stood behind f, so f is given as its predecessor.
    record_delete_entity_event(deleted, f);
    // Group 2, undone before the save.
    record_delta_state_event();
    f->set_Suppressed(true);
    record_change_boolean_event(f, PARAMETER_SUPPRESSED, false, true);
    // Moves group 2 to the redo list, so the file holds entries on both lists and f is saved
    // unsuppressed.
    ASSERT_TRUE(history->undo_last_group());

    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(model_test::save_text(root), 159, all).ok());
    auto* back = model_test::first_of<smpart_manager>(all);
    history_manager* h = back->get_HistoryManager();
    ASSERT_NE(h, nullptr);
    std::vector<std::string> undo_types;
    // Goes from the oldest event to the newest, the order in which they were recorded.
    for (event_qvl* e = h->get_FirstUndoEvent(); e != nullptr; e = e->get_NewerEvent())
        undo_types.push_back(e->type_name());
    EXPECT_EQ(undo_types,
              (std::vector<std::string>{"delta_state_event", "change_position_event", "change_integer_event",
                                        "change_snap_point_event", "update_vertex_reference_event", "delta_state_event",
                                        "change_string_event", "delete_entity_event"}));
    ASSERT_NE(h->get_LastAddedRedoEvent(), nullptr);
    // Undo moves events newest first, so the group's marker arrives last on the redo list and the
    // boolean change stands first.
    EXPECT_TRUE(is_delta_state_event(h->get_LastAddedRedoEvent()));
    EXPECT_TRUE(is_change_boolean_event(h->get_FirstRedoEvent()));

    // These casts rest on the order just compared: the position change follows the first marker
    // and the integer change comes next.
    auto* position_event = static_cast<change_position_event*>(h->get_FirstUndoEvent()->get_NewerEvent());
    EXPECT_EQ(position_event->get_OldValue().z(), 3.0);
    EXPECT_EQ(position_event->get_NewValue().x(), 4.0);
    auto* integer_event = static_cast<change_integer_event*>(position_event->get_NewerEvent());
    EXPECT_EQ(integer_event->get_OldValue(), -4);
    EXPECT_EQ(integer_event->get_NewValue(), 9);
    // Two steps on, passing over the snap point event between them.
    auto* vertex_event = static_cast<update_vertex_reference_event*>(integer_event->get_NewerEvent()->get_NewerEvent());
    EXPECT_EQ(vertex_event->get_OldGeneration(), 3);
    EXPECT_EQ(vertex_event->get_NewGeneration(), 4);
    auto* deletion = static_cast<delete_entity_event*>(h->get_LastAddedUndoEvent());
    auto* name_event = static_cast<change_string_event*>(deletion->get_OlderEvent());
    EXPECT_EQ(name_event->get_NewValue(), long_name) << "texts are written whole";
    auto* gone = static_cast<feature*>(deletion->get_Entity());
    // The deleted feature is in no part's list, so it reaches the file and comes back only through
    // its event.
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->get_FeatureName(), "Gone");

    // The reopened history works: redo repeats the boolean change, and two
    // undos bring the deleted feature back behind the renamed one.
    active_root reopened(back);
    smpart* back_part = back->get_FirstSMPart();
    ASSERT_TRUE(h->redo_last_group());
    EXPECT_TRUE(back_part->get_FirstFeature()->get_Suppressed());
    ASSERT_TRUE(h->undo_last_group());
    // The first undo takes back the redone suppression, this one the deletion and the rename.
    // Group 0 is left alone, as a feature cannot replay it.
    ASSERT_TRUE(h->undo_last_group());
    EXPECT_EQ(back_part->get_FirstFeature()->get_FeatureName(), "Flat 1");
    EXPECT_EQ(back_part->get_FirstFeature()->get_NextFeature(), gone);
}

// Puts a text into the marker's record as an older file has it. The open must read past it, and
// saving again must not write it.
TEST_F(EventsTest, MarkerOfAnOldFileDropsItsText)
{
    record_delta_state_event();
    const std::string text = model_test::save_text(root);
    // delta_state_event tokens: 6 manager, 7 newer, 8 older, 9 flag; files
    // before 122 carry a text after them.
    const std::string old_text = model_test::as_model_version(
        text, 121,
        {{"delta_state_event-", {}, {{10, "@4 Move"}}}, model_test::root_edit(121), model_test::smpart_edit(121)});
    // The 4 in the inserted "@4 Move" is the length of the text that follows.
    ENTITY_LIST all;
    const outcome result = model_test::restore_text(old_text, 121, all);
    ASSERT_TRUE(result.ok()) << result.message();
    auto* back = model_test::first_of<smpart_manager>(all);
    ASSERT_TRUE(is_delta_state_event(back->get_HistoryManager()->get_LastAddedUndoEvent()));
    const std::string again = model_test::save_text(back);
    EXPECT_EQ(again.find("Move"), std::string::npos);
}

// The same extra text that version 121 allows must make a version 159 file fail to open, so the
// version alone decides whether it is read.
TEST_F(EventsTest, MarkerOfACurrentFileWithTrailingTextFails)
{
    record_delta_state_event();
    const std::string old_text =
        model_test::as_model_version(model_test::save_text(root), 159, {{"delta_state_event-", {}, {{10, "@4 Move"}}}});
    ENTITY_LIST all;
    EXPECT_FALSE(model_test::restore_text(old_text, 159, all).ok());
}

}  // namespace
