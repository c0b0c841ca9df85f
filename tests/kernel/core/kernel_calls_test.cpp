// What callers of the kernel rely on from call to call: a count of live
// entities that shows leaks, strings that keep their bytes through a SAT
// file, and the save version in either form.

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/named_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KernelCalls, LiveEntityCountReturnsToWhereItWasAfterMakeAndDelete)
{
    const int before = live_entity_count();
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 2, 3), block).ok());
    // body, lump, shell, 6 faces, 6 loops, 24 coedges, 12 edges, 8 vertices,
    // 8 points, 6 planes, 12 straights
    EXPECT_EQ(live_entity_count() - before, 1 + 1 + 1 + 6 + 6 + 24 + 12 + 8 + 8 + 6 + 12);
    ASSERT_TRUE(api_delent(block).ok());
    EXPECT_EQ(live_entity_count(), before);
}

TEST(KernelCalls, LiveEntityCountIsUnchangedByAFailedOperation)
{
    BODY* a = nullptr;
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), a).ok());
    ASSERT_TRUE(api_solid_block(SPAposition(5, 5, 5), SPAposition(6, 6, 6), b).ok());
    const int before = live_entity_count();
    EXPECT_FALSE(api_intersect(b, a).ok());  // they do not meet
    EXPECT_EQ(live_entity_count(), before);
    api_delent(a);
    api_delent(b);
}

// Model files carry text in the Windows code page ("Ø" is byte 0xD8 in
// CP1252): it is written and read back byte for byte, and the length
// before it counts bytes.
TEST(KernelCalls, SatStringsKeepTheirBytes)
{
    const std::string cp1252 = std::string("\xD8") + " 12 mm, 45\xB0 \xE9t\xE9 \x80" + "5";
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), block).ok());
    ASSERT_TRUE(api_add_generic_named_attribute(block, "export_text", cp1252).ok());
    ENTITY_LIST list;
    list.add(block);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    EXPECT_NE(text.find(" @" + std::to_string(cp1252.size()) + " " + cp1252), std::string::npos);

    ENTITY_LIST top;
    const outcome r = api_restore_entity_list_from_text(text, top);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(top.iteration_count(), 1);
    ATTRIB_GEN_NAME* found = nullptr;
    ASSERT_TRUE(api_find_named_attribute(top[0], "export_text", found).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_STRING(found));
    EXPECT_EQ(static_cast<ATTRIB_GEN_STRING*>(found)->value(), cp1252);
    api_delent(block);
    api_delent(top[0]);
}

TEST(KernelCalls, SaveVersionTakesTheSingleNumberAndMajorMinor)
{
    const int before = configured_save_version();
    EXPECT_TRUE(api_save_version(700).ok());
    EXPECT_EQ(configured_save_version(), 700);
    EXPECT_TRUE(api_save_version(14, 0).ok());
    EXPECT_EQ(configured_save_version(), 1400);
    EXPECT_TRUE(api_save_version(2100).ok());
    EXPECT_EQ(configured_save_version(), 2100);
    EXPECT_FALSE(api_save_version(600).ok());
    EXPECT_FALSE(api_save_version(14).ok());  // major alone is no version
    EXPECT_FALSE(api_save_version(14, 100).ok());
    EXPECT_EQ(configured_save_version(), 2100);
    ASSERT_TRUE(api_save_version(before).ok());
}

}  // namespace
