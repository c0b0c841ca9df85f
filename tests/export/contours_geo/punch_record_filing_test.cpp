// The kind rules and the array a punch record enters.

#include <gtest/gtest.h>

#include <memory>

#include "export/contours_geo/punch_record_filing.h"
#include "punch_test_records.h"

namespace {

struct Filed {
    // Stays -1 when the record enters no array; otherwise it is the array's index counted from 0.
    int index = -1;
    GeLoopShape record;
};

// Files a copy into fresh arrays and reports where it went. The 1e-6 is the tolerance within which
// two sides count as equal.
Filed file(GeLoopShape record, PunchCollectionSwitches switches = {true, true})
{
    PunchRecordArrays arrays;
    Filed filed;
    if (file_punch_record(std::make_unique<GeLoopShape>(record), switches, 1e-6, arrays))
        for (int i = 0; i < geo_punch_array_count; ++i)
            if (!arrays[static_cast<std::size_t>(i)].empty()) {
                filed.index = i;
                filed.record = *arrays[static_cast<std::size_t>(i)].front();
                // The arrays hold plain pointers and took the record over, so it is freed here
                // once its values are copied.
                delete arrays[static_cast<std::size_t>(i)].front();
            }
    return filed;
}

GeLoopShape rectangle(double x, double y, double angle)
{
    GeLoopShape r = make_punch(ge_shape_rectangle, 0, 0, x, y, angle);
    r.kind = 1;
    return r;
}

struct RuleCase {
    const char* name;
    GeLoopShape record;
    int index;
    double length, width, angle;
};

TEST(PunchRecordFiling, KindRulesTurnAndFoldAsTheCollectionFilesThem)
{
    GeLoopShape obround = make_punch(ge_shape_slot, 0, 0, 30, 10, 180.0);
    obround.kind = 2;
    GeLoopShape round = make_round(ge_shape_round, 0, 0, 8);
    round.angle = 33.0;
    // The longer side becomes the length, and swapping the sides adds 90 degrees: 10 x 20 at 30
    // becomes 20 x 10 at 120. Angles then fold by half turns, so 200 + 90 = 290 becomes 110, and a
    // square at 270 becomes 90. A round punch loses its angle.
    const RuleCase cases[] = {
        {"10 x 20 at 30", rectangle(10, 20, 30.0), 2, 20, 10, 120},
        {"10 x 20 at 200", rectangle(10, 20, 200.0), 2, 20, 10, 110},
        {"square 10 at 270", rectangle(10, 10, 270.0), 1, 10, 10, 90},
        {"square within 1e-7", rectangle(15, 15.0000001, 0.0), 1, 15, 15.0000001, 0},
        {"obround at 180", obround, 3, 30, 10, 0},
        {"round unturned", round, 0, 0, 0, 0},
    };
    for (const RuleCase& c : cases) {
        const Filed f = file(c.record);
        EXPECT_EQ(f.index, c.index) << c.name;
        EXPECT_NEAR(f.record.length, c.length, 1e-12) << c.name;
        EXPECT_NEAR(f.record.width, c.width, 1e-12) << c.name;
        EXPECT_NEAR(f.record.angle, c.angle, 1e-9) << c.name;
    }
}

// With the first switch off, a round goes to index 12 instead of 0 and a polygon to 16, while a
// countersink still goes to 11. With the second off, an emboss is not filed. The shapes none and
// 11 are refused even with both switches on.
TEST(PunchRecordFiling, SwitchesSendCuttingPunchesToNamesAndDropFormedOnes)
{
    EXPECT_EQ(file(make_round(ge_shape_round, 0, 0, 8), {false, true}).index, 12);
    EXPECT_EQ(file(make_polygon(6, 12, false), {false, true}).index, 16);
    EXPECT_EQ(file(make_round(ge_shape_countersink, 0, 0, 8), {false, true}).index, 11);
    EXPECT_EQ(file(make_round(ge_shape_emboss_round, 0, 0, 8), {true, false}).index, -1);
    EXPECT_EQ(file(make_round(ge_shape_none, 0, 0, 8)).index, -1);
    EXPECT_EQ(file(make_round(11, 0, 0, 8)).index, -1);
}

}  // namespace
