#pragma once

// Shared by the model's test programs: an active model for the recorders,
// saving to and reading from SAT text, and old-version records made from
// current ones.

#include "model/framework/active_model_root.h"
#include "model/framework/model_version.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace model_test {

// Makes root the active model root for the scope (none restores none).
class active_root {
public:
    explicit active_root(smpart_manager* root)
    {
        current() = root;
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return current(); });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    }
    ~active_root()
    {
        current() = nullptr;
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
    }
    active_root(const active_root&) = delete;
    active_root& operator=(const active_root&) = delete;

private:
    static smpart_manager*& current()
    {
        static smpart_manager* root = nullptr;
        return root;
    }
};

inline std::string save_text(ENTITY* top)
{
    ENTITY_LIST list;
    list.add(top);
    std::string text;
    const outcome result = api_save_entity_list_to_text(list, text);
    EXPECT_TRUE(result.ok()) << result.message();
    return text;
}

// A saved text without its header's second line, which holds the save
// date: two saves a second apart compare equal.
inline std::string without_save_date(std::string text)
{
    const std::size_t first_end = text.find('\n');
    const std::size_t second_end = first_end == std::string::npos ? first_end : text.find('\n', first_end + 1);
    if (second_end != std::string::npos)
        text.erase(first_end + 1, second_end - first_end);
    return text;
}

inline std::string save_text_undated(ENTITY* top) { return without_save_date(save_text(top)); }

// Reads text as a model file of the given model version; the restored
// entities in file order go to all.
inline outcome restore_text(const std::string& text, int model_version, ENTITY_LIST& all)
{
    set_file_model_version(model_version);
    set_whole_model_io(true);
    ENTITY_LIST top;
    sat_restore_report report;
    outcome result = api_restore_entity_list_from_text(text, top, &report);
    set_whole_model_io(false);
    if (result.ok())
        all = report.all;
    return result;
}

template <class T>
T* first_of(const ENTITY_LIST& all)
{
    for (ENTITY* e : all) {
        if (auto* t = dynamic_cast<T*>(e); t != nullptr && std::string(e->type_name()) == std::string(T{}.type_name()))
            return t;
    }
    return nullptr;
}

// The lines of a SAT text.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string join_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The tokens of one record line; a counted string "@n text" is one token.
inline std::vector<std::string> record_tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = line.find(' ', i);
        if (end == std::string::npos)
            end = line.size();
        std::string token = line.substr(i, end - i);
        if (token.size() > 1 && token[0] == '@') {
            const std::size_t length = std::stoul(token.substr(1));
            token = line.substr(i, end - i + 1 + length);
            end = i + token.size();
        }
        tokens.push_back(token);
        i = end;
    }
    return tokens;
}

// How one class's record differs in an older file: tokens (indices into the
// current record line, counting the record number as 0) that the old record
// lacks, and tokens it has in addition, inserted before the given index.
struct record_edit {
    std::string chain_prefix;  // e.g. "smpart-"
    std::vector<int> drop;
    std::vector<std::pair<int, std::string>> insert;
};

// The text as an older model version would have written it: every record
// loses the entity_qvl fields that version lacks (State below 107, Hidden
// below 146), the model root states the version, and each edit applies to
// the records of its class.
inline std::string as_model_version(const std::string& text, int version, const std::vector<record_edit>& edits)
{
    std::vector<std::string> lines = lines_of(text);
    for (std::string& line : lines) {
        std::vector<std::string> tokens = record_tokens(line);
        if (tokens.size() < 6 || tokens[0].empty() || tokens[0][0] != '-')
            continue;
        std::vector<int> drop;
        std::vector<std::pair<int, std::string>> insert;
        if (version < 146)
            drop.push_back(5);
        if (version < 107)
            drop.push_back(4);
        if (tokens[1].rfind("smpart_manager-", 0) == 0)
            tokens[6] = std::to_string(version);
        // Groups: the last sub group follows the members from version 118.
        const bool is_group = tokens[1].rfind("group-", 0) == 0 || tokens[1].rfind("group_manager-", 0) == 0;
        if (is_group && version < 118)
            drop.push_back(13 + std::stoi(tokens[12]));
        for (const record_edit& edit : edits) {
            if (tokens[1].rfind(edit.chain_prefix, 0) != 0)
                continue;
            drop.insert(drop.end(), edit.drop.begin(), edit.drop.end());
            insert.insert(insert.end(), edit.insert.begin(), edit.insert.end());
        }
        std::string rebuilt;
        for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
            for (const auto& [at, token] : insert)
                if (at == i)
                    rebuilt += token + " ";
            if (std::find(drop.begin(), drop.end(), i) == drop.end())
                rebuilt += tokens[static_cast<std::size_t>(i)] + " ";
        }
        rebuilt.pop_back();
        line = rebuilt;
    }
    return join_lines(lines);
}

// smpart_manager record tokens: 6 version, 7 last part, 8 last own feature,
// 9 first own feature, 10 newest view (101), 11 comment (102), 12 history
// (111), 13 first part (112), 14 group manager (114), 15 snap types (132),
// 16 reference dimensions (136).
inline record_edit root_edit(int version)
{
    record_edit edit{"smpart_manager-", {}, {}};
    const std::pair<int, int> gates[] = {{10, 101}, {11, 102}, {12, 111}, {13, 112}, {14, 114}, {15, 132}, {16, 136}};
    for (const auto& [token, gate] : gates)
        if (version < gate)
            edit.drop.push_back(token);
    return edit;
}

// How an smpart record of an older version differs. Tokens: 6-10 links,
// 11 thickness, 12 inner radius, 13 name, 14-45 the two transforms, 46-53
// from 102, 54 coordinate system (124), 55-56 gap and angle (125), 57-59
// flags (126), 60 ExtraFlag (155), 61 material (158); below 114 one dropped
// pointer follows the links.
inline record_edit smpart_edit(int version)
{
    record_edit edit{"smpart-", {}, {}};
    const std::pair<int, int> gates[] = {{54, 124}, {55, 125}, {56, 125}, {57, 126},
                                         {58, 126}, {59, 126}, {60, 155}, {61, 158}};
    if (version < 102)
        for (int i = 46; i <= 53; ++i)
            edit.drop.push_back(i);
    for (const auto& [token, gate] : gates)
        if (version < gate)
            edit.drop.push_back(token);
    if (version < 114)
        edit.insert.push_back({11, "$-1"});
    return edit;
}

// design_entity and feature records: 6 group owner (113); then part, next,
// previous (7-9), name 10, first snap point 11 (109), last snap point 12
// (118). Below 113 the group owner moves behind the links; below 107 an
// integer for state bit 0 follows it.
inline record_edit feature_edit(int version, const std::string& group_owner = "$-1",
                                const std::string& state_bit0 = "0")
{
    record_edit edit{"feature-", {}, {}};
    if (version < 113) {
        edit.drop.push_back(6);
        edit.insert.push_back({10, group_owner});
    }
    if (version < 107)
        edit.insert.push_back({10, state_bit0});
    if (version < 109)
        edit.drop.push_back(11);
    if (version < 118)
        edit.drop.push_back(12);
    return edit;
}

}  // namespace model_test
