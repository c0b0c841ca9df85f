// The bodies of the active view: a bent plate of thickness 2 with two holes
// exported as one solid with its bend line as a thin cylinder, read back by
// the kernel from SAT and, through kvx_trans, from STEP.

#include "exchange/export/sat_export.h"
#include "exchange/run/translator_process.h"
#include "exchange/export/view_bodies.h"

#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "unique_temp_folder.h"
#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Turns the plate's area into volume: 5750 x 2 = 11500.
constexpr double kPlateThickness = 2.0;
constexpr double kCylinderRadius = 0.5;
// Equal to the plate's width in x, so the cylinder ends flush with the plate's edges and half of
// it, 39.27, is all that is added to the volume.
constexpr double kBendLength = 100.0;

// Plate 100 x 60, holes 10 x 5 and 20 x 10 away from the bend line at y = 30.
constexpr double kPlateArea = 100.0 * 60.0 - 10.0 * 5.0 - 20.0 * 10.0;
// The cylinder's axis lies in the pattern's plane: half of it stands above the solid.
const double kBentPlateVolume =
    kPlateArea * kPlateThickness + std::numbers::pi * kCylinderRadius * kCylinderRadius * kBendLength / 2.0;

// Sets up one part with a plate, two holes and a bend line, then lets each test choose the view
// settings. The tests compare area or volume with values worked out by hand, so a missing hole, a
// lost bend cylinder or a second body shows up as a wrong number or count.
class ViewBodiesExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = unique_temp_folder("view-bodies");
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        active_ = std::make_unique<model_test::active_root>(root_);
        ASSERT_TRUE(api_qvl_create_smpart(root_, &part_, kPlateThickness, 1.0, "").ok());
        auto* plates = new objects_test::plate_feature(part_, "Plates");
        flat_object* plate = objects_test::add_flat(plates, true, 0, 0, 100, 60);
        // The flats of this second feature are added with false and take material away: 10 x 5 =
        // 50 and 20 x 10 = 200, leaving 6000 - 250 = 5750.
        auto* holes = new objects_test::plate_feature(part_, "Holes");
        objects_test::add_flat(holes, false, 10, 5, 20, 10);
        objects_test::add_flat(holes, false, 60, 40, 80, 50);
        // The holes end at y = 10 and begin again at y = 40, so the cylinder of radius 0.5 along y
        // = 30 crosses solid material over its whole length.
        auto* bend = new bend_line(plate);
        bend->set_EndPositions(SPAposition(0, 30, 0), SPAposition(kBendLength, 30, 0));
        bend->set_Angle(std::numbers::pi / 2);
        bend->set_InnerRadius(1.0);
        bend->set_KFactor(0.5);
        // Must follow the last change to flats and bend line, since the tests gather bodies
        // without regenerating again.
        regenerate_part(part_);
    }
    // gtest runs this even after a fatal failure in a test, so the SAT, STEP and log files do not
    // pile up.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Asks for a solid in place of the default sheet. Radius lines need no mention, as a single
    // plate has no neighbouring flat to meet.
    static exchange::ViewBodiesSettings solid_with_bend_lines()
    {
        exchange::ViewBodiesSettings settings;
        settings.flat_pattern_mode = 1;
        settings.bend_line_cylinder_radius = kCylinderRadius;
        return settings;
    }

    // The one solid of a SAT file and its volume.
    static void expect_one_solid(const std::filesystem::path& sat, double expected_volume)
    {
        // Reads the file back through the kernel, so the check covers what was written and not the
        // bodies still in memory. An ASSERT in here ends only this helper, not the calling test.
        ENTITY_LIST back;
        const outcome read = api_restore_entity_list(sat.string(), back);
        ASSERT_TRUE(read.ok()) << read.message();
        ASSERT_EQ(back.iteration_count(), 1);
        // The type is checked first because the static_cast below would accept any entity.
        ASSERT_TRUE(is_BODY(back[0]));
        double volume = 0.0;
        ASSERT_TRUE(api_body_volume(static_cast<BODY*>(back[0]), volume).ok());
        EXPECT_NEAR(volume, expected_volume, 1e-3);
        // Restored entities are new ones that belong to this helper, independent of the bodies
        // that were exported.
        for (ENTITY* e : back)
            api_delent(e);
    }

    // The profile, folders and recorder come first among the members and are therefore destroyed
    // last, after active_.
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    std::filesystem::path folder_;
    smpart_manager* root_ = nullptr;
    std::unique_ptr<model_test::active_root> active_;
    smpart* part_ = nullptr;
};

TEST_F(ViewBodiesExport, BentPlateAsOneSolidThroughSat)
{
    exchange::ViewBodies bodies;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({part_}, solid_with_bend_lines(), bodies, why)) << why;
    // Plate and cylinder must have been united: two separate bodies would have a different count
    // even if their volumes fitted.
    ASSERT_EQ(bodies.export_list().iteration_count(), 1);
    const std::filesystem::path sat = folder_ / "plate.sat";
    ASSERT_TRUE(exchange::api_qvl_export_sat(bodies.export_list(), sat, "").ok());
    expect_one_solid(sat, kBentPlateVolume);
}

TEST_F(ViewBodiesExport, SheetWithoutBendLinesHasTheFlatArea)
{
    exchange::ViewBodiesSettings settings;
    // Without this the sheet would carry more than the flat, and its area could not be compared
    // with the plain 5750.
    settings.draw_bend_lines = false;
    exchange::ViewBodies bodies;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({part_}, settings, bodies, why)) << why;
    ASSERT_EQ(bodies.export_list().iteration_count(), 1);
    double area = 0.0;
    double accuracy = 0.0;
    // A sheet has no volume to measure, so its area is compared. 1e-6 is the accuracy asked for,
    // and the accuracy reached comes back in the last argument.
    ASSERT_TRUE(api_ent_area(bodies.export_list()[0], 1e-6, area, accuracy).ok());
    EXPECT_NEAR(area, kPlateArea, 1e-6);
}

TEST_F(ViewBodiesExport, ThreeDViewExportsTheUnitedSolid)
{
    exchange::ViewBodiesSettings settings;
    // Bend lines are not switched off here, yet the expected volume is the bare 11500: a 3D view
    // adds no cylinders.
    settings.three_d_view = true;
    exchange::ViewBodies bodies;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({part_}, settings, bodies, why)) << why;
    ASSERT_EQ(bodies.export_list().iteration_count(), 1);
    const std::filesystem::path sat = folder_ / "model.sat";
    ASSERT_TRUE(exchange::api_qvl_export_sat(bodies.export_list(), sat, "14.0").ok());
    expect_one_solid(sat, kPlateArea * kPlateThickness);
}

TEST_F(ViewBodiesExport, AFailingPartStopsTheExportWithItsName)
{
    // This part has no flats, so no body can be made of it. It stands second in the list, after a
    // part that can be gathered, which shows that the result of the first is withdrawn too.
    smpart* empty = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root_, &empty, kPlateThickness, 1.0, "").ok());
    exchange::ViewBodies bodies;
    std::string why;
    EXPECT_FALSE(exchange::gather_view_bodies({part_, empty}, solid_with_bend_lines(), bodies, why));
    // The name is read back from the part because it was created without an explicit one.
    EXPECT_NE(why.find("\"" + empty->get_SMPartName() + "\""), std::string::npos) << why;
    EXPECT_EQ(bodies.export_list().iteration_count(), 0);
}

TEST_F(ViewBodiesExport, ConvertedCurvesGiveTheSameSheetAndSolid)
{
    exchange::ViewBodiesSettings sheet;
    sheet.draw_bend_lines = false;
    // All edges of the plate and its holes are straight, so the conversion has nothing to
    // approximate and the area must stay 5750 within 1e-6.
    sheet.curve_conversion = true;
    sheet.ellipse_arcs = 8;
    exchange::ViewBodies bodies;
    std::string why;
    const bool gathered = exchange::gather_view_bodies({part_}, sheet, bodies, why);
    ASSERT_TRUE(gathered) << why;
    ASSERT_EQ(bodies.export_list().iteration_count(), 1);
    double area = 0.0;
    double accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(bodies.export_list()[0], 1e-6, area, accuracy).ok());
    EXPECT_NEAR(area, kPlateArea, 1e-6);

    // The solid brings in the round bend cylinder, so here the conversion meets curved edges; the
    // volume still has to agree within 1e-3.
    exchange::ViewBodiesSettings solid = solid_with_bend_lines();
    solid.curve_conversion = true;
    // A separate object, since the first one still holds the sheet.
    exchange::ViewBodies solid_bodies;
    const bool made_solid = exchange::gather_view_bodies({part_}, solid, solid_bodies, why);
    ASSERT_TRUE(made_solid) << why;
    const std::filesystem::path sat = folder_ / "converted.sat";
    ASSERT_TRUE(exchange::api_qvl_export_sat(solid_bodies.export_list(), sat, "").ok());
    expect_one_solid(sat, kBentPlateVolume);
}

#ifdef KVX_TRANS_PROGRAM
// Compiled only where the build names the translator program. The plate goes out through two
// separate runs, SAT to STEP and STEP to SAT, and the last file is measured as in the plain SAT
// test.
TEST_F(ViewBodiesExport, BentPlateThroughStepAndBack)
{
    exchange::ViewBodies bodies;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({part_}, solid_with_bend_lines(), bodies, why)) << why;
    exchange::TranslatorExport how;
    how.program = KVX_TRANS_PROGRAM;
    const std::filesystem::path step = folder_ / "plate.STEP";
    const outcome exported = exchange::api_qvl_export_with_translator(bodies.export_list(), step, how);
    ASSERT_TRUE(exported.ok()) << exported.message();

    const std::filesystem::path sat = folder_ / "back.sat";
    const std::filesystem::path log = folder_ / "import.log";
    // The log and the SAT file are named twice: once among the arguments for the program, once for
    // the caller, which has to know where to look for them.
    const services::Result back = exchange::run_translator_process(
        how.program, {"-log", log.string(), "-i", step.string(), "-o", sat.string()}, log, sat);
    ASSERT_TRUE(back.ok()) << back.message();
    expect_one_solid(sat, kBentPlateVolume);
}
#endif

}  // namespace
