// The export as a whole, over a pattern source that draws a plate outline:
// layout, pieces in file order, extents, and the checked atomic write.

#include "export/dxf/dxf_export_driver.h"

#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include "dxf_entity_records.h"
#include "dxf_test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace export_dxf;
using dxf_test::lines_of;
using dxf_test::read_bytes;

// A 200 x 100 plate at (50, 20) with one bend line across it at x = 150
// and its two radius lines.
class PlateSource : public DxfPatternSource {
public:
    bool orientation_ok = true;
    bool Collect(const ExportDxfSettings&, DxfPatternCollection& c, std::string&) override
    {
        c.low = SPAposition(50, 20, 0);
        c.high = SPAposition(250, 120, 0);
        c.corners = {c.low, SPAposition(250, 20, 0), c.high, SPAposition(50, 120, 0)};
        c.orientation_ok = orientation_ok;
        BendLineSource bend;
        bend.p1 = SPAposition(150, 20, 0);
        bend.p2 = SPAposition(150, 120, 0);
        bend.angle_radians = std::acos(-1.0) / 2;
        bend.radius = 2;
        bend.k_factor = 0.5;
        c.bend_lines = CollectBendLineTable(true, {bend}, 2.0, false);
        c.radius_lines = {{SPAposition(148, 20, 0), SPAposition(148, 120, 0)},
                          {SPAposition(152, 20, 0), SPAposition(152, 120, 0)}};
        c.thickness = 2.0;
        return true;
    }
    std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing) override
    {
        const SPAposition p[4] = {SPAposition(50, 20, 0), SPAposition(250, 20, 0), SPAposition(250, 120, 0),
                                  SPAposition(50, 120, 0)};
        std::string out;
        const ExportDxfSettings& s = drawing.writer.settings;
        for (int i = 0; i < 4; ++i) {
            const SPAposition a = p[i] * drawing.m_trfDrawing;
            const SPAposition b = p[(i + 1) % 4] * drawing.m_trfDrawing;
            out += drawing.writer.WriteDxfLine(a, b, s.m_intContourColor, s.m_strContourLineType, s.m_strContourLayer);
            drawing.elements.push_back({a, b, SPAposition(0, 0, 0), "LINE", false, {}, {}});
        }
        return out;
    }
};

// The value after the n-th occurrence (0-based) of a line.
std::string after(const std::vector<std::string>& l, const std::string& line, int n = 0)
{
    for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i] == line && n-- == 0)
            return l[i + 1];
    return {};
}

int count(const std::vector<std::string>& l, const std::string& line)
{
    return static_cast<int>(std::count(l.begin(), l.end(), line));
}

struct DriverTest : ::testing::Test {
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    DxfSettingsHolder holder;
    PlateSource source;
    DriverTest()
    {
        holder.LoadSettings(false);
        holder.m_strOutputFileName = (folders.user_folder() / "plate.dxf").string();
    }
};

TEST_F(DriverTest, WritesTheWholeDrawingPlacedInPositiveCoordinates)
{
    ASSERT_TRUE(ExportDxf(holder, source, false).ok());
    const std::string bytes = read_bytes(holder.m_strOutputFileName);
    const std::vector<std::string> l = lines_of(bytes);
    EXPECT_EQ(l.front(), "0");
    EXPECT_EQ(l.back(), "EOF");
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    // The plate's lower left corner lands on the margin (2d, 3d) = (20, 30).
    EXPECT_EQ(count(l, "KV_BEND_LINES_UP"), 2);  // layer table and the bend line
    EXPECT_EQ(count(l, "KV_RADIUS_LINES"), 3);
    EXPECT_NE(bytes.find("TEXT\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n90\xB0 Up\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("$EXTMIN"), std::string::npos);
    // EXTMAX: 1.2 (max x + 2d), 1.2 (2d + max y) with max = (220, 130).
    EXPECT_EQ(after(l, "$EXTMAX"), " 10");
    const auto at = std::find(l.begin(), l.end(), "$EXTMAX");
    EXPECT_DOUBLE_EQ(std::stod(*(at + 2)), 1.2 * (220 + 20));
    EXPECT_DOUBLE_EQ(std::stod(*(at + 4)), 1.2 * (20 + 130));
    // Dimension blocks went into BLOCKS; the origin marker came last.
    EXPECT_NE(bytes.find("BLOCKS\r\n0\r\nBLOCK\r\n"), std::string::npos);
    EXPECT_EQ(after(l, "DIMENSION"), "  5");
    const std::size_t marker = bytes.rfind("\r\nX\r\n");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_EQ(bytes.find("\r\nDIMENSION\r\n", marker), std::string::npos);
    // The first contour line starts at (20, 30).
    const std::size_t line = bytes.find("LINE\r\n  5\r\n");
    const std::vector<std::string> first = lines_of(bytes.substr(line, 200));
    EXPECT_DOUBLE_EQ(std::stod(after(first, " 10")), 20.0);
    EXPECT_DOUBLE_EQ(std::stod(after(first, " 20")), 30.0);
}

TEST_F(DriverTest, TextLinesUnderTheDrawingMakeRoomForThemselves)
{
    holder.settings.m_blnIncludeDimensions = false;
    holder.settings.m_blnIncludePunchTable = false;
    holder.settings.m_strContourText = "Thickness <T>\\nScale <SX>";
    holder.settings.m_strBendUpLinesText = "Bends: <>";
    ASSERT_TRUE(ExportDxf(holder, source, false).ok());
    const std::string bytes = read_bytes(holder.m_strOutputFileName);
    EXPECT_NE(bytes.find("\r\nThickness 2\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nScale 1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nBends: 90\r\n"), std::string::npos);
    const double h = 1.65 * 3.5;
    // Margin y: (2 + 2) lines of the contour text and one of the bend lines.
    const std::size_t line = bytes.find("LINE\r\n  5\r\n");
    const std::vector<std::string> first = lines_of(bytes.substr(line, 200));
    EXPECT_DOUBLE_EQ(std::stod(after(first, " 20")), 5 * h);
    // No dimensions, no punch table: no origin marker.
    EXPECT_EQ(bytes.find("DIMENSION"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\nX\r\n"), std::string::npos);
}

TEST_F(DriverTest, AFailedWriteLeavesWhatWasThereAndSaysSo)
{
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directories(holder.m_strOutputFileName);
    EXPECT_TRUE(ExportDxf(holder, source, false).failed());
    EXPECT_TRUE(std::filesystem::is_directory(holder.m_strOutputFileName));
    ASSERT_EQ(messages->message_box_count(), 1u);
    std::string message = messages->message_boxes()[0].text;
    std::replace(message.begin(), message.end(), '\n', ' ');  // wrapped at 50 characters
    EXPECT_NE(message.find("is currently in use or is read only."), std::string::npos);
    EXPECT_NE(message.find(" cannot be saved: a folder of that name is in the way."), std::string::npos)
        << "the reason follows in plain words: " << message;
    EXPECT_FALSE(services::SettingsProfile::current().contains(registry_section, "m_strCurrentDxfSettingsName"));
    // No temporary file is left behind (the presets file is the settings').
    for (const auto& entry : std::filesystem::directory_iterator(folders.user_folder()))
        EXPECT_TRUE(entry.path().filename() == "plate.dxf" || entry.path().filename() == "dxfset_mm.txt")
            << entry.path();
}

TEST_F(DriverTest, BendLinesAcrossTheBoxNeedAtMostTwoPerpendicularOrientations)
{
    holder.settings.m_blnIncludeBoundingBox = true;
    holder.settings.m_blnExtendBendLines = true;
    source.orientation_ok = false;
    EXPECT_TRUE(ExportDxf(holder, source, false).failed());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text.rfind("No export of DXF possible.", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(holder.m_strOutputFileName));
}

TEST_F(DriverTest, NoPartsGiveAMessageAndNoFile)
{
    PartsPatternSource parts({});
    EXPECT_TRUE(ExportDxf(holder, parts, false).failed());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_NE(messages->message_boxes()[0].text.find("no part"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(holder.m_strOutputFileName));
}

TEST_F(DriverTest, AnEmptyPathWritesNothing)
{
    holder.m_strOutputFileName.clear();
    EXPECT_TRUE(ExportDxf(holder, source, false).failed());
    EXPECT_EQ(messages->message_box_count(), 0u);
}

// The plate with two round punches, and what its collection says.
class PunchedPlateSource : public PlateSource {
public:
    bool collected = true;
    std::string said;
    bool CollectPunchRecords(const PunchCollectionSwitches&, GeoPunchRecordSets& punches, std::string& message) override
    {
        for (const SPAposition& c : {SPAposition(100, 50, 0), SPAposition(200, 100, 0)}) {
            auto r = std::make_unique<GeLoopShape>();
            r->shape = ge_shape_round;
            r->recognised = true;
            r->diameter = 8.0;
            r->centre = c;
            punches.Append(1, std::move(r));
        }
        message = said;
        return collected;
    }
};

TEST_F(DriverTest, PunchesAreNumberedAtTheirPlacesAndTheTableWidensTheDrawing)
{
    PunchedPlateSource punched;
    punched.said = "The circular pattern \"Ring\" was left out.";
    holder.settings.m_blnIncludeDimensions = false;
    holder.settings.m_blnIncludePunchTable = true;
    holder.settings.m_blnDrawOriginMarker = true;
    ASSERT_TRUE(ExportDxf(holder, punched, false).ok());
    const std::string bytes = read_bytes(holder.m_strOutputFileName);
    const std::vector<std::string> l = lines_of(bytes);
    // The plate's first corner (50, 20) lands on the margin; the punches
    // keep their places on the plate, numbered from the top row down.
    const std::size_t line = bytes.find("LINE\r\n  5\r\n");
    const std::vector<std::string> first = lines_of(bytes.substr(line, 200));
    const double dx = std::stod(after(first, " 10")) - 50.0;
    const double dy = std::stod(after(first, " 20")) - 20.0;
    const std::size_t entities = bytes.find("ENTITIES\r\n  0\r\n");
    ASSERT_NE(entities, std::string::npos);
    int numbers = 0;
    for (const dxf_test::EntityRecord& t :
         dxf_test::of_type(dxf_test::entity_records(bytes.substr(entities + 15)), "TEXT")) {
        const std::string text = t.value("  1");
        const double x = t.number(" 10");
        const double y = t.number(" 20");
        if (text == "1" && std::fabs(x - (200 + dx)) < 1e-9 && std::fabs(y - (100 + dy)) < 1e-9)
            ++numbers;
        if (text == "2" && std::fabs(x - (100 + dx)) < 1e-9 && std::fabs(y - (50 + dy)) < 1e-9)
            ++numbers;
    }
    EXPECT_EQ(numbers, 2);
    EXPECT_EQ(count(l, "\xD8"
                       "8"),
              2)
        << "a table row per punch";
    // Without dimensions the table written still brings the origin marker.
    EXPECT_NE(bytes.rfind("\r\nX\r\n"), std::string::npos);
    // EXTMAX reaches past the table: 2d beyond the plate, then its 94.5 width.
    const auto at = std::find(l.begin(), l.end(), "$EXTMAX");
    ASSERT_NE(at, l.end());
    EXPECT_GE(std::stod(*(at + 2)), 1.2 * (250 + dx + 20 + 94.5) - 1e-9);
    // What the collection left out is told once the file is written.
    bool told = false;
    for (const auto& box : messages->message_boxes())
        told = told || box.text == punched.said;
    EXPECT_TRUE(told);
}

TEST_F(DriverTest, APartWhosePunchesCannotBeCollectedIsNotWritten)
{
    PunchedPlateSource punched;
    punched.collected = false;
    punched.said = "Part \"P\": the punch collection is not available";
    EXPECT_TRUE(ExportDxf(holder, punched, false).failed());
    EXPECT_FALSE(std::filesystem::exists(holder.m_strOutputFileName));
    ASSERT_FALSE(messages->message_boxes().empty());
    EXPECT_EQ(messages->message_boxes().back().text, punched.said);
}

}  // namespace
