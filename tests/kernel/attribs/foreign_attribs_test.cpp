// SAT files of other programs keep their colour and name attributes, and
// saving them back and reading again keeps them too.

#include "foreign_test_data.h"
#include "attrib_walk.h"

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// What one foreign file contains. The counts apply to the whole file, while name and value pick
// out a single attribute.
struct foreign_case {
    const char* file;
    int colours;        // RGB attributes in the file
    int named;          // text-valued named attributes in the file
    const char* name;   // one named attribute to look up ...
    const char* value;  // ... and its value
};

// The file without attributes uses empty strings; its lookup is expected to find nothing because
// its count is 0.
const foreign_case foreign_cases[] = {
    {"bsplinesurfacewithknots.sat", 1, 9, "HKS_PART_NAME", "bsplinewknots"},
    {"curved_plate.sat", 0, 2, "HKS_PART_NAME", "curved_plates"},
    {"flat_plate_abaqus_1x1.sat", 0, 2, "HKS_ATTRIB_BODY_ID", "1"},
    {"flat_plate_x2_sesam_10x10_offset_shared_edge.sat", 0, 0, "", ""},
    {"single_beam_sesam.sat", 0, 3, "dnvscp", "EDGE00000001"},
};

// Makes gtest show the file name for a failing case.
void PrintTo(const foreign_case& c, std::ostream* os) { *os << c.file; }

struct attrib_census {
    int colours = 0;
    int named = 0;
    bool value_found = false;
    bool red_face = false;  // an RGB (1, 0, 0) on a face
};

// Counts over everything reachable from the top entity, so attributes on faces, edges and other
// parts are included along with its own.
attrib_census census(ENTITY* top, const foreign_case& c)
{
    attrib_census result;
    for (ATTRIB* a : reachable_attribs(top)) {
        if (is_ATTRIB_RGB(a)) {
            ++result.colours;
            const auto* rgb = static_cast<ATTRIB_RGB*>(a);
            // Exact comparison is fine, as 0 and 1 have exact floating point values. The owner is
            // checked too, so a colour that ended up on another kind of entity does not count.
            if (is_FACE(a->entity()) && rgb->red() == 1.0 && rgb->green() == 0.0 && rgb->blue() == 0.0)
                result.red_face = true;
        }
        if (is_ATTRIB_GEN_STRING(a)) {
            ++result.named;
            const auto* s = static_cast<ATTRIB_GEN_STRING*>(a);
            // Name and value must match on the same attribute; several attributes may share one
            // name with different values.
            if (s->name() == c.name && s->value() == c.value)
                result.value_found = true;
        }
    }
    return result;
}

class ForeignAttribs : public ::testing::TestWithParam<foreign_case> {};

TEST_P(ForeignAttribs, KeepsColoursAndNamesThroughReadAndRewrite)
{
    const foreign_case& c = GetParam();
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    const std::string text = read_text_file((foreign_sat_dir() / c.file).string());
    ASSERT_FALSE(text.empty());
    ENTITY_LIST top;
    // Restored directly and not through restore_first, because the warnings and the number of top
    // entities are checked as well.
    const outcome r = api_restore_checked(text, top);
    ASSERT_TRUE(r.ok()) << r.message();
    // Warnings about other things in a foreign file are let through, but one that mentions these
    // attribute types fails the test.
    for (const std::string& w : r.warnings()) {
        EXPECT_EQ(w.find("rgb_color"), std::string::npos) << w;
        EXPECT_EQ(w.find("name_attrib"), std::string::npos) << w;
    }
    ASSERT_EQ(top.iteration_count(), 1);

    const attrib_census read = census(top[0], c);
    EXPECT_EQ(read.colours, c.colours);
    EXPECT_EQ(read.named, c.named);
    // Holds because the one file in the table with a colour has it in pure red on a face. A new
    // file with another colour would need its own expectation.
    EXPECT_EQ(read.red_face, c.colours > 0);
    EXPECT_EQ(read.value_found, c.named > 0) << c.name;

    // One version from before the change at 1600 in how attributes are recorded and one from after
    // it. Both rounds start from the entity first read, so a loss in one cannot hide in the other.
    for (int version : {1400, 2400}) {
        ENTITY* again = save_and_restore(top[0], version);
        ASSERT_NE(again, nullptr);
        const attrib_census rewritten = census(again, c);
        EXPECT_EQ(rewritten.colours, c.colours) << version;
        EXPECT_EQ(rewritten.named, c.named) << version;
        EXPECT_EQ(rewritten.red_face, read.red_face) << version;
        EXPECT_EQ(rewritten.value_found, read.value_found) << version;
        again->lose();
    }
    top[0]->lose();
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignAttribs, ::testing::ValuesIn(foreign_cases));

}  // namespace
