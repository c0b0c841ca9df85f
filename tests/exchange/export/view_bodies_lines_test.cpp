// What the exported bodies gather beside the bend lines: radius lines where
// flats meet (never with enabled bend information), the bend lines and
// radius-line candidates of reference features (or "not available"), and
// in a 3D view the imported model and copies of the pipe bodies. The
// Inventor and SolidWorks links are not available here.

#include "exchange/export/cad_links.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "exchange/export/view_bodies.h"

#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The plate areas in these tests are multiplied by this thickness, so 100 x 60 gives a solid of
// 12000 before cylinders are added.
constexpr double kSheetThickness = 2.0;
constexpr double kRadius = 0.5;
// One cylinder of length 100 along a line of the pattern's plane: half of it
// stands above the solid.
const double kHalfCylinder = std::numbers::pi * kRadius * kRadius * 100.0 / 2.0;

// Builds a manager, one part and an empty feature "Plates"; each test adds its own flats and must
// call regenerate_part before it gathers bodies. Volumes serve as the measure, because the number
// of half cylinders above the solid tells how many lines were exported.
class ExportedLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        active_ = std::make_unique<model_test::active_root>(root_);
        ASSERT_TRUE(api_qvl_create_smpart(root_, &part_, kSheetThickness, 1.0, "").ok());
        plates_ = new objects_test::plate_feature(part_, "Plates");
    }

    // The bend line across flat at y.
    bend_line* add_bend_line(flat_object* flat, double y)
    {
        // The flat is handed to the constructor, and BentZone later finds the line through the
        // flat's get_BendLines. Angle, inner radius and K factor decide the width of the bend
        // zone, which the reference-feature test relies on.
        auto* bend = new bend_line(flat);
        bend->set_EndPositions(SPAposition(0, y, 0), SPAposition(100, y, 0));
        bend->set_Angle(std::numbers::pi / 2);
        bend->set_InnerRadius(1.0);
        bend->set_KFactor(0.5);
        return bend;
    }

    // Leaves draw_bend_lines at its default, and the expected volumes count a bend cylinder for
    // it. Tests that want no bend cylinders switch the flag off themselves.
    static exchange::ViewBodiesSettings solid_with_lines()
    {
        exchange::ViewBodiesSettings s;
        s.flat_pattern_mode = 1;
        s.bend_line_cylinder_radius = kRadius;
        s.draw_radius_lines = true;
        s.radius_line_cylinder_radius = kRadius;
        return s;
    }

    // Gathers the part under the given settings and measures the one body that results. It uses
    // EXPECT throughout because a gtest ASSERT cannot be used in a function that returns a value.
    // On failure it returns 0.0, so the caller's comparison fails as well.
    double exported_volume(const exchange::ViewBodiesSettings& settings)
    {
        exchange::ViewBodies bodies;
        std::string why;
        EXPECT_TRUE(exchange::gather_view_bodies({part_}, settings, bodies, why)) << why;
        EXPECT_EQ(bodies.export_list().iteration_count(), 1);
        double volume = 0.0;
        // EXPECT_EQ does not stop the function, so the index below needs its own guard against an
        // empty list.
        if (bodies.export_list().iteration_count() == 1) {
            EXPECT_TRUE(api_body_volume(static_cast<BODY*>(bodies.export_list()[0]), volume).ok());
        }
        return volume;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    smpart_manager* root_ = nullptr;
    // Declared after the profile, folders and message recorder, so it is destroyed before them.
    std::unique_ptr<model_test::active_root> active_;
    smpart* part_ = nullptr;
    objects_test::plate_feature* plates_ = nullptr;
};

// Two plates and the bend zone between them, its bend line in the middle.
class BentZone : public ExportedLines {
protected:
    void SetUp() override
    {
        ExportedLines::SetUp();
        objects_test::add_flat(plates_, true, 0, 0, 100, 28);
        // The zone reaches from y = 28 to y = 32 and shares one edge with each plate. Those two
        // edges are where radius lines are expected; the bend line at y = 30 is 2 away from both,
        // so the three cylinders of radius 0.5 stay apart.
        zone_ = objects_test::add_flat(plates_, true, 0, 28, 100, 32);
        objects_test::add_flat(plates_, true, 0, 32, 100, 60);
        add_bend_line(zone_, 30);
        // Comes last, once all three flats and the bend line are in place, so that the part's
        // regenerated state includes them.
        regenerate_part(part_);
    }
    flat_object* zone_ = nullptr;
};

TEST_F(BentZone, RadiusLinesWhereTheFlatsMeet)
{
    // The three flats cover 28 + 4 + 28 = 60 in y without gaps, hence one 100 x 60 plate. With
    // both kinds of line the expected volume is 12000 + 3 x 39.27 = 12117.81.
    const double solid = 100.0 * 60.0 * kSheetThickness;
    EXPECT_NEAR(exported_volume(solid_with_lines()), solid + 3 * kHalfCylinder, 1e-3);

    exchange::ViewBodiesSettings no_radius_lines = solid_with_lines();
    no_radius_lines.draw_radius_lines = false;
    EXPECT_NEAR(exported_volume(no_radius_lines), solid + kHalfCylinder, 1e-3);

    // Enabled bend information: the flats carry no radius lines.
    exchange::ViewBodiesSettings with_bendinfo = solid_with_lines();
    // The radius lines stay requested here; the flag alone must suppress them, which leaves the
    // cylinder of the bend line.
    with_bendinfo.has_enabled_bendinfo = true;
    EXPECT_NEAR(exported_volume(with_bendinfo), solid + kHalfCylinder, 1e-3);

    // Without bend lines the radius lines are not compared with them.
    exchange::ViewBodiesSettings radius_only = solid_with_lines();
    // Two half cylinders remain, at y = 28 and y = 32.
    radius_only.draw_bend_lines = false;
    EXPECT_NEAR(exported_volume(radius_only), solid + 2 * kHalfCylinder, 1e-3);
}

TEST_F(BentZone, NoTemporaryBodyIsLeftBehind)
{
    // The baseline is taken before the inner scope. Inside it the count must rise, which shows
    // that gathering really makes entities; after ViewBodies is destroyed the count must be back
    // exactly, so a single forgotten helper body fails the test.
    const int before = live_entity_count();
    {
        exchange::ViewBodies bodies;
        std::string why;
        ASSERT_TRUE(exchange::gather_view_bodies({part_}, solid_with_lines(), bodies, why)) << why;
        EXPECT_GT(live_entity_count(), before);
    }
    EXPECT_EQ(live_entity_count(), before);
}

TEST_F(BentZone, EnabledBendInformationIsFound)
{
    // Three states are told apart: no bend information at all, information attached but disabled,
    // and information enabled. Only the last may count.
    EXPECT_FALSE(exchange::has_enabled_bendinfo({part_}));
    auto* bend = static_cast<bend_line*>(zone_->get_BendLines()[0]);
    auto* info = new bendinfo(bend);
    info->set_Enable(0);
    bend->set_AttBendInfo(info);
    EXPECT_FALSE(exchange::has_enabled_bendinfo({part_}));
    info->set_Enable(1);
    EXPECT_TRUE(exchange::has_enabled_bendinfo({part_}));
}

// A reference feature standing for the plates: its bend lines, or none.
class PlatesAsReference : public FeatureKindsNeighbour {
public:
    explicit PlatesAsReference(const feature* plates, bool available) : plates_(plates), available_(available) {}
    // Compares by identity, so the "Holes" or any other feature of a part would still count as an
    // ordinary one.
    bool is_reference_feature(const ENTITY* f) override { return f == plates_; }
    bool get_ReferenceBendLines(const ENTITY*, ENTITY_LIST& lines) override
    {
        // Returning false means the lines cannot be had, which differs from returning true with an
        // empty list. The caller has to turn it into an error.
        if (!available_)
            return false;
        for (ENTITY* line : lines_)
            lines.add(line);
        return true;
    }
    // Public so that a test can fill it after construction; an empty list with available_ set
    // would report a reference without bend lines.
    ENTITY_LIST lines_;

private:
    const feature* plates_;
    bool available_;
};

// A single flat meets no other flat, so the radius lines expected here can come only from the
// borders of the reference's bend zone.
TEST_F(ExportedLines, ReferenceFeaturesGiveBendLinesAndTheirBorders)
{
    flat_object* plate = objects_test::add_flat(plates_, true, 0, 0, 100, 60);
    bend_line* bend = add_bend_line(plate, 30);
    regenerate_part(part_);

    PlatesAsReference missing(plates_, false);
    {
        // The inner scope ends this installation before the second double is installed below.
        ScopedNeighbour<FeatureKindsNeighbour> installed(&missing);
        exchange::ViewBodies bodies;
        std::string why;
        EXPECT_FALSE(exchange::gather_view_bodies({part_}, solid_with_lines(), bodies, why));
        EXPECT_NE(why.find("\"Plates\" are not available"), std::string::npos) << why;
        // A failed gathering must leave nothing to export, not a partial list.
        EXPECT_EQ(bodies.export_list().iteration_count(), 0);
    }
    // The bend zone is (pi/2)(R + K t/2) = 3pi/4 wide: a border on each side.
    PlatesAsReference given(plates_, true);
    // With R = 1, K = 0.5 and t = 2 the zone is 2.356 wide, so its borders lie 1.178 on either
    // side of y = 30. That is just over the 1.0 at which two cylinders would touch, so the three
    // volumes still add up.
    given.lines_.add(bend);
    ScopedNeighbour<FeatureKindsNeighbour> installed(&given);
    EXPECT_NEAR(exported_volume(solid_with_lines()), 100.0 * 60.0 * kSheetThickness + 3 * kHalfCylinder, 1e-3);
    exchange::ViewBodiesSettings no_radius_lines = solid_with_lines();
    no_radius_lines.draw_radius_lines = false;
    EXPECT_NEAR(exported_volume(no_radius_lines), 100.0 * 60.0 * kSheetThickness + kHalfCylinder, 1e-3);
}

TEST_F(ExportedLines, ThreeDViewExportsImportedModelAndPipeCopies)
{
    objects_test::add_flat(plates_, true, 0, 0, 100, 60);
    regenerate_part(part_);
    BODY* imported = nullptr;
    BODY* pipe = nullptr;
    // Both blocks measure 10 x 10 x 10 and float above the 2 thick plate, clear of it and of each
    // other, so they remain separate bodies.
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 10), SPAposition(10, 10, 20), imported).ok());
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 30), SPAposition(10, 10, 40), pipe).ok());
    new entitymap(pipe, part_);  // the system's own: not for other programs

    exchange::ViewBodiesSettings settings;
    settings.three_d_view = true;
    {
        exchange::ViewBodies bodies;
        std::string why;
        // The last argument holds the imported bodies first and the pipe bodies second; the two
        // groups are treated differently.
        ASSERT_TRUE(exchange::gather_view_bodies({part_}, settings, bodies, why, {{imported}, {pipe}})) << why;
        const ENTITY_LIST& list = bodies.export_list();
        // One imported body, one pipe copy and the part's own solid.
        ASSERT_EQ(list.iteration_count(), 3);
        EXPECT_EQ(list[0], imported);
        // The pipe must arrive as a copy, because its entitymap has to be absent from the export
        // while the original keeps it.
        EXPECT_NE(list[1], pipe);
        EXPECT_EQ(find_entitymap(list[1]), nullptr);
        // Two of the three exported bodies are temporary; the imported body is passed on as it is
        // and must outlive this scope.
        EXPECT_EQ(bodies.temporaries().iteration_count(), 2);
        double volume = 0.0;
        ASSERT_TRUE(api_body_volume(static_cast<BODY*>(list[1]), volume).ok());
        EXPECT_NEAR(volume, 1000.0, 1e-6);
    }
    // The document's own bodies stay as they were.
    EXPECT_NE(find_entitymap(pipe), nullptr);
    // Measuring the imported body after the scope shows that destroying ViewBodies did not take it
    // along.
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(imported, volume).ok());
    // A flat-pattern view leaves the models out.
    settings.three_d_view = false;
    settings.draw_bend_lines = false;
    exchange::ViewBodies flat;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({part_}, settings, flat, why, {{imported}, {pipe}})) << why;
    EXPECT_EQ(flat.export_list().iteration_count(), 1);
    // The test made these two bodies itself and ViewBodies does not own them, so they are deleted
    // here.
    api_delent(imported);
    api_delent(pipe);
}

TEST(CadLinks, NeitherProgramIsAvailable)
{
    EXPECT_FALSE(exchange::is_inventor_available());
    EXPECT_FALSE(exchange::is_inventor_running());
    EXPECT_FALSE(exchange::is_inventor_apprentice_available());
    EXPECT_FALSE(exchange::is_solidworks_available());
    EXPECT_FALSE(exchange::is_solidworks_running());
    EXPECT_FALSE(exchange::send_file_to_inventor("part.sat"));
    EXPECT_FALSE(exchange::send_file_to_solidworks("part.sat"));
    // Both outputs start with a value, so finding them empty proves that the failing call cleared
    // them.
    std::filesystem::path temporary = "left";
    std::string name = "left";
    EXPECT_FALSE(exchange::retrieve_part_from_inventor(temporary, name));
    EXPECT_TRUE(temporary.empty() && name.empty());
    EXPECT_FALSE(exchange::retrieve_part_from_solidworks(temporary, name));
}

}  // namespace
