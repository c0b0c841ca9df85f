// Colour and named attributes are written and read back at every save
// version the kernel writes, with the version-gated action words in place.

#include "attrib_walk.h"

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/attribs/named_attribs.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

namespace {

// What the text looks like at one save version, so that a single round trip test covers versions
// with and without action words.
struct version_case {
    int version;
    bool actions_in_record;        // before 1600 the four action words are written
    // Runs from the owner pointer to the closing "#", so it pins down everything between them,
    // including the order of the fields.
    const char* name_record_tail;  // how the body's name record ends
};

// In all rows $0 is the body, the first record, and each string has its length in front: 17
// characters for the name's key, 6 for Part_A. The 2400 row has the run of behaviour integers
// where the older ones have the four action words.
const version_case version_cases[] = {
    {700, true, " $0 copy keep_kept ignore copy @17 ATTRIB_XACIS_NAME @6 Part_A #"},
    {1400, true, " $0 copy keep_kept ignore copy @17 ATTRIB_XACIS_NAME @6 Part_A #"},
    {2400, false, " $0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 1 1 1 @17 ATTRIB_XACIS_NAME @6 Part_A #"},
};

class AttribRecords : public ::testing::TestWithParam<version_case> {};

// Sets up seven attributes: colour and name on the body, a colour index on the lump, colour, count
// and weight on one face, and the marker on another. The round trip test checks that number, so
// both must change together.
BODY* coloured_named_block()
{
    BODY* block = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(20, 10, 5), block).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(block, faces).ok());
    EXPECT_TRUE(api_rh_set_entity_rgb(block, 0.25, 0.5, 0.75).ok());
    EXPECT_TRUE(api_set_entity_name(block, "Part_A").ok());
    EXPECT_TRUE(api_rh_set_entity_rgb(faces[0], 1.0, 0.5, 0.0).ok());
    EXPECT_TRUE(api_add_generic_named_attribute(faces[0], "count", 7).ok());
    EXPECT_TRUE(api_add_generic_named_attribute(faces[0], "weight", 2.5).ok());
    // Sits between the body and its faces, so that a face without a colour has two candidates
    // above it and the nearer one must win.
    new ATTRIB_COL(block->lump(), 3);
    ATTRIB_GEN_NAME* marker = nullptr;
    // Characters that are syntax elsewhere in a record must survive in a string.
    EXPECT_TRUE(api_add_generic_named_attribute(faces[1], "marker", "a #$@{} b", &marker).ok());
    // Each of the four actions differs from the default written in the tables above, so a reader
    // that ignored the words would be caught.
    marker->set_actions(split_action::lose, merge_action::keep_all, trans_action::apply, copy_action::lose);
    return block;
}

// Saves at the given version and puts the configured one back, so that later tests are not
// affected. The version is split by hundreds: 1400 becomes major 14, minor 0.
std::string saved_text(ENTITY* e, int version)
{
    const int before = configured_save_version();
    EXPECT_TRUE(api_save_version(version / 100, version % 100).ok());
    ENTITY_LIST list;
    list.add(e);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    (void)api_save_version(before / 100, before % 100);
    return text;
}

TEST_P(AttribRecords, RoundTripKeepsColoursNamesValuesAndActions)
{
    const version_case& c = GetParam();
    BODY* original = coloured_named_block();
    const std::string text = saved_text(original, c.version);
    // Looks at the text itself, since a round trip alone would also pass if writer and reader
    // shared the same mistake.
    EXPECT_NE(text.find(c.name_record_tail), std::string::npos) << text;

    ENTITY* restored = restore_first(text);
    // An ASSERT, because the cast below is only valid for a body.
    ASSERT_TRUE(is_BODY(restored));
    BODY* body = static_cast<BODY*>(restored);
    EXPECT_EQ(reachable_attribs(body).size(), 7u);

    // Values outside the colour range, so that a component left unset shows up in the comparisons.
    double r = -1, g = -1, b = -1;
    bool found = false;
    ASSERT_TRUE(api_rh_get_entity_rgb(body, r, g, b, false, found).ok());
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(r, 0.25);
    EXPECT_DOUBLE_EQ(g, 0.5);
    EXPECT_DOUBLE_EQ(b, 0.75);
    EXPECT_EQ(entity_name(body), "Part_A");
    ASSERT_NE(find_col_attrib(body->lump()), nullptr);
    EXPECT_EQ(find_col_attrib(body->lump())->colour(), 3);

    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    ASSERT_EQ(faces.iteration_count(), 6);
    ASSERT_TRUE(api_rh_get_entity_rgb(faces[0], r, g, b, false, found).ok());
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.5);
    EXPECT_DOUBLE_EQ(b, 0.0);
    ATTRIB_GEN_NAME* count = find_named_attrib(faces[0], "count");
    // The value has to come back with its type as well, and the cast after it depends on that.
    ASSERT_TRUE(is_ATTRIB_GEN_INTEGER(count));
    EXPECT_EQ(static_cast<ATTRIB_GEN_INTEGER*>(count)->value(), 7);
    ATTRIB_GEN_NAME* weight = find_named_attrib(faces[0], "weight");
    ASSERT_TRUE(is_ATTRIB_GEN_REAL(weight));
    EXPECT_DOUBLE_EQ(static_cast<ATTRIB_GEN_REAL*>(weight)->value(), 2.5);

    ATTRIB_GEN_NAME* marker = find_named_attrib(faces[1], "marker");
    ASSERT_TRUE(is_ATTRIB_GEN_STRING(marker));
    // The "#" would end the record and the "$" would start a pointer if the reader did not take
    // the counted length of the string.
    EXPECT_EQ(static_cast<ATTRIB_GEN_STRING*>(marker)->value(), "a #$@{} b");
    if (c.actions_in_record) {
        EXPECT_EQ(marker->on_split(), split_action::lose);
        EXPECT_EQ(marker->on_merge(), merge_action::keep_all);
        EXPECT_EQ(marker->on_transform(), trans_action::apply);
        EXPECT_EQ(marker->on_copy(), copy_action::lose);
    } else {
        // Not in the record: a restored attribute takes the defaults.
        EXPECT_EQ(marker->on_split(), split_action::copy);
        EXPECT_EQ(marker->on_copy(), copy_action::copy);
    }
    // Inherited colour: a face without its own takes the nearest one up, here
    // the lump's colour index 3 (blue) before the body's colour.
    ASSERT_TRUE(api_rh_get_entity_rgb(faces[2], r, g, b, true, found).ok());
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(r, 0.0);
    EXPECT_DOUBLE_EQ(b, 1.0);
    // The same face with inheritance switched off: it has no colour of its own, so nothing may be
    // found.
    ASSERT_TRUE(api_rh_get_entity_rgb(faces[2], r, g, b, false, found).ok());
    EXPECT_FALSE(found);

    original->lose();
    body->lose();
}

// gtest allows only letters, digits and underscores in these names, so the cases are called v700,
// v1400 and v2400.
INSTANTIATE_TEST_SUITE_P(SaveVersions, AttribRecords, ::testing::ValuesIn(version_cases),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

// Records as other writers put them, in the reference's own layout.
TEST(AttribRecords, ReadsHandWrittenRecordsOfOtherWriters)
{
    // The body points to record 1, and the attributes form one chain from 1 to 4 through their
    // next and previous pointers, each with owner $0. The pointers must agree with the record
    // numbers when a record is added or removed. Being version 700 text, the generic attributes
    // carry action words and no behaviour integers.
    const std::string text = "700 0 1 0\n"
                             "17 ExampleWriter 1.0 11 ACIS 7.0 NT 24 Mon Jan 13 10:00:00 2025\n"
                             "1 9.9999999999999995e-07 1e-10\n"
                             "-0 body $1 -1 $-1 $-1 $-1 $-1 #\n"
                             "-1 rgb_color-st-attrib $-1 -1 $2 $-1 $0 1 0.5 0 #\n"
                             "-2 string_attrib-name_attrib-gen-attrib $-1 -1 $3 $1 $0 keep keep_kept ignore copy "
                             "@17 ATTRIB_XACIS_NAME @6 Part_B #\n"
                             "-3 colour-tsl-attrib $-1 -1 $4 $2 $0 5 #\n"
                             "-4 name_attrib-gen-attrib $-1 -1 $-1 $3 $0 lose lose lose lose @4 flag #\n"
                             "End-of-ACIS-data\n";
    ENTITY* e = restore_first(text);
    ASSERT_TRUE(is_BODY(e));
    EXPECT_EQ(reachable_attribs(e).size(), 4u);
    ASSERT_NE(find_rgb_attrib(e), nullptr);
    EXPECT_DOUBLE_EQ(find_rgb_attrib(e)->green(), 0.5);
    EXPECT_EQ(entity_name(e), "Part_B");
    // The record says keep while the default is copy, so the word must have been read from the
    // text.
    EXPECT_EQ(find_named_attrib(e, entity_name_attribute)->on_split(), split_action::keep);
    ASSERT_NE(find_col_attrib(e), nullptr);
    EXPECT_EQ(find_col_attrib(e)->colour(), 5);
    ATTRIB_GEN_NAME* flag = find_named_attrib(e, "flag");
    ASSERT_NE(flag, nullptr);
    // The record names the base type and has no value, so the restored attribute must be exactly
    // that type and not one of the valued kinds.
    EXPECT_EQ(flag->identity(), ATTRIB_GEN_NAME::id());
    EXPECT_EQ(flag->on_merge(), merge_action::lose);
    // An RGB colour takes precedence over the index.
    double r = 0, g = 0, b = 0;
    bool found = false;
    ASSERT_TRUE(api_rh_get_entity_rgb(e, r, g, b, false, found).ok());
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
    e->lose();
}

}  // namespace

namespace {

TEST(AttribRecords, OutOfRangeComponentsAreKeptButHandedOutClamped)
{
    // The components 1.5 and -0.25 lie outside 0 to 1 at either end, and 0.5 serves as the
    // control.
    const std::string text = "700 0 1 0\n"
                             "17 ExampleWriter 1.0 11 ACIS 7.0 NT 24 Mon Jan 13 10:00:00 2025\n"
                             "1 9.9999999999999995e-07 1e-10\n"
                             "-0 body $1 -1 $-1 $-1 $-1 $-1 #\n"
                             "-1 rgb_color-st-attrib $-1 -1 $-1 $-1 $0 1.5 -0.25 0.5 #\n"
                             "End-of-ACIS-data\n";
    ENTITY* e = restore_first(text);
    ASSERT_TRUE(is_BODY(e));
    ASSERT_NE(find_rgb_attrib(e), nullptr);
    // The attribute itself gives back what the file said, so a foreign value is not altered by
    // reading it. Only the api function below limits it, to 1 and 0.
    EXPECT_DOUBLE_EQ(find_rgb_attrib(e)->red(), 1.5);
    double r = 0, g = 0, b = 0;
    bool found = false;
    ASSERT_TRUE(api_rh_get_entity_rgb(e, r, g, b, false, found).ok());
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    EXPECT_DOUBLE_EQ(b, 0.5);
    e->lose();
}

}  // namespace
