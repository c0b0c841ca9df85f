// A bent plate with holes, made in the kernel, exported through the built-in
// flat-pattern source and read back by a reader that knows only the file format.

#include "export/contours_geo/writer/geo_writer.h"
#include "geo_test_support.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using geo_test::xy;

// ---- the plate ------------------------------------------------------------------------------------

void check(const outcome& made) { EXPECT_TRUE(made.ok()) << made.message(); }

BODY* cylinder(double x, double y, double radius)
{
    BODY* body = nullptr;
    check(api_solid_cylinder_cone({x, y, -5}, {x, y, 5}, radius, radius, radius, nullptr, body));
    return body;
}

// Cuts the plate's holes out of its flat sheet (100..300 x 50..150): three
// round holes of diameter 10 and a 20 x 8 rectangular one; the corner lies
// at (100, 50), not at the origin.
void cut_plate_holes(BODY* sheet)
{
    for (const auto& [x, y] : {std::pair{130.0, 80.0}, {170.0, 80.0}, {210.0, 120.0}})
        check(api_subtract(cylinder(x, y, 5), sheet));
    BODY* slot = nullptr;
    check(api_solid_block({240, 96, -5}, {260, 104, 5}, slot));
    check(api_subtract(slot, sheet));
}

// ---- the reader -----------------------------------------------------------------------------------

struct ReadContour {
    int number = 0, kind = 0;
    std::vector<std::vector<std::string>> elements;  // each element's lines, kind first
};

struct ReadBendLine {
    std::string codes, angles;
    int start = 0, end = 0;
};

struct ReadPart {
    std::map<int, SPAposition> points;
    std::vector<ReadContour> contours;
    std::vector<ReadBendLine> bend_lines;
    int contour_count = 0;
};

struct ReadFile {
    bool crlf = true;
    std::vector<ReadPart> parts;
};

SPAposition position_of(const std::string& line)
{
    std::istringstream in(line);
    double x = 0, y = 0, z = 0;
    in >> x >> y >> z;
    return {x, y, z};
}

ReadFile read_geo(const std::string& bytes)
{
    ReadFile file;
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        std::string line = bytes.substr(from, end - from);
        if (line.empty() || line.back() != '\r')
            file.crlf = false;
        else
            line.pop_back();
        lines.push_back(line);
        from = end == std::string::npos ? bytes.size() : end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "#~3") {
            file.parts.emplace_back();
            file.parts.back().contour_count = std::stoi(lines[i + 13]);
        } else if (lines[i] == "#~31") {
            for (i = i + 1; lines[i] == "P"; i += 4)
                file.parts.back().points[std::stoi(lines[i + 1])] = position_of(lines[i + 2]);
        } else if (lines[i] == "#~33") {
            ReadContour c;
            std::istringstream head(lines[i + 2]);
            int constant = 0;
            head >> c.number >> constant >> c.kind;
            for (i += 12; lines[i] != "##~~";) {
                std::vector<std::string> element;
                while (lines[i] != "|~")
                    element.push_back(lines[i++]);
                ++i;
                c.elements.push_back(element);
            }
            file.parts.back().contours.push_back(c);
        } else if (lines[i] == "#~37") {
            ReadBendLine b{lines[i + 1], lines[i + 2]};
            std::istringstream ends(lines[i + 11]);
            ends >> b.start >> b.end;
            file.parts.back().bend_lines.push_back(b);
        }
    }
    return file;
}

// ---- the tests ------------------------------------------------------------------------------------

// Exports one part whose united body is the plate sheet, holes cut, carried
// by placing.
ReadPart export_plate(const SPAtransf& placing, bool with_bend_lines)
{
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    geo_test::temp_folder folder;
    auto t = geo_test::make_part("Bent plate", 2.0, 100, 50, 300, 150);
    // The plate's flat body is made by the part's regeneration.
    regenerate_part(t.part);
    EXPECT_NE(t.flat->get_Body2D(), nullptr);
    cut_plate_holes(t.flat->get_Body2D());
    EXPECT_TRUE(api_apply_transf(t.flat->get_Body2D(), placing).ok());
    if (with_bend_lines) {
        geo_test::add_bend_line(t.flat, xy(100, 140), xy(300, 140), 90, true, 1.0);
        geo_test::add_bend_line(t.flat, xy(100, 60), xy(300, 60), 90, false, 1.0);
    }
    export_geo::GeoExportSettings settings;
    settings.LoadSettings(false);
    export_geo::GeoWriter writer(settings);
    ENTITY_LIST parts;
    parts.add(t.part);
    writer.SetParts(parts);
    const auto file = folder.path() / "plate.geo";
    const bool written = writer.WriteGeoFile(file).ok();
    EXPECT_TRUE(written) << (messages->message_box_count() ? messages->message_boxes()[0].text : "");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const ReadFile read = read_geo(bytes.str());
    EXPECT_TRUE(read.crlf);
    EXPECT_EQ(read.parts.size(), 1u);
    return read.parts.empty() ? ReadPart{} : read.parts[0];
}

// The centres of the contours made of one CIR (radius 5 each).
std::vector<SPAposition> circle_centres(const ReadPart& part)
{
    std::vector<SPAposition> centres;
    for (const ReadContour& c : part.contours)
        if (c.elements.size() == 1 && c.elements[0][0] == "CIR") {
            const int centre = std::stoi(c.elements[0][2]);
            EXPECT_TRUE(part.points.count(centre));
            if (part.points.count(centre))
                centres.push_back(part.points.at(centre));
            EXPECT_NEAR(std::stod(c.elements[0][3]), 5.0, 1e-6);
        }
    return centres;
}

void expect_positions(const std::vector<SPAposition>& found, std::initializer_list<SPAposition> expected)
{
    EXPECT_EQ(found.size(), expected.size());
    for (const SPAposition e : expected) {
        bool seen = false;
        for (const SPAposition& f : found)
            seen = seen || distance_to_point(f, e) < 1e-6;
        EXPECT_TRUE(seen) << e.x() << " " << e.y();
    }
}

// A turned body: its holes are written where they lie after the turn, in
// the export frame like the outer contour.
TEST(GeoExportEndToEnd, TurnedBodyKeepsItsHolesInTheExportFrame)
{
    const ReadPart part = export_plate(rotate_transf(M_PI / 2, SPAvector(0, 0, 1)), false);
    ASSERT_EQ(part.contours.size(), 5u);
    expect_positions(circle_centres(part), {xy(70, 30), xy(70, 70), xy(30, 110)});
    std::vector<SPAposition> rectangle_corners;
    for (const ReadContour& c : part.contours)
        if (c.kind == 1 && c.elements.size() == 4)
            for (const auto& e : c.elements) {
                std::istringstream ends(e[2]);
                int a = 0;
                ends >> a;
                rectangle_corners.push_back(part.points.at(a));
            }
    expect_positions(rectangle_corners, {xy(46, 140), xy(54, 140), xy(54, 160), xy(46, 160)});
}

TEST(GeoExportEndToEnd, BentPlateWithHolesReadsBack)
{
    const ReadPart part = export_plate(SPAtransf(), true);
    // Outer contour and four holes.
    EXPECT_EQ(part.contour_count, 5);
    ASSERT_EQ(part.contours.size(), 5u);
    EXPECT_EQ(part.contours[0].kind, 0);
    EXPECT_EQ(part.contours[0].elements.size(), 4u);
    for (std::size_t i = 0; i < part.contours.size(); ++i)
        EXPECT_EQ(part.contours[i].number, static_cast<int>(i) + 1);

    // One CIR per round hole, about its centre in the export frame; the
    // rectangular hole as four lines.
    expect_positions(circle_centres(part), {xy(30, 30), xy(70, 30), xy(110, 70)});
    int rectangles = 0;
    for (const ReadContour& c : part.contours) {
        if (c.kind != 1 || c.elements.size() != 4)
            continue;
        ++rectangles;
        for (const auto& e : c.elements) {
            ASSERT_EQ(e[0], "LIN");
            std::istringstream ends(e[2]);
            int a = 0, b = 0;
            ends >> a >> b;
            ASSERT_TRUE(part.points.count(a) && part.points.count(b));
            const SPAposition p = part.points.at(a);
            EXPECT_TRUE(std::fabs(p.x() - 140) < 1e-6 || std::fabs(p.x() - 160) < 1e-6) << p.x();
            EXPECT_TRUE(std::fabs(p.y() - 46) < 1e-6 || std::fabs(p.y() - 54) < 1e-6) << p.y();
        }
    }
    EXPECT_EQ(rectangles, 1);

    // The bend lines, in the export frame.
    ASSERT_EQ(part.bend_lines.size(), 2u);
    for (const ReadBendLine& b : part.bend_lines) {
        ASSERT_TRUE(part.points.count(b.start) && part.points.count(b.end));
        const double y = part.points.at(b.start).y();
        EXPECT_NEAR(part.points.at(b.end).y(), y, 1e-9);
        EXPECT_EQ(b.angles,
                  y > 50 ? "90.0000000000000000 -0.0000000000000000" : "-90.0000000000000000 -0.0000000000000000");
        EXPECT_NEAR(y, y > 50 ? 90 : 10, 1e-9);
    }
}

// Two flats of one part that meet along y = 150, one bend of a Z on each,
// 10 apart (within six thicknesses): the file carries the two as a Z-bend
// pair, codes 5 0 6, one right after the other.
TEST(GeoExportEndToEnd, ZBendAcrossTwoFlatsIsWrittenAsAPair)
{
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    geo_test::temp_folder folder;
    auto t = geo_test::make_part("Z part", 2.0, 100, 50, 300, 150);
    auto upper = geo_test::make_part("upper", 2.0, 100, 150, 300, 250);
    t.feature->objects.push_back(upper.flat);
    regenerate_part(t.part);
    // The flat lists its bend lines head first: the Z's lower bend first.
    geo_test::add_bend_line(t.flat, xy(100, 60), xy(300, 60), 45, true, 1.0);
    geo_test::add_bend_line(t.flat, xy(100, 145), xy(300, 145), 90, true, 1.0);
    geo_test::add_bend_line(upper.flat, xy(300, 155), xy(100, 155), 90, false, 1.0);
    export_geo::GeoExportSettings settings;
    settings.LoadSettings(false);
    export_geo::GeoWriter writer(settings);
    ENTITY_LIST parts;
    parts.add(t.part);
    writer.SetParts(parts);
    const auto file = folder.path() / "z.geo";
    ASSERT_TRUE(writer.WriteGeoFile(file).ok())
        << (messages->message_box_count() ? messages->message_boxes()[0].text : "");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const ReadFile read = read_geo(bytes.str());
    ASSERT_EQ(read.parts.size(), 1u);
    const ReadPart& part = read.parts[0];
    ASSERT_EQ(part.bend_lines.size(), 3u);
    std::vector<double> ys;
    for (const ReadBendLine& b : part.bend_lines)
        ys.push_back(part.points.at(b.start).y());
    // The export frame starts at the pattern's corner (100, 50).
    EXPECT_NEAR(ys[0], 95, 1e-9);
    EXPECT_NEAR(ys[1], 105, 1e-9);
    EXPECT_NEAR(ys[2], 10, 1e-9);
    EXPECT_EQ(part.bend_lines[0].codes, "5 0 6");
    EXPECT_EQ(part.bend_lines[1].codes, "5 0 6");
    EXPECT_EQ(part.bend_lines[2].codes, "0 0 0");
}

}  // namespace
