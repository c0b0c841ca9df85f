#include "ordinary_user.h"
#include "unique_temp_folder.h"
#include "shell/document/document.h"
#include "shell/document/save_comment_editor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/framework/active_model_root.h"
#include "model/framework/model_version.h"
#include "model/groups/tree_edits.h"
#include "model/history/history_manager.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"

namespace {

std::string read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocumentFiles : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_document_test");
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    void SetUp() override
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return folder_ / name;
    }
};

TEST(NewDocumentPath, FolderOfTheLastSaveAndNumbering)
{
    const std::filesystem::path folder = unique_temp_folder("korvane_new_doc_test");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string last = (folder / "Box.krv").string();
    EXPECT_EQ(new_document_path(last, "Korvane1"), folder / "Korvane1.krv");
    std::ofstream(folder / "Korvane1.krv") << "x";
    EXPECT_EQ(new_document_path(last, "Korvane1"), folder / "Korvane2.krv");  // numbered from 1, first free
    std::ofstream(folder / "Korvane2.krv") << "x";
    EXPECT_EQ(new_document_path(last, "Korvane1"), folder / "Korvane3.krv");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(new_document_path("", "Korvane1"), "Korvane1.krv");
    EXPECT_EQ(new_document_path("Box", "Korvane1"), "Korvane1.krv");
    EXPECT_EQ(new_document_path("Box.krv", "Korvane1"), "Korvane1.krv");
}

TEST_F(DocumentFiles, SavedModelOpensUnmodified)
{
    CPlakenorDoc made;
    ASSERT_TRUE(made.OnNewDocument("Korvane1"));
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(made.root(), &part, 2.0, 3.0, "Steel").ok());
    const std::filesystem::path path = folder_ / "Box.krv";
    ASSERT_TRUE(made.OnSaveDocument(path));
    EXPECT_EQ(made.path_name(), path);
    EXPECT_FALSE(made.is_modified());
    EXPECT_EQ(services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastSaveAsFile", ""),
              path.string());

    const std::string before = read(path);
    CPlakenorDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path)) << messages_->calls().front().text;
    ASSERT_NE(opened.root(), nullptr);
    EXPECT_NE(opened.root()->get_FirstSMPart(), nullptr);
    EXPECT_FALSE(opened.is_modified());
    EXPECT_EQ(opened.title(), "Box");
    EXPECT_EQ(read(path), before);  // opening never writes the file
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

// What the user types into Document Properties at the save is what the
// file keeps, and only if the save succeeds; without an editor installed
// the save asks nothing.
TEST_F(DocumentFiles, TheCommentGivenBeforeTheSaveIsTheOneTheFileKeeps)
{
    struct TypesAComment : shell::SaveCommentEditor {
        int asked = 0;
        bool before_save(smpart_manager& root) override
        {
            ++asked;
            root.set_Comment(root.get_Comment() + ", revision B");
            return true;
        }
    } editor;
    CPlakenorDoc made;
    ASSERT_TRUE(made.OnNewDocument("Korvane1"));
    made.root()->set_Comment("Bracket");
    const bool marked = made.is_modified();
    {
        ScopedNeighbour<shell::SaveCommentEditor> installed{&editor};
        // A save that fails takes its comment back: the model holds nothing
        // the document's mark does not account for.
        EXPECT_FALSE(made.OnSaveDocument(folder_ / "no such folder" / "Bracket.krv"));
        EXPECT_EQ(made.root()->get_Comment(), "Bracket");
        EXPECT_EQ(made.is_modified(), marked);
        ASSERT_TRUE(made.OnSaveDocument(folder_ / "Bracket.krv"));
    }
    EXPECT_EQ(editor.asked, 2);
    ASSERT_TRUE(made.OnSaveDocument(folder_ / "Plain.krv"));
    EXPECT_EQ(editor.asked, 2);

    CPlakenorDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(folder_ / "Bracket.krv"));
    EXPECT_EQ(opened.root()->get_Comment(), "Bracket, revision B");
}

TEST_F(DocumentFiles, FailedOpenSaysWhyAndLeavesNoDocument)
{
    const std::filesystem::path paths[] = {
        folder_ / "missing.krv",
        write("truncated.krv", "700 0 1 0\n@7 Korvane\n1 1e-06 1e-10\nsmpart_manager-entity_qvl-kvp $-1 $3 159"),
        write("empty.krv", ""),
        write("garbage.sat", "this is no SAT file\n"),
        write("part.dxf", "0\nSECTION\n"),
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.string());
        messages_->clear();
        CPlakenorDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.root(), nullptr);
        EXPECT_TRUE(doc.path_name().empty());
        ASSERT_EQ(messages_->message_box_count(), 1u);
        EXPECT_NE(messages_->message_boxes().front().text.find(path.string()), std::string::npos);
    }
}

TEST_F(DocumentFiles, FailedSaveKeepsTheOldFileAndName)
{
    CPlakenorDoc doc;
    ASSERT_TRUE(doc.OnNewDocument("Korvane1"));
    const std::filesystem::path good = folder_ / "Kept.krv";
    ASSERT_TRUE(doc.OnSaveDocument(good));
    const std::string before = read(good);
    write("blocker", "a file where a folder should be");
    doc.set_modified(true);
    // A kind of file that is not saved has no further cause; a folder that
    // cannot hold the file names the file and why after the message.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder_ / "Kept.dxf", "File Save Failed."},
        {folder_ / "blocker" / "Kept.krv", "File Save Failed.\n" + (folder_ / "blocker" / "Kept.krv").string() +
                                               " cannot be saved: a part of " + (folder_ / "blocker").string() +
                                               " is a file, not a folder."},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.string());
        messages_->clear();
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(doc.path_name(), good);
        EXPECT_TRUE(doc.is_modified());
        ASSERT_EQ(messages_->message_box_count(), 1u);
        const std::string text = messages_->message_boxes().front().text;
        if (expected == "File Save Failed.") {
            EXPECT_EQ(text, expected);
        } else {
            EXPECT_EQ(text.rfind("File Save Failed.\n", 0), 0u) << text;
            EXPECT_NE(text.find(expected.substr(expected.find('\n') + 1)), std::string::npos) << text;
        }
    }
    EXPECT_EQ(read(good), before);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Kept.dxf"));
    // Only the good file is left: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
}

// A folder whose permissions forbid writing says so after the message. Permissions do not stop root, so run as root the save is
// made by a child process that has given up root for an ordinary user.
TEST_F(DocumentFiles, ASaveIntoAReadOnlyFolderSaysWhy)
{
    const std::filesystem::path locked = folder_ / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const auto save_message = [&]() -> std::string {
        CPlakenorDoc doc;
        if (!doc.OnNewDocument("Korvane1"))
            return "no new document";
        messages_->clear();
        if (doc.OnSaveDocument(locked / "Bracket.krv"))
            return "saved";
        return messages_->message_box_count() == 1 ? messages_->message_boxes().front().text : "no message";
    };
    const std::string text = test_support::answer_as_ordinary_user(save_message);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(text.rfind("File Save Failed.\n", 0), 0u) << text;
    EXPECT_NE(text.find((locked / "Bracket.krv").string() + " cannot be saved: you may not write in the folder " +
                        locked.string() + "."),
              std::string::npos)
        << text;
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(DocumentFiles, InchSatIsScaledToMillimetres)
{
    BODY* cube = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), cube).ok());
    ENTITY_LIST list;
    list.add(cube);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    cube->lose();
    // The third line states millimetres per unit.
    const std::size_t third = text.find('\n', text.find('\n') + 1) + 1;
    text.replace(third, text.find(' ', third) - third, "25.4");

    CPlakenorDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(write("inch.sat", text)));
    ASSERT_EQ(doc.imported_bodies().size(), 1u);
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(doc.imported_bodies().front(), volume).ok());
    EXPECT_NEAR(volume, 16387.064, 1e-3);
    EXPECT_DOUBLE_EQ(doc.import_scale(), 25.4);
    EXPECT_FALSE(doc.is_modified());
    EXPECT_NE(doc.root(), nullptr);
}

// The mark stands for what a save would keep: a step recorded in the
// model's history since the save, or a change that records none (the
// comment). An undo back to the saved step makes the document clean again, a
// redo marks it again; a new step after the undo marks it though the
// history holds as many steps as when it was saved; a failed save leaves
// the mark and the saved step where they were.
TEST_F(DocumentFiles, TheMarkFollowsTheHistorysStepSinceTheSaveAndTheChangesNoStepRecords)
{
    CPlakenorDoc doc;
    ASSERT_TRUE(doc.OnNewDocument("Korvane1"));
    // The steps are recorded in the active model's history.
    struct DocumentRoot : ActiveModelRoot {
        entity_qvl* root = nullptr;
        entity_qvl* find() override { return root; }
    } active;
    active.root = doc.root();
    const ScopedNeighbour<ActiveModelRoot> installed(&active);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(doc.root(), &part, 2.0, 3.0, "Steel").ok());
    ASSERT_TRUE(rename_in_tree(part, "Saved"));
    ASSERT_TRUE(doc.OnSaveDocument(folder_ / "Steps.krv"));
    EXPECT_FALSE(doc.is_modified());
    history_manager* history = doc.root()->get_HistoryManager();
    ASSERT_NE(history, nullptr);

    ASSERT_TRUE(rename_in_tree(part, "Renamed"));
    EXPECT_TRUE(doc.is_modified());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(doc.is_modified()) << "back at the saved step";
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(doc.is_modified());
    ASSERT_TRUE(history->undo_last_group());
    ASSERT_TRUE(rename_in_tree(part, "Other"));
    EXPECT_TRUE(doc.is_modified()) << "a new step in place of the undone one";
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(doc.is_modified());

    // The comment: no step, yet the file keeps it.
    doc.root()->set_Comment("for the rack");
    doc.set_modified(true);
    EXPECT_TRUE(doc.is_modified());
    ASSERT_TRUE(history->redo_last_group());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_TRUE(doc.is_modified()) << "no undo takes a comment back";
    EXPECT_FALSE(doc.OnSaveDocument(folder_ / "Steps.dxf"));
    EXPECT_TRUE(doc.is_modified()) << "a failed save keeps the mark";
    ASSERT_TRUE(doc.OnSaveDocument(folder_ / "Steps.krv"));
    EXPECT_FALSE(doc.is_modified());
    // Regenerating, as a read does, records nothing.
    doc.root()->regenerate(nullptr);
    EXPECT_FALSE(doc.is_modified());
}

TEST_F(DocumentFiles, ModelReadIntoAnOpenDocumentMovesItsPartsIn)
{
    CPlakenorDoc other;
    ASSERT_TRUE(other.OnNewDocument("Korvane1"));
    smpart* theirs = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(other.root(), &theirs, 2.0, 3.0, "Steel").ok());
    ASSERT_TRUE(other.OnSaveDocument(folder_ / "Other.krv"));

    CPlakenorDoc doc;
    ASSERT_TRUE(doc.OnNewDocument("Korvane2"));
    smpart_manager* root = doc.root();
    smpart* own = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &own, 1.0, 1.0, "").ok());
    ASSERT_TRUE(doc.OnOpenDocument(folder_ / "Other.krv"));
    EXPECT_EQ(doc.root(), root);
    EXPECT_EQ(root->get_FirstSMPart(), own);
    ASSERT_NE(own->get_NextSMPart(), nullptr);
    EXPECT_EQ(own->get_NextSMPart()->get_NextSMPart(), nullptr);
    EXPECT_TRUE(doc.is_modified());
}

}  // namespace

namespace {

// A plain SAT file (no model root, so no model version) whose body carries
// the model's own attributes, as a body copied out of a model does: they
// are read as the current model writes them, whatever file came before.
TEST_F(DocumentFiles, PlainSatWithModelAttributesOpens)
{
    BODY* cube = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 10, 10), cube).ok());
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(cube, edges).ok());
    new edgemap(edges[0], static_cast<EDGE*>(edges[1]), 3, 1);
    ENTITY_LIST list;
    list.add(cube);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    cube->lose();

    set_file_model_version(100);  // an older model was read before
    CPlakenorDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(write("mapped.sat", text)));
    ASSERT_EQ(doc.imported_bodies().size(), 1u);
    ENTITY_LIST read_edges;
    ASSERT_TRUE(api_get_edges(doc.imported_bodies().front(), read_edges).ok());
    int mapped = 0;
    for (ENTITY* e : read_edges)
        if (const edgemap* map = find_edgemap(e)) {
            ++mapped;
            EXPECT_EQ(map->get_GenerationCounter(), 3);
        }
    EXPECT_EQ(mapped, 1);
}

}  // namespace
