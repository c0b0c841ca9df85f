// The rectangular pattern of a hole in a plate: the grid it lays out, the
// holes its one cut takes out of the plate, the copies of bend lines, the
// setters' limits and the record.

#include "features/instance_copies.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "pattern_test_support.h"
#include "model/objects/bend_line.h"
#include "model/operations/create_operations.h"
#include "model/root/model_file.h"
#include "model_test_support.h"

#include <cmath>
#include <numbers>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Grid = rectangular_array_feature::Grid;

// A 100 x 100 plate with a 10 x 10 hole whose centre is (15, 15).
class RectangularArrayTest : public pattern_test::PlateWithHoleTest {
protected:
    // The base SetUp has to run first, because the plate is then added to the part it prepares.
    // The last argument is half the hole's side: 5 gives a side of 10, so each hole removes 100
    // from the plate's 10000, the figure the area checks below are built on.
    void SetUp() override
    {
        PlateWithHoleTest::SetUp();
        make_plate_with_hole(0.0, 100.0, 15.0, 15.0, 5.0);
    }

    // Makes the fixture's hole the pattern's only source. A refused creation is recorded as a
    // non-fatal failure, since a fatal assertion cannot be used in a function that returns a
    // value; a caller that goes on to use the pointer should check it for null.
    rectangular_array_feature* make_pattern(const Grid& grid)
    {
        ENTITY_LIST sources;
        sources.add(hole);
        rectangular_array_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, grid.number_x, grid.number_y,
                                                             grid.distance_x, grid.distance_y, grid.start_angle,
                                                             grid.fill_angle, grid.hex_symmetry, grid.fit_distance,
                                                             &made)
                        .ok());
        return made;
    }
};

// The offsets leave out the source instance at (0, 0), so a full grid of n x m has n * m - 1 of
// them. Their order matters, since they are compared index by index: column by column, with the
// row running fastest.
struct LayoutCase {
    const char* name;
    Grid grid;
    std::vector<std::pair<double, double>> offsets;
};

TEST_F(RectangularArrayTest, EachGridPutsItsCopiesWhereItsRowsAndColumnsCross)
{
    // In the hex grid the middle column is shifted by half a row step, 20 / 2 = 10, and holds one
    // instance fewer, which leaves four copies instead of five. With fit distance on, 40 is the
    // whole extent, so five columns stand 40 / 4 = 10 apart. A start angle of 90 turns the column
    // step onto +y and the row step onto -x. A fill angle of 45 tilts only the row direction, so a
    // step of 10 becomes 10 / sqrt 2 in both x and y.
    const LayoutCase cases[] = {
        {"plain 3 x 2", {3, 2, 30.0, 20.0, 0.0, 90.0, false, false}, {{0, 20}, {30, 0}, {30, 20}, {60, 0}, {60, 20}}},
        {"hex 3 x 2", {3, 2, 30.0, 20.0, 0.0, 90.0, true, false}, {{0, 20}, {30, 10}, {60, 0}, {60, 20}}},
        {"fit 5 x 1 over 40", {5, 1, 40.0, 0.0, 0.0, 90.0, false, true}, {{10, 0}, {20, 0}, {30, 0}, {40, 0}}},
        {"turned by 90", {2, 2, 10.0, 5.0, 90.0, 90.0, false, false}, {{-5, 0}, {0, 10}, {-5, 10}}},
        {"skewed by 45", {1, 2, 0.0, 10.0, 0.0, 45.0, false, false}, {{10 / std::sqrt(2.0), 10 / std::sqrt(2.0)}}},
    };
    for (const LayoutCase& c : cases) {
        rectangular_array_feature* pattern = make_pattern(c.grid);
        ASSERT_NE(pattern, nullptr) << c.name;
        // The transforms are asked for directly, without regenerating the part, so this test
        // covers the layout alone and not the cut.
        const std::vector<SPAtransf> made = pattern->get_InstanceTransforms(SPAvector(1, 0, 0), SPAvector(0, 0, 1));
        // This has to be fatal: the loop below indexes the expected offsets by the number of
        // transforms made.
        ASSERT_EQ(made.size(), c.offsets.size()) << c.name;
        for (std::size_t k = 0; k < made.size(); ++k) {
            // The image of the origin under a transform is the copy's offset from its source.
            const SPAposition p = SPAposition(0, 0, 0) * made[k];
            EXPECT_NEAR(p.x(), c.offsets[k].first, 1e-9) << c.name << " copy " << k;
            EXPECT_NEAR(p.y(), c.offsets[k].second, 1e-9) << c.name << " copy " << k;
        }
    }
}

TEST_F(RectangularArrayTest, AThreeByTwoGridCutsFiveMoreHolesAndHoldsThroughThicknessAndReopen)
{
    rectangular_array_feature* pattern = make_pattern({3, 2, 30.0, 20.0, 0.0, 90.0, false, false});
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->get_FeatureName(), "Rectangular Pattern 1");
    regenerate();
    // The flag is asked of the class and not of one object, so a regeneration that left it set
    // would also be seen by whatever runs next.
    EXPECT_FALSE(flat_object::is_CutInProgress());
    // The counts include the source: 3 x 2 gives six holes of 100 each, which leaves 9400. Their
    // centres are 15 + 30 i and 15 + 20 j, with i from 0 to 2 and j from 0 to 1.
    EXPECT_NEAR(area_of(sheet()), 10000.0 - 6 * 100.0, 1e-6);
    expect_holes_at(sheet(), {{15, 15}, {15, 35}, {45, 15}, {45, 35}, {75, 15}, {75, 35}});
    EXPECT_NEAR(part_volume(), corner_test::thickness * 9400.0, 1e-5);

    // Only the thickness changes, so the outline's 9400 must carry over. A hole still cut to the
    // old depth would make the volume differ from 1.25 * 9400 = 11750.
    part->set_Thickness(1.25);
    regenerate();
    EXPECT_NEAR(part_volume(), 1.25 * 9400.0, 1e-5);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    // The features come back in the order they were made: plate, hole, pattern.
    feature* read = read_part->get_FirstFeature()->get_NextFeature()->get_NextFeature();
    ASSERT_TRUE(is_rectangular_array_feature(read));
    const Grid grid = static_cast<rectangular_array_feature*>(read)->get_Grid();
    EXPECT_EQ(grid.number_x, 3);
    EXPECT_EQ(grid.number_y, 2);
    EXPECT_DOUBLE_EQ(grid.distance_x, 30.0);
    EXPECT_DOUBLE_EQ(grid.distance_y, 20.0);
    // The source link must lead to the hole of the reopened part, not merely to some hole, so the
    // pointers themselves are compared.
    EXPECT_EQ(static_cast<rectangular_array_feature*>(read)->get_SourceFeatures().first(),
              read_part->get_FirstFeature()->get_NextFeature());
    // The reopened part is regenerated before it is measured, which shows that the restored grid
    // and source link are enough to make the same six holes again.
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    BODY* read_sheet = static_cast<flat_feature*>(read_part->get_FirstFeature())->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(read_sheet), 9400.0, 1e-6);
    expect_holes_at(read_sheet, {{15, 15}, {15, 35}, {45, 15}, {45, 35}, {75, 15}, {75, 35}});
}

TEST_F(RectangularArrayTest, SuppressingThePatternSuppressesItsHoleAndLeavesThePlateWhole)
{
    rectangular_array_feature* pattern = make_pattern({2, 2, 30.0, 30.0, 0.0, 90.0, false, false});
    regenerate();
    // Four instances, the source among them, remove 4 * 100.
    EXPECT_NEAR(area_of(sheet()), 10000.0 - 400.0, 1e-6);
    bool taken = false;
    // The pattern passes its suppression on to the source hole. That is why the plate returns to
    // the full 10000 below, and not to the 9900 that would remain if only the three copies went.
    ASSERT_TRUE(pattern->set_BooleanParameter(rectangular_array_feature::suppressed_id, true, taken, 0));
    EXPECT_NE(hole->get_Suppressed(), 0);
    regenerate();
    EXPECT_NEAR(area_of(sheet()), 10000.0, 1e-6);
    // Clearing the flag must release the hole as well, or the next regeneration would find a
    // suppressed source.
    ASSERT_TRUE(pattern->set_BooleanParameter(rectangular_array_feature::suppressed_id, false, taken, 0));
    EXPECT_EQ(hole->get_Suppressed(), 0);
    regenerate();
    EXPECT_NEAR(area_of(sheet()), 10000.0 - 400.0, 1e-6);
}

TEST_F(RectangularArrayTest, APatternWithoutSourceAnswersMissingInputAndCutsNothing)
{
    rectangular_array_feature* made = nullptr;
    // An empty source list is no reason to refuse creation; the lack is reported only when the
    // pattern regenerates.
    ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, ENTITY_LIST(), 3, 3, 20.0, 20.0, 0.0, 90.0, false,
                                                         false, &made)
                    .ok());
    EXPECT_TRUE(made->regenerate_flat().has_missing_input());
    EXPECT_TRUE(made->get_Bodies2D().empty());
    // Only the original hole is missing from the plate: 10000 - 100.
    EXPECT_NEAR(area_of(sheet()), 10000.0 - 100.0, 1e-6);
}

TEST_F(RectangularArrayTest, TheCreateOperationRefusesNumbersThatAreNotAndGridsBeyondTheBound)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ENTITY_LIST sources;
    sources.add(hole);
    rectangular_array_feature* made = nullptr;
    EXPECT_FALSE(api_qvl_create_rectangular_array_feature(part, sources, 2, 2, nan, 10.0, 0.0, 90.0, false, false,
                                                          &made)
                     .ok());
    // 101 x 100 = 10100 is just over the bound of 10000, while each count alone is well below it,
    // so it is the product that is limited.
    EXPECT_FALSE(api_qvl_create_rectangular_array_feature(part, sources, 101, 100, 1.0, 1.0, 0.0, 90.0, false, false,
                                                          &made)
                     .ok());
    // The count is what the user is told, never a file fault.
    const outcome huge = api_qvl_create_rectangular_array_feature(part, sources, 100000, 100000, 1.0, 1.0, 0.0, 90.0,
                                                                  false, false, &made);
    // The product, 10000000000, does not fit in 32 bits. The text checked below therefore also
    // shows that the count is formed in a wider type before it is compared and printed.
    EXPECT_FALSE(huge.ok());
    EXPECT_NE(huge.message().find("A rectangular pattern of 100000 x 100000 = 10000000000 instances is more than the "
                                  "10000 a pattern can hold."),
              std::string::npos)
        << huge.message();
    EXPECT_EQ(huge.message().find("SAT"), std::string::npos) << huge.message();
    // A refusal leaves the out pointer untouched and adds no feature after the hole. Both checks
    // must stay ahead of the accepted 100 x 100 grid, which sets the pointer.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(hole->get_NextFeature(), nullptr);
    // 100 x 100 is the largest grid.
    EXPECT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 100, 100, 1.0, 1.0, 0.0, 90.0, false, false,
                                                         &made)
                    .ok());
}

TEST_F(RectangularArrayTest, TheSettersKeepTheirLimitsAndFitDistanceConvertsBothWays)
{
    rectangular_array_feature* pattern = make_pattern({5, 3, 10.0, 7.0, 0.0, 90.0, false, false});
    double real = 0.0;
    const std::pair<double, double> angles[] = {{400.0, 359.9999999999}, {-400.0, -359.9999999999}, {30.0, 30.0}};
    // Angles are held just inside a full turn in either direction. The setter still returns true
    // when it adjusts a value; the out argument tells what was stored.
    for (const auto& [asked, stored] : angles) {
        EXPECT_TRUE(pattern->set_DoubleParameter(rectangular_array_feature::start_angle_id, asked, real, 0));
        EXPECT_DOUBLE_EQ(real, stored);
        EXPECT_TRUE(pattern->set_DoubleParameter(rectangular_array_feature::fill_angle_id, asked, real, 0));
        EXPECT_DOUBLE_EQ(pattern->get_DoubleParameter(rectangular_array_feature::fill_angle_id), stored);
    }
    EXPECT_TRUE(pattern->set_DoubleParameter(rectangular_array_feature::distance_x_id,
                                             std::numeric_limits<double>::quiet_NaN(), real, 0));
    // NaN leaves the distance as it was. The variable still held 30 from the loop above, so
    // reading 10 shows that the setter reported the value it kept.
    EXPECT_DOUBLE_EQ(real, 10.0);

    int count = 0;
    EXPECT_TRUE(pattern->set_IntegerParameter(rectangular_array_feature::number_y_id, -4, count, 0));
    // A count below 1 is raised to 1. It is then set back to 3, so that the refusal that follows
    // can be told apart from this raising.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(pattern->set_IntegerParameter(rectangular_array_feature::number_y_id, 3, count, 0));
    // 5 x 2001 would be more copies than any pattern may make.
    EXPECT_TRUE(pattern->set_IntegerParameter(rectangular_array_feature::number_y_id, 2001, count, 0));
    // 5 * 2001 = 10005 is over the bound, so the former count stays; it is not lowered to the
    // largest that would fit.
    EXPECT_EQ(count, 3);

    bool flag = false;
    EXPECT_TRUE(pattern->set_BooleanParameter(rectangular_array_feature::fit_distance_id, true, flag, 0));
    // Switching the flag rewrites the distances so that the layout stays put. The step becomes an
    // extent by multiplying with the count less one: 10 * 4 = 40 and 7 * 2 = 14. Switching back
    // divides by the same numbers.
    EXPECT_DOUBLE_EQ(pattern->get_Grid().distance_x, 40.0);
    EXPECT_DOUBLE_EQ(pattern->get_Grid().distance_y, 14.0);
    EXPECT_TRUE(pattern->set_BooleanParameter(rectangular_array_feature::fit_distance_id, false, flag, 0));
    EXPECT_DOUBLE_EQ(pattern->get_Grid().distance_x, 10.0);
    EXPECT_DOUBLE_EQ(pattern->get_Grid().distance_y, 7.0);
    // One column: the step and the extent are the same number.
    EXPECT_TRUE(pattern->set_IntegerParameter(rectangular_array_feature::number_x_id, 1, count, 0));
    EXPECT_TRUE(pattern->set_BooleanParameter(rectangular_array_feature::fit_distance_id, true, flag, 0));
    // The count less one is zero here, so plain multiplication would lose the distance and the way
    // back would divide by zero.
    EXPECT_DOUBLE_EQ(pattern->get_Grid().distance_x, 10.0);

    // An unknown id is accepted without effect by the setter and read back as 0.
    EXPECT_TRUE(pattern->set_IntegerParameter(99, 5, count, 0));
    EXPECT_EQ(pattern->get_IntegerParameter(99), 0);
}

TEST_F(RectangularArrayTest, TheRecordRestoresThroughTheLimitsAndRefusesOversizedGridsByName)
{
    make_pattern({3, 2, 30.0, 20.0, 0.0, 90.0, false, false});
    const std::vector<std::string> lines = model_test::lines_of(model_test::save_text(root));
    // The grid's eight values end the record, before its terminator.
    const auto edited = [&](int from_end, const std::string& value) {
        // Each edit starts from a fresh copy of the saved lines, so the cases do not build on one
        // another.
        std::vector<std::string> copy = lines;
        for (std::string& line : copy) {
            if (line.find(" rectangular_array_feature-") == std::string::npos)
                continue;
            std::vector<std::string> tokens = model_test::record_tokens(line);
            // The last token is the terminator, so 0 from the end would be the terminator itself
            // and 1 is the last value.
            tokens[tokens.size() - 1 - static_cast<std::size_t>(from_end)] = value;
            line.clear();
            for (const std::string& token : tokens)
                line += (line.empty() ? "" : " ") + token;
        }
        return model_test::join_lines(copy);
    };
    const auto grid_of = [](smpart_manager* read) {
        feature* f = read->get_FirstSMPart()->get_FirstFeature()->get_NextFeature()->get_NextFeature();
        EXPECT_TRUE(is_rectangular_array_feature(f));
        return static_cast<rectangular_array_feature*>(f)->get_Grid();
    };
    smpart_manager* read = nullptr;
    // Counts are fields 6 and 5 from the end, the start angle 2.
    ASSERT_TRUE(api_open_model_text(edited(6, "-3"), read).ok());
    // On reading, a low count is raised and a large angle is held back, just as the setters do it.
    EXPECT_EQ(grid_of(read).number_x, 1);
    ASSERT_TRUE(api_open_model_text(edited(2, "400"), read).ok());
    EXPECT_DOUBLE_EQ(grid_of(read).start_angle, 359.9999999999);

    // 20000 x 2 = 40000 instances. An oversized grid refuses the whole file, where the setter
    // would keep the former count.
    const outcome huge = api_open_model_text(edited(6, "20000"), read);
    EXPECT_FALSE(huge.ok());
    EXPECT_NE(huge.message().find("rectangular_array_feature"), std::string::npos) << huge.message();
    EXPECT_FALSE(api_open_model_text(edited(4, "nan"), read).ok());

    // Before the grid: the counted lists of sources (one), 2D and 3D results
    // (none: the copies were cut). A count the list cannot have refuses too.
    ASSERT_EQ(edited(12, "1"), model_test::join_lines(lines));
    // Counting back past the eight grid values, the empty 3D list's count is field 9, the empty 2D
    // list's count is 10, the one source is 11 and the source count is 12. The check above
    // confirms this place: writing 1 there changes nothing.
    const outcome negative = api_open_model_text(edited(12, "-1"), read);
    EXPECT_FALSE(negative.ok());
    EXPECT_NE(negative.message().find("rectangular_array_feature"), std::string::npos) << negative.message();
    EXPECT_FALSE(api_open_model_text(edited(10, "2000000"), read).ok());
}

TEST_F(RectangularArrayTest, ABendLineCopyIsMovedAndLinkedBothWays)
{
    rectangular_array_feature* pattern = make_pattern({2, 1, 30.0, 0.0, 0.0, 90.0, false, false});
    bend_line* source = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_line(plate->get_FlatObject(), &source).ok());
    source->set_EndPositions(SPAposition(0, 50, 0), SPAposition(100, 50, 0));
    source->set_Angle(1.5);
    source->set_InnerRadius(2.5);
    source->set_KFactor(0.4);
    source->set_Direction(true);

    // The copy function is called directly, with a transform of its own and not one from the grid.
    // The line at y = 50 must therefore move by 30 in y to 80, although the pattern steps along x.
    bend_line* copy = instance_copies::copy_bend_line(*pattern, source, translate_transf(SPAvector(0, 30, 0)));
    ASSERT_NE(copy, nullptr);
    SPAposition a;
    SPAposition b;
    copy->get_EndPositions(a, b);
    EXPECT_NEAR(a.y(), 80.0, 1e-12);
    EXPECT_NEAR(b.x(), 100.0, 1e-12);
    EXPECT_NEAR(b.y(), 80.0, 1e-12);
    EXPECT_DOUBLE_EQ(copy->get_Angle(), 1.5);
    EXPECT_DOUBLE_EQ(copy->get_InnerRadius(), 2.5);
    EXPECT_DOUBLE_EQ(copy->get_KFactor(), 0.4);
    EXPECT_TRUE(copy->get_Direction());
    EXPECT_EQ(copy->get_OrginalBendLine(), source);
    EXPECT_EQ(source->get_CopyBendLine(), copy);
    EXPECT_EQ(copy->get_ReferenceFeature(), pattern);
    EXPECT_EQ(pattern->get_FirstBendLine(), copy);

    ENTITY_LIST lines;
    pattern->get_BendLines(lines);
    EXPECT_EQ(lines.iteration_count(), 1);
    // Erasing the pattern must clear the copy's pointer back to it, because the copy is still
    // there to be asked.
    pattern->erase();
    EXPECT_EQ(copy->get_ReferenceFeature(), nullptr);
}

}  // namespace

namespace {

// The 10 x 10 hole: its centre lines are 10 long at 0 degrees and 10/cos 30
// at 30; each distance becomes at least 1.5 times that, and none is lowered.
TEST_F(RectangularArrayTest, MinimumSpacingRaisesTheDistancesAndNeverLowersThem)
{
    struct SpacingCase {
        double start_angle, distance_x, distance_y, wanted_x, wanted_y;
    };
    // At 30 degrees a line through the centre leaves the square through the sides 5 away on either
    // hand, so it is 10 / cos 30 = 11.547 long, and 1.5 times that is 17.32. The direction at
    // right angles gives the same length by symmetry.
    const double turned = 1.5 * 10.0 / std::cos(30.0 * std::numbers::pi / 180.0);
    for (const SpacingCase c : {SpacingCase{0.0, 1.0, 1.0, 15.0, 15.0}, SpacingCase{0.0, 40.0, 2.0, 40.0, 15.0},
                                SpacingCase{30.0, 0.0, 0.0, turned, turned}}) {
        // The fill angle and both flags keep the defaults of Grid.
        Grid grid;
        grid.number_x = 2;
        grid.number_y = 2;
        grid.distance_x = c.distance_x;
        grid.distance_y = c.distance_y;
        grid.start_angle = c.start_angle;
        rectangular_array_feature* pattern = make_pattern(grid);
        ASSERT_NE(pattern, nullptr);
        // Each distance is judged by itself: in the second case 40 is already above 15 and stays,
        // while 2 is raised to 15. Distances of zero are raised in the same way.
        pattern->adjust_minimum_spacing();
        EXPECT_NEAR(pattern->get_Grid().distance_x, c.wanted_x, 1e-9) << c.start_angle << " " << c.distance_x;
        EXPECT_NEAR(pattern->get_Grid().distance_y, c.wanted_y, 1e-9) << c.start_angle << " " << c.distance_y;
    }
}

}  // namespace
