// A flanged plate repeated by a rectangular pattern (two columns 100 apart,
// so that the copy adjoins its source in one flat pattern), exported as GEO
// and as SAT as the program does and read back: both files carry the bend
// line of the copy beside the source's, 100 along.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/export/sat_export.h"
#include "exchange/export/view_bodies.h"
#include "export_session_fixture.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "flange_bend_test_support.h"
#include "geo_write_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

namespace {

struct GeoBendEnds {
    SPAposition start;
    SPAposition end;
};

// The GEO file's points (#~31) and the ends of its bend lines (#~37).
std::vector<GeoBendEnds> geo_bend_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::map<int, SPAposition> points;
    std::vector<std::pair<int, int>> ends;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "#~31") {
            for (i = i + 1; i + 2 < lines.size() && lines[i] == "P"; i += 4) {
                std::istringstream at(lines[i + 2]);
                double x = 0, y = 0, z = 0;
                at >> x >> y >> z;
                points[std::stoi(lines[i + 1])] = SPAposition(x, y, z);
            }
        } else if (lines[i] == "#~37" && i + 11 < lines.size()) {
            std::istringstream pair(lines[i + 11]);
            int a = 0, b = 0;
            pair >> a >> b;
            ends.emplace_back(a, b);
        }
    }
    std::vector<GeoBendEnds> found;
    for (const auto& [a, b] : ends)
        if (points.count(a) && points.count(b))
            found.push_back({points.at(a), points.at(b)});
    return found;
}

class PatternExport : public ExportSessionTest {
protected:
    PatternExport() : ExportSessionTest("pattern_export", "Patterned") {}

    void make_pattern()
    {
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        ASSERT_NE(made.flange, nullptr);
        ENTITY_LIST sources;
        sources.add(made.plate);
        sources.add(made.bend);
        sources.add(made.flange);
        ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 2, 1, 100.0, 10.0, 0.0, 90.0, false,
                                                             false, &pattern)
                        .ok());
        const RegenerationResult r = regenerate_part(part);
        ASSERT_FALSE(r.status.is_error());
        ENTITY_LIST copies;
        pattern->get_BendLines(copies);
        ASSERT_EQ(copies.iteration_count(), 1);
    }

    flange_test::FlangedPlate made;
    rectangular_array_feature* pattern = nullptr;
};

TEST_F(PatternExport, GeoWritesTheCopysBendLine100Along)
{
    make_pattern();
    const std::filesystem::path geo = folder / "patterned.geo";
    const services::Result written = geo_write_test::write_part_geo(part, geo);
    ASSERT_TRUE(written.ok()) << written.message();
    const std::vector<GeoBendEnds> bends = geo_bend_lines(file_text_of(geo));
    ASSERT_EQ(bends.size(), 2u);
    // The same line in the export frame, one 100 along x from the other.
    const auto low_x = [](const GeoBendEnds& b) { return std::min(b.start.x(), b.end.x()); };
    const auto high_x = [](const GeoBendEnds& b) { return std::max(b.start.x(), b.end.x()); };
    EXPECT_NEAR(std::fabs(low_x(bends[1]) - low_x(bends[0])), 100.0, 1e-6);
    EXPECT_NEAR(std::fabs(high_x(bends[1]) - high_x(bends[0])), 100.0, 1e-6);
    EXPECT_NEAR(high_x(bends[0]) - low_x(bends[0]), 100.0, 1e-6);
    EXPECT_NEAR(bends[0].start.y(), bends[1].start.y(), 1e-6);
    EXPECT_NEAR(bends[0].end.y(), bends[1].end.y(), 1e-6);
}

// The flat pattern as a solid of the sheet thickness with each bend line a
// cylinder of radius 0.5 and length 100, half of it above the solid: the
// file read back holds two such halves more than the pattern without lines.
TEST_F(PatternExport, SatWritesTheCopysBendLineAsACylinder)
{
    make_pattern();
    exchange::ViewBodiesSettings settings;
    settings.flat_pattern_mode = 1;
    settings.draw_bend_lines = false;
    const double plain = [&] {
        exchange::ViewBodies bodies;
        std::string why;
        EXPECT_TRUE(exchange::gather_view_bodies({part}, settings, bodies, why)) << why;
        double volume = 0.0;
        for (ENTITY* e : bodies.export_list()) {
            double one = 0.0;
            EXPECT_TRUE(api_body_volume(static_cast<BODY*>(e), one).ok());
            volume += one;
        }
        return volume;
    }();
    EXPECT_GT(plain, 0.0);

    settings.draw_bend_lines = true;
    settings.bend_line_cylinder_radius = 0.5;
    exchange::ViewBodies bodies;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({part}, settings, bodies, why)) << why;
    const std::filesystem::path sat = folder / "patterned.sat";
    const outcome written = exchange::api_qvl_export_sat(bodies.export_list(), sat, "7.0");
    ASSERT_TRUE(written.ok()) << written.message();

    ENTITY_LIST read;
    ASSERT_TRUE(api_restore_entity_list(sat.string(), read).ok());
    double volume = 0.0;
    for (ENTITY* e : read) {
        double one = 0.0;
        if (is_BODY(e) && api_body_volume(static_cast<BODY*>(e), one).ok())
            volume += one;
    }
    const double half_cylinder = std::numbers::pi * 0.25 * 100.0 / 2.0;
    EXPECT_NEAR(volume - plain, 2.0 * half_cylinder, 1e-3);
    for (ENTITY* e : read)
        api_delent(e);
}

}  // namespace
