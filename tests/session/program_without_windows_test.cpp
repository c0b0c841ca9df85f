// A program without windows opens a part, unfolds it and exports it the way
// the application does: one start call with its own settings profile, one
// open call on a STEP file, the unfold service, the GEO writer; then the GEO
// file is read back as a machine would read it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "exchange/export/sat_export.h"
#include "geo_write_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/settings_profile.h"
#include "session/active_root.h"
#include "session/open_part.h"
#include "model/operations/interactive_hidden_line.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/services/application_globals.h"
#include "session/start_layers.h"
#include "session/translator_location.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"

namespace {

struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvane_session_" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::optional<std::string> file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's own settings: units chosen already, compensation by a constant
// K-factor of 100 percent (the neutral fibre in the middle of the sheet).
// The import log is switched off: kept, it would land in the user's own data
// folder, which this test promises to leave alone.
void write_profile(const std::filesystem::path& ini)
{
    std::ofstream out(ini);
    out << "[Setup]\nUnitsTypeFirstRun=0\n\n"
           "[OptionsCompensation]\nm_intCompensationMethod=2\nm_intConstantKFactor=100\n\n"
           "[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
}

// The points of a GEO file's point lists ("#~31": "P", number, "x y z", ...).
struct GeoPoints {
    double min_x = HUGE_VAL, max_x = -HUGE_VAL, min_y = HUGE_VAL, max_y = -HUGE_VAL;
    int count = 0;
    int circles = 0;
    int parts = 0;
};

GeoPoints read_geo_points(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    GeoPoints read;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "#~3") {
            ++read.parts;
        } else if (lines[i] == "CIR") {
            ++read.circles;
        } else if (lines[i] == "#~31") {
            for (i = i + 1; i + 2 < lines.size() && lines[i] == "P"; i += 4) {
                std::istringstream xyz(lines[i + 2]);
                double x = 0, y = 0;
                xyz >> x >> y;
                read.min_x = std::min(read.min_x, x);
                read.max_x = std::max(read.max_x, x);
                read.min_y = std::min(read.min_y, y);
                read.max_y = std::max(read.max_y, y);
                ++read.count;
            }
            --i;
        }
    }
    return read;
}

TEST(ProgramWithoutWindows, OpensABentPlateFromStepUnfoldsItAndWritesItsFlatPatternAsGeo)
{
    const Folder folder;
    const std::filesystem::path profile = folder.path / "Batch.ini";
    write_profile(profile);
    const std::filesystem::path user_profile = services::SettingsProfile::current().file_path();
    const std::optional<std::string> user_profile_before = file_text(user_profile);

    session::StartOptions start;
    start.settings_profile = profile;
    ASSERT_TRUE(session::start_layers(start).ok());
    ASSERT_TRUE(session::start_layers(start).ok());  // a second start changes nothing

    // The bent plate (legs 50 and 30, inner radius 3, thickness 2, width 40,
    // three holes) made in the kernel and written as STEP by the translator.
    const SheetPart made = make_sheet_part(bent_plate_shape());
    ASSERT_NE(made.body, nullptr);
    ENTITY_LIST list;
    list.add(made.body);
    const std::filesystem::path step = folder.path / "bent_plate.step";
    exchange::TranslatorExport how;
    how.program = session::translator_program();
    const outcome written = exchange::api_qvl_export_with_translator(list, step, how);
    ASSERT_TRUE(written.ok()) << written.message();
    api_delent(made.body);

    session::OpenedPart opened;
    const services::Result open = session::open_part(step, opened);
    ASSERT_TRUE(open.ok()) << open.message();
    ASSERT_NE(opened.root, nullptr);
    ASSERT_EQ(opened.bodies.size(), 1u);
    EXPECT_EQ(opened.import_scale, 1.0);

    const session::ActiveModelRoot active(opened.root);
    unfold_workflow::UnfoldService unfold;
    unfold.SetModelRoot(opened.root);
    const unfold_workflow::FaceAnalysis analysis =
        unfold.PickFace(face_at(opened.bodies.front(), made.left_skin_probes.front()));
    ASSERT_TRUE(analysis.analysed) << analysis.message;
    EXPECT_NEAR(analysis.thickness, 2.0, 1e-6);
    const unfold_workflow::UnfoldBuildResult built = unfold.Unfold();
    ASSERT_NE(built.part, nullptr) << built.result.message();

    const std::filesystem::path geo = folder.path / "bent_plate.geo";
    ASSERT_TRUE(geo_write_test::write_part_geo(built.part, geo).ok());

    const std::optional<std::string> bytes = file_text(geo);
    ASSERT_TRUE(bytes);
    const GeoPoints read = read_geo_points(*bytes);
    EXPECT_EQ(read.parts, 1);
    EXPECT_EQ(read.circles, 3);
    // The legs plus the bend developed on r + K·t/2 with the profile's K of 1.
    const double flat_length = 50.0 + 30.0 + (3.0 + 1.0 * 2.0 / 2.0) * std::numbers::pi / 2.0;
    const double dx = read.max_x - read.min_x;
    const double dy = read.max_y - read.min_y;
    EXPECT_NEAR(std::max(dx, dy), flat_length, 1e-4);
    EXPECT_NEAR(std::min(dx, dy), 40.0, 1e-4);

    session::close_part(opened);
    session::stop_layers();
    EXPECT_FALSE(session::layers_started());
    // The options were saved into the program's own profile, never the user's.
    EXPECT_EQ(services::SettingsProfile::current().file_path(), user_profile);
    EXPECT_EQ(file_text(user_profile), user_profile_before);
    services::SettingsProfile own(profile);
    EXPECT_EQ(own.get_int("OptionsCompensation", "m_intConstantKFactor", 0), 100);
    // The first run's defaults went there too.
    EXPECT_EQ(own.get_int("Setup", "FirstRun", 1), 0);
    EXPECT_EQ(std::filesystem::path(own.get_string("OptionsCompensation", "m_strKFactorFileName", "")).filename(),
              "Standard.kkf");
}

}  // namespace

namespace {

// Hidden lines a views export left running are stopped with the layers,
// before the kernel goes.
TEST(ProgramWithoutWindows, StoppingTheLayersStopsRunningHiddenLines)
{
    const Folder folder;
    const std::filesystem::path profile = folder.path / "Batch.ini";
    write_profile(profile);
    session::StartOptions start;
    start.settings_profile = profile;
    ASSERT_TRUE(session::start_layers(start).ok());
    ASSERT_EQ(initialize_interactive_hidden_line(), 1);
    ASSERT_TRUE(::is_hidden_line_initialized());
    session::stop_layers();
    EXPECT_FALSE(services::is_hidden_line_initialized());
    EXPECT_FALSE(::is_hidden_line_initialized()) << "the kernel's component is stopped";
}

}  // namespace
