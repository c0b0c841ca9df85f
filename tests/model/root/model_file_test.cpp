/*
 * Checks opening a complete model, from text or from a file by name, down to the root pointer
 * handed back to the caller. Models are built through the api calls, saved to text, and then
 * edited as text to imitate older versions or damage. Two pieces of process-wide state matter
 * throughout: the file model version, which an open must set from the file, and the whole-model
 * flag, which must be off again afterwards. A refused open must leave the caller's root null and
 * explain itself in the outcome's message.
 */
#include "model/framework/model_version.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Builds the model shared by the tests below. The first part is 2.0 thick and the second 1.0, so a
// check on the thickness also shows that the head of the part list was found and not its tail.
smpart_manager* commented_model_with_two_parts()
{
    smpart_manager* root = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    root->set_Comment("note");
    // 0x0f0f differs from the 0xffff that old versions yield, so a value read from the file can be
    // told from the default.
    root->set_SnapTypes(0x0f0f);
    smpart* part = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Steel").ok());
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    return root;
}

// Saves in the current format first and then reworks the root and part records into the layout of
// the given version, so older files need no stored samples.
std::string text_of_version(int version)
{
    return model_test::as_model_version(model_test::save_text(commented_model_with_two_parts()), version,
                                        {model_test::root_edit(version), model_test::smpart_edit(version)});
}

// The version is read from the file whatever the process held before, on
// both sides of the State (107) and Hidden (146) gates that come before it.
TEST(OpenModel, ReadsTheModelVersionTheFileStates)
{
    struct Case {
        int version;
        int held_before;
        int snap_types;
        std::string comment;
    };
    // Each held_before lies across at least one gate from the file's own version. With 159 held,
    // for example, a 106 text read by the held value would be expected to have State and Hidden
    // fields that it lacks.
    const Case cases[] = {
        {101, 159, 0xffff, ""},     {106, 159, 0xffff, "$$&<<note>>&$$"}, {111, 0, 0xffff, "$$&<<note>>&$$"},
        {145, 101, 0x0f0f, "note"}, {146, 101, 0x0f0f, "note"},           {159, 101, 0x0f0f, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string text = text_of_version(c.version);
        EXPECT_EQ(stated_model_version(text), c.version);
        // Set after the text is built and just before the open, so the version found afterwards
        // must come from the file.
        set_file_model_version(c.held_before);
        smpart_manager* root = nullptr;
        ENTITY_LIST all;
        const outcome result = api_open_model_text(text, root, &all);
        ASSERT_TRUE(result.ok()) << result.message();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(get_file_model_version(), c.version);
        EXPECT_FALSE(get_whole_model_io());
        EXPECT_EQ(root->get_SnapTypes(), c.snap_types);
        EXPECT_EQ(root->get_Comment(), c.comment);
        // The 101 and 111 texts carry no link to the first part, so the head is asked for through
        // ensure_FirstSMPart before the plain getter is used.
        ASSERT_NE(root->ensure_FirstSMPart(), nullptr);
        EXPECT_EQ(root->get_FirstSMPart()->get_SMPartName(), "SMpart 1");
        EXPECT_DOUBLE_EQ(root->get_FirstSMPart()->get_Thickness(), 2.0);
        EXPECT_TRUE(all.contains(root));
    }
}

TEST(OpenModel, TextsWithoutAReadableRootAreRefused)
{
    const std::string current = text_of_version(159);
    std::string too_new = current;
    // The spaces and the $ of the following pointer tie the match to the version field of the root
    // record. The assert comes first because replace would throw on npos.
    const std::string version_field = " 159 $";
    ASSERT_NE(too_new.find(version_field), std::string::npos);
    too_new.replace(too_new.find(version_field), version_field.size(), " 160 $");
    const std::string no_root = "1400 0 1 0\n@7 Korvane 14 ACIS 14.0 NT 24 Sun Dec 13 12:00:00 2026\n1 1e-06 1e-10\n"
                                "-0 smpart-entity_qvl-kvp $-1 -1 0 0 #\nEnd-of-ACIS-data\n";
    for (const std::string& text : {too_new, no_root, std::string("garbage"), std::string()}) {
        // Version 160 gives no stated version here, just like a text without a root, whereas the
        // prescan reports the number it refused.
        EXPECT_EQ(stated_model_version(text), std::nullopt) << text;
        // Starting from a live model shows that a refused open clears the pointer, instead of
        // leaving the caller with the old root.
        smpart_manager* root = commented_model_with_two_parts();
        const outcome result = api_open_model_text(text, root);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(root, nullptr);
    }
}

// A model whose lists loop reads record by record but is refused as a whole,
// and nothing of it stays.
TEST(OpenModel, AModelFailingTheStructureCheckIsRefused)
{
    std::string text = model_test::save_text(commented_model_with_two_parts());
    auto lines = model_test::lines_of(text);
    for (std::string& line : lines) {
        auto tokens = model_test::record_tokens(line);
        // The hyphen in the prefix keeps smpart_manager records out, and the size test guards the
        // access to token 7.
        if (tokens.size() <= 7 || tokens[1].rfind("smpart-", 0) != 0)
            continue;
        // Dropping the minus sign turns the record's own number into a pointer to it: record -3
        // gets the link $3.
        tokens[7] = "$" + tokens[0].substr(1);  // each part's next part is itself
        line.clear();
        for (const std::string& token : tokens)
            line += token + " ";
        // Takes off the space that the loop added after the last token.
        line.pop_back();
    }
    text = model_test::join_lines(lines);
    smpart_manager* root = nullptr;
    const outcome result = api_open_model_text(text, root);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find("part list"), std::string::npos) << result.message();
    // The refusal names the line of the record at fault, as a read does.
    EXPECT_NE(result.message().find("line "), std::string::npos) << result.message();
    EXPECT_EQ(root, nullptr);
    // The flag must be cleared on the failing path too, or it would still be set for whatever the
    // process reads next.
    EXPECT_FALSE(get_whole_model_io());
}

// Models broken by one link or a cut: each is refused with the line at
// fault, and the read ends by itself.
TEST(OpenModel, BrokenModelsAreRefusedNamingTheLine)
{
    smpart_manager* one_part_root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&one_part_root).ok());
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(one_part_root, &part, 1.0, 1.0, "").ok());
    const std::string one_part = model_test::save_text(one_part_root);
    const std::string two_parts = model_test::save_text(commented_model_with_two_parts());
    // Token 7 of a part's record is its next part, 8 its previous one.
    const auto with_part_link = [](const std::string& text, std::size_t token, bool to_itself) {
        auto lines = model_test::lines_of(text);
        for (std::string& line : lines) {
            auto tokens = model_test::record_tokens(line);
            if (tokens.size() <= token || tokens[1].rfind("smpart-", 0) != 0)
                continue;
            tokens[token] = to_itself ? "$" + tokens[0].substr(1) : "$-1";
            line.clear();
            for (const std::string& t : tokens)
                line += t + " ";
            line.pop_back();
            break;  // the first part only
        }
        return model_test::join_lines(lines);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* complaint;
    };
    // A one-part list covers the case where the same part is head and tail. The cut text keeps its
    // records whole and loses just the end marker, so the complaint must be about the ending and
    // not about a record.
    const Case cases[] = {
        {"the only part is its own next", with_part_link(one_part, 7, true), "part list"},
        {"the only part is its own previous", with_part_link(one_part, 8, true), "part list"},
        {"the first part is its own next", with_part_link(two_parts, 7, true), "part list"},
        {"cut before the end marker", two_parts.substr(0, two_parts.find("End-of-ACIS-data")),
         "file ends without End-of-ACIS-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        smpart_manager* root = nullptr;
        const outcome result = api_open_model_text(c.text, root);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(root, nullptr);
        EXPECT_NE(result.message().find(c.complaint), std::string::npos) << result.message();
        EXPECT_NE(result.message().find("line "), std::string::npos) << result.message();
    }
}

TEST(OpenModel, OpensAFileByName)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "korvane_open_model_test.sat";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is opened. Binary mode keeps the line ends as they are in the text.
    std::ofstream(file, std::ios::binary) << text_of_version(150);
    set_file_model_version(0);
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_open_model(file.string(), root).ok());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(get_file_model_version(), 150);
    std::filesystem::remove(file);
    // root still points at the model from the first open, so this also checks that a missing file
    // resets it to null.
    EXPECT_FALSE(api_open_model(file.string(), root).ok());
    EXPECT_EQ(root, nullptr);
}

}  // namespace
