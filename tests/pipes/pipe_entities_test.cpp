/*
 * Builds pipes out of chained segments and checks their links, erase order, save and reopen
 * through model text, and deep copy. The record tests save a pipe beside a new root, lose that
 * root, edit the text where a bad or unusual record is wanted, and open it again after
 * register_pipe_classes. Losses are noted in one static list shared by the tests, so it is cleared
 * and the observer added just before an erase, and the observer removed right after.
 */
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace pipes {
namespace {

// A unit cube whose low corner sits at x = at: block_body(4.0) spans x from 4 to 5.
BODY* block_body(double at)
{
    BODY* block = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(at, 0, 0), SPAposition(at + 1, 1, 1), block).ok());
    return block;
}

// A pipe of n segments, each holding a block mapped to its segment.
pipe* pipe_of_segments(int n, std::vector<BODY*>& bodies)
{
    pipe* made = nullptr;
    EXPECT_TRUE(api_qvl_create_pipe(&made).ok());
    for (int i = 0; i < n; ++i) {
        // Cubes 1 wide set 2 apart leave a gap of 1 between neighbours, so no two bodies touch.
        BODY* body = block_body(2.0 * i);
        pipe_segment* segment = nullptr;
        EXPECT_TRUE(api_qvl_create_pipe_segment(made, body, &segment).ok());
        bodies.push_back(body);
    }
    // Both values differ from a new pipe's 0.0 and 1, so a read or a copy that dropped them would
    // show.
    made->set_Thickness(2.5);
    made->set_ThickenSide(thicken_sides::against_normal);
    return made;
}

// The model file of a root with the pipe and its bodies beside it, as a
// document saves it.
std::string saved_model_text(pipe* p, smpart_manager*& root)
{
    // The root is handed back through the reference because the caller has to lose it. The
    // segments are not put in the list, yet their records turn up in the text: the save reaches
    // them from the entities that are listed.
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    ENTITY_LIST list;
    list.add(root);
    list.add(p);
    for (ENTITY* body : p->get_Bodies())
        list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    return text;
}

// Takes the first match in list order and gives null when there is none, so callers assert on the
// result before they use it.
template <class T>
T* first_restored(const ENTITY_LIST& all)
{
    for (ENTITY* e : all)
        if (is_type<T>(e))
            return static_cast<T*>(e);
    return nullptr;
}

// The newlines are dropped here and joined puts one after each line, so a test can edit a single
// record in between.
std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns a reference into the caller's vector, so an edit of the result changes the text that
// joined builds later. The spaces around the chain name keep a longer name that merely contains it
// from matching.
std::string& record_line(std::vector<std::string>& lines, const std::string& chain)
{
    for (std::string& line : lines)
        if (line.find(" " + chain + " ") != std::string::npos)
            return line;
    // A reference needs something to refer to after the failure is recorded, hence a static string
    // that outlives the call.
    static std::string none;
    ADD_FAILURE() << "no record " << chain;
    return none;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The observer receives just the entity, so its list has to live outside the test and keeps its
// content from one test to the next. The pointers in it are for comparing addresses, not for use,
// as their entities are being lost.
std::vector<ENTITY*>& lost_entities()
{
    static std::vector<ENTITY*> lost;
    return lost;
}
void note_lost_entity(ENTITY* e) { lost_entities().push_back(e); }

// Starts from the chain s1, s2, s3, takes out the middle segment and appends it again, which
// leaves s1, s3, s2.
TEST(PipeChain, AppendRemoveAndEraseKeepTheChainLinkedBothWays)
{
    std::vector<BODY*> bodies;
    pipe* p = pipe_of_segments(3, bodies);
    pipe_segment* s1 = p->get_FirstSegment();
    ASSERT_NE(s1, nullptr);
    pipe_segment* s2 = s1->get_NextSegment();
    pipe_segment* s3 = p->get_LastSegment();
    EXPECT_EQ(s2->get_NextSegment(), s3);
    EXPECT_EQ(s3->get_PreviousSegment(), s2);
    EXPECT_EQ(p->get_Bodies().count(), 3);

    p->remove_segment(s2);  // a middle one: its neighbours join
    EXPECT_EQ(s1->get_NextSegment(), s3);
    EXPECT_EQ(s3->get_PreviousSegment(), s1);
    // The removed segment keeps its owner but not its next link, so it no longer leads into the
    // chain it left.
    EXPECT_EQ(s2->get_Owner(), p);
    EXPECT_EQ(s2->get_NextSegment(), nullptr);
    p->append_segment(s2);
    EXPECT_EQ(p->get_LastSegment(), s2);
    // Appending null must leave the tail as it was.
    p->append_segment(nullptr);
    EXPECT_EQ(p->get_LastSegment(), s2);
    lost_entities().clear();
    add_entity_lost_observer(&note_lost_entity);
    p->erase();
    remove_entity_lost_observer(&note_lost_entity);
    // This asks only that each body is lost with the pipe; the order is checked on the reopened
    // pipe below.
    for (BODY* b : bodies)
        EXPECT_NE(std::find(lost_entities().begin(), lost_entities().end(), b), lost_entities().end());
}

TEST(PipeChain, AnEmptyPipeCreatesNothingListsNothingAndErasesItself)
{
    pipe* p = nullptr;
    ASSERT_TRUE(api_qvl_create_pipe(&p).ok());
    EXPECT_EQ(p->get_ThickenSide(), 1);
    EXPECT_EQ(p->get_Thickness(), 0.0);
    EXPECT_FALSE(p->get_Flag());
    EXPECT_TRUE(p->on_created(1));
    EXPECT_EQ(p->get_Bodies().count(), 0);
    lost_entities().clear();
    add_entity_lost_observer(&note_lost_entity);
    p->erase();
    remove_entity_lost_observer(&note_lost_entity);
    // Exactly one loss is expected, the pipe itself. The null out pointer on the next line must
    // give a failed outcome.
    EXPECT_EQ(lost_entities(), std::vector<ENTITY*>{p});
    EXPECT_FALSE(api_qvl_create_pipe(nullptr).ok());
}

// A saved three-segment pipe reopens with its chain, and erasing it loses
// the segments from the tail to the head, each body before its segment.
TEST(PipeRecords, AReopenedThreeSegmentPipeWalksAndErasesItsChain)
{
    std::vector<BODY*> bodies;
    pipe* p = pipe_of_segments(3, bodies);
    smpart_manager* root = nullptr;
    const std::string text = saved_model_text(p, root);
    // From here on the text is all that is left of the original, so the pipe found later must come
    // from the read.
    root->lose();
    p->erase();

    smpart_manager* read = nullptr;
    ENTITY_LIST all;
    register_pipe_classes();
    const outcome opened = api_open_model_text(text, read, &all);
    ASSERT_TRUE(opened.ok()) << opened.message();
    pipe* again = first_restored<pipe>(all);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_Thickness(), 2.5);
    EXPECT_EQ(again->get_ThickenSide(), 2);
    ASSERT_NE(again->get_FirstSegment(), nullptr);
    std::vector<pipe_segment*> chain;
    for (pipe_segment* s = again->get_FirstSegment(); s != nullptr; s = s->get_NextSegment())
        chain.push_back(s);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(again->get_LastSegment(), chain[2]);
    // The bodies must be listed in chain order, from the head to the tail.
    const ENTITY_LIST reread_bodies = again->get_Bodies();
    ASSERT_EQ(reread_bodies.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reread_bodies[i], chain[static_cast<std::size_t>(i)]->get_Body());

    // For three segments this gives seven entries: body 2, segment 2, body 1, segment 1, body 0,
    // segment 0, and the pipe last.
    std::vector<ENTITY*> expected;
    for (int i = 2; i >= 0; --i) {
        expected.push_back(chain[static_cast<std::size_t>(i)]->get_Body());
        expected.push_back(chain[static_cast<std::size_t>(i)]);
    }
    expected.push_back(again);
    lost_entities().clear();
    add_entity_lost_observer(&note_lost_entity);
    again->erase();
    remove_entity_lost_observer(&note_lost_entity);
    // Losses of other entities are filtered out, but order and repeats are kept, so an expected
    // entity lost twice would fail the comparison.
    std::vector<ENTITY*> order;
    for (ENTITY* e : lost_entities())
        if (std::find(expected.begin(), expected.end(), e) != expected.end())
            order.push_back(e);
    EXPECT_EQ(order, expected);
    read->lose();
}

TEST(PipeRecords, TheFlagReadsAnyNonZeroAsTrueAndWritesOne)
{
    pipe* p = nullptr;
    ASSERT_TRUE(api_qvl_create_pipe(&p).ok());
    BODY* body = block_body(0);
    entitymap* map = nullptr;
    // This pipe has no segments: the body is mapped to the pipe and set on it directly. The
    // pipe_of_body check after the reopen covers the way back from body to pipe.
    ASSERT_TRUE(api_qvl_create_entitymap(&map, body, p).ok());
    p->set_Body(body);
    p->set_Thickness(1.25);
    p->set_ThickenSide(3);
    smpart_manager* root = nullptr;
    std::vector<std::string> lines = text_lines(saved_model_text(p, root));
    root->lose();
    std::string& record = record_line(lines, "pipe-entity_qvl-kvp");
    // The record ends with body, side, thickness, flag: "... 3 1.25 0 #".
    const std::size_t flag_at = record.rfind(" 0 #");
    // Without this stop, a missing match would pass npos to replace, which throws.
    ASSERT_NE(flag_at, std::string::npos) << record;
    EXPECT_NE(record.find(" 3 1.25 0 #"), std::string::npos) << record;
    // Swaps the four characters of " 0 #", so the record now ends in "3 1.25 7 #".
    record.replace(flag_at, 4, " 7 #");

    register_pipe_classes();
    smpart_manager* read = nullptr;
    ENTITY_LIST all;
    const outcome opened = api_open_model_text(joined(lines), read, &all);
    ASSERT_TRUE(opened.ok()) << opened.message();
    pipe* again = first_restored<pipe>(all);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->get_Flag());
    EXPECT_EQ(again->get_ThickenSide(), 3);
    EXPECT_EQ(again->get_Thickness(), 1.25);
    ASSERT_NE(again->get_Body(), nullptr);
    EXPECT_EQ(pipe_of_body(again->get_Body()), again);

    ENTITY_LIST list;
    list.add(read);
    list.add(again);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    std::vector<std::string> rewritten = text_lines(text);
    // The 7 is not carried through: the flag was read as true, and true is written as 1.
    EXPECT_NE(record_line(rewritten, "pipe-entity_qvl-kvp").find(" 3 1.25 1 #"), std::string::npos);
    // The segment record holds owner, next, previous, body: next first.
    read->lose();
    again->erase();
}

// Only the pipe is in the source list, yet the copy must get segments and a body of its own,
// linked to each other and not to the original's.
TEST(PipeRecords, ADeepCopyRebuildsTheCopysChain)
{
    std::vector<BODY*> bodies;
    pipe* p = pipe_of_segments(2, bodies);
    ENTITY_LIST from;
    from.add(p);
    ENTITY_LIST copies;
    copy_entity_list(from, copies);
    ASSERT_EQ(copies.count(), 1);
    auto* copy = dynamic_cast<pipe*>(copies[0]);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->get_FirstSegment(), nullptr);
    EXPECT_NE(copy->get_FirstSegment(), p->get_FirstSegment());
    EXPECT_EQ(copy->get_FirstSegment()->get_Owner(), copy);
    EXPECT_EQ(copy->get_FirstSegment()->get_NextSegment(), copy->get_LastSegment());
    EXPECT_EQ(copy->get_Thickness(), 2.5);
    EXPECT_NE(copy->get_LastSegment()->get_Body(), bodies[1]);
    copy->erase();
    p->erase();
}

// Chains a read cannot trust are refused, naming the record's line.
TEST(PipeRecords, LoopingForkedOrForeignChainsAreRefused)
{
    std::vector<BODY*> bodies;
    pipe* p = pipe_of_segments(3, bodies);
    smpart_manager* root = nullptr;
    const std::string text = saved_model_text(p, root);
    root->lose();
    p->erase();
    const std::vector<std::string> lines = text_lines(text);
    std::vector<std::size_t> segment_lines;
    // Indexes are gathered in file order, and the edits below count on that being the chain's
    // order: 0 the head, 1 the middle, 2 the tail.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(" pipe_segment-entity_qvl-kvp ") != std::string::npos)
            segment_lines.push_back(i);
    ASSERT_EQ(segment_lines.size(), 3u);

    // The record's four links after the entity_qvl part: owner next previous body.
    auto links_of = [&](std::size_t line) {
        // Gives back all the tokens of the line, not just the links; callers count from the end,
        // where the links sit.
        std::istringstream in(lines[line]);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;)
            tokens.push_back(t);
        return tokens;
    };
    // from_end counts back from the closing #, which is 0, so 1 is the body, 2 previous, 3 next
    // and 4 the owner. The edit is made on a copy of the lines, so edits from separate calls do
    // not add up.
    auto with_link = [&](std::size_t line, int from_end, const std::string& value) {
        std::vector<std::string> tokens = links_of(line);
        tokens[tokens.size() - 1 - static_cast<std::size_t>(from_end)] = value;
        std::vector<std::string> changed = lines;
        std::string joined_tokens;
        for (const std::string& t : tokens)
            joined_tokens += (joined_tokens.empty() ? "" : " ") + t;
        changed[line] = joined_tokens;
        return joined(changed);
    };
    // From the end: # body previous next owner. The middle segment names
    // the first (its previous) and the third (its next).
    const std::vector<std::string> middle = links_of(segment_lines[1]);
    // Counted from size, each offset is one more than with_link's: size - 3 is previous, size - 4
    // is next and size - 2 is the body.
    const std::string first_ref = middle[middle.size() - 3];
    const std::string third_ref = middle[middle.size() - 4];
    const std::vector<std::string> first_tokens = links_of(segment_lines[0]);
    const std::string first_body = first_tokens[first_tokens.size() - 2];

    // "$-1" is the null reference, so the third segment has no previous and looks like a second
    // head.
    const std::string two_heads = with_link(segment_lines[2], 2, "$-1");
    // The middle segment's owner now names an entity that is not a pipe.
    const std::string owner_is_body = with_link(segment_lines[1], 4, first_body);
    // A loop: the third segment's next leads back to the first, whose
    // previous leads to the third: no head at all.
    std::vector<std::string> looped = text_lines(with_link(segment_lines[0], 2, third_ref));
    {
        // The second edit is done by hand on the looped lines, because with_link starts from the
        // unchanged ones and would lose the first edit.
        std::istringstream in(looped[segment_lines[2]]);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;)
            tokens.push_back(t);
        tokens[tokens.size() - 4] = first_ref;
        std::string line;
        for (const std::string& t : tokens)
            line += (line.empty() ? "" : " ") + t;
        looped[segment_lines[2]] = line;
    }
    const std::string loop = joined(looped);
    register_pipe_classes();
    // Each bad text must fail with a message that mentions a line and must leave read null, so
    // there is no root to lose afterwards.
    for (const std::string& bad : {two_heads, owner_is_body, loop}) {
        smpart_manager* read = nullptr;
        const outcome opened = api_open_model_text(bad, read);
        EXPECT_FALSE(opened.ok());
        EXPECT_NE(opened.message().find("line"), std::string::npos) << opened.message();
        EXPECT_EQ(read, nullptr);
    }
}

}  // namespace
}  // namespace pipes
