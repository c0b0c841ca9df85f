// The circular pattern of a hole in a plate: the rings it lays out, the
// holes its one cut takes out of the plate, the single element of a ring
// that has no spacing, the setters' limits and the record.

#include "features/instance_copies.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "pattern_test_support.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Rings = polar_array_feature::Rings;

// Rotates a point counterclockwise about the origin in the plate's plane and puts it at z = 0. The
// angle is in degrees and is converted for the radian-based std functions, so turned(50, 0, 60)
// gives about (25, 43.3).
SPAposition turned(double x, double y, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), 0.0};
}

// A 200 x 200 plate centred on the origin with a 10 x 10 hole centred at
// (50, 0).
class PolarArrayTest : public pattern_test::PlateWithHoleTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because make_plate_with_hole builds its features in the part.
        // The plate becomes the first feature and the hole the second, so a pattern made by a test
        // is the third, which is where the reopen tests look for it.
        PlateWithHoleTest::SetUp();
        make_plate_with_hole(-100.0, 100.0, 50.0, 0.0, 5.0);
    }

    // Creates a pattern of the hole from the nine layout values, but does not regenerate it: a
    // test that looks at the sheet has to call regenerate() itself. The creation is checked with
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value, so
    // callers that go on to use the pointer may still want to check it for null.
    polar_array_feature* make_pattern(const Rings& r)
    {
        ENTITY_LIST sources;
        sources.add(hole);
        polar_array_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_polar_array_feature(part, sources, r.grid, r.rings, r.elements, r.ring_distance,
                                                       r.rotate, r.start_angle, r.fill_angle, r.full_circle,
                                                       r.hex_symmetry, &made)
                        .ok());
        return made;
    }
};

// One layout and the points it must produce. The places leave out the original hole, so a single
// ring of six elements lists five of them.
struct RingCase {
    const char* name;
    Rings rings;
    // Where the copies carry the point (50, 0).
    std::vector<SPAposition> places;
};

TEST_F(PolarArrayTest, EachLayoutCarriesThePointToItsRingPlaces)
{
    // A full circle divides 360 degrees by the element count, so six elements stand 60 apart. An
    // open fill angle has an element at both ends, so four over 90 degrees stand 90 / 3 = 30
    // apart. In the last case the second ring's places are (50, 0) moved by 30 at 90, 180, 270 and
    // 360 degrees, which makes 2 * 4 - 1 = 7 copies with the first ring's three.
    const RingCase cases[] = {
        {"six on a full circle",
         {false, 1, 6, 0.0, true, 0.0, 0.0, true, false},
         {turned(50, 0, 60), turned(50, 0, 120), turned(50, 0, 180), turned(50, 0, 240), turned(50, 0, 300)}},
        {"four over 90 degrees", {false, 1, 4, 0.0, true, 0.0, 90.0, false, false},
         {turned(50, 0, 30), turned(50, 0, 60), turned(50, 0, 90)}},
        // One element a ring without a full circle has no spacing: angle 0.
        {"one a ring, two rings 30 apart", {false, 2, 1, 30.0, true, 0.0, 90.0, false, false}, {{80, 0, 0}}},
        // Without Rotate the copy keeps its orientation on ring 1.
        {"unturned at 90", {false, 2, 4, 30.0, false, 90.0, 0.0, true, false},
         {{50, 0, 0}, {50, 0, 0}, {50, 0, 0}, {50, 30, 0}, {20, 0, 0}, {50, -30, 0}, {80, 0, 0}}},
    };
    for (const RingCase& c : cases) {
        polar_array_feature* pattern = make_pattern(c.rings);
        ASSERT_NE(pattern, nullptr) << c.name;
        // The transforms are asked for without regenerating, so this test checks the layout alone
        // and cuts nothing, although each case adds one more pattern of the same hole to the part.
        const std::vector<SPAtransf> made = pattern->get_InstanceTransforms(SPAvector(1, 0, 0), {});
        // The sizes must agree before the loop below uses the same index in both lists.
        ASSERT_EQ(made.size(), c.places.size()) << c.name;
        for (std::size_t k = 0; k < made.size(); ++k) {
            // Copies are compared index by index, so the order of the transforms is checked too:
            // the first ring's copies come before the second's, each ring starting from its first
            // angle.
            const SPAposition p = SPAposition(50, 0, 0) * made[k];
            EXPECT_NEAR(p.x(), c.places[k].x(), 1e-9) << c.name << " copy " << k;
            EXPECT_NEAR(p.y(), c.places[k].y(), 1e-9) << c.name << " copy " << k;
        }
    }
}

TEST_F(PolarArrayTest, GridRingsFollowTheHexAndSquareRules)
{
    // The expected totals are written ring by ring: 6 + 12 = 18 for two hex rings, 4 + 12 + 16 =
    // 32 for three square ones. Elements per ring is 0 in both layouts, so the counts have to come
    // from the grid rule and not from that value.
    const struct {
        Rings rings;
        long long copies;
    } cases[] = {
        {{true, 2, 0, 10.0, true, 0.0, 0.0, false, true}, 6 + 12},
        {{true, 3, 0, 10.0, true, 0.0, 0.0, false, false}, 4 + 12 + 16},
    };
    for (const auto& c : cases) {
        // The static count works from the layout values alone, and the transforms made by a real
        // pattern must come to the same number. A change to one calculation without the other
        // shows here.
        EXPECT_EQ(polar_array_feature::count_Instances(c.rings), c.copies + 0);
        polar_array_feature* pattern = make_pattern(c.rings);
        EXPECT_EQ(static_cast<long long>(pattern->get_InstanceTransforms(SPAvector(1, 0, 0), {}).size()), c.copies);
    }
}

// Follows one pattern from regeneration through saving, reopening and a second regeneration, and
// expects the same area and the same hole corners from both sheets.
TEST_F(PolarArrayTest, SixOnAFullCircleLeaveSixTurnedHolesAndHoldThroughReopen)
{
    polar_array_feature* pattern = make_pattern({false, 1, 6, 0.0, true, 0.0, 0.0, true, false});
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->get_FeatureName(), "Circular Pattern 1");
    regenerate();
    EXPECT_FALSE(flat_object::is_CutInProgress());
    // The original hole is one of the six, so the plate loses 6 * 100 and keeps 39400. The sum
    // holds because neighbouring centres are 50 apart, far more than the hole's diagonal of about
    // 14, and no two holes overlap.
    EXPECT_NEAR(area_of(sheet()), 40000.0 - 6 * 100.0, 1e-6);
    std::vector<SPAposition> corners;
    // The copies turn with the ring, so each corner of the original hole is rotated about the
    // origin by 60 * k degrees. expect_holes_at would not do, since it assumes unturned holes.
    // With the plate's own corners the sheet must have 4 + 24 = 28 vertices.
    for (int k = 0; k < 6; ++k)
        for (const auto& [x, y] : {std::pair{45.0, -5.0}, {55.0, -5.0}, {55.0, 5.0}, {45.0, 5.0}})
            corners.push_back(turned(x, y, 60.0 * k));
    expect_corners_at(sheet(), corners);
    EXPECT_NEAR(part_volume(), corner_test::thickness * 39400.0, 1e-5);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    feature* read = read_part->get_FirstFeature()->get_NextFeature()->get_NextFeature();
    ASSERT_TRUE(is_polar_array_feature(read));
    const Rings rings = static_cast<polar_array_feature*>(read)->get_Rings();
    EXPECT_EQ(rings.rings, 1);
    EXPECT_EQ(rings.elements, 6);
    EXPECT_TRUE(rings.full_circle);
    EXPECT_TRUE(rings.rotate);
    // The part that was read is regenerated before its sheet is measured, so the area and corners
    // below come from the layout values in the record.
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    BODY* read_sheet = static_cast<flat_feature*>(read_part->get_FirstFeature())->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(read_sheet), 39400.0, 1e-6);
    expect_corners_at(read_sheet, corners);
}

TEST_F(PolarArrayTest, OneElementARingCutsItsHoleOnTheStartDirection)
{
    // One element on each of two rings 30 apart, with Rotate off: the original hole stays at 50
    // and the only copy lands at 80, leaving 40000 - 200 of the plate.
    make_pattern({false, 2, 1, 30.0, false, 0.0, 90.0, false, false});
    regenerate();
    EXPECT_NEAR(area_of(sheet()), 40000.0 - 2 * 100.0, 1e-6);
    expect_holes_at(sheet(), {{50, 0}, {80, 0}});
}

// The setters return true even when they limit or refuse a value. The reference argument tells the
// caller which value is really in force, so that is what each step checks.
TEST_F(PolarArrayTest, TheSettersKeepTheirLimits)
{
    polar_array_feature* pattern = make_pattern({false, 2, 4, 20.0, false, 0.0, 90.0, false, false});
    int count = 0;
    // Zero rings becomes 1, the smallest count, while a negative element count below becomes 0.
    // The ring count stays 1 for the element checks that follow.
    EXPECT_TRUE(pattern->set_IntegerParameter(polar_array_feature::rings_id, 0, count, 0));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(pattern->set_IntegerParameter(polar_array_feature::elements_id, -3, count, 0));
    EXPECT_EQ(count, 0);
    // More copies than any pattern may make: the value stays.
    EXPECT_TRUE(pattern->set_IntegerParameter(polar_array_feature::elements_id, 10001, count, 0));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(pattern->set_IntegerParameter(polar_array_feature::elements_id, 10000, count, 0));
    EXPECT_EQ(count, 10000);
    double real = 0.0;
    // Angles are pulled to the nearest limit, 400 to 360 and -5 to 0, whereas a distance that is
    // not a number leaves the earlier 20 in place.
    EXPECT_TRUE(pattern->set_DoubleParameter(polar_array_feature::fill_angle_id, 400.0, real, 0));
    EXPECT_DOUBLE_EQ(real, 360.0);
    EXPECT_TRUE(pattern->set_DoubleParameter(polar_array_feature::start_angle_id, -5.0, real, 0));
    EXPECT_DOUBLE_EQ(real, 0.0);
    EXPECT_TRUE(pattern->set_DoubleParameter(polar_array_feature::ring_distance_id,
                                             std::numeric_limits<double>::quiet_NaN(), real, 0));
    EXPECT_DOUBLE_EQ(real, 20.0);
    // An id that belongs to no parameter reads as true for a boolean and 0.0 for a real.
    EXPECT_TRUE(pattern->get_BooleanParameter(99));
    EXPECT_DOUBLE_EQ(pattern->get_DoubleParameter(99), 0.0);
}

// The pattern's display and life live in a class of their own between it
// and reference_feature, which writes nothing: the record still names the
// pattern as a reference feature's direct descendant and reopens to the
// same text.
TEST_F(PolarArrayTest, TheRecordNamesThePatternUnderReferenceFeatureAndReopensAlike)
{
    make_pattern({false, 2, 6, 15.0, true, 10.0, 90.0, false, false});
    // The undated text is used on both sides of the final comparison, because the date in the
    // header may differ between two saves.
    const std::string saved = model_test::save_text_undated(root);
    std::string record;
    for (const std::string& line : model_test::lines_of(saved))
        if (line.find(" polar_array_feature-") != std::string::npos)
            record = line;
    ASSERT_FALSE(record.empty());
    EXPECT_NE(record.find(" polar_array_feature-reference_feature-feature-"), std::string::npos) << record;
    smpart_manager* read = nullptr;
    ASSERT_TRUE(api_open_model_text(model_test::save_text(root), read).ok());
    EXPECT_EQ(model_test::save_text_undated(read), saved);
}

TEST_F(PolarArrayTest, TheRecordRefusesLayoutsBeyondTheBoundByName)
{
    make_pattern({false, 1, 6, 0.0, true, 0.0, 0.0, true, false});
    const std::vector<std::string> lines = model_test::lines_of(model_test::save_text(root));
    // The nine values end the record, before its terminator.
    const auto edited = [&](int from_end, const std::string& value) {
        // Each call edits a fresh copy of the saved lines, so one bad value never carries over
        // into the next case.
        std::vector<std::string> copy = lines;
        for (std::string& line : copy) {
            if (line.find(" polar_array_feature-") == std::string::npos)
                continue;
            std::vector<std::string> tokens = model_test::record_tokens(line);
            // The last token is the terminator, so counting starts there: 1 is the last value and
            // 4 the fourth value from the end.
            tokens[tokens.size() - 1 - static_cast<std::size_t>(from_end)] = value;
            line.clear();
            for (const std::string& token : tokens)
                line += (line.empty() ? "" : " ") + token;
        }
        return model_test::join_lines(copy);
    };
    smpart_manager* read = nullptr;
    // Elements per ring is 4 from the end, the number of rings 5.
    const outcome huge = api_open_model_text(edited(4, "2000000000"), read);
    EXPECT_FALSE(huge.ok());
    EXPECT_NE(huge.message().find("polar_array_feature"), std::string::npos) << huge.message();
    EXPECT_FALSE(api_open_model_text(edited(5, "2000000000"), read).ok());
    EXPECT_FALSE(api_open_model_text(edited(3, "nan"), read).ok());
    // A count below the range is not refused like one above it: -7 rings opens and reads back as
    // 1.
    ASSERT_TRUE(api_open_model_text(edited(5, "-7"), read).ok());
    feature* f = read->get_FirstSMPart()->get_FirstFeature()->get_NextFeature()->get_NextFeature();
    ASSERT_TRUE(is_polar_array_feature(f));
    EXPECT_EQ(static_cast<polar_array_feature*>(f)->get_Rings().rings, 1);
}

}  // namespace

namespace {

// The 10 x 10 hole's box: the ring distance becomes 15 whatever it was.
TEST_F(PolarArrayTest, FittingTheRingDistanceTakesOneAndAHalfTimesTheSourcesBox)
{
    // Starting from both 0 and 100 shows that the earlier distance has no part in the result, 1.5
    // * 10.
    for (const double before : {0.0, 100.0}) {
        polar_array_feature* pattern = make_pattern({false, 2, 4, before, true, 0.0, 360.0, true, false});
        ASSERT_NE(pattern, nullptr);
        pattern->fit_RingDistance();
        EXPECT_NEAR(pattern->get_Rings().ring_distance, 15.0, 1e-9) << before;
    }
}

}  // namespace
