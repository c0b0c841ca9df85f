// A plate with rounded and cut corners, exported as GEO as the program does
// and read back as a cutting machine reads it: the outline holds an arc of
// the fillet's radius at each rounded corner and the chamfer's line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "export_session_fixture.h"
#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "flange_bend_test_support.h"
#include "flat_export_readback.h"
#include "geo_write_support.h"
#include "model/objects/part_regeneration.h"

namespace {

class CornerExport : public ExportSessionTest {
protected:
    CornerExport() : ExportSessionTest("corner_export", "Cornered") {}
};

// 100 x 50 with R 8 on three corners and a 10 x 10 chamfer on the fourth.
TEST_F(CornerExport, GeoWritesAnArcOfTheRadiusAtEachRoundedCornerAndTheChamferLine)
{
    const double r = 8.0;
    const double d = 10.0;
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    ASSERT_NE(plate, nullptr);
    flat_object* flat = plate->get_FlatObject();
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, r, &fillet).ok());
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 50.0}})
        ASSERT_NE(fillet->add_Corner(flange_test::reference_at(flat, x, y)), nullptr);
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, d, d, &chamfer).ok());
    ASSERT_NE(chamfer->add_Corner(flange_test::reference_at(flat, 0.0, 50.0)), nullptr);
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    const std::filesystem::path geo = folder / "cornered.geo";
    const services::Result written = geo_write_test::write_part_geo(part, geo);
    ASSERT_TRUE(written.ok()) << written.message();
    const std::string text = file_text_of(geo);

    const double area = 5000.0 - 3.0 * r * r * (1.0 - std::numbers::pi / 4.0) - d * d / 2.0;
    EXPECT_NEAR(flat_readback::geo_part_area(text), area, 1e-6);
    const auto records = flat_readback::geo_contour_records(text);
    ASSERT_EQ(records.size(), 1u) << "one outer outline, no holes";
    int arcs = 0;
    int chamfer_lines = 0;
    for (const flat_readback::PlaneSegment& s : records[0]) {
        if (s.kind == "ARC") {
            ++arcs;
            // A quarter arc: its chord is r·√2 and its length r·π/2.
            EXPECT_NEAR(s.length, r * std::numbers::pi / 2.0, 1e-6);
            EXPECT_NEAR(std::hypot(s.end.x - s.start.x, s.end.y - s.start.y), r * std::numbers::sqrt2, 1e-6);
        } else if (s.kind == "LINE" && std::abs(s.length - d * std::numbers::sqrt2) < 1e-6) {
            ++chamfer_lines;
            EXPECT_NEAR(std::abs(s.end.x - s.start.x), d, 1e-6);
            EXPECT_NEAR(std::abs(s.end.y - s.start.y), d, 1e-6);
        }
    }
    EXPECT_EQ(arcs, 3);
    EXPECT_EQ(chamfer_lines, 1);
    EXPECT_EQ(records[0].size(), 8u) << "four sides, three arcs and the chamfer";
}

}  // namespace
