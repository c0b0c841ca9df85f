// A plate with a circular dimple and a countersink exported as GEO as the
// program does, with the punch hits handed over as the punch collection
// hands them: the forming outlines are drawn at the outer diameters the
// form library computes, read back from the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "export/contours_geo/punch_record_sets.h"
#include "export_session_fixture.h"
#include "flange_bend_test_support.h"
#include "flat_export_readback.h"
#include "geo_write_support.h"

namespace {

class FormedPunchExport : public ExportSessionTest {
protected:
    FormedPunchExport() : ExportSessionTest("formed_punch_export", "Formed") {}
};

// Arrays 6 to 12 (elements 5 to 11) hold the formed kinds by their code.
class formed_hits : public PunchRecordCollector {
public:
    bool collect(const smpart&, PunchRecordArrays& arrays, std::string&) override
    {
        for (const GeLoopShape& record : records)
            arrays[static_cast<std::size_t>(record.shape + 1)].push_back(new GeLoopShape(record));
        return true;
    }
    std::vector<GeLoopShape> records;
};

GeLoopShape formed_record(int shape, double x, double y)
{
    GeLoopShape record;
    record.shape = record.kind = shape;
    record.SetCentre(SPAposition(x, y, 0.0));
    record.extra3 = 1.0;  // the sheet thickness the hit was formed in
    return record;
}

TEST_F(FormedPunchExport, GeoDrawsTheDimpleAndTheCountersinkAtTheirOuterDiameters)
{
    ASSERT_NE(flange_test::make_plate(part, 100.0, 100.0), nullptr);
    formed_hits hits;
    GeLoopShape dimple = formed_record(ge_shape_emboss_round, 30.0, 30.0);
    dimple.diameter = 20.0;
    dimple.extra1 = 45.0;  // wall angle
    dimple.extra2 = 5.0;   // depth
    dimple.innerDiameter = 10.0;
    hits.records.push_back(dimple);
    GeLoopShape countersink = formed_record(ge_shape_countersink, 70.0, 60.0);
    countersink.diameter = 10.0;
    countersink.innerDiameter = 20.0;
    countersink.extra1 = 90.0;
    hits.records.push_back(countersink);
    ScopedNeighbour<PunchRecordCollector> collection(&hits);

    const std::filesystem::path geo = folder / "formed.geo";
    const services::Result written = geo_write_test::write_part_geo(
        part, geo, [](export_geo::GeoExportSettings& settings) { settings.m_blnPunchDrawPositiveContour = true; });
    ASSERT_TRUE(written.ok()) << written.message();

    std::vector<double> diameters;
    for (const auto& record : flat_readback::geo_contour_records(file_text_of(geo)))
        for (const auto& segment : record)
            if (segment.full_circle)
                diameters.push_back(segment.length / std::numbers::pi);
    std::sort(diameters.begin(), diameters.end());
    ASSERT_EQ(diameters.size(), 2u);
    EXPECT_NEAR(diameters[0], 21.6569, 1e-4);  // countersink 10 / 20 / 90°
    EXPECT_NEAR(diameters[1], 31.0355, 1e-4);  // dimple D 20, 45°, h 5
}

}  // namespace
