#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/model_check.h"
#include "model/root/register_model_classes.h"
#include "platform/kernel/entity/restore_def.h"
#include "platform/kernel/sat/sat_file.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A model with two parts, features, a group and some history.
smpart_manager* two_part_model_with_history()
{
    smpart_manager* root = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    for (int i = 0; i < 2; ++i) {
        smpart* part = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        root->get_GroupManager()->add_Feature(new feature(part, "A"));
        new feature(part, "B");
    }
    group* g = nullptr;
    EXPECT_TRUE(api_qvl_create_group("G", &g).ok());
    root->get_GroupManager()->add_SubGroup(g);
    record_delta_state_event();
    record_change_double_event(root->get_FirstSMPart(), PARAMETER_THICKNESS, 1.0, 2.0);
    return root;
}

// Sets token `index` of every record of the class to what `value` gives.
std::string edit_records(const std::string& text, const std::string& chain_prefix, int index,
                         const std::function<std::string(const std::vector<std::string>&, int nth)>& value)
{
    auto lines = model_test::lines_of(text);
    int nth = 0;
    std::vector<std::string> numbers;
    for (const std::string& line : lines) {
        auto tokens = model_test::record_tokens(line);
        if (tokens.size() > 1 && tokens[1].rfind(chain_prefix, 0) == 0)
            numbers.push_back("$" + tokens[0].substr(1));
    }
    for (std::string& line : lines) {
        auto tokens = model_test::record_tokens(line);
        if (tokens.size() <= static_cast<std::size_t>(index) || tokens[1].rfind(chain_prefix, 0) != 0)
            continue;
        tokens[static_cast<std::size_t>(index)] = value(numbers, nth++);
        line.clear();
        for (const auto& t : tokens)
            line += t + " ";
        line.pop_back();
    }
    return model_test::join_lines(lines);
}

// Reads the text as the model file reader does, with its report of lines.
outcome read_as_model(const std::string& text, sat_restore_report& report)
{
    set_file_model_version(159);
    set_whole_model_io(true);
    ENTITY_LIST top;
    const outcome read = api_restore_entity_list_from_text(text, top, &report);
    set_whole_model_io(false);
    return read;
}

TEST(ModelCheck, SoundModelsPass)
{
    smpart_manager* root = two_part_model_with_history();
    EXPECT_TRUE(check_model_structure(root).ok());
    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(model_test::save_text(root), 159, all).ok());
    EXPECT_TRUE(check_model_structure(model_test::first_of<smpart_manager>(all)).ok());
    EXPECT_TRUE(check_model_structure(nullptr).ok());
}

TEST(ModelCheck, LoopsAndCrossedLinksAreRefused)
{
    struct Case {
        const char* name;
        std::string chain_prefix;
        int token;
        std::function<std::string(const std::vector<std::string>&, int)> value;
        const char* complaint;
    };
    const Case cases[] = {
        // Every part's next link leads to the first part record, itself included.
        {"part loop", "smpart-", 7, [](const std::vector<std::string>& n, int) { return n[0]; }, "part list"},
        // Both parts claim no previous part.
        {"part back link", "smpart-", 8, [](const std::vector<std::string>&, int) { return std::string("$-1"); },
         "part list"},
        // Every feature's next link leads to the first feature read.
        {"feature loop", "feature-", 8, [](const std::vector<std::string>& n, int) { return n[0]; }, "features"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            edit_records(model_test::save_text(two_part_model_with_history()), c.chain_prefix, c.token, c.value);
        ENTITY_LIST all;
        const outcome read = model_test::restore_text(text, 159, all);
        ASSERT_TRUE(read.ok()) << read.message();  // each pointer is valid on its own
        const outcome checked = check_model_structure(model_test::first_of<smpart_manager>(all));
        EXPECT_FALSE(checked.ok());
        EXPECT_NE(checked.message().find(c.complaint), std::string::npos) << checked.message();
    }
}

// Given the read's report, a refusal also names the line of the record it
// stops at: here the first part, met again at the end of the loop.
TEST(ModelCheck, WithTheReadsReportARefusalNamesTheRecordsLine)
{
    const std::string text = edit_records(model_test::save_text(two_part_model_with_history()), "smpart-", 7,
                                          [](const std::vector<std::string>& n, int) { return n[0]; });
    sat_restore_report report;
    const outcome read = read_as_model(text, report);
    ASSERT_TRUE(read.ok()) << read.message();
    ASSERT_EQ(report.lines.size(), static_cast<std::size_t>(report.all.iteration_count()));
    const outcome checked = check_model_structure(model_test::first_of<smpart_manager>(report.all), &report);
    ASSERT_FALSE(checked.ok());
    const std::string& message = checked.message();
    const auto at = message.find("line ");
    ASSERT_NE(at, std::string::npos) << message;
    const int line = std::stoi(message.substr(at + 5));
    EXPECT_NE(message.find(": part list: smpart met twice"), std::string::npos) << message;
    const auto lines = model_test::lines_of(text);
    ASSERT_LE(line, static_cast<int>(lines.size()));
    const auto tokens = model_test::record_tokens(lines[static_cast<std::size_t>(line - 1)]);
    ASSERT_GT(tokens.size(), 1u);
    EXPECT_EQ(tokens[1].rfind("smpart-", 0), 0u) << "the line holds the part's record";
}

// The text of a one-part model whose part record's empty links name the
// part itself: all of them, or only its coordinate-system link (the one link
// of the part that may name an entity of any kind).
std::string part_naming_itself(bool every_empty_link, std::size_t& part_line)
{
    smpart_manager* root = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* part = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    if (!every_empty_link)
        part->set_PartCoordinateSystem3D(part);
    auto lines = model_test::lines_of(model_test::save_text(root));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto tokens = model_test::record_tokens(lines[i]);
        if (tokens.size() < 2 || tokens[1].rfind("smpart-", 0) != 0)
            continue;
        part_line = i + 1;
        const std::string itself = "$" + tokens[0].substr(1);
        // The attribute link (token 2) stays: it is no link of the part's own.
        for (std::size_t t = 3; t < tokens.size() && every_empty_link; ++t)
            if (tokens[t] == "$-1")
                tokens[t] = itself;
        lines[i].clear();
        for (const auto& token : tokens)
            lines[i] += token + " ";
        lines[i].pop_back();
    }
    return model_test::join_lines(lines);
}

// A part whose links name the part itself (a loop in its own record) is
// refused, naming the part's record, whether the read or the check comes
// upon it first; a part standing as its own coordinate system would
// otherwise open as a plain document without a word.
TEST(ModelCheck, APartWhoseEmptyLinksNameItselfIsRefused)
{
    for (const bool every_empty_link : {true, false}) {
        SCOPED_TRACE(every_empty_link);
        std::size_t part_line = 0;
        const std::string text = part_naming_itself(every_empty_link, part_line);
        ASSERT_NE(part_line, 0u);
        sat_restore_report report;
        const outcome read = read_as_model(text, report);
        outcome refused = read;
        if (read.ok())
            refused = check_model_structure(model_test::first_of<smpart_manager>(report.all), &report);
        ASSERT_FALSE(refused.ok()) << text;
        EXPECT_NE(refused.message().find("line " + std::to_string(part_line) + ": "), std::string::npos)
            << refused.message();
        EXPECT_NE(refused.message().find("smpart"), std::string::npos) << refused.message();
    }
}

}  // namespace

namespace {

TEST(ModelRegistration, EveryClassRestoresByItsTypeChain)
{
    register_model_classes();
    for (const char* chain : {"smpart_manager-entity_qvl-kvp", "view_config-entity_qvl-kvp", "smpart-entity_qvl-kvp",
                              "feature-design_entity-entity_qvl-kvp", "group_manager-group-entity_qvl-kvp",
                              "history_manager-entity_qvl-kvp", "delta_state_event-event_qvl-entity_qvl-kvp",
                              "update_vertex_reference_event-change_value_event-event_qvl-entity_qvl-kvp",
                              "move_entity_event-event_qvl-entity_qvl-kvp"})
        EXPECT_NE(find_restore_def(chain), nullptr) << chain;
}

}  // namespace
