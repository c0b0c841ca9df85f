// A plate with a flange bend, exported as GEO and DXF as the program does
// and read back: the bend line carries the flange bend's own radius and the
// part's die and punch names.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "export_session_fixture.h"
#include "flange_bend_test_support.h"
#include "geo_write_support.h"
#include "model/objects/bend_info_attribs.h"

namespace {

// The lines of the GEO bend-line records ("#~37"), each record's lines
// after its header up to the record's end.
std::vector<std::vector<std::string>> geo_bend_records(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "#~37") {
            records.emplace_back();
            inside = true;
        } else if (line == "##~~") {
            inside = false;
        } else if (inside) {
            records.back().push_back(line);
        }
    }
    return records;
}

class FlangeExport : public ExportSessionTest {
protected:
    FlangeExport() : ExportSessionTest("flange_export", "Flanged") {}
};

TEST_F(FlangeExport, GeoAndDxfWriteTheFlangeBendsRadiusAndThePartsTools)
{
    // The flange bend's radius (2.5) differs from the part's default (3).
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 2.5, 20.0);
    ASSERT_NE(made.flange, nullptr);
    auto* designer = new bendinfo_designer(part);
    designer->set_DieName("V16");
    designer->set_PunchName("P88");

    const std::filesystem::path geo = folder / "flanged.geo";
    const services::Result geo_written = geo_write_test::write_part_geo(part, geo);
    ASSERT_TRUE(geo_written.ok()) << geo_written.message();
    const std::string geo_text = file_text_of(geo);
    EXPECT_EQ(geo_text.find("not available"), std::string::npos);
    const auto records = geo_bend_records(geo_text);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_GE(records[0].size(), 6u);
    std::istringstream radii(records[0][2]);
    double radius = 0.0;
    radii >> radius;
    EXPECT_NEAR(radius, 2.5, 1e-9);
    EXPECT_EQ(records[0][4], "P88");
    EXPECT_EQ(records[0][5], "V16");

    export_dxf::PartsPatternSource source({part});
    export_dxf::DxfSettingsHolder holder;
    holder.LoadSettings(false);
    holder.settings.m_strBendUpText = "R<R> <D> <P>";
    holder.settings.m_strBendDownText = "R<R> <D> <P>";
    // Tools all bends share are written once, in the contour's text.
    holder.settings.m_strContourText = "Tools <D> <P>";
    const std::filesystem::path dxf = folder / "flanged.dxf";
    holder.m_strOutputFileName = dxf.string();
    const services::Result dxf_written = export_dxf::ExportDxf(holder, source, false);
    ASSERT_TRUE(dxf_written.ok()) << dxf_written.message();
    const std::string dxf_text = file_text_of(dxf);
    EXPECT_EQ(dxf_text.find("not available"), std::string::npos);
    EXPECT_NE(dxf_text.find("R2.5"), std::string::npos);
    EXPECT_NE(dxf_text.find("Tools V16 P88"), std::string::npos);
}

}  // namespace
