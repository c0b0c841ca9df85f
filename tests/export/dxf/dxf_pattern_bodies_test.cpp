// A plate 200 x 100, t 2, with four holes of diameter 10 and one 90 degree
// bend up, made here as its flat pattern sheet and exported; the file is
// read back.

#include "export/dxf/dxf_pattern_bodies.h"
#include "dxf_test_text.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sys/wait.h>
#include <map>
#include <numbers>

namespace {

using namespace export_dxf;
using dxf_test::lines_of;
using dxf_test::read_bytes;

// The sheet of the plate's upper face.
BODY* holed_plate()
{
    // The checks in this helper are EXPECT, since ASSERT needs a function that returns void; a
    // failed kernel call is reported and the code runs on.
    BODY* plate = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, -2), SPAposition(200, 100, 0), plate).ok());
    const SPAposition centres[] = {SPAposition(20, 20, 0), SPAposition(180, 20, 0), SPAposition(20, 80, 0),
                                   SPAposition(180, 80, 0)};
    // The cylinders run from z -3 to z 1 while the plate lies between -2 and 0, so the cut passes
    // through both faces and no cylinder end coincides with a plate face.
    for (const SPAposition& c : centres) {
        BODY* hole = nullptr;
        EXPECT_TRUE(
            api_solid_cylinder_cone(SPAposition(c.x(), c.y(), -3), SPAposition(c.x(), c.y(), 1), 5, 5, 5, nullptr, hole)
                .ok());
        EXPECT_TRUE(api_subtract(hole, plate).ok());
    }
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(plate, faces).ok());
    FACE* top = nullptr;
    for (ENTITY* f : faces) {
        // A face with holes: the upper or the lower one, both flat patterns.
        auto* face = static_cast<FACE*>(f);
        // A second loop on a face means a hole in it. The null test on top keeps the first such
        // face found.
        if (top == nullptr && face->loop() != nullptr && face->loop()->next() != nullptr)
            top = face;
    }
    EXPECT_NE(top, nullptr);
    BODY* sheet = nullptr;
    FACE* picked[] = {top};
    // The sheet is made from the picked face before the plate is deleted. The caller receives the
    // sheet and has to delete it, as export_plate does.
    EXPECT_TRUE(api_mk_by_faces(plate, 1, picked, sheet).ok());
    api_del_entity(plate);
    return sheet;
}

// What ezdxf reads from the file (ezdxf_summary.py): its exit status and
// output. Status 3: python3 or ezdxf is missing.
int ezdxf_summary(const std::string& file, std::string& out)
{
    // The single quotes keep paths with spaces whole in the shell. Error output joins the normal
    // output, so a Python traceback ends up in the text the assertions print.
    const std::string command = "'" KORVANE_PYTHON3 "' '" KORVANE_EZDXF_SUMMARY "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 3;
    char buffer[4096];
    // The pipe is read to its end before pclose, which waits for the child and returns its status.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    const int status = pclose(pipe);
    // A child ended by a signal has no exit code; -1 makes the test fail instead of being skipped.
    if (!WIFEXITED(status))
        return -1;
    // A shell that cannot find python3 answers 127.
    return WEXITSTATUS(status) == 127 ? 3 : WEXITSTATUS(status);
}

// The value of a "key=value" line of the summary; empty when missing.
std::string summary_value(const std::string& summary, const std::string& key)
{
    const std::string marker = key + "=";
    // The leading newline ties the key to the start of a line, so a key that ends another key does
    // not match. The very first line has no newline before it and is tested on its own next.
    std::size_t at = summary.rfind("\n" + marker);
    if (at == std::string::npos && summary.rfind(marker, 0) == 0)
        at = 0;
    else if (at != std::string::npos)
        ++at;
    else
        return {};
    const std::size_t end = summary.find('\n', at);
    // For "version=AC1009" at the start of the text, at is 0 and end is 14, so 14 - 0 - 8 leaves
    // the six characters of the value. Without a final newline end is npos, and substr cuts the
    // huge count at the end of the text.
    return summary.substr(at + marker.size(), end - at - marker.size());
}

struct Entity {
    std::string type;
    // The keys are code lines with their padding, such as "  8" or " 40". When a code repeats
    // within an entity, its last value stays.
    std::map<std::string, std::string> groups;
    // A missing code throws from at(), which fails the test rather than passing for zero.
    double number(const std::string& code) const { return std::stod(groups.at(code)); }
};

// A DXF file alternates code lines and value lines. The search lands on the section's name; two
// lines on, past the "  0" code, stands the first entity's type or ENDSEC.
std::vector<Entity> entities_of(const std::string& bytes)
{
    const std::vector<std::string> l = lines_of(bytes);
    std::vector<Entity> out;
    auto at = std::find(l.begin(), l.end(), "ENTITIES");
    for (auto it = at + 2; it != l.end() && *it != "ENDSEC";) {
        Entity e{*it++, {}};
        // Codes and values are taken in pairs, so a value that looks like "  0" cannot end the
        // entity. The step after the loop moves from that code to the next type.
        while (it + 1 < l.end() && *it != "  0") {
            e.groups[*it] = *(it + 1);
            it += 2;
        }
        ++it;
        out.push_back(e);
    }
    return out;
}

struct PlateExport : ::testing::Test {
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    std::string file;

    // Exports the plate with its bend line to file; true when written.
    bool export_plate()
    {
        BODY* sheet = holed_plate();
        if (sheet == nullptr)
            return false;
        BendLineSource bend;
        bend.p1 = SPAposition(100, 0, 0);
        bend.p2 = SPAposition(100, 100, 0);
        bend.up = true;
        bend.angle_radians = std::numbers::pi / 2;
        bend.radius = 2;
        bend.k_factor = 0.5;
        // The borders of a bend zone 4 wide about the bend line, as the
        // plate's and the zone's 2D bodies give them.
        std::vector<StraightEdge> borders;
        // The borders lie at 100 - 2 and 100 + 2. Each is given twice, in opposite directions, and
        // ReadBack expects two radius lines from these four edges.
        for (double x : {98.0, 102.0}) {
            borders.push_back({SPAposition(x, 0, 0), SPAposition(x, 100, 0)});
            borders.push_back({SPAposition(x, 100, 0), SPAposition(x, 0, 0)});
        }
        BodiesPatternSource source(std::vector<BODY*>{sheet}, std::vector<BendLineSource>{bend}, 2.0, borders);
        DxfSettingsHolder holder;
        // The settings are loaded first, so that loading cannot replace the output file name set
        // after it.
        holder.LoadSettings(false);
        file = (folders.user_folder() / "plate.dxf").string();
        holder.m_strOutputFileName = file;
        // The result is stored so that the sheet is deleted whether or not the export succeeds;
        // source was given the same pointer and must not be used after that.
        const bool written = ExportDxf(holder, source, false).ok();
        api_del_entity(sheet);
        return written;
    }
};

TEST_F(PlateExport, ReadBack)
{
    ASSERT_TRUE(export_plate());
    const std::vector<Entity> entities = entities_of(read_bytes(file));
    int circles = 0, bend_lines = 0, radius_lines = 0;
    double contour_length = 0;
    bool up_text = false;
    for (const Entity& e : entities) {
        // An entity without a layer code gets an empty name and so matches none of the layer tests
        // below.
        const std::string layer = e.groups.count("  8") ? e.groups.at("  8") : "";
        if (e.type == "CIRCLE" && layer == "KV_CONTOUR") {
            ++circles;
            EXPECT_DOUBLE_EQ(e.number(" 40"), 5.0);
        }
        if (e.type == "LINE" && layer == "KV_CONTOUR")
            contour_length += std::hypot(e.number(" 11") - e.number(" 10"), e.number(" 21") - e.number(" 20"));
        if (e.type == "LINE" && layer == "KV_BEND_LINES_UP")
            ++bend_lines;
        if (e.type == "LINE" && layer == "KV_RADIUS_LINES")
            ++radius_lines;
        // In the file the degree sign is the single code page byte B0, not its two UTF-8 bytes.
        if (e.type == "TEXT" && e.groups.at("  1") == "90\xB0 Up")
            up_text = true;
    }
    EXPECT_EQ(circles, 4);
    EXPECT_EQ(bend_lines, 1);
    // The outline is 2 x (200 + 100) = 600. The holes are circles and add nothing, while a zone
    // border written to the contour layer would add 100.
    EXPECT_NEAR(contour_length, 600.0, 1e-6);
    EXPECT_TRUE(up_text);
    EXPECT_EQ(radius_lines, 2);
}

// An independent reader finds the same, and nothing to repair.
TEST_F(PlateExport, ReadByEzdxf)
{
    ASSERT_TRUE(export_plate());
    std::string summary;
    const int status = ezdxf_summary(file, summary);
    if (status == 3)
        GTEST_SKIP() << "python3 with ezdxf (Debian package python3-ezdxf, installed by scripts/setup) is missing";
    ASSERT_EQ(status, 0) << summary;
    EXPECT_EQ(summary_value(summary, "version"), "AC1009");
    EXPECT_EQ(summary_value(summary, "audit_errors"), "0") << summary;
    // These are layer definitions, not entities: the down layer is expected although the plate has
    // no bend down. The newline after the name keeps a longer layer name from matching.
    for (const char* layer :
         {"KV_CONTOUR", "KV_BEND_LINES_UP", "KV_BEND_LINES_DOWN", "KV_BEND_ANGLES", "KV_RADIUS_LINES", "KV_DIMENSION"})
        EXPECT_NE(summary.find(std::string("layer=") + layer + "\n"), std::string::npos) << layer;
    EXPECT_EQ(summary_value(summary, "count.CIRCLE@KV_CONTOUR"), "4");
    EXPECT_EQ(summary_value(summary, "count.LINE@KV_BEND_LINES_UP"), "1");
    EXPECT_EQ(summary_value(summary, "count.LINE@KV_RADIUS_LINES"), "2");
    // The summary is UTF-8, so the degree sign that ReadBack sees as B0 appears here as C2 B0.
    EXPECT_NE(summary.find("text=90\xC2\xB0 Up\n"), std::string::npos) << summary;
    // The "0" in front turns a missing value into 0, which fails the comparison, where stod of an
    // empty text would throw. It does not change a number such as 600.
    EXPECT_NEAR(std::stod("0" + summary_value(summary, "contour_length")), 600.0, 1e-6);
}

}  // namespace
