// Patterns of an older punch on a 200 x 200 x 2 plate centred on its
// measure origin: a Ø10 hole at (50, 0) repeated six times on a full circle
// leaves holes at 50·(cos 60k, sin 60k) and the area 40000 − 150π; a 3 x 2
// grid of 30 by 20 from a hole at C = (−50, −50) puts them at
// C + (30i, 20j); a rectangle keeps its orientation on the ring with Rotate
// clear and turns with it when set.
// The holes stay where they are after a thickness change and after save,
// reopen and regeneration; suppressing the pattern suppresses the punch.

#include "features/feature_create_operations.h"
#include "features/feature_dimension_rows.h"
#include "features/flat_feature.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"
#include "united_sheet_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using flat_pattern_measure::united_sheet_area;

constexpr double plate_thickness = 2.0;
// The area of one Ø10 hole, with radius 5. The sheet's area is compared rather than its volume, so
// the value holds for any thickness.
constexpr double hole_area = 25.0 * std::numbers::pi;

using Points = std::vector<std::pair<double, double>>;

// Element k stands at 60k degrees, counted counterclockwise from the punch itself at (50, 0). The
// next centre is about (25, 43.301).
Points six_on_the_circle()
{
    Points centres;
    for (int k = 0; k < 6; ++k) {
        const double a = 60.0 * k * std::numbers::pi / 180.0;
        centres.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
    }
    return centres;
}

// Gives each test a part with one regenerated plate, along with helpers that add a punch, put it
// on a ring and probe the solid for holes. The usual order is punch_at, then a pattern over that
// punch, then regenerate, and only then the probes, since these read the solid that the
// regeneration leaves behind.
class PunchPatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        // The slot receives the address of a member of this fixture, which is why TearDown has to
        // reset it.
        NeighbourSlot<PatternSourceFrames>::install(&pattern_frames);
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, plate_thickness, 1.0, "").ok());
        flat_feature* plate = nullptr;
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        // The square runs from -100 to 100 both ways, which puts its centre on the origin and
        // makes its area 40000.
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(-100, -100, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }
    // Clears the slot while pattern_frames still exists. Otherwise it would point into a destroyed
    // fixture when the next test starts.
    void TearDown() override { NeighbourSlot<PatternSourceFrames>::install(nullptr); }

    // A punch measured from the plate's centre, its outline built.
    punch_feature* punch_at(punch_feature::Kind kind, double a, double b, double d1, double d2)
    {
        punch_feature* punch = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        // The failure is already recorded by the EXPECT above; returning null lets the caller stop
        // with its own ASSERT.
        if (punch == nullptr)
            return nullptr;
        punch->set_Kind(kind);
        // A circular punch takes its diameter from a and ignores b, so the tests pass 0 there. The
        // other kind uses both as its sizes along x and y.
        if (kind == punch_feature::Kind::circular) {
            punch->set_Diameter(a);
        } else {
            punch->set_SizeX(a);
            punch->set_SizeY(b);
            punch->set_Insertion(4);
        }
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(
            new snap_point_position(punch, punch, true, SPAposition(0.0, 0.0, 0.0))));
        punch->set_Distances(d1, d2);
        // Comes last, once the kind, the sizes, the measure origin and the distances are all in
        // place.
        const outcome built = punch->build_Outline();
        EXPECT_TRUE(built.ok()) << built.message();
        return punch;
    }

    // Puts the punch on a single ring that spans the full 360 degrees and regenerates, so the
    // copies are already cut when it returns. The element count includes the punch itself: 6 gives
    // the source and five copies. The result is null if the creation failed, which callers check.
    polar_array_feature* circle_of(punch_feature* punch, int elements, bool rotate)
    {
        ENTITY_LIST sources;
        sources.add(punch);
        polar_array_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_polar_array_feature(part, sources, false, 1, elements, 0.0, rotate, 0.0, 360.0,
                                                       true, false, &made)
                        .ok());
        regenerate(part);
        return made;
    }

    // Stricter than the status alone: each message the pass leaves is reported as a failure, even
    // when the status is no error.
    static void regenerate(smpart* p)
    {
        const RegenerationResult r = regenerate_part(p);
        EXPECT_FALSE(r.status.is_error());
        for (const std::string& m : r.messages)
            ADD_FAILURE() << m;
    }

    // Whether the part's solid holds material at (x, y), half way through
    // the sheet.
    static bool material_at(smpart* p, double x, double y)
    {
        // Every call unites the bodies anew and deletes the result after the query, so a probe
        // sees the current state and leaves no body behind.
        BODY* solid = p->unite_Bodies3D();
        EXPECT_NE(solid, nullptr);
        if (solid == nullptr)
            return false;
        point_containment where = point_unknown;
        // The sheet lies below z = 0, so half the thickness down is its middle: -1 for a thickness
        // of 2 and -1.75 for 3.5.
        EXPECT_TRUE(api_point_in_body(SPAposition(x, y, -0.5 * p->get_Thickness()), solid, where).ok());
        api_delent(solid);
        // A point exactly on a face or edge does not count as material. The probes therefore stay
        // clear of the rims.
        return where == point_inside;
    }

    // A round hole of radius 5 at each centre: no material at the centre
    // and 4 from it, material 5.5 from it (away from the other holes), and
    // the sheet's area is the plate's less the holes'.
    static void expect_round_holes_at(smpart* p, const Points& centres)
    {
        // For six holes this is 40000 - 150π, about 39528.76. It also catches an extra hole
        // somewhere that no probe looks at.
        EXPECT_NEAR(united_sheet_area(p), 40000.0 - hole_area * static_cast<double>(centres.size()), 1e-6);
        for (const auto& [x, y] : centres) {
            EXPECT_FALSE(material_at(p, x, y)) << "hole at " << x << ", " << y;
            // The probes move outwards along the line from the origin through the centre. For the
            // hole at (50, 0) they are (54, 0), inside the radius of 5, and (55.5, 0), just
            // outside it. A centre at the origin itself can't be used here, because the distance
            // is a divisor.
            EXPECT_FALSE(material_at(p, x + 4.0 * x / std::hypot(x, y), y + 4.0 * y / std::hypot(x, y)))
                << "hole at " << x << ", " << y;
            EXPECT_TRUE(material_at(p, x * (1.0 + 5.5 / std::hypot(x, y)), y * (1.0 + 5.5 / std::hypot(x, y))))
                << "rim outside " << x << ", " << y;
        }
    }

    // A member rather than a local of SetUp, because the slot refers to it for the whole test.
    PunchPatternFrames pattern_frames;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(PunchPatternTest, SixOnAFullCircleHoleThePlateAboutTheMeasureOrigin)
{
    // Distances of 50 and 0 from the measure origin put the punch at (50, 0), which also makes 50
    // the radius of the ring.
    punch_feature* punch = punch_at(punch_feature::Kind::circular, 10.0, 0.0, 50.0, 0.0);
    ASSERT_NE(punch, nullptr);
    polar_array_feature* pattern = circle_of(punch, 6, true);
    ASSERT_NE(pattern, nullptr);
    expect_round_holes_at(part, six_on_the_circle());
}

TEST_F(PunchPatternTest, ThreeByTwoGridPutsHolesAtItsSteps)
{
    punch_feature* punch = punch_at(punch_feature::Kind::circular, 10.0, 0.0, -50.0, -50.0);
    ASSERT_NE(punch, nullptr);
    ENTITY_LIST sources;
    sources.add(punch);
    rectangular_array_feature* grid = nullptr;
    // Three steps of 30 in the direction of 0 degrees and two of 20 in the direction of 90
    // degrees, with the punch itself as the first corner of the grid.
    ASSERT_TRUE(
        api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 30.0, 20.0, 0.0, 90.0, false, false, &grid).ok());
    regenerate(part);
    Points centres;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            centres.emplace_back(-50.0 + 30.0 * i, -50.0 + 20.0 * j);
    EXPECT_NEAR(united_sheet_area(part), 40000.0 - 6.0 * hole_area, 1e-6);
    for (const auto& [x, y] : centres) {
        EXPECT_FALSE(material_at(part, x, y)) << x << ", " << y;
        EXPECT_FALSE(material_at(part, x + 4.0, y)) << x << ", " << y;
        // The point is about 9.9 from its own centre, beyond the radius of 5. The nearest
        // neighbouring hole, 20 further up, is still about 14.8 away from it.
        EXPECT_TRUE(material_at(part, x + 7.0, y + 7.0)) << x << ", " << y;
    }
}

// A 20 x 10 rectangle centred at (50, 0), four on the circle: the copy at
// (0, 50) reaches 10 along x without Rotate and 10 along y with it.
class RectanglePatternTest : public PunchPatternTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RectanglePatternTest, RectanglesKeepTheirOrientationWithRotateClearAndTurnWithIt)
{
    const bool rotate = GetParam();
    punch_feature* punch = punch_at(punch_feature::Kind::rectangular, 20.0, 10.0, 50.0, 0.0);
    ASSERT_NE(punch, nullptr);
    ASSERT_NE(circle_of(punch, 4, rotate), nullptr);
    // Each rectangle removes 20 * 10 = 200 whichever way it is turned, so the area only proves
    // that four separate ones were cut. The probes below tell the orientation.
    EXPECT_NEAR(united_sheet_area(part), 40000.0 - 4.0 * 200.0, 1e-6);
    EXPECT_FALSE(material_at(part, 0.0, 50.0));
    // Unturned, the copy at (0, 50) covers x from -10 to 10 and y from 45 to 55, so (9, 50) is cut
    // and (0, 59) is solid. Turned by 90 degrees it covers x from -5 to 5 and y from 40 to 60, and
    // the two answers swap.
    EXPECT_EQ(material_at(part, 9.0, 50.0), rotate);
    EXPECT_EQ(material_at(part, 0.0, 59.0), !rotate);
    // Half a turn gives the same rectangle either way.
    EXPECT_FALSE(material_at(part, -59.0, 0.0));
    // The copy at (-50, 0) reaches only 5 along y, so 9 is still sheet.
    EXPECT_TRUE(material_at(part, -50.0, 9.0));
    // The source itself is never turned.
    EXPECT_FALSE(material_at(part, 59.0, 0.0));
    EXPECT_TRUE(material_at(part, 50.0, 9.0));
}

// Runs the test once with Rotate clear and once with it set.
INSTANTIATE_TEST_SUITE_P(RotateClearAndSet, RectanglePatternTest, ::testing::Values(false, true));

TEST_F(PunchPatternTest, HolesStayAfterAThicknessChangeAndAfterReopening)
{
    punch_feature* punch = punch_at(punch_feature::Kind::circular, 10.0, 0.0, 50.0, 0.0);
    ASSERT_NE(punch, nullptr);
    ASSERT_NE(circle_of(punch, 6, false), nullptr);
    // Changed after the pattern has been cut, so the next regeneration has to rebuild existing
    // holes in a thicker sheet instead of making them for the first time.
    part->set_Thickness(3.5);
    regenerate(part);
    expect_round_holes_at(part, six_on_the_circle());

    smpart_manager* reopened = nullptr;
    // Goes through text in memory, so no file is needed. The ASSERT on the outcome guards the use
    // of reopened below.
    const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    // Regenerating the part that was read makes the holes come from the restored punch and
    // pattern, not merely from solids stored with them.
    regenerate(read_part);
    EXPECT_DOUBLE_EQ(read_part->get_Thickness(), 3.5);
    expect_round_holes_at(read_part, six_on_the_circle());
}

TEST_F(PunchPatternTest, SuppressingThePatternSuppressesItsPunch)
{
    punch_feature* punch = punch_at(punch_feature::Kind::circular, 10.0, 0.0, 50.0, 0.0);
    ASSERT_NE(punch, nullptr);
    polar_array_feature* pattern = circle_of(punch, 6, true);
    ASSERT_NE(pattern, nullptr);
    bool taken = false;
    pattern->set_BooleanParameter(polar_array_feature::suppressed_id, true, taken, 0);
    // The checks on the punch and the sheet follow a regeneration, which brings the solid in line
    // with the new setting.
    regenerate(part);
    EXPECT_TRUE(punch->get_Suppressed());
    EXPECT_NEAR(united_sheet_area(part), 40000.0, 1e-6);
    // This is where the punch's own hole was: suppressing the pattern removes the source's cut as
    // well as the copies.
    EXPECT_TRUE(material_at(part, 50.0, 0.0));
    pattern->set_BooleanParameter(polar_array_feature::suppressed_id, false, taken, 0);
    regenerate(part);
    EXPECT_FALSE(punch->get_Suppressed());
    // Clearing the flag must bring back all six holes in their old places, so suppression loses
    // nothing of the layout.
    expect_round_holes_at(part, six_on_the_circle());
}

// While suppressed the pattern keeps 25 outline points a slot, the punch's
// own slot at the origin, each other on its copy's rim; the regeneration
// pass follows a change of the layout.
TEST_F(PunchPatternTest, ASuppressedPatternKeepsTheOutlineOfEachInstance)
{
    punch_feature* punch = punch_at(punch_feature::Kind::circular, 10.0, 0.0, 50.0, 0.0);
    ASSERT_NE(punch, nullptr);
    polar_array_feature* pattern = circle_of(punch, 6, true);
    ASSERT_NE(pattern, nullptr);
    // A pattern that is not suppressed holds no preview at all.
    EXPECT_EQ(pattern->get_Preview().get_InstanceCount(), 0);
    bool taken = false;
    pattern->set_BooleanParameter(polar_array_feature::suppressed_id, true, taken, 0);
    // Checks all three rows against the given number of elements. An ASSERT that fails in here
    // leaves only the lambda, and the test goes on with its next step.
    const auto expect_rims = [&](int elements) {
        const InstancePreview& preview = pattern->get_Preview();
        ASSERT_EQ(preview.get_InstanceCount(), elements);
        // Without a lower bound the loop over the points could run zero times and pass without
        // having checked anything.
        ASSERT_GT(preview.get_PointCount(), 4);
        for (int row : {InstancePreview::lower_row, InstancePreview::upper_row, InstancePreview::flat_row}) {
            // A row is one flat list with 25 places for each slot, 150 for six elements. Slot 2
            // starts at index 50, and its point 3 is at 53.
            ASSERT_EQ(preview.get_Row(row).size(), static_cast<std::size_t>(elements) * 25);
            for (int slot = 0; slot < elements; ++slot) {
                const double a = 2.0 * std::numbers::pi * slot / elements;
                // Looks only at the points the preview reports in use, while the stride between
                // slots stays 25.
                for (int k = 0; k < preview.get_PointCount(); ++k) {
                    const SPAposition p = preview.get_Row(row)[static_cast<std::size_t>(slot * 25 + k)];
                    if (slot == 0)
                        EXPECT_DOUBLE_EQ(std::hypot(p.x(), p.y()), 0.0);
                    else
                        EXPECT_NEAR(std::hypot(p.x() - 50.0 * std::cos(a), p.y() - 50.0 * std::sin(a)), 5.0, 1e-9)
                            << "row " << row << " slot " << slot << " point " << k;
                }
            }
        }
    };
    // Called before any regeneration: setting the flag alone must already fill the preview. The
    // second call shows that the pass leaves it as it is.
    expect_rims(6);
    regenerate(part);
    expect_rims(6);
    int stored = 0;
    // With four elements the slots move to steps of 90 degrees, so slot 1 is now expected around
    // (0, 50) and each row shrinks to 100 places.
    pattern->set_IntegerParameter(polar_array_feature::elements_id, 4, stored, 0);
    regenerate(part);
    expect_rims(4);
    pattern->set_BooleanParameter(polar_array_feature::suppressed_id, false, taken, 0);
    // Read without a regeneration in between, since clearing the flag has to drop the preview at
    // once.
    EXPECT_EQ(pattern->get_Preview().get_InstanceCount(), 0);
    EXPECT_TRUE(pattern->get_Preview().get_Row(InstancePreview::flat_row).empty());
}

// A 20 x 10 rectangle reaches 20 along x and 10 along y; turned by 90 the
// other way round. A Ø10 punch's box fits rings 15 apart.
TEST_F(PunchPatternTest, SpacingFollowsThePunchsExtent)
{
    punch_feature* rectangle = punch_at(punch_feature::Kind::rectangular, 20.0, 10.0, 50.0, 0.0);
    ASSERT_NE(rectangle, nullptr);
    regenerate(part);
    ENTITY_LIST sources;
    sources.add(rectangle);
    // The spacing wanted is one and a half times the punch's extent along each direction: 20 and
    // 10 give 30 and 15. With a start angle of 90 the grid's first direction runs along y, where
    // the rectangle measures only 10, so the two values swap.
    for (const auto& [start, wanted_x, wanted_y] : {std::tuple{0.0, 30.0, 15.0}, std::tuple{90.0, 15.0, 30.0}}) {
        rectangular_array_feature* grid = nullptr;
        // The steps of 1 are far too small for a 20 x 10 punch, so the values read below must come
        // from the adjustment.
        ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 2, 2, 1.0, 1.0, start, 90.0, false, false,
                                                             &grid)
                        .ok());
        grid->adjust_minimum_spacing();
        EXPECT_NEAR(grid->get_Grid().distance_x, wanted_x, 1e-9) << start;
        EXPECT_NEAR(grid->get_Grid().distance_y, wanted_y, 1e-9) << start;
    }
    punch_feature* round = punch_at(punch_feature::Kind::circular, 10.0, 0.0, -50.0, 0.0);
    ASSERT_NE(round, nullptr);
    regenerate(part);
    ENTITY_LIST round_sources;
    round_sources.add(round);
    polar_array_feature* rings = nullptr;
    // Two rings, because a distance between rings means something only from the second one on. The
    // step of 1 is again a value that the fit has to replace.
    ASSERT_TRUE(api_qvl_create_polar_array_feature(part, round_sources, false, 2, 6, 1.0, true, 0.0, 360.0, true,
                                                   false, &rings)
                    .ok());
    rings->fit_RingDistance();
    // The same factor holds for the round punch: its box measures 10, and 1.5 * 10 = 15.
    EXPECT_NEAR(rings->get_Rings().ring_distance, 15.0, 1e-6);
}

// A pattern's dimensions stand on the punch: the rings' step runs from the
// measure origin (0, 0) unless the rings are a grid about the punch at
// (50, 0); a grid's steps run from the punch at (−50, −50).
TEST_F(PunchPatternTest, DimensionsStandOnTheMeasureOriginOrOnThePunch)
{
    // Compares x and y only, so that one set of expected values serves both views whatever height
    // their dimensions are drawn at.
    const auto expect_xy = [](const SPAposition& p, double x, double y) {
        EXPECT_NEAR(p.x(), x, 1e-9);
        EXPECT_NEAR(p.y(), y, 1e-9);
    };
    punch_feature* round = punch_at(punch_feature::Kind::circular, 10.0, 0.0, 50.0, 0.0);
    polar_array_feature* rings = circle_of(round, 6, false);
    ASSERT_NE(rings, nullptr);
    rings->set_RingDistance(15.0);
    // Follows the new ring distance, so the dimension rows read below have to show the step of 15.
    rings->set_ShowDisplayObjects(true);
    for (int view : {FeatureDimensionRows::flat_pattern_view, FeatureDimensionRows::model_view}) {
        SCOPED_TRACE(view);
        const FeatureDimension* step = rings->get_DimensionRows().find(view, polar_array_feature::ring_distance_id);
        ASSERT_NE(step, nullptr);
        expect_xy(step->from, 0.0, 0.0);
        expect_xy(step->to, 15.0, 0.0);
    }
    rings->set_Grid(true);
    // Refreshes the rows after the change to a grid; the dimension is looked up again afterwards
    // instead of reusing the earlier pointer.
    rings->update_display();
    const FeatureDimension* about_punch =
        rings->get_DimensionRows().find(FeatureDimensionRows::flat_pattern_view, polar_array_feature::ring_distance_id);
    ASSERT_NE(about_punch, nullptr);
    expect_xy(about_punch->from, 50.0, 0.0);
    // The step keeps its length of 15 and only its start moves, from the origin to the punch: 50 +
    // 15 = 65.
    expect_xy(about_punch->to, 65.0, 0.0);

    punch_feature* corner = punch_at(punch_feature::Kind::circular, 10.0, 0.0, -50.0, -50.0);
    ENTITY_LIST sources;
    sources.add(corner);
    rectangular_array_feature* grid = nullptr;
    ASSERT_TRUE(
        api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 30.0, 20.0, 0.0, 90.0, false, false, &grid).ok());
    // Brings the new grid up to date before its dimensions are switched on.
    regenerate(part);
    grid->set_ShowDisplayObjects(true);
    for (int view : {FeatureDimensionRows::flat_pattern_view, FeatureDimensionRows::model_view}) {
        SCOPED_TRACE(view);
        const FeatureDimension* x = grid->get_DimensionRows().find(view, rectangular_array_feature::distance_x_id);
        const FeatureDimension* y = grid->get_DimensionRows().find(view, rectangular_array_feature::distance_y_id);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        // Both steps start at the punch. The first adds 30 along x, from -50 to -20, and the
        // second adds 20 along y, from -50 to -30.
        expect_xy(x->from, -50.0, -50.0);
        expect_xy(x->to, -20.0, -50.0);
        expect_xy(y->to, -50.0, -30.0);
    }
}

}  // namespace
