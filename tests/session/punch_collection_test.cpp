// The punch collection as the exports use it: one record per punch and per
// copy of a patterned punch, filed by kind, and the GEO export of a part
// with punch features written and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "export/contours_geo/punch_record_filing.h"
#include "export/contours_geo/punch_record_sets.h"
#include "export_session_fixture.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "flange_bend_test_support.h"
#include "flat_export_readback.h"
#include "geo_write_support.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_formed_parameters.h"
#include "punch_collection_support.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"

namespace {

using namespace punch_collection_test;

// Fixture that owns what a collection hands back. collect() has the collector fill the arrays with
// heap-allocated records, the tests read them by kind index, and TearDown deletes them. In these
// tests 0 holds round punches, 1 squares, 2 rectangles, 4 polygons, 9 ball imprints and 11
// countersinks.
class PunchCollection : public ExportSessionTest {
protected:
    PunchCollection() : ExportSessionTest("punch_collection", "Collect") {}

    void TearDown() override
    {
        // The arrays hold plain pointers, so clearing or destroying them frees no record. TearDown
        // also runs after a failed ASSERT, which is why the deletion sits here and not at the end
        // of each test.
        for (GeLoopShapeArray& array : arrays)
            for (GeLoopShape* record : array)
                delete record;
        ExportSessionTest::TearDown();
    }

    // Only the message is reset here; the arrays are passed on as they stand. A test that collects
    // twice has to delete the records and clear the arrays in between. The default turns both
    // switches on, which files cutting punches under their own kinds.
    bool collect(PunchCollectionSwitches switches = {true, true})
    {
        message.clear();
        return NeighbourSlot<PunchRecordCollector>::get().collect_with(*part, switches, arrays, message);
    }

    // Keeps the order of the records, since the tests check the order of the copies as well as
    // their places.
    std::vector<std::pair<double, double>> centres(int element) const
    {
        std::vector<std::pair<double, double>> out;
        for (const GeLoopShape* r : arrays[static_cast<std::size_t>(element)])
            out.emplace_back(r->centre.x(), r->centre.y());
        return out;
    }

    PunchRecordArrays arrays;
    std::string message;
};

// Compares pair by pair, so both lists must be in the same order. The size check comes first
// because the loop indexes both lists by the length of want. Its ASSERT leaves only this helper,
// and the calling test carries on.
void expect_centres(const std::vector<std::pair<double, double>>& got,
                    const std::vector<std::pair<double, double>>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << "record " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << "record " << i;
    }
}

// Checks the order of a grid's copies, how a rectangle's sides become length and width, and where
// records go when cutting punches are not kept.
TEST_F(PunchCollection, APatternOfRoundPunchesGivesARecordPerCopyAndRectanglesTurnForTheirLength)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 60.0);
    ASSERT_NE(plate, nullptr);
    punch_feature_circular* round = round_punch(part, plate, 8.0, 20.0, 15.0);
    ENTITY_LIST sources;
    sources.add(round);
    rectangular_array_feature* grid = nullptr;
    // Three columns 25 apart and two rows 20 apart from (20, 15) give x = 20, 45, 70 at y = 15 and
    // again at y = 35. The source counts as the first of the six.
    ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 25.0, 20.0, 0.0, 90.0, false, false,
                                                         &grid)
                    .ok());
    // The longer side lies along the punch's Y, and a record's length is its longer side. The 10 x
    // 20 punch at 30 degrees is therefore recorded as length 20, width 10, turned a further
    // quarter: 30 + 90 = 120.
    rectangular_punch(part, plate, 10.0, 20.0, 30.0, 88.0, 20.0);
    // Equal sides need no quarter turn for the length. The angle only loses a half turn, which
    // leaves the shape as it was: 270 - 180 = 90.
    rectangular_punch(part, plate, 6.0, 6.0, 270.0, 88.0, 48.0);

    ASSERT_TRUE(collect());
    EXPECT_TRUE(message.empty()) << message;
    expect_centres(centres(0), {{20, 15}, {45, 15}, {70, 15}, {20, 35}, {45, 35}, {70, 35}});
    for (const GeLoopShape* r : arrays[0]) {
        EXPECT_DOUBLE_EQ(r->diameter, 8.0);
        EXPECT_EQ(r->shape, ge_shape_round);
        EXPECT_DOUBLE_EQ(r->extra3, 2.0) << "the sheet thickness";
    }
    ASSERT_EQ(arrays[2].size(), 1u);
    EXPECT_DOUBLE_EQ(arrays[2][0]->length, 20.0);
    EXPECT_DOUBLE_EQ(arrays[2][0]->width, 10.0);
    EXPECT_NEAR(arrays[2][0]->angle, 120.0, 1e-9);
    ASSERT_EQ(arrays[1].size(), 1u) << "a 6 x 6 rectangle is a square";
    EXPECT_NEAR(arrays[1][0]->angle, 90.0, 1e-9);

    // Without cutting punches kept they only lend their names.
    for (GeLoopShapeArray& array : arrays) {
        // Both steps are needed before collecting again: clearing alone would leak the records,
        // and deleting alone would leave dangling pointers for TearDown to delete a second time.
        for (GeLoopShape* record : array)
            delete record;
        array.clear();
    }
    ASSERT_TRUE(collect({false, true}));
    EXPECT_TRUE(arrays[0].empty());
    // The same eight punches are now counted in other arrays: the six round records in 12, and one
    // record each in 13 and 14 for the square and the rectangle.
    EXPECT_EQ(arrays[12].size(), 6u);
    EXPECT_EQ(arrays[13].size(), 1u);
    EXPECT_EQ(arrays[14].size(), 1u);
}

// Ring k holds 6k copies, so two rings round the source give 1 + 6 + 12 = 19 records. The element
// count is passed as 0 and does not enter into this.
TEST_F(PunchCollection, RingsOfCopiesGiveOnePlusSixPlusTwelveRecords)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 100.0);
    punch_feature_circular* round = round_punch(part, plate, 4.0, 50.0, 50.0);
    ENTITY_LIST sources;
    sources.add(round);
    polar_array_feature* rings = nullptr;
    ASSERT_TRUE(
        api_qvl_create_polar_array_feature(part, sources, true, 2, 0, 12.0, false, 0.0, 360.0, true, true, &rings)
            .ok());
    ASSERT_TRUE(collect());
    ASSERT_EQ(arrays[0].size(), 19u);
    // Record 0 is the source, 1 to 6 are the first ring and 7 to 18 the second. Each ring starts
    // at angle 0, so its first copy lies straight along x: 50 + 12 = 62, then 50 + 2 x 12 = 74.
    EXPECT_NEAR(arrays[0][1]->centre.x(), 62.0, 1e-6);
    EXPECT_NEAR(arrays[0][7]->centre.x(), 74.0, 1e-6);
}

// The centres of the round edges of the part's sheet, rounded to 1e-6 and
// each once: the holes the model cut, to set beside the collected records.
std::vector<std::pair<double, double>> distinct_centres(std::vector<std::pair<double, double>> points)
{
    // Rounding has to come before sorting and comparing, because std::unique tests for exact
    // equality. For example, 61.9999999997 and 62.0000000001 both become 62 and then count as one
    // centre.
    for (auto& [x, y] : points) {
        x = std::round(x * 1e6) / 1e6;
        y = std::round(y * 1e6) / 1e6;
    }
    // std::unique drops only neighbouring equals, so the sort is what brings duplicates together.
    // It also gives both lists of the comparison the same order, by x and then by y.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Reads the holes from the solid itself, independently of the collector. A hole through the sheet
// has a round edge on each face with the same x and y; z is dropped, so distinct_centres merges
// the two. Without a body or edges the list is empty.
std::vector<std::pair<double, double>> hole_centres_cut_in(smpart* part)
{
    std::vector<std::pair<double, double>> holes;
    BODY* sheet = part->unite_Bodies(false, 0.0);
    if (sheet == nullptr)
        return holes;
    ENTITY_LIST edges;
    if (api_get_edges(sheet, edges).ok())
        for (ENTITY* e : edges)
            if (const CURVE* curve = static_cast<EDGE*>(e)->geometry(); curve != nullptr && is_ELLIPSE(curve)) {
                const SPAposition c = static_cast<const ELLIPSE*>(curve)->def().centre;
                holes.emplace_back(c.x(), c.y());
            }
    // The united body belongs to this function and is deleted here, after the last use of its
    // edges. The centres were copied out as plain numbers, so they outlive it.
    api_delent(sheet);
    return distinct_centres(holes);
}

// The records of a pattern's copies are where the model cut its holes, both
// for rings round the punch and for rows turned about its measure origin.
struct CircularPatternCase {
    const char* name;
    // True means hexagonal rings round the punch, false means rows turned about the measure
    // origin. It also decides where the test places the punch.
    bool grid;
    int rings;
    // Copies along each row; the ring cases pass 0, since a ring's number sets its own count.
    int elements;
    double start_angle;
    double fill_angle;
    bool full_circle;
    bool rotate;
    // Distinct centres expected, the source included: 1 + 6 + 12 = 19 for two rings, 2 x 3 = 6 for
    // two rows of three.
    std::size_t records;
};

class PunchCollectionOfCircularPatterns : public PunchCollection,
                                          public ::testing::WithParamInterface<CircularPatternCase> {};

TEST_P(PunchCollectionOfCircularPatterns, TheRecordsLieOnTheHolesTheModelCut)
{
    const CircularPatternCase& c = GetParam();
    flat_feature* plate = flange_test::make_plate(part, 100.0, 100.0);
    // Rings go round the punch, so it sits in the middle; rows turn about the
    // measure origin at the plate's corner, so the punch sits near it.
    punch_feature_circular* round =
        c.grid ? round_punch(part, plate, 4.0, 50.0, 50.0) : round_punch(part, plate, 4.0, 40.0, 10.0);
    ENTITY_LIST sources;
    sources.add(round);
    polar_array_feature* pattern = nullptr;
    ASSERT_TRUE(api_qvl_create_polar_array_feature(part, sources, c.grid, c.rings, c.elements, 12.0, c.rotate,
                                                   c.start_angle, c.fill_angle, c.full_circle, c.grid, &pattern)
                    .ok());
    // The holes exist in the body only after regeneration, and hole_centres_cut_in reads that
    // body.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_TRUE(collect());
    EXPECT_TRUE(message.empty()) << message;

    // Records and edges come in unrelated orders, so both sides pass through distinct_centres
    // before the pairwise comparison. The count is checked against the case as well, because two
    // lists lacking the same copies would still agree with each other.
    const std::vector<std::pair<double, double>> records = distinct_centres(centres(0));
    EXPECT_EQ(records.size(), c.records);
    expect_centres(records, hole_centres_cut_in(part));
}

// The generator uses each case's name as the test's suffix, so names must be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(RingsAndRows, PunchCollectionOfCircularPatterns,
                         ::testing::Values(
                             CircularPatternCase{"TwoHexRings", true, 2, 0, 0.0, 360.0, true, false, 19},
                             CircularPatternCase{"TwoHexRingsStartingAt30Degrees", true, 2, 0, 30.0, 360.0, true,
                                                 false, 19},
                             CircularPatternCase{"TwoTurningHexRingsStartingAt30Degrees", true, 2, 0, 30.0, 360.0,
                                                 true, true, 19},
                             CircularPatternCase{"TwoRowsOfThreeOverSixtyDegrees", false, 2, 3, 0.0, 60.0, false,
                                                 false, 6},
                             CircularPatternCase{"TwoTurningRowsStartingAt20Degrees", false, 2, 3, 20.0, 60.0, false,
                                                 true, 6}),
                         [](const ::testing::TestParamInfo<CircularPatternCase>& info) { return info.param.name; });

TEST_F(PunchCollection, ARowPatternWithoutAMeasureOriginIsLeftOutByNameAndNothingElseIsLost)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 100.0);
    punch_feature_circular* loose = round_punch(part, plate, 5.0, 30.0, 30.0);
    // Its measure origin gone (its vertex erased, say): the punch keeps its
    // place, the rows have no centre.
    (void)loose->set_MeasureOriginSnapPoint(nullptr);
    ASSERT_FALSE(loose->has_MeasureOriginPosition());
    loose->set_FeatureName("Loose punch");
    ENTITY_LIST sources;
    sources.add(loose);
    polar_array_feature* rows = nullptr;
    ASSERT_TRUE(
        api_qvl_create_polar_array_feature(part, sources, false, 1, 4, 10.0, false, 0.0, 360.0, true, false, &rows)
            .ok());
    rows->set_FeatureName("Ring of four");
    // Placed after the pattern that cannot be resolved, to show that the collection goes on past
    // it.
    round_punch(part, plate, 8.0, 70.0, 70.0);

    // Collecting still succeeds here; the omission is reported only through the message, which
    // names both the pattern and its source punch. The source keeps its own record at (30, 30),
    // and only the pattern's copies are missing.
    ASSERT_TRUE(collect());
    EXPECT_NE(message.find("\"Ring of four\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"Loose punch\""), std::string::npos) << message;
    expect_centres(centres(0), {{30, 30}, {70, 70}});
}

TEST_F(PunchCollection, TheGeoExportWritesAPartWithPunchFeaturesAndItsEightPunchContours)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 60.0);
    punch_feature_circular* round = round_punch(part, plate, 8.0, 20.0, 15.0);
    ENTITY_LIST sources;
    sources.add(round);
    rectangular_array_feature* grid = nullptr;
    ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 25.0, 20.0, 0.0, 90.0, false, false,
                                                         &grid)
                    .ok());
    rectangular_punch(part, plate, 10.0, 6.0, 0.0, 88.0, 20.0);
    rectangular_punch(part, plate, 10.0, 6.0, 0.0, 88.0, 45.0);

    const std::filesystem::path geo = folder / "punched.geo";
    const services::Result written = geo_write_test::write_part_geo(part, geo);
    ASSERT_TRUE(written.ok()) << written.message();

    std::vector<std::vector<flat_readback::PlaneSegment>> circles, rectangles;
    for (const auto& record : flat_readback::geo_contour_records(file_text_of(geo))) {
        // A round punch is a single full-circle segment. A rectangular one has four segments whose
        // first two sides add up to 10 + 6 = 16, whichever comes first. The plate's own 100 x 60
        // outline would give 160 and is passed over.
        if (record.size() == 1 && record[0].full_circle)
            circles.push_back(record);
        else if (record.size() == 4 && std::fabs(record[0].length + record[1].length - 16.0) < 1e-6)
            rectangles.push_back(record);
    }
    ASSERT_EQ(circles.size(), 6u);
    ASSERT_EQ(rectangles.size(), 2u);
    for (const auto& c : circles)
        EXPECT_NEAR(c[0].length, 8.0 * std::numbers::pi, 1e-6);
    // Round punches first, bottom row first, each row from the left.
    const double xs[] = {20, 45, 70, 20, 45, 70};
    const double ys[] = {15, 15, 15, 35, 35, 35};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& s = circles[i][0];
        // The middle point of a full circle lies opposite its start, so halfway between them is
        // the centre. With radius 4 about (20, 15), a start at (24, 15) has its middle at (16,
        // 15), which gives 20 and 15 again.
        const double cx = (s.start.x + s.middle.x) / 2.0;
        const double cy = (s.start.y + s.middle.y) / 2.0;
        EXPECT_NEAR(cx, xs[i], 1e-6) << "circle " << i;
        EXPECT_NEAR(cy, ys[i], 1e-6) << "circle " << i;
    }
}

// Measured from the plate's corner, without an outline: the collection
// reads the punch's values only.
void measure_from_corner(flat_feature* plate, punch_feature_ver2* punch, double x, double y)
{
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
    punch->set_Distances(x, y);
}

TEST_F(PunchCollection, EachKindFillsItsOwnFieldsAndTheOlderPunchIsCentredFromItsInsertionPoint)
{
    flat_feature* plate = flange_test::make_plate(part, 200.0, 100.0);
    double taken = 0.0;
    int taken_code = 0;
    bool taken_flag = false;
    // The parameter ids come from separate enumerations, while the setters take a ParameterId;
    // this casts them all alike.
    auto id = [](int n) { return static_cast<ParameterId>(n); };

    punch_feature_polygon* polygon = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_polygon(part, &polygon).ok());
    polygon->set_DoubleParameter(id(punch_feature_ver2::diameter_id), 12.0, taken, 0);
    polygon->set_IntegerParameter(id(punch_feature_ver2::polygon_edges_id), 6, taken_code, 0);
    polygon->set_BooleanParameter(id(punch_feature_ver2::polygon_inside_id), false, taken_flag, 0);
    polygon->set_DoubleParameter(id(punch_feature_ver2::angle_id), 30.0, taken, 0);
    measure_from_corner(plate, polygon, 20.0, 20.0);

    punch_feature_ball_imprint* ball = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_ball_imprint(part, &ball).ok());
    ball->set_DoubleParameter(id(punch_feature_ver2::diameter_id), 6.0, taken, 0);
    ball->set_DoubleParameter(id(punch::formed_depth_id), 1.5, taken, 0);
    ball->set_BooleanParameter(id(punch::pop_down_id), true, taken_flag, 0);
    measure_from_corner(plate, ball, 60.0, 20.0);

    punch_feature_countersink* countersink = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &countersink).ok());
    countersink->set_DoubleParameter(id(punch::countersink_top_id), 12.0, taken, 0);
    countersink->set_DoubleParameter(id(punch::countersink_bottom_id), 6.0, taken, 0);
    countersink->set_DoubleParameter(id(punch::countersink_angle_id), 90.0, taken, 0);
    measure_from_corner(plate, countersink, 100.0, 20.0);

    // The older class: 10 x 20 at 30 degrees hung at its corner at -X, +Y.
    punch_feature* older = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &older).ok());
    older->set_Kind(older_punch::PunchFeatureKind::rectangular);
    older->set_SizeX(10.0);
    older->set_SizeY(20.0);
    older->set_Rotation(30.0);
    older->set_Insertion(0);
    // The same measuring as measure_from_corner, written out for punch_feature because that helper
    // takes a punch_feature_ver2.
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(older->set_MeasureOriginSnapPoint(new snap_point_vertex(older, older, true, corner)));
    older->set_Distances(150.0, 50.0);

    ASSERT_TRUE(collect());
    ASSERT_EQ(arrays[4].size(), 1u);
    const GeLoopShape& p = *arrays[4][0];
    EXPECT_DOUBLE_EQ(p.diameter, 12.0);
    // With the inside flag off, acrossCorners is false and both diameters report the 12 that was
    // set.
    EXPECT_DOUBLE_EQ(p.innerDiameter, 12.0);
    EXPECT_EQ(p.sideCount, 6);
    EXPECT_FALSE(p.acrossCorners);
    EXPECT_NEAR(p.angle, 30.0, 1e-9);
    EXPECT_NEAR(p.centre.x(), 20.0, 1e-9);

    ASSERT_EQ(arrays[9].size(), 1u);
    const GeLoopShape& b = *arrays[9][0];
    EXPECT_DOUBLE_EQ(b.diameter, 6.0) << "a ball imprint's size is its diameter";
    // The generic extra fields change meaning with the kind: extra2 is the forming depth here and
    // extraFlag the pop-down choice, while extra1 is the countersink's angle further down.
    EXPECT_DOUBLE_EQ(b.extra2, 1.5);
    EXPECT_TRUE(b.extraFlag);
    EXPECT_DOUBLE_EQ(b.extra3, 2.0);

    ASSERT_EQ(arrays[11].size(), 1u);
    const GeLoopShape& c = *arrays[11][0];
    EXPECT_DOUBLE_EQ(c.diameter, 12.0);
    EXPECT_DOUBLE_EQ(c.innerDiameter, 6.0);
    EXPECT_DOUBLE_EQ(c.extra1, 90.0);

    // The older punch shares the array of the newer rectangles and follows the same rule for its
    // length: 20 long, 10 wide, at 30 + 90 = 120 degrees.
    ASSERT_EQ(arrays[2].size(), 1u);
    const GeLoopShape& o = *arrays[2][0];
    EXPECT_DOUBLE_EQ(o.length, 20.0);
    EXPECT_DOUBLE_EQ(o.width, 10.0);
    EXPECT_NEAR(o.angle, 120.0, 1e-9);
    const double a = 30.0 * std::numbers::pi / 180.0;
    // The distances place the corner, and the centre lies 5 along the punch's X and 10 down its Y
    // from there. Turned by 30 degrees, that offset is about (9.330, -6.160), which puts the
    // centre near (159.330, 43.840).
    EXPECT_NEAR(o.centre.x(), 150.0 + 5.0 * std::cos(a) + 10.0 * std::sin(a), 1e-9);
    EXPECT_NEAR(o.centre.y(), 50.0 + 5.0 * std::sin(a) - 10.0 * std::cos(a), 1e-9);
}

}  // namespace
