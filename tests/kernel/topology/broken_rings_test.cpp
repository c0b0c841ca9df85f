// Files whose lists or rings do not end where the format says are refused
// with the line of the record that owns them, and a body whose rings were
// broken in memory is still walked and deleted in finite time.

#include "sat_test_support.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"

#include <vector>

namespace {

// The six-faced block: records -k sit on line k + 4.
std::string block_text() { return read_file_text(std::string(BREP_TEST_DATA) + "/block_700.sat"); }

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Token `field` of record -`record` (0 is the record number) set to value.
std::string with_field(const std::string& text, int record, int field, const std::string& value)
{
    std::vector<std::string> lines = text_lines(text);
    std::string& line = lines.at(static_cast<std::size_t>(record + 4 - 1));
    std::size_t at = 0;
    for (int i = 0; i < field; ++i)
        at = line.find(' ', at) + 1;
    const std::size_t end = line.find(' ', at);
    line.replace(at, end - at, value);
    return joined_lines(lines);
}

// The type word of the given records replaced (which may hold NUL bytes).
std::string with_type(const std::string& text, std::initializer_list<int> records, const std::string& type)
{
    std::vector<std::string> lines = text_lines(text);
    for (const int record : records) {
        std::string& line = lines.at(static_cast<std::size_t>(record + 4 - 1));
        const std::size_t at = line.find(' ') + 1;
        line.replace(at, line.find(' ', at) - at, type);
    }
    return joined_lines(lines);
}

std::string without_end_marker(const std::string& text) { return text.substr(0, text.find("End-of-ACIS-data")); }

struct broken_file {
    const char* name;
    std::string text;
    const char* where;  // "line N:" of the record the message names
    const char* what;
};

TEST(BrokenRings, FilesWhoseListsOrRingsDoNotEndAreRefusedNamingTheLine)
{
    const std::string good = block_text();
    // Token 0 is the record number, 1 the type, 2-4 the attribute, tag and
    // pattern fields: 5 is next, 7 a coedge's partner.
    const broken_file cases[] = {
        {"last face leads to the second", with_field(good, 9, 5, "$5"), "line 6:", "the face list does not end"},
        {"last face leads to the first", with_field(good, 9, 5, "$4"), "line 6:", "the face list does not end"},
        {"lump is its own next", with_field(good, 1, 5, "$1"), "line 4:", "the lump list does not end"},
        {"loop is its own next", with_field(good, 10, 5, "$10"), "line 8:", "the loop list does not end"},
        {"coedge is its own next", with_field(good, 23, 5, "$23"),
         "line 14:", "the coedge ring of the loop does not close"},
        {"coedge ring closes on its second", with_field(good, 25, 5, "$23"),
         "line 14:", "the coedge ring of the loop does not close"},
        {"first coedge is its own next", with_field(good, 22, 5, "$22"),
         "line 14:", "the coedges of the loop are not linked both ways"},
        {"partner is itself", with_field(good, 41, 7, "$41"), "line 26:", "the partner ring of the coedge"},
        {"NUL bytes in face type names", with_type(good, {5, 6, 7}, std::string("fa\0e", 4)),
         "line 8:", "of unknown type \"fa\\x00e\": the body would open without it"},
        {"cut before the end marker", without_end_marker(good), "line 90:", "file ends without End-of-ACIS-data"},
        {"counted and cut before the end marker", "700 86 1 0" + without_end_marker(good).substr(good.find('\n')),
         "line 90:", "file ends without End-of-ACIS-data"},
    };
    for (const broken_file& c : cases) {
        SCOPED_TRACE(c.name);
        ENTITY_LIST top;
        const outcome r = api_restore_entity_list_from_text(c.text, top);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error_number(), SAT_BAD_DATA);
        EXPECT_NE(r.message().find(std::string(": ") + c.where), std::string::npos) << r.message();
        EXPECT_NE(r.message().find(c.what), std::string::npos) << r.message();
        EXPECT_EQ(top.iteration_count(), 0);
    }
    ENTITY_LIST top;
    const outcome r = api_restore_entity_list_from_text(good, top);
    EXPECT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(top.iteration_count(), 1);
    EXPECT_TRUE(api_del_entity(top[0]).ok());
}

struct chain_node {
    chain_node* link = nullptr;
    chain_node* next() const { return link; }
};

TEST(BrokenRings, TheShapeOfAChainIsFoundWithoutTrustingItsLinks)
{
    struct shape_case {
        const char* name;
        std::vector<int> links;  // member i leads to links[i], -1 for none
        chain_end end;
        long long members;
    };
    const shape_case cases[] = {
        {"open", {1, 2, -1}, chain_end::open, 3},
        {"ring", {1, 2, 3, 0}, chain_end::closed, 4},
        {"ring of one", {0}, chain_end::closed, 1},
        {"free end of a wire", {1, 2, 2}, chain_end::self_linked, 3},
        {"closes on the second", {1, 2, 3, 4, 5, 1}, chain_end::broken, 6},
        {"closes on the fifth", {1, 2, 3, 4, 5, 6, 4}, chain_end::broken, 7},
    };
    for (const shape_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<chain_node> nodes(c.links.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
            nodes[i].link = c.links[i] >= 0 ? &nodes[static_cast<std::size_t>(c.links[i])] : nullptr;
        const chain_shape shape = shape_of_chain(&nodes[0]);
        EXPECT_EQ(shape.end, c.end);
        EXPECT_EQ(shape.members, c.members);
        std::vector<chain_node*> visited;
        for_each_in_ring(&nodes[0], [&](chain_node* n) { visited.push_back(n); });
        ASSERT_EQ(visited.size(), static_cast<std::size_t>(c.members));
        for (std::size_t i = 0; i < visited.size(); ++i)
            for (std::size_t j = i + 1; j < visited.size(); ++j)
                EXPECT_NE(visited[i], visited[j]) << "each member is visited once";
    }
}

// A body broken in memory (the last face leading back to the second, a
// coedge its own next) is deleted without walking a ring for ever.
TEST(BrokenRings, ABodyBrokenInMemoryIsStillDeleted)
{
    ENTITY_LIST top;
    ASSERT_TRUE(api_restore_entity_list_from_text(block_text(), top).ok());
    ASSERT_EQ(top.iteration_count(), 1);
    auto* body = static_cast<BODY*>(top[0]);
    SHELL* shell = body->lump()->shell();
    std::vector<FACE*> faces;
    for_each_in_ring(shell->face(), [&](FACE* f) { faces.push_back(f); });
    ASSERT_EQ(faces.size(), 6u);
    faces.back()->set_next(faces[1]);
    COEDGE* coedge = faces[0]->loop()->start()->next();
    coedge->set_next(coedge);
    int walked = 0;
    for_each_in_ring(shell->face(), [&](FACE*) { ++walked; });
    EXPECT_EQ(walked, 6);
    EXPECT_TRUE(api_del_entity(body).ok());
}

}  // namespace
