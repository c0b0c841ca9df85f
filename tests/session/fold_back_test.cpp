// A part unfolded on the user's road folds back: the new part's plates each
// stand against the plate they touch, so that its 3D body is the solid it
// was unfolded from, and the exports of the 3D window read back as that
// solid. The parts are developed with the shipped K-factor table, the
// program's own default.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "exchange/export/sat_export.h"
#include "exchange/export/view_bodies.h"
#include "fold_back_parts.h"
#include "model/objects/bend_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "session/open_part.h"
#include "session/start_layers.h"
#include "session/translator_location.h"
#include "unfold_workflow/fold_check.h"

namespace {

using fold_back::measure_solid;
using fold_back::SolidMeasure;
using fold_back::UsersRoad;

// A settings profile of the test's own: units chosen already, no import log
// (it would land in the user's own data folder), every other setting (the
// compensation by the shipped table among them) the program's default.
class FoldBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Batch.ini")
            << "[Setup]\nUnitsTypeFirstRun=0\n\n[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
        session::StartOptions start;
        start.settings_profile = folder / "Batch.ini";
        ASSERT_TRUE(session::start_layers(start).ok());
    }
    void TearDown() override
    {
        session::stop_layers();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane_fold_back_" + std::to_string(::getpid()));
};

void expect_same_solid(const SolidMeasure& made, const SolidMeasure& solid)
{
    EXPECT_NEAR(made.volume, solid.volume, 1e-6 * solid.volume);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(made.sides[i], solid.sides[i], 1e-6 * solid.sides[2]) << "side " << i;
    EXPECT_EQ(made.faces, solid.faces);
}

TEST_F(FoldBack, EveryPlateStandsAgainstItsNeighbourAndTheBodyIsTheOpenedSolid)
{
    for (const fold_back::FoldBackCase& road_case : fold_back::fold_back_cases()) {
        if (road_case.name == "tray")
            continue;
        SCOPED_TRACE(road_case.name);
        const UsersRoad road(road_case, folder);
        ASSERT_EQ(road.failure(), "");
        EXPECT_EQ(road.notice(), "");

        const unfold_workflow::FoldCheck fold = unfold_workflow::check_folded_plates(*road.part());
        EXPECT_EQ(fold.plates, road_case.plates_to_fold);
        EXPECT_EQ(fold.folded, fold.plates);

        BODY* united = road.part()->unite_Bodies3D();
        ASSERT_NE(united, nullptr);
        expect_same_solid(measure_solid(united), measure_solid(road.imported()));
        api_delent(united);
    }
}

std::string text_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(FoldBack, TheThreeDWindowsExportsReadBackAsTheFoldedPart)
{
    for (const fold_back::FoldBackCase& road_case : fold_back::fold_back_cases()) {
        if (road_case.name != "bracket" && road_case.name != "z")
            continue;
        SCOPED_TRACE(road_case.name);
        const UsersRoad road(road_case, folder);
        ASSERT_EQ(road.failure(), "");
        const SolidMeasure solid = measure_solid(road.imported());

        exchange::ViewBodiesSettings settings;
        settings.three_d_view = true;
        exchange::ViewBodies bodies;
        std::string why;
        ASSERT_TRUE(exchange::gather_view_bodies({road.part()}, settings, bodies, why)) << why;
        ASSERT_EQ(bodies.export_list().count(), 1);

        for (const char* ending : {".sat", ".step", ".igs"}) {
            SCOPED_TRACE(ending);
            const std::filesystem::path file = folder / (road_case.name + "_3d" + ending);
            session::OpenedPart read;
            if (std::string(ending) == ".sat") {
                ASSERT_TRUE(exchange::api_qvl_export_sat(bodies.export_list(), file, "7.0").ok());
                ASSERT_TRUE(session::read_sat_text(text_of(file), read).ok());
            } else {
                exchange::TranslatorExport how;
                how.program = session::translator_program();
                const outcome written = exchange::api_qvl_export_with_translator(bodies.export_list(), file, how);
                ASSERT_TRUE(written.ok()) << written.message();
                const services::Result opened = session::open_part(file, read);
                ASSERT_TRUE(opened.ok()) << opened.message();
            }
            ASSERT_EQ(read.bodies.size(), 1u);
            expect_same_solid(measure_solid(read.bodies.front()), solid);
            session::close_part(read);
        }
    }
}

// The tray's reliefs are cut through its corners straight down, so across
// the bend zones their faces do not stand square to the sheet as the
// developed strip's do when it is bent back: the tray folds, every plate
// against its neighbour, and each bend is its notched strip bent (the
// volume of a strip bent about the neutral radius rho is its area times
// t (r + t / 2) / rho), but its 3D body is not compared with the opened
// solid.
TEST_F(FoldBack, TheTrayWithRoundCornerReliefsFoldsWithItsNotchedBends)
{
    for (const fold_back::FoldBackCase& road_case : fold_back::fold_back_cases()) {
        if (road_case.name != "tray")
            continue;
        const UsersRoad road(road_case, folder);
        ASSERT_EQ(road.failure(), "");
        EXPECT_EQ(road.notice(), "");
        const unfold_workflow::FoldCheck fold = unfold_workflow::check_folded_plates(*road.part());
        EXPECT_EQ(fold.plates, road_case.plates_to_fold);
        EXPECT_EQ(fold.folded, fold.plates);

        int bends = 0;
        for (ENTITY* e : road.part()->get_FlatObjects()) {
            if (!is_bend_object(e))
                continue;
            auto* bend = static_cast<bend_object*>(e);
            ++bends;
            ASSERT_NE(bend->get_Body3D(), nullptr);
            const std::optional<double> k = bend->get_KFactor();
            ASSERT_TRUE(k);
            const double t = bend->get_Thickness();
            const double r = bend->get_InnerRadius();
            double strip = 0.0;
            double accuracy = 0.0;
            ASSERT_TRUE(api_ent_area(bend->get_Body2D(), 1e-9, strip, accuracy).ok());
            const double bent = measure_solid(bend->get_Body3D()).volume;
            EXPECT_NEAR(bent, strip * t * (r + t / 2.0) / (r + *k * t / 2.0), 1e-6 * bent);
        }
        EXPECT_EQ(bends, 4);

        // Its plates do not unite into one solid: the 3D window's export
        // stops and names the part rather than write a file without it.
        exchange::ViewBodiesSettings settings;
        settings.three_d_view = true;
        exchange::ViewBodies gathered;
        std::string why;
        BODY* united = road.part()->unite_Bodies3D();
        if (united == nullptr) {
            EXPECT_FALSE(exchange::gather_view_bodies({road.part()}, settings, gathered, why));
            EXPECT_EQ(why, "The part \"" + road.part()->get_SMPartName() +
                               "\" can not be exported: its 3D bodies could not be united.");
            EXPECT_EQ(gathered.export_list().count(), 0);
        } else {
            api_delent(united);
        }
    }
}

}  // namespace
