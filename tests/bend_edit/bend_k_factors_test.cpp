/*
 * Checks two K-factor calculations against worked values, and checks that bend values survive
 * being stored on faces. The wanted K-factor is computed from a thickness and a wanted radius, the
 * modelled one from a collected bend. Both go through a compensation table and give 0 when an
 * input they need is missing. The last test writes a full set of values to two faces of a block
 * and reads it back from each.
 */
#include "bend_edit/bend_k_factors.h"

#include "compensation/compensation_table.h"
#include "model/objects/bend_info_attribs.h"
#include "options/options_compensation.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// DIN 6935: K = 0.65 + 0.5·log10(r/t) up to r/t = 5.
compensation::CompensationTable din_table()
{
    compensation::CompensationTable table;
    table.SetMethod(compensation_din_6935);
    return table;
}

// Serves where the bend angle merely has to count as given: the DIN formula above depends on r/t
// alone.
constexpr double right_angle = std::numbers::pi / 2;

TEST(BendKFactors, TheWantedKFactorFollowsTheTableAtTheWantedRadius)
{
    const compensation::CompensationTable table = din_table();
    // r/t = 1/2: 0.65 + 0.5·log10(0.5).
    EXPECT_NEAR(wanted_k_factor(&table, 2.0, 1.0, right_angle), 0.499485002168009, 1e-12);
    // r/t = 2: 0.65 + 0.5·log10(2).
    EXPECT_NEAR(wanted_k_factor(&table, 2.0, 4.0, right_angle), 0.800514997831991, 1e-12);
    // Above r/t = 5 the neutral fibre is in the middle of the sheet.
    EXPECT_DOUBLE_EQ(wanted_k_factor(&table, 1.0, 6.0, right_angle), 1.0);
}

// Thickness, radius, angle and table are withheld in turn. The answer is a plain 0.0 and no error,
// so a caller has to read 0 as "no K-factor".
TEST(BendKFactors, AMissingValueOrTableGivesNoWantedKFactor)
{
    const compensation::CompensationTable table = din_table();
    EXPECT_EQ(wanted_k_factor(&table, 0.0, 1.0, right_angle), 0.0);
    EXPECT_EQ(wanted_k_factor(&table, 2.0, 0.0, right_angle), 0.0);
    EXPECT_EQ(wanted_k_factor(&table, 2.0, 1.0, 0.0), 0.0);
    EXPECT_EQ(wanted_k_factor(&table, 2.0, 1.0, 1e-9), 0.0) << "below 1e-8 counts as not given";
    EXPECT_EQ(wanted_k_factor(nullptr, 2.0, 1.0, right_angle), 0.0);
}

TEST(BendKFactors, OnlyABendFoundOnBothSidesHasAModelledKFactor)
{
    compensation::CompensationTable table;
    table.SetMethod(compensation_constant);
    // The constant is set in percent: 42 here comes back as 0.42 below.
    table.SetConstantKFactor(42);
    CollectedBend found;
    found.inner_radius = 3.0;
    found.angle = right_angle;
    found.thickness = 0.0;
    EXPECT_EQ(modelled_k_factor(found, &table), 0.0) << "one side: no thickness";
    // A null entry is enough to make the bend two-sided. The test relies on the K-factor being
    // worked out from the bend's numbers without following this face pointer.
    found.other_side.push_back(nullptr);
    found.thickness = 1.5;
    EXPECT_DOUBLE_EQ(modelled_k_factor(found, &table), 0.42);
    EXPECT_EQ(modelled_k_factor(found, nullptr), 0.0);

    const compensation::CompensationTable din = din_table();
    // r/t = 3/1.5 = 2.
    EXPECT_NEAR(modelled_k_factor(found, &din), 0.800514997831991, 1e-12);
}

TEST(BendKFactors, TheStoredValuesComeBackAsTheyWereWritten)
{
    BODY* body = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), body).ok());
    ENTITY_LIST list;
    ASSERT_TRUE(api_get_faces(body, list).ok());
    // No two real, whole-number or text fields share a value, so a mix-up between two fields of
    // the same kind shows up as a failed comparison.
    BendValues written;
    written.k_factor = 0.4315;
    written.inner_radius = 2.5;
    written.angle = 1.2;
    written.thickness = 2.0;
    written.wanted_k_factor = 0.38;
    written.wanted_radius = 3.25;
    written.has_tools = 1;
    written.die_name = "V16";
    written.die_width = 16.0;
    written.die_radius = 1.6;
    written.die_angle = 88.0;
    written.punch_name = "P30";
    written.punch_radius = 0.8;
    written.version = 2;
    written.punch_catalogue = "Punches";
    written.die_catalogue = "Dies";
    std::vector<ENTITY*> stored;
    store_bend({list[0]}, {list[1]}, written, stored);

    // Each side must carry the full set, so that the bend can be read from a face on either side.
    // The comparisons are exact because the values are stored, not recalculated.
    for (ENTITY* face : {list[0], list[1]}) {
        const bendinfo* info = find_bendinfo(face);
        ASSERT_NE(info, nullptr);
        const BendValues read = stored_bend_values(*info);
        EXPECT_EQ(read.k_factor, 0.4315);
        EXPECT_EQ(read.inner_radius, 2.5);
        EXPECT_EQ(read.angle, 1.2);
        EXPECT_EQ(read.thickness, 2.0);
        EXPECT_EQ(read.wanted_k_factor, 0.38);
        EXPECT_EQ(read.wanted_radius, 3.25);
        EXPECT_EQ(read.has_tools, 1);
        EXPECT_EQ(read.die_name, "V16");
        EXPECT_EQ(read.die_width, 16.0);
        EXPECT_EQ(read.die_radius, 1.6);
        EXPECT_EQ(read.die_angle, 88.0);
        EXPECT_EQ(read.punch_name, "P30");
        EXPECT_EQ(read.punch_radius, 0.8);
        EXPECT_EQ(read.version, 2);
        EXPECT_EQ(read.punch_catalogue, "Punches");
        EXPECT_EQ(read.die_catalogue, "Dies");
    }
    api_del_entity(body);
}

}  // namespace
