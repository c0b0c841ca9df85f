/*
 * These tests build small graphs of test entities, write them as text and read them back, then
 * compare the result with what was built. Most go through restore_ok, which returns the top-level
 * entities and fills a report with everything restored, so cleanup works from the report. The save
 * version and the file info are settings that outlast a single call, so tests that change them
 * must set them again. The cases cover exact values, version-dependent fields, refused settings, a
 * failed save and saving through a PART.
 */
#include "test_entities.h"
#include "test_support.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/part.h"
#include "platform/kernel/sat/file_info.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

// Compares the stored bits, because == would accept 0.0 where -0.0 was saved and would hide a lost
// sign.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Checks the flags as well as the numbers, since a transform could come back with the right matrix
// but with rotate, reflect or shear recorded wrongly.
void expect_same_transf(const SPAtransf& a, const SPAtransf& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(same_bits(a.affine().element(i, j), b.affine().element(i, j)));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(same_bits(a.translation().coordinate(i), b.translation().coordinate(i)));
    EXPECT_TRUE(same_bits(a.scaling(), b.scaling()));
    EXPECT_EQ(a.rotate(), b.rotate());
    EXPECT_EQ(a.reflect(), b.reflect());
    EXPECT_EQ(a.shear(), b.shear());
}

// Restores text that must be good; returns the top-level entities.
ENTITY_LIST restore_ok(const std::string& text, sat_restore_report* report = nullptr)
{
    ENTITY_LIST top;
    // A failed restore is reported here but does not stop the caller, which still gets the list.
    // Callers that index into it assert its count first.
    const outcome result = api_restore_entity_list_from_text(text, top, report);
    EXPECT_TRUE(result.ok()) << result.message();
    return top;
}

class SatRoundTrip : public ::testing::Test {
protected:
    // The save version is shared by all tests, and some leave it at 7 or 24. Setting it to 14
    // after each one keeps them independent of run order.
    void TearDown() override { ASSERT_TRUE(api_save_version(14, 0).ok()); }
};

TEST_F(SatRoundTrip, CustomClassesComeBackExactly)
{
    // Values that poor number formatting would damage: fractions with no exact binary form,
    // negative zero, the largest double and the smallest subnormal.
    const double reals[] = {0.1, 1.0 / 3.0, -0.0, 1e-300, DBL_MAX, 4.9e-324, M_PI, -123456.789e10};
    // The third name holds # and $, which also appear in the record syntax, so a reader that split
    // strings on them would fail. The others cover the empty string and an embedded newline.
    const std::string names[] = {"", "plain", "with spaces # $ { } @3 x", "line\nbreak"};
    const SPAtransf transforms[] = {
        SPAtransf(),
        rotate_transf(0.3, SPAvector(1, 2, 3)) * translate_transf(SPAvector(0.1, -7, 1e5)),
        scale_transf(2.5) * reflect_transf(SPAvector(0, 1, 1)),
        coordinate_transf(SPAposition(1, 2, 3), SPAunit_vector(0, 0, 1), SPAunit_vector(1, 1, 0)),
    };

    ENTITY_LIST originals;
    std::vector<test_node*> nodes;
    for (int i = 0; i < 8; ++i) {
        // Indices 2 and 5 become leaves, so base and derived records are mixed in one file.
        test_node* n = (i % 3 == 2) ? new test_leaf : new test_node;
        n->set_count(i - 4);
        n->set_value(reals[i]);
        n->set_name(names[i % 4]);
        n->set_position(SPAposition(reals[i], -reals[7 - i], 1.0 / (i + 1)));
        n->set_transform(transforms[i % 4]);
        // 2^62 + i needs more digits than the 53 bits of a double hold, so a path through double
        // would lose the low part.
        n->set_big((1LL << 62) + i);
        n->set_flag(i % 2 == 0);
        if (is_test_leaf(n))
            static_cast<test_leaf*>(n)->set_extra(100 + i);
        nodes.push_back(n);
    }
    // Links need every node to exist, hence the second loop. Nodes 3 and 7 end the chains: 0-3,
    // 2-5-0-3, 4-7 and 6-1-4-7. Starting from the even nodes, these reach all eight, which is why
    // saving only those is enough.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->set_other(i % 4 == 3 ? nullptr : nodes[(i + 3) % nodes.size()]);
    // Two attributes on one node test the order of its attribute chain, and one of them is of a
    // derived class. Node 5 is not top-level, so its attribute is reached only through a pointer.
    new test_attrib(nodes[0], 1);
    new test_sub_attrib(nodes[0], 2);
    new test_attrib(nodes[5], 3);
    // Only half are top-level; the rest are saved because they are pointed at.
    for (std::size_t i = 0; i < nodes.size(); i += 2)
        originals.add(nodes[i]);

    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(originals, text).ok());
    sat_restore_report report;
    ENTITY_LIST restored = restore_ok(text, &report);
    // The top-level list must come back with the same length, while the report also counts the
    // nodes reached by pointer and the three attributes: 8 + 3 = 11.
    ASSERT_EQ(restored.iteration_count(), originals.iteration_count());
    EXPECT_EQ(report.all.iteration_count(), 8 + 3);

    // Walk both graphs in step.
    for (int k = 0; k < originals.count(); ++k) {
        const auto* a = static_cast<test_node*>(originals[k]);
        const auto* b = static_cast<test_node*>(restored[k]);
        // The longest chain has four nodes, so the limit of 8 only stops a walk that would
        // otherwise not end. Both pointers advance together, and b must be null when a is.
        for (int hop = 0; hop < 8 && a != nullptr; ++hop) {
            ASSERT_NE(b, nullptr);
            EXPECT_STREQ(a->type_name(), b->type_name());
            EXPECT_EQ(a->count(), b->count());
            EXPECT_TRUE(same_bits(a->value(), b->value())) << a->value() << " vs " << b->value();
            EXPECT_EQ(a->name(), b->name());
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(same_bits(a->position().coordinate(c), b->position().coordinate(c)));
            expect_same_transf(a->transform(), b->transform());
            EXPECT_EQ(a->big(), b->big());
            EXPECT_EQ(a->flag(), b->flag());
            if (is_test_leaf(a)) {
                EXPECT_EQ(static_cast<const test_leaf*>(a)->extra(), static_cast<const test_leaf*>(b)->extra());
            }
            const ATTRIB* aa = a->attrib();
            const ATTRIB* ba = b->attrib();
            for (; aa != nullptr; aa = aa->next(), ba = ba->next()) {
                ASSERT_NE(ba, nullptr);
                // The owner must be the restored node, not the original one.
                EXPECT_EQ(ba->entity(), b);
                EXPECT_STREQ(aa->type_name(), ba->type_name());
                EXPECT_EQ(static_cast<const test_attrib*>(aa)->value(), static_cast<const test_attrib*>(ba)->value());
            }
            // The loop stops when the original chain ends, so this catches extra attributes on the
            // restored side.
            EXPECT_EQ(ba, nullptr);
            a = a->other();
            b = b->other();
        }
        EXPECT_EQ(b, nullptr);
    }
    // Saving the restored model gives the same records.
    EXPECT_EQ(saved_text(restored), saved_text(originals));
    // The restored list has just the four top-level nodes, so the report is used to lose
    // everything. For the originals, losing a node also takes its attributes.
    lose_all(report.all);
    for (test_node* n : nodes)
        n->lose();
}

// Saves the same model at several versions and checks both the text and what a restore makes of
// it.
TEST_F(SatRoundTrip, VersionGatedFieldsFollowTheSaveVersion)
{
    struct case_t {
        int major;
        const char* patterned_record;
        const char* attrib_tail;  // what follows the owner pointer of an attribute
        bool has_big;
    };
    // The patterned entity is record 0 and the node record 1, so the attribute is record 2: hence
    // $2 in one record and $0 back to the owner in the other. The patterned record is one field
    // longer from the 11 row on, and the attribute record grows between the 14 and 16 rows.
    const case_t cases[] = {
        {7, "-0 test_patterned $2 -1 $-1 #", "$0 5 #", false},
        {11, "-0 test_patterned $2 -1 -1 $-1 #", "$0 5 #", true},
        {14, "-0 test_patterned $2 -1 -1 $-1 #", "$0 5 #", true},
        {16, "-0 test_patterned $2 -1 -1 $-1 #", "$0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 1 1 1 5 #", true},
        {24, "-0 test_patterned $2 -1 -1 $-1 #", "$0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 1 1 1 5 #", true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.major);
        ASSERT_TRUE(api_save_version(c.major, 0).ok());
        auto* p = new test_patterned;
        new test_attrib(p, 5);
        auto* n = new test_node(3, "n");
        // A non-zero value, so that a restored 0 shows the field was absent. Version 7 is 700,
        // below the 1100 gate in test_node, and 11 is exactly on it.
        n->set_big(77);
        ENTITY_LIST list;
        list.add(p);
        list.add(n);
        std::string text;
        ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
        // The text starts with the version as major * 100, so 7 gives "700".
        EXPECT_EQ(text.substr(0, text.find(' ')), std::to_string(c.major * 100));
        EXPECT_NE(text.find(c.patterned_record), std::string::npos) << text;
        EXPECT_NE(text.find(c.attrib_tail), std::string::npos) << text;

        sat_restore_report report;
        ENTITY_LIST back = restore_ok(text, &report);
        ASSERT_EQ(back.iteration_count(), 2);
        EXPECT_EQ(report.header.version, c.major * 100);
        EXPECT_EQ(static_cast<test_node*>(back[1])->big(), c.has_big ? 77 : 0);
        ASSERT_NE(back[0]->attrib(), nullptr);
        EXPECT_EQ(static_cast<test_attrib*>(back[0]->attrib())->value(), 5);
        lose_all(report.all);
        lose_all(list);
    }
}

TEST_F(SatRoundTrip, WritableVersionsAndFileInfoAreChecked)
{
    // Versions just outside the accepted range must be refused; 7 is accepted here and 24 in the
    // test above.
    EXPECT_FALSE(api_save_version(6, 0).ok());
    EXPECT_FALSE(api_save_version(25, 0).ok());
    EXPECT_TRUE(api_save_version(7, 0).ok());
    EXPECT_EQ(get_save_version_number(), 700);

    // An empty product id and negative units must both be refused before valid values are set.
    FileInfo info;
    info.set_product_id("");
    EXPECT_FALSE(api_set_file_info(FileIdent, info).ok());
    info.set_units(-1);
    EXPECT_FALSE(api_set_file_info(FileUnits, info).ok());
    info.set_product_id("Bench");
    info.set_units(25.4);
    ASSERT_TRUE(api_set_file_info(FileIdent | FileUnits, info).ok());

    auto* n = new test_node;
    ENTITY_LIST list;
    list.add(n);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    sat_restore_report report;
    restore_ok(text, &report);
    EXPECT_EQ(report.header.product_id, "Bench");
    // Exact equality is intended: 25.4 has no exact binary form, so the header must carry enough
    // digits to rebuild the same double.
    EXPECT_EQ(report.header.units, 25.4);
    // A date such as "Thu Jan  1 00:00:00 2026" has 24 characters, without a line end.
    EXPECT_EQ(report.header.date.size(), 24u);
    lose_all(report.all);
    // TearDown resets only the save version, so the id and units are set again here to keep 25.4
    // out of later saves.
    info.set_product_id("Korvane");
    info.set_units(1.0);
    ASSERT_TRUE(api_set_file_info(FileIdent | FileUnits, info).ok());
    n->lose();
}

TEST_F(SatRoundTrip, NonFiniteNumbersFailTheSaveAndWriteNothing)
{
    auto* n = new test_node;
    n->set_value(std::numeric_limits<double>::quiet_NaN());
    ENTITY_LIST list;
    list.add(n);
    std::ostringstream out;
    const outcome result = api_save_entity_list(out, list);
    EXPECT_EQ(result.error_number(), SAT_CANNOT_WRITE);
    // The stream must stay empty, header included, so a caller never finds half a file after a
    // refused value.
    EXPECT_TRUE(out.str().empty());
    n->lose();
}

TEST_F(SatRoundTrip, PartSavesAndLoadsItsEntities)
{
    PART part;
    auto* a = new test_node(1, "a");
    auto* b = new test_node(2, "b");
    a->set_other(b);
    part.add(a);
    part.add(b);
    std::stringstream file;
    ASSERT_TRUE(api_part_save(&part, file).ok());

    PART loaded;
    ENTITY_LIST got;
    ASSERT_TRUE(api_part_load(&loaded, file, &got).ok());
    ENTITY_LIST entities;
    ASSERT_TRUE(api_part_entities(&loaded, entities).ok());
    ASSERT_EQ(entities.iteration_count(), 2);
    // The link must lead to the loaded b, and each loaded entity must name the loaded part as its
    // owner, not the one that was saved.
    EXPECT_EQ(static_cast<test_node*>(entities[0])->other(), entities[1]);
    EXPECT_EQ(entities[0]->part(), &loaded);

    b->lose();  // leaves its part at once
    ENTITY_LIST left;
    api_part_entities(&part, left);
    EXPECT_EQ(left.iteration_count(), 1);
    a->lose();
    lose_all(entities);
    // Losing the entities must also take them out of the part, without a separate removal call.
    EXPECT_EQ(loaded.count(), 0);
}

}  // namespace
