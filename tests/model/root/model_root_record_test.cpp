/*
 * Checks the records of the model root and its view configs by saving a model, restoring the text
 * and comparing the objects. Older versions are imitated by editing the saved text, and the same
 * way of editing produces bad versions, counts and pointers that must make the restore fail. After
 * a restore the root is picked out of the entity list, and from it the tests follow the links to
 * history, groups, parts and views. Further tests work on the linked lists in memory, where the
 * root keeps the tail of the part list and the newest view config.
 */
#include "model/groups/group_manager.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/view_config.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

namespace {

using model_test::as_model_version;
using model_test::first_of;
using model_test::record_edit;
using model_test::restore_text;
using model_test::save_text;

// Makes a root with two parts, named "SMpart 1" and "SMpart 2" by the creation call. The snap
// types differ from the 0xffff default so that a restored value can be recognised.
smpart_manager* make_model(const std::string& comment)
{
    smpart_manager* root = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    root->set_Comment(comment);
    root->set_SnapTypes(0x0f0f);
    smpart* part = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Steel").ok());
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    return root;
}

TEST(ModelRootRecord, RoundTripsAtTheCurrentVersion)
{
    // The line break in the comment checks that a string field may span lines in the saved text
    // and come back unchanged.
    smpart_manager* root = make_model("first line\nsecond");
    ENTITY_LIST all;
    ASSERT_TRUE(restore_text(save_text(root), 159, all).ok());
    auto* back = first_of<smpart_manager>(all);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(get_file_model_version(), 159);
    EXPECT_EQ(back->get_Comment(), "first line\nsecond");
    EXPECT_EQ(back->get_SnapTypes(), 0x0f0f);
    ASSERT_NE(back->get_HistoryManager(), nullptr);
    EXPECT_EQ(back->get_HistoryManager()->get_SMPartManager(), back);
    ASSERT_NE(back->get_GroupManager(), nullptr);
    EXPECT_EQ(back->get_GroupManager()->get_GroupName(), "Korvane Group Manager");
    ASSERT_NE(back->get_FirstSMPart(), nullptr);
    EXPECT_EQ(back->get_FirstSMPart()->get_SMPartName(), "SMpart 1");
    // get_SMPart gives the last part of the list, not the first, so it must be the part that
    // follows get_FirstSMPart.
    EXPECT_EQ(back->get_SMPart()->get_SMPartName(), "SMpart 2");
    EXPECT_EQ(back->get_FirstSMPart()->get_NextSMPart(), back->get_SMPart());
}

TEST(ModelRootRecord, OlderVersionsTakeTheirDefaults)
{
    struct Case {
        int version;
        bool has_history, has_first_part, has_comment;
        int snap_types;
        std::string comment;
    };
    // The rows lie around the points where fields appear. History and the comment are absent at
    // 101 and present at 111, the first part link is there at 113, snap types are read at 141 but
    // not at 131, and the comment markers are removed from 142 on.
    const Case cases[] = {
        {101, false, false, false, 0xffff, ""},
        {111, true, false, true, 0xffff, "$$&<<note>>&$$"},  // wrapped text kept as it stands
        {113, true, true, true, 0xffff, "$$&<<note>>&$$"},
        {131, true, true, true, 0xffff, "$$&<<note>>&$$"},
        {141, true, true, true, 0x0f0f, "$$&<<note>>&$$"},
        {142, true, true, true, 0x0f0f, "note"},
        {159, true, true, true, 0x0f0f, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        smpart_manager* root = make_model("note");
        const std::string text = as_model_version(
            save_text(root), c.version, {model_test::root_edit(c.version), model_test::smpart_edit(c.version)});
        ENTITY_LIST all;
        const outcome result = restore_text(text, c.version, all);
        ASSERT_TRUE(result.ok()) << result.message();
        auto* back = first_of<smpart_manager>(all);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(get_file_model_version(), c.version);
        EXPECT_EQ(back->get_HistoryManager() != nullptr, c.has_history);
        EXPECT_EQ(back->get_FirstSMPart() != nullptr, c.has_first_part);
        EXPECT_EQ(back->get_Comment(), c.comment);
        EXPECT_EQ(back->get_SnapTypes(), c.snap_types);
        // Files before the group tree get a group manager at fix-up.
        ASSERT_NE(back->get_GroupManager(), nullptr);
        EXPECT_EQ(back->get_GroupManager()->get_GroupName(), "Korvane Group Manager");
        // The head of the part list is found from its tail.
        ASSERT_NE(back->ensure_FirstSMPart(), nullptr);
        // For 101 and 111 the getter gave null above, and it gives a part now because
        // ensure_FirstSMPart has stored the head it found.
        EXPECT_EQ(back->get_FirstSMPart()->get_SMPartName(), "SMpart 1");
    }
}

TEST(ModelRootRecord, CommentMarkersUnwrapFromVersion142)
{
    struct Case {
        std::string stored;
        std::string comment;
    };
    // Without a start marker the text is kept whole, a stray end marker included. With one,
    // whatever lies before it or after the end marker is dropped, and a missing end marker is
    // tolerated.
    const Case cases[] = {
        {"$$&<<abc>>&$$", "abc"},
        {"abc>>&$$", "abc>>&$$"},
        {"$$&<<abc", "abc"},
        {"x$$&<<abc>>&$$y", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        smpart_manager* root = make_model("");
        std::string text = save_text(root);
        // An empty comment is still saved with both markers of five characters, which gives the
        // count of 10 and a fixed piece of text to replace.
        const std::string written = "@10 $$&<<>>&$$";
        // The count has to match the new text or the reader would lose its place in the record:
        // the last case becomes @15 followed by its 15 characters.
        text.replace(text.find(written), written.size(), "@" + std::to_string(c.stored.size()) + " " + c.stored);
        ENTITY_LIST all;
        ASSERT_TRUE(restore_text(text, 159, all).ok());
        EXPECT_EQ(first_of<smpart_manager>(all)->get_Comment(), c.comment);
    }
}

TEST(ModelRootRecord, VersionsTheProgramCannotReadFailTheOpen)
{
    smpart_manager* root = make_model("");
    // 0 and -5 lie below the readable range and 160 is one above it. The failure must name the
    // record type, so that the message shows where the read stopped.
    for (int version : {0, 160, -5}) {
        std::string text = as_model_version(save_text(root), 159, {});
        // The spaces on both sides keep the match to a whole field.
        const std::string needle = " 159 ";
        text.replace(text.find(needle), needle.size(), " " + std::to_string(version) + " ");
        ENTITY_LIST all;
        const outcome result = restore_text(text, 159, all);
        EXPECT_FALSE(result.ok()) << version;
        EXPECT_NE(result.message().find("smpart_manager"), std::string::npos) << result.message();
    }
}

TEST(ModelRootRecord, DanglingPointersFailTheOpen)
{
    smpart_manager* root = make_model("");
    std::string text = save_text(root);
    // The root's last part pointer made to point past the end of the file.
    const auto line = text.find("smpart_manager-");
    const auto at = text.find(" $", text.find(" 159", line));
    // Three characters cover the space, the $ and one digit. If the number were longer, its
    // remaining digits would follow the 99 and only make it larger.
    text.replace(at, 3, " $99");
    ENTITY_LIST all;
    EXPECT_FALSE(restore_text(text, 159, all).ok());
    // A failed restore hands back no entities, not even the records that were read before the bad
    // pointer was resolved.
    EXPECT_EQ(all.iteration_count(), 0);
}

TEST(ModelRoot, PartNamesAndLists)
{
    smpart_manager* root = make_model("");
    // An empty name is not usable, and the next check shows that names are compared without regard
    // to case, since "SMpart 1" is taken.
    EXPECT_FALSE(root->is_NewPartName(""));
    EXPECT_FALSE(root->is_NewPartName("smpART 1"));
    EXPECT_TRUE(root->is_NewPartName("SMpart 3"));

    smpart* first = root->get_FirstSMPart();
    smpart* second = root->get_SMPart();
    // Removing the head must move the head to the second part and clear that part's back link.
    root->remove_SMPart(first);
    EXPECT_EQ(root->get_FirstSMPart(), second);
    EXPECT_EQ(second->get_PreviousSMPart(), nullptr);
    // The second argument is the part to insert after. Placed behind the only remaining part, the
    // first one becomes the tail.
    root->insert_SMPart(first, second);
    EXPECT_EQ(root->get_SMPart(), first);
    root->remove_SMPart(first);
    // A null predecessor means insertion at the front, which restores the original order with
    // links in both directions.
    root->insert_SMPart(first, nullptr);
    EXPECT_EQ(root->get_FirstSMPart(), first);
    EXPECT_EQ(first->get_NextSMPart(), second);
    EXPECT_EQ(second->get_PreviousSMPart(), first);
}

TEST(ViewConfigRecord, RoundTripsAndOlderVersionsTakeDefaults)
{
    struct Case {
        int version;
        bool pipe, flag;
        std::size_t dimensions;
        bool has_title;
        std::size_t extras;
    };
    // view_config tokens: 6-8 links, 9 type, 10 imported, 11 count 1, 12 part,
    // 13 pipe, 14 flag, 15 count 1, 16 dimension (153); 17 has title, 18
    // title (156); 19 count 1, 20 extra (158).
    auto drops = [](int version) {
        // Lists the tokens that a version's record does not have yet. The tests add up: 157 drops
        // 19 and 20, 155 drops 17 to 20, and 152 drops 13 to 20.
        std::vector<int> drop;
        if (version < 153)
            drop.insert(drop.end(), {13, 14, 15, 16});
        if (version < 156)
            drop.insert(drop.end(), {17, 18});
        if (version < 158)
            drop.insert(drop.end(), {19, 20});
        return drop;
    };
    // At 152 the pipe and flag fields are missing and default to true, while the saved view has
    // both false, so a default cannot be mistaken for a stored value.
    const Case cases[] = {
        {152, true, true, 0, false, 0},
        {155, false, false, 1, false, 0},
        {157, false, false, 1, true, 0},
        {159, false, false, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        smpart_manager* root = make_model("");
        view_config* config = nullptr;
        ASSERT_TRUE(api_qvl_create_view_config(&config).ok());
        struct live_view : view_state_source {
            view_state state;
            view_state current_view_state() const override { return state; }
        } view;
        view.state.display_type = 2;
        view.state.show_imported_model = true;
        view.state.viewed_parts = {root->get_FirstSMPart()};
        view.state.show_pipe_model = false;
        view.state.view_flag = false;
        // The dimension entry refers to the second part and the other two lists to the first. Each
        // list has one entry, which keeps the token positions given above valid.
        view.state.dimensions = {root->get_SMPart()};
        view.state.has_frame_title = true;
        view.state.frame_title = "Left window";
        view.state.extra_entities = {root->get_FirstSMPart()};
        config->set_View(&view);
        root->add_ViewConfig(config);

        const std::string text = as_model_version(
            save_text(root), c.version, {{"view_config-", drops(c.version), {}}, model_test::smpart_edit(c.version)});
        ENTITY_LIST all;
        const outcome result = restore_text(text, c.version, all);
        ASSERT_TRUE(result.ok()) << result.message();
        auto* back_root = first_of<smpart_manager>(all);
        view_config* back = back_root->get_ViewConfig();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_Owner(), back_root);
        EXPECT_EQ(back->get_State().display_type, 2);
        EXPECT_TRUE(back->get_State().show_imported_model);
        ASSERT_EQ(back->get_State().viewed_parts.size(), 1u);
        // The pointer must lead to the restored part and not to the one in the model that was
        // saved.
        EXPECT_EQ(back->get_State().viewed_parts[0], back_root->get_FirstSMPart());
        EXPECT_EQ(back->get_State().show_pipe_model, c.pipe);
        EXPECT_EQ(back->get_State().view_flag, c.flag);
        EXPECT_EQ(back->get_State().dimensions.size(), c.dimensions);
        EXPECT_EQ(back->get_State().has_frame_title, c.has_title);
        EXPECT_EQ(back->get_State().frame_title, c.has_title ? "Left window" : "");
        EXPECT_EQ(back->get_State().extra_entities.size(), c.extras);

        back_root->erase_ViewConfigs();
        EXPECT_EQ(back_root->get_ViewConfig(), nullptr);
        back_root->erase_ViewConfigs();  // an empty list does nothing
    }
}

TEST(ViewConfigRecord, NegativeListCountFailsTheOpen)
{
    smpart_manager* root = make_model("");
    view_config* config = nullptr;
    ASSERT_TRUE(api_qvl_create_view_config(&config).ok());
    root->add_ViewConfig(config);
    std::string text = save_text(root);
    auto lines = model_test::lines_of(text);
    for (std::string& line : lines) {
        auto tokens = model_test::record_tokens(line);
        if (tokens.size() > 11 && tokens[1].rfind("view_config-", 0) == 0) {
            // Token 11 is the count of viewed parts. A negative count must be refused before it is
            // used as a number of entries to read.
            tokens[11] = "-3";
            line.clear();
            for (const auto& t : tokens)
                line += t + " ";
            line.pop_back();
        }
    }
    ENTITY_LIST all;
    const outcome result = restore_text(model_test::join_lines(lines), 159, all);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find("view_config"), std::string::npos) << result.message();
}

TEST(ViewConfigs, NewestFirstThroughTheOlderLinks)
{
    smpart_manager* root = make_model("");
    view_config* a = nullptr;
    view_config* b = nullptr;
    ASSERT_TRUE(api_qvl_create_view_config(&a).ok());
    ASSERT_TRUE(api_qvl_create_view_config(&b).ok());
    root->add_ViewConfig(a);
    root->add_ViewConfig(b);
    // The root holds the newest config and the earlier ones hang behind it, so adding a second
    // config must link both directions.
    EXPECT_EQ(root->get_ViewConfig(), b);
    EXPECT_EQ(b->get_Older(), a);
    EXPECT_EQ(a->get_Newer(), b);
    root->remove_ViewConfig(b);
    EXPECT_EQ(root->get_ViewConfig(), a);
    // With the newest config removed, the older one becomes the head and must not keep a link to
    // the removed one.
    EXPECT_EQ(a->get_Newer(), nullptr);
}

}  // namespace
