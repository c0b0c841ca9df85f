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
#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_writer.h"
#include "export_session_fixture.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "flange_bend_test_support.h"
#include "flat_export_readback.h"
#include "punch_collection_support.h"

namespace {

using namespace punch_collection_test;

class PunchCollection : public ExportSessionTest {
protected:
    PunchCollection() : ExportSessionTest("punch_collection", "Collect") {}

    void TearDown() override
    {
        for (GeLoopShapeArray& array : arrays)
            for (GeLoopShape* record : array)
                delete record;
        ExportSessionTest::TearDown();
    }

    bool collect(PunchCollectionSwitches switches = {true, true})
    {
        message.clear();
        return NeighbourSlot<PunchRecordCollector>::get().collect_with(*part, switches, arrays, message);
    }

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

void expect_centres(const std::vector<std::pair<double, double>>& got,
                    const std::vector<std::pair<double, double>>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << "record " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << "record " << i;
    }
}

TEST_F(PunchCollection, APatternOfRoundPunchesGivesARecordPerCopyAndRectanglesTurnForTheirLength)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 60.0);
    ASSERT_NE(plate, nullptr);
    punch_feature_circular* round = round_punch(part, plate, 8.0, 20.0, 15.0);
    ENTITY_LIST sources;
    sources.add(round);
    rectangular_array_feature* grid = nullptr;
    ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 25.0, 20.0, 0.0, 90.0, false, false,
                                                         &grid)
                    .ok());
    rectangular_punch(part, plate, 10.0, 20.0, 30.0, 88.0, 20.0);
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
        for (GeLoopShape* record : array)
            delete record;
        array.clear();
    }
    ASSERT_TRUE(collect({false, true}));
    EXPECT_TRUE(arrays[0].empty());
    EXPECT_EQ(arrays[12].size(), 6u);
    EXPECT_EQ(arrays[13].size(), 1u);
    EXPECT_EQ(arrays[14].size(), 1u);
}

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
    EXPECT_NEAR(arrays[0][1]->centre.x(), 62.0, 1e-6);
    EXPECT_NEAR(arrays[0][7]->centre.x(), 74.0, 1e-6);
}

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
    round_punch(part, plate, 8.0, 70.0, 70.0);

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

    export_geo::GeoWriter writer(export_geo::GeoExportSettings{});
    writer.settings().LoadSettings(export_geo::units_are_inches());
    ENTITY_LIST parts;
    parts.add(part);
    writer.SetParts(parts);
    const std::filesystem::path geo = folder / "punched.geo";
    const services::Result written = writer.WriteGeoFile(geo);
    ASSERT_TRUE(written.ok()) << written.message();

    std::vector<std::vector<flat_readback::PlaneSegment>> circles, rectangles;
    for (const auto& record : flat_readback::geo_contour_records(file_text_of(geo))) {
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
        const double cx = (s.start.x + s.middle.x) / 2.0;
        const double cy = (s.start.y + s.middle.y) / 2.0;
        EXPECT_NEAR(cx, xs[i], 1e-6) << "circle " << i;
        EXPECT_NEAR(cy, ys[i], 1e-6) << "circle " << i;
    }
}

}  // namespace
