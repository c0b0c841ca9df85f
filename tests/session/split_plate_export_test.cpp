// A 100 x 50 x 2 plate cut into pieces by a punch: a 10 x 60 slot across
// its middle leaves two 45 x 50 plates, and a Ø50 circle touching the top
// and bottom edges at x = 50 leaves two pieces meeting only at those two
// points. The part's solid and its flat pattern hold every piece with the
// closed-form volume and area, the DXF file read back holds each piece's
// outline, and GEO, one outline a part, refuses the part saying why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "export_session_fixture.h"
#include "flange_bend_test_support.h"
#include "flat_export_readback.h"
#include "geo_write_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "punch_collection_support.h"

namespace {

using namespace punch_collection_test;

struct SplitCase {
    const char* name;
    std::function<void(smpart*, flat_feature*)> cut;
    double area;                  // of the flat pattern
    std::vector<double> outlines;  // each piece's perimeter
};

std::vector<SplitCase> split_cases()
{
    const double pi = std::numbers::pi;
    return {
        {"SlotAcross",
         [](smpart* part, flat_feature* plate) { rectangular_punch(part, plate, 10.0, 60.0, 0.0, 50.0, 25.0); },
         2.0 * 45.0 * 50.0, {190.0, 190.0}},
        // Each piece: three sides of 50 and a half circle of radius 25.
        {"CircleTouchingTopAndBottom",
         [](smpart* part, flat_feature* plate) { round_punch(part, plate, 50.0, 50.0, 25.0); }, 5000.0 - 625.0 * pi,
         {150.0 + 25.0 * pi, 150.0 + 25.0 * pi}},
    };
}

class SplitPlateExport : public ExportSessionTest, public ::testing::WithParamInterface<SplitCase> {
protected:
    SplitPlateExport() : ExportSessionTest("split_plate_export", "Split") {}

    static std::vector<double> sorted(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values;
    }
    static void expect_lengths(const std::vector<double>& got, const std::vector<double>& expected, const char* file)
    {
        ASSERT_EQ(got.size(), expected.size()) << file;
        const std::vector<double> a = sorted(got);
        const std::vector<double> b = sorted(expected);
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], 1e-4) << file << ", outline " << i;
    }
};

TEST_P(SplitPlateExport, EveryPieceHasItsVolumeFlatPatternAndOutlineInBothFiles)
{
    const SplitCase& c = GetParam();
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    ASSERT_NE(plate, nullptr);
    c.cut(part, plate);
    const RegenerationResult regenerated = regenerate_part(part);
    ASSERT_FALSE(regenerated.status.is_error());
    EXPECT_TRUE(regenerated.messages.empty());

    // The solid: the thickness times the area, one lump per piece.
    BODY* solid = part->unite_Bodies3D();
    ASSERT_NE(solid, nullptr);
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(solid, volume).ok());
    EXPECT_NEAR(volume, 2.0 * c.area, 1e-6);
    ENTITY_LIST lumps;
    EXPECT_TRUE(api_get_lumps(solid, lumps).ok());
    EXPECT_EQ(static_cast<std::size_t>(lumps.iteration_count()), c.outlines.size());
    api_delent(solid);

    // The flat pattern every export reads: the area, a face per piece.
    BODY* flat = part->unite_Bodies(false, 0.0);
    ASSERT_NE(flat, nullptr);
    double area = 0.0, accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(flat, 1e-9, area, accuracy).ok());
    EXPECT_NEAR(area, c.area, 1e-6);
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(flat, faces).ok());
    EXPECT_EQ(static_cast<std::size_t>(faces.iteration_count()), c.outlines.size());
    api_delent(flat);

    // DXF: the contour layers hold each piece's outline once.
    export_dxf::PartsPatternSource dxf_source({part});
    export_dxf::DxfSettingsHolder holder;
    holder.LoadSettings(false);
    const std::filesystem::path dxf = folder / "split.dxf";
    holder.m_strOutputFileName = dxf.string();
    const services::Result dxf_written = export_dxf::ExportDxf(holder, dxf_source, false);
    ASSERT_TRUE(dxf_written.ok()) << dxf_written.message();
    const std::string dxf_text = file_text_of(dxf);
    std::vector<flat_readback::PlaneSegment> cut =
        flat_readback::dxf_segments_on_layer(dxf_text, holder.settings.m_strContourLayer);
    if (holder.settings.m_strInnerContourLayer != holder.settings.m_strContourLayer) {
        const auto inner = flat_readback::dxf_segments_on_layer(dxf_text, holder.settings.m_strInnerContourLayer);
        cut.insert(cut.end(), inner.begin(), inner.end());
    }
    EXPECT_EQ(flat_readback::repeated_segments(cut), 0);
    std::vector<double> dxf_outlines;
    for (const flat_readback::Contour& contour : flat_readback::chain_contours(cut)) {
        EXPECT_TRUE(contour.closed);
        dxf_outlines.push_back(contour.length);
    }
    expect_lengths(dxf_outlines, c.outlines, "DXF");

    // GEO describes one part by one outer contour: a pattern in pieces is
    // refused, naming the part and why, and no file is left.
    const std::filesystem::path geo = folder / "split.geo";
    const services::Result geo_written = geo_write_test::write_part_geo(part, geo);
    EXPECT_FALSE(geo_written.ok());
    EXPECT_EQ(geo_written.message(), "The part \"" + part->get_SMPartName() +
                                         "\" cannot be exported as GEO: its flat pattern cannot be read (it is in " +
                                         std::to_string(c.outlines.size()) +
                                         " pieces, which a machine cannot take as one part).");
    EXPECT_FALSE(std::filesystem::exists(geo));
}

INSTANTIATE_TEST_SUITE_P(Cuts, SplitPlateExport, ::testing::ValuesIn(split_cases()),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
