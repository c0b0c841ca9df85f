/*
 * Checks two text conversions made on a whole model text before its records are read: bringing old
 * record type names to their later spelling, and finding a length unit other than the default in
 * the header. Both take the complete text, so the cases are built from a three-line header plus
 * records, and the rewritten text is compared byte for byte, header included.
 */
#include "model/root/model_file_conversions.h"

#include <gtest/gtest.h>

namespace {

const std::string conversion_file_header = "700 0 1 0\n@7 Korvane 14 @9 ACIS 14.0 @4 date\n1 1e-06 1e-10\n";

TEST(OldTypeNames, RewritesTypeNamesByVersion)
{
    struct Case {
        int version;
        std::string record;
        std::string expected;
    };
    // The version picks the rewrite: at 117 a feature also gains design_entity and upper-case
    // names become lower case, at 130 and 143 the -kvp ending is added, and at 144 nothing
    // changes.
    const Case cases[] = {
        {117, "-0 feature-entity_qvl $-1 #", "-0 feature-design_entity-entity_qvl-kvp $-1 #"},
        {117, "SNAP_POINT_EDGE-entity_qvl $-1 #", "snap_point_edge-entity_qvl-kvp $-1 #"},
        {130, "feature-entity_qvl $-1 #", "feature-entity_qvl-kvp $-1 #"},
        {143, "smpart-entity_qvl $1 #", "smpart-entity_qvl-kvp $1 #"},
        {144, "feature-entity_qvl $-1 #", "feature-entity_qvl $-1 #"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(rewrite_old_type_names(conversion_file_header + c.record + "\n", c.version),
                  conversion_file_header + c.expected + "\n");
    }
}

// Names are counted strings: rewriting inside one would break its length.
TEST(OldTypeNames, NamesAndOtherFieldsKeepTheirBytes)
{
    // The # in SNAP# belongs to a counted string of five characters, so it must not be taken for
    // the end of a record that also runs over a line break.
    const std::string record = "-3 smpart-entity_qvl $-1 @22 my feature-entity_qvl 1 #\n"
                               "-4 bend_line-entity_qvl $2\n @5 SNAP# 3 #\n";
    const std::string expected = "-3 smpart-entity_qvl-kvp $-1 @22 my feature-entity_qvl 1 #\n"
                                 "-4 bend_line-design_entity-entity_qvl-kvp $2\n @5 SNAP# 3 #\n";
    EXPECT_EQ(rewrite_old_type_names(conversion_file_header + record, 117), conversion_file_header + expected);
}

TEST(SatUnits, ForeignUnitsAreFound)
{
    struct Case {
        std::string first;
        std::string third;
        std::optional<double> units;
    };
    // The unit is the first number of the third line. 1 and -1 count as no foreign unit, and a
    // first line starting with 106 gives none even with 25.4 present.
    const Case cases[] = {
        {"700 0 1 0", "25.4 1e-06 1e-10", 25.4},       {"700 0 1 0", "1 1e-06 1e-10", std::nullopt},
        {"700 0 1 0", "-1 1e-06 1e-10", std::nullopt}, {"106 0 1 0", "25.4 1e-06 1e-10", std::nullopt},
        {"700 0 1 0", "x25.4 1e-06", std::nullopt},    {"700 0 1 0", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.third);
        EXPECT_EQ(foreign_sat_units(c.first + "\n@1 a\n" + c.third + "\n"), c.units);
    }
}

}  // namespace
