/*
 * Checks the bend, tooling and press brake tool attributes on small blocks: their defaults, their
 * way through a text save and restore, a body copy and the debug print. Several tests hang three
 * bendinfo attributes on faces of a block and link them in both directions. bendinfo_chain then
 * walks those links, often from the middle or the tail, so the result does not depend on which
 * attribute was found first. A restore is given a model version number, which decides the values
 * it expects in the text.
 */
#include "model/framework/model_version.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/press_brake_tool_attribs.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Used both for writing and for reading back, so the two agree. The test for older files reads
// with 156 instead.
constexpr int current_model_version = 160;

BODY* block()
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), body).ok());
    return body;
}

// Copies the kernel list into a vector in the same order, so that callers can use at, front and
// comparison.
std::vector<ENTITY*> faces_of(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    std::vector<ENTITY*> found;
    for (ENTITY* face : faces)
        found.push_back(face);
    return found;
}

// Three faces' bendinfo chained in face order, with distinct values.
std::vector<bendinfo*> make_chain(BODY* body)
{
    std::vector<bendinfo*> chain;
    const std::vector<ENTITY*> faces = faces_of(body);
    for (int i = 0; i < 3; ++i) {
        bendinfo* info = nullptr;
        // at throws if the body has fewer than three faces; a block has six.
        EXPECT_TRUE(api_qvl_create_bendinfo(faces.at(i), &info).ok());
        // The factors become 0.3, 0.4 and 0.5 and the placements 1, 2 and 2, so the factor alone
        // shows which attribute sits at which place.
        info->set_WantedKFactor(0.3 + 0.1 * i);
        info->set_FacePlacement(i == 0 ? 1 : 2);
        chain.push_back(info);
    }
    // Each link is set from both sides, as neither setter is relied on to fill in the other. The
    // previous link of the first and the next link of the last stay null and mark the ends.
    chain[0]->set_NextBendinfo(chain[1]);
    chain[1]->set_PreviousBendinfo(chain[0]);
    chain[1]->set_NextBendinfo(chain[2]);
    chain[2]->set_PreviousBendinfo(chain[1]);
    return chain;
}

// Keeps the order of the list, which need not be the order of the chain. Tests that care about
// order walk the chain from one of the results.
std::vector<bendinfo*> bendinfos_of(const ENTITY_LIST& all)
{
    std::vector<bendinfo*> found;
    for (ENTITY* e : all)
        if (is_bendinfo(e))
            found.push_back(static_cast<bendinfo*>(e));
    return found;
}

std::string debug_text(const ENTITY* e)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream allocates and enlarges the buffer itself. Buffer and size are dependable only
    // after a flush or close, so fclose has to come before the string is built, and the buffer
    // belongs to the caller, who frees it after the copy.
    FILE* fp = open_memstream(&buffer, &size);
    e->debug_ent(fp);
    std::fclose(fp);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(BendInfoAttribs, NewAttributesTakeTheirDefaults)
{
    BODY* body = block();
    bendinfo* info = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo(faces_of(body).front(), &info).ok());
    // Enable and Version start at 1, unlike the other numbers checked here, which start at 0.
    EXPECT_EQ(info->get_Enable(), 1);
    EXPECT_EQ(info->get_Version(), 1);
    EXPECT_EQ(info->get_WantedKFactor(), 0.0);
    EXPECT_EQ(info->get_InnerRadius(), 0.0);
    EXPECT_EQ(info->get_HasTools(), 0);
    EXPECT_EQ(info->get_DieName(), "");
    EXPECT_EQ(info->get_NextBendinfo(), nullptr);
    EXPECT_EQ(info->get_ReservedReal(5), 0.0);

    bendinfo_designer* tooling = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo_designer(body, &tooling).ok());
    EXPECT_EQ(tooling->get_Version(), 1);
    EXPECT_EQ(tooling->get_DieAngle(), 0.0);
    EXPECT_EQ(tooling->get_PunchCatalogue(), "");
    EXPECT_EQ(find_bendinfo_designer(body), tooling);

    bendinfo* none = nullptr;
    // Creation without an owner has to report failure through its outcome.
    EXPECT_FALSE(api_qvl_create_bendinfo(nullptr, &none).ok()) << "a bendinfo needs its face";
    api_del_entity(body);
}

TEST(BendInfoAttribs, AChainSavedAndReadBackKeepsItsOrderAndValues)
{
    BODY* body = block();
    std::vector<bendinfo*> chain = make_chain(body);
    // Only the middle attribute gets these values, so a restore that mixed up the attributes would
    // show. The reserved slots are set at indexes above 0 to check that the position is kept too.
    chain[1]->set_DieName("V12");
    chain[1]->set_DieCatalogue("Shop dies");
    chain[1]->set_ReservedInt(3, 7);
    chain[1]->set_ReservedReal(5, 2.5);
    chain[1]->set_ReservedText(1, "kept");
    chain[1]->set_Version(4);
    EXPECT_EQ(bendinfo_chain(chain[2]), chain) << "a walk from the tail finds the head first";

    // The version has to be set before the save.
    set_file_model_version(current_model_version);
    const std::string text = model_test::save_text(body);
    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(text, current_model_version, all).ok());
    const std::vector<bendinfo*> read = bendinfos_of(all);
    ASSERT_EQ(read.size(), 3u);
    // The walk starts at whichever attribute was read second. It has to find the head first from
    // any place in the chain, so the checks below can use chain positions.
    const std::vector<bendinfo*> walked = bendinfo_chain(read[1]);
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked.front()->get_PreviousBendinfo(), nullptr);
    EXPECT_EQ(walked.back()->get_NextBendinfo(), nullptr);
    for (int i = 0; i < 3; ++i) {
        // Computed with the same expression as in make_chain. The comparison allows a few units in
        // the last place for the way through text.
        EXPECT_DOUBLE_EQ(walked[i]->get_WantedKFactor(), 0.3 + 0.1 * i);
        EXPECT_EQ(walked[i]->get_FacePlacement(), i == 0 ? 1 : 2);
    }
    EXPECT_EQ(walked[1]->get_DieName(), "V12");
    EXPECT_EQ(walked[1]->get_DieCatalogue(), "Shop dies");
    EXPECT_EQ(walked[1]->get_ReservedInt(3), 7);
    EXPECT_EQ(walked[1]->get_ReservedReal(5), 2.5);
    EXPECT_EQ(walked[1]->get_ReservedText(1), "kept");
    EXPECT_EQ(walked[1]->get_Version(), 4);
    api_del_entity(body);
}

// Files written before the tooling catalogues lack the last three values.
TEST(BendInfoAttribs, OlderFilesReadVersionOneAndNoCatalogues)
{
    BODY* body = block();
    bendinfo* info = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo(faces_of(body).front(), &info).ok());
    info->set_WantedRadius(4.0);
    bendinfo_designer* tooling = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo_designer(body, &tooling).ok());
    tooling->set_DieWidth(16.0);
    // The text is first written in the current form and then cut down line by line to what an
    // older file holds.
    set_file_model_version(current_model_version);
    std::vector<std::string> lines = model_test::lines_of(model_test::save_text(body));
    for (std::string& line : lines) {
        std::vector<std::string> tokens = model_test::record_tokens(line);
        // The size test comes first, so tokens[1] is read only when it exists and the erase below
        // has enough tokens to work on.
        if (tokens.size() < 5 ||
            (tokens[1] != "bendinfo-attrib_qvl-attrib" && tokens[1] != "bendinfo_designer-attrib_qvl-attrib"))
            continue;
        // Drops the three tokens before the last one and keeps the last. A record ending in a, b,
        // c, d, e becomes one ending in a, e.
        tokens.erase(tokens.end() - 4, tokens.end() - 1);
        line.clear();
        for (const std::string& token : tokens)
            line += (line.empty() ? "" : " ") + token;
    }
    ENTITY_LIST all;
    // The number 156 tells the reader not to expect the three values. Reading the shortened
    // records as version 160 would look for tokens that are gone.
    ASSERT_TRUE(model_test::restore_text(model_test::join_lines(lines), 156, all).ok());
    const std::vector<bendinfo*> read = bendinfos_of(all);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->get_Version(), 1);
    EXPECT_EQ(read[0]->get_DieCatalogue(), "");
    // A value that stands before the removed ones must still arrive intact, which shows that the
    // reader stayed in step with the record.
    EXPECT_EQ(read[0]->get_WantedRadius(), 4.0);
    const bendinfo_designer* read_tooling = model_test::first_of<bendinfo_designer>(all);
    ASSERT_NE(read_tooling, nullptr);
    EXPECT_EQ(read_tooling->get_DieWidth(), 16.0);
    EXPECT_EQ(read_tooling->get_Version(), 1);
    api_del_entity(body);
}

TEST(BendInfoAttribs, ACopyOutsideAModelReadKeepsItsSourceLinksAndWalksAlone)
{
    BODY* body = block();
    std::vector<bendinfo*> chain = make_chain(body);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    std::vector<bendinfo*> copied;
    // The copied attributes are collected through the faces of the copy, because their own links
    // lead back to the source.
    for (ENTITY* face : faces_of(copy))
        if (bendinfo* info = find_bendinfo(face))
            copied.push_back(info);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[1]->get_NextBendinfo(), chain[2]) << "links name the attributes copied from";
    EXPECT_EQ(copied[1]->get_PreviousBendinfo(), chain[0]);
    // The neighbours named by the copy do not point back to it: chain[2] has chain[1] as its
    // previous. The walk therefore gives the copy alone.
    EXPECT_EQ(bendinfo_chain(copied[1]), std::vector<bendinfo*>{copied[1]});

    // Deleting the source leaves the copies' links pointing nowhere live:
    // a walk stays on the copy.
    ASSERT_TRUE(api_del_entity(body).ok());
    EXPECT_EQ(bendinfo_chain(copied[1]), std::vector<bendinfo*>{copied[1]});
    api_del_entity(copy);
}

TEST(BendInfoAttribs, ACopyDuringAModelReadIsLinkedAmongItself)
{
    BODY* body = block();
    make_chain(body);
    // The flag covers the copy only. It is cleared before the outcome is asserted, because a
    // failed ASSERT leaves the test at once and would keep the flag set for the tests that follow.
    set_whole_model_io(true);
    BODY* copy = nullptr;
    const outcome copied = api_copy_body(body, copy);
    set_whole_model_io(false);
    ASSERT_TRUE(copied.ok());
    std::vector<bendinfo*> infos;
    for (ENTITY* face : faces_of(copy))
        if (bendinfo* info = find_bendinfo(face))
            infos.push_back(info);
    ASSERT_EQ(infos.size(), 3u);
    // The walk from the last copy yields the copies in face order, the order in which make_chain
    // linked the sources.
    EXPECT_EQ(bendinfo_chain(infos[2]), infos);
    api_del_entity(body);
    api_del_entity(copy);
}

TEST(BendInfoAttribs, DebugOutputUsesTheStoredLabels)
{
    BODY* body = block();
    bendinfo* info = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo(faces_of(body).front(), &info).ok());
    info->set_ReservedText(2, "secret-reserve");
    const std::string text = debug_text(info);
    // The labels are matched as stored, including the spelling "radie" and the space that ends
    // "Die catalogue ".
    for (const char* label :
         {"Next bendinfo", "Wanted K_Factor", "Inner radie", "Face placement", "Version", "Die catalogue "})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(text.find("secret-reserve"), std::string::npos) << "reserved values are not printed";

    bendinfo_designer* tooling = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo_designer(body, &tooling).ok());
    const std::string designer_text = debug_text(tooling);
    EXPECT_NE(designer_text.find("Die angle[rad]"), std::string::npos);
    EXPECT_NE(designer_text.find("Punch radius"), std::string::npos);
    api_del_entity(body);
}

TEST(PressBrakeToolAttribs, ValuesSurviveSaveAndRead)
{
    BODY* body = block();
    auto* upper = new attrib_vorazuz_tool_upper(body);
    upper->ShapeCode = 12;
    for (int i = 0; i < 5; ++i)
        upper->Dimension[i] = 1.5 + i;
    for (int i = 0; i < 20; ++i)
        upper->Value[i] = 100.25 - i;
    BODY* die_body = block();
    // The attribute attaches itself to the body it is given, so no pointer is kept. Nothing is set
    // on it, and the test expects zeros back.
    new attrib_vorazuz_tool_lower(die_body);

    set_file_model_version(current_model_version);
    const std::string upper_text = model_test::save_text(body);
    // The two bodies are saved to separate texts and restored into separate lists, so each search
    // can find only its own tool.
    const std::string lower_text = model_test::save_text(die_body);
    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(upper_text, current_model_version, all).ok());
    const auto* read_upper = model_test::first_of<attrib_vorazuz_tool_upper>(all);
    ASSERT_NE(read_upper, nullptr);
    EXPECT_EQ(read_upper->ShapeCode, 12);
    EXPECT_EQ(read_upper->Dimension, upper->Dimension);
    EXPECT_EQ(read_upper->Value, upper->Value);

    ENTITY_LIST lower_all;
    ASSERT_TRUE(model_test::restore_text(lower_text, current_model_version, lower_all).ok());
    const auto* read_lower = model_test::first_of<attrib_vorazuz_tool_lower>(lower_all);
    ASSERT_NE(read_lower, nullptr);
    EXPECT_EQ(read_lower->ShapeCode, 0);
    for (double v : read_lower->Dimension)
        EXPECT_EQ(v, 0.0);
    for (double v : read_lower->Value)
        EXPECT_EQ(v, 0.0);
    api_del_entity(body);
    api_del_entity(die_body);
}

}  // namespace
