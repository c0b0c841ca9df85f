// Regenerating only what a change reaches: after a flange bend's width
// changes, its dependents alone are rebuilt and the part is the same, byte
// for byte, as after a full regeneration; a change that a cut or a relief
// takes part in rebuilds the whole part. Given a last entity, the
// regeneration stops with its feature.

#include "features/relief_feature.h"
#include "flange_bend_test_support.h"
#include "model_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr double partial_test_thickness = 2.0;
constexpr double partial_test_radius = 3.0;

class PartialRegeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, partial_test_thickness, partial_test_radius, "").ok());
    }

    // Every 2D and 3D body of the part as SAT text, in the part's order.
    std::string bodies_text()
    {
        ENTITY_LIST bodies;
        bodies.add(part->get_Bodies2D());
        bodies.add(part->get_Bodies3D());
        std::string text;
        EXPECT_TRUE(api_save_entity_list_to_text(bodies, text).ok());
        // The header's second line carries the time of the save.
        const std::size_t first = text.find('\n');
        const std::size_t second = text.find('\n', first + 1);
        return text.substr(0, first) + text.substr(second);
    }

    void change_width(flange_bend_feature* bend, double width)
    {
        int taken_mode = 0;
        double taken = 0.0;
        bend->set_IntegerParameter(53, flange_placement::width_only, taken_mode, 0);
        bend->set_DoubleParameter(flange_placement::width_id, width, taken, 0);
    }

    static double area_of(BODY* body)
    {
        double area = 0.0, accuracy = 0.0;
        EXPECT_TRUE(api_ent_area(body, 1e-6, area, accuracy).ok());
        return area;
    }

    // A regular plate of six edges of 60 with a relief of width 30 on every
    // edge and a flange bend of 30 on each relief's bottom.
    void build_flanged_hexagon(flat_feature*& plate, std::vector<flange_bend_feature*>& bends)
    {
        constexpr int edges = 6;
        const double corner_radius = 60.0 / (2.0 * std::sin(std::numbers::pi / edges));
        std::vector<SPAposition> corners;
        std::vector<EDGE*> outline;
        for (int i = 0; i < edges; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / edges;
            corners.emplace_back(corner_radius * std::cos(angle), corner_radius * std::sin(angle), 0.0);
        }
        for (int i = 0; i < edges; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % edges], e).ok());
            outline.push_back(e);
        }
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(outline).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        for (int i = 0; i < edges; ++i) {
            flat_object* flat = plate->get_FlatObject();
            const auto reference_near = [&](const SPAposition& at) {
                VERTEX_REFERENCE reference;
                VERTEX* vertex = nullptr;
                EXPECT_TRUE(find_vertex_reference_at(flat, at, reference, vertex));
                return reference;
            };
            relief_feature* relief = nullptr;
            ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
            double taken = 0.0;
            relief->set_DoubleParameter(relief_profile::distance1_id, 15.0, taken, 0);
            relief->set_DoubleParameter(relief_profile::width_id, 30.0, taken, 0);
            VERTEX_REFERENCE a, b;
            ASSERT_TRUE(relief
                            ->create_ReliefObject(flat, nullptr, reference_near(corners[i]),
                                                  reference_near(corners[(i + 1) % edges]), a, b)
                            .ok());
            flange_bend_feature* bend = nullptr;
            ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
            bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 30.0, 0.0, 0.0});
            std::array<VERTEX_REFERENCE, 4> far_corners;
            ASSERT_TRUE(bend->create_on_edge(a.get_FlatObject(), nullptr, 3.0, 90.0, false, a, b, far_corners).ok());
            bends.push_back(bend);
        }
    }

    objects_test::constant_k_factor k_half{50};
    smpart_manager* root = nullptr;
    std::unique_ptr<model_test::active_root> active;
    smpart* part = nullptr;
};

TEST_F(PartialRegeneration, WidthChangeRebuildsTheBendAndItsFlangeAsAFullRegenerationWould)
{
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, partial_test_radius, 20.0);
    ASSERT_NE(made.flange, nullptr);
    // The bend zone's flat is the width by the developed length.
    const double developed_length = area_of(made.bend->get_BendObject()->get_Body2D()) / 100.0;
    EXPECT_GT(developed_length, 0.0);
    for (const double width : {60.0, 30.0, 99.0}) {
        SCOPED_TRACE(width);
        change_width(made.bend, width);
        const ENTITY_LIST reached = get_partial_regeneration_list(part, made.bend);
        EXPECT_TRUE(reached.contains(made.bend));
        EXPECT_TRUE(reached.contains(made.bend->get_BendObject()));
        EXPECT_TRUE(reached.contains(made.flange));  // hung from the bend's far corners
        EXPECT_FALSE(reached.contains(made.plate));

        const RegenerationResult partial = regenerate_part(part, made.bend);
        EXPECT_FALSE(partial.status.is_error());
        EXPECT_EQ(partial.failed.count(), 0);
        EXPECT_FALSE(partial.rebuilt.contains(made.plate));
        EXPECT_NEAR(area_of(made.bend->get_BendObject()->get_Body2D()), width * developed_length, 1e-6);
        const std::string after_partial = bodies_text();

        EXPECT_FALSE(regenerate_part(part).status.is_error());
        EXPECT_EQ(after_partial, bodies_text());
    }
}

TEST_F(PartialRegeneration, AReliefAmongTheDependentsRegeneratesTheWholePart)
{
    flat_feature* plate = flange_test::make_plate(part);
    // A relief needs the whole part: it cuts the plates before it.
    relief_feature* relief = nullptr;
    ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
    double taken = 0.0;
    relief->set_DoubleParameter(relief_profile::distance1_id, 20.0, taken, 0);
    relief->set_DoubleParameter(relief_profile::width_id, 40.0, taken, 0);
    flat_object* flat = plate->get_FlatObject();
    VERTEX_REFERENCE a, b;
    ASSERT_TRUE(relief
                    ->create_ReliefObject(flat, nullptr, flange_test::reference_at(flat, 100, 60),
                                          flange_test::reference_at(flat, 0, 60), a, b)
                    .ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(get_partial_regeneration_list(part, relief).count(), 0);
    EXPECT_EQ(get_partial_regeneration_list(part, plate).count(), 0);  // the relief is placed on the plate
    EXPECT_EQ(get_partial_regeneration_list(part, nullptr).count(), 0);
}

TEST_F(PartialRegeneration, ACutLeftOutThatReachesARebuiltPlateRegeneratesTheWholePart)
{
    flat_feature* plate = flange_test::make_plate(part);
    flat_object* flat = plate->get_FlatObject();
    const double whole = area_of(flat->get_Body2D());
    // A hole placed by no reference is no dependent of the plate, yet a
    // rebuilt plate would lose it.
    flat_feature* hole = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &hole).ok());
    ASSERT_TRUE(hole->create_FlatObject({}, {}, 0, false, nullptr).ok());
    ASSERT_TRUE(hole->get_FlatObject()->build_Body1D(objects_test::rectangle(40, 10, 60, 30)).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NEAR(area_of(flat->get_Body2D()), whole - 20.0 * 20.0, 1e-6);
    const std::string after_full = bodies_text();

    const ENTITY_LIST reached = get_partial_regeneration_list(part, plate);
    EXPECT_TRUE(reached.contains(plate));
    EXPECT_FALSE(reached.contains(hole));
    EXPECT_FALSE(regenerate_part(part, plate).status.is_error());
    EXPECT_NEAR(area_of(flat->get_Body2D()), whole - 20.0 * 20.0, 1e-6);
    EXPECT_EQ(after_full, bodies_text());
}

// A regular plate of six edges of 60 with a relief of width 30 on every edge
// and a flange bend on each relief's bottom: the later reliefs are cuts left
// out of a bend's regeneration that do not reach its plates.
TEST_F(PartialRegeneration, WidthChangeAmongReliefsRebuildsOnlyTheBend)
{
    flat_feature* plate = nullptr;
    std::vector<flange_bend_feature*> bends;
    build_flanged_hexagon(plate, bends);
    ASSERT_EQ(bends.size(), 6u);
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    flange_bend_feature* changed = bends[3];
    for (const double width : {20.0, 30.0}) {
        SCOPED_TRACE(width);
        change_width(changed, width);
        const ENTITY_LIST reached = get_partial_regeneration_list(part, changed);
        EXPECT_TRUE(reached.contains(changed));
        EXPECT_FALSE(reached.contains(plate));
        const RegenerationResult partial = regenerate_part(part, changed);
        EXPECT_FALSE(partial.status.is_error());
        EXPECT_FALSE(partial.rebuilt.contains(plate));  // no left-out relief reached the bend
        const std::string after_partial = bodies_text();
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        EXPECT_EQ(after_partial, bodies_text());
    }
}

// A dimension of a flange bend edited through its widget (a drag, Edit
// Dimension) rebuilds what the change reaches, not the plate, and leaves the
// part as a full regeneration would.
TEST_F(PartialRegeneration, WidgetEditOfABendsWidthRebuildsOnlyWhatItReaches)
{
    flat_feature* plate = nullptr;
    std::vector<flange_bend_feature*> bends;
    build_flanged_hexagon(plate, bends);
    ASSERT_EQ(bends.size(), 6u);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    BODY* plate_solid = plate->get_FlatObject()->get_Body3D();
    ASSERT_NE(plate_solid, nullptr);

    flange_bend_feature* changed = bends[2];
    const double developed_length = area_of(changed->get_BendObject()->get_Body2D()) / 30.0;
    for (const double width : {24.0, 30.0}) {
        SCOPED_TRACE(width);
        change_width(changed, width);
        EXPECT_TRUE(changed->on_widget_drag(nullptr, nullptr));
        EXPECT_EQ(plate->get_FlatObject()->get_Body3D(), plate_solid) << "the plate was rebuilt";
        EXPECT_NEAR(area_of(changed->get_BendObject()->get_Body2D()), width * developed_length, 1e-6);
        const std::string after_edit = bodies_text();
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        EXPECT_EQ(after_edit, bodies_text());
        plate_solid = plate->get_FlatObject()->get_Body3D();
    }
}

// A regeneration given a last entity rebuilds what the change reaches up to
// and including the last entity's feature; the features after it keep the
// bodies they had. A last entity outside the reach cuts nothing.
TEST_F(PartialRegeneration, ALastEntityEndsTheRegenerationWithItsFeature)
{
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, partial_test_radius, 20.0);
    ASSERT_NE(made.flange, nullptr);
    ENTITY* bend = made.bend;
    ENTITY* flange = made.flange;
    ENTITY* plate = made.plate;
    struct Case {
        const char* name;
        ENTITY* changed;
        ENTITY* last;
        bool plate_rebuilt, bend_rebuilt, flange_rebuilt;
    };
    const Case cases[] = {
        {"bend, no last", bend, nullptr, false, true, true},
        {"bend, last the bend", bend, bend, false, true, false},
        {"bend, last the flange", bend, flange, false, true, true},
        {"bend, last the flange's flat", bend, made.flange->get_FlatObject(), false, true, true},
        {"bend, last the plate before it", bend, plate, false, true, true},
        {"plate, no last", plate, nullptr, true, true, true},
        {"plate, last the plate", plate, plate, true, false, false},
        {"plate, last the plate's flat", plate, made.plate->get_FlatObject(), true, false, false},
        {"plate, last the bend", plate, bend, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        BODY* flange_solid = made.flange->get_FlatObject()->get_Body3D();
        BODY* plate_solid = made.plate->get_FlatObject()->get_Body3D();
        const ENTITY_LIST reached = get_partial_regeneration_list(part, c.changed, c.last);
        ASSERT_GT(reached.count(), 0) << "a whole-part regeneration";
        EXPECT_EQ(reached.contains(plate), c.plate_rebuilt);
        EXPECT_EQ(reached.contains(bend), c.bend_rebuilt);
        EXPECT_EQ(reached.contains(flange), c.flange_rebuilt);

        const RegenerationResult result = regenerate_part(part, c.changed, c.last);
        EXPECT_FALSE(result.status.is_error());
        EXPECT_EQ(result.rebuilt.contains(plate), c.plate_rebuilt);
        EXPECT_EQ(result.rebuilt.contains(bend), c.bend_rebuilt);
        EXPECT_EQ(result.rebuilt.contains(flange), c.flange_rebuilt);
        if (!c.flange_rebuilt) {
            EXPECT_EQ(made.flange->get_FlatObject()->get_Body3D(), flange_solid) << "the flange was rebuilt";
        }
        if (!c.plate_rebuilt) {
            EXPECT_EQ(made.plate->get_FlatObject()->get_Body3D(), plate_solid) << "the plate was rebuilt";
        }
    }
}

// A change regenerated only up to the changed bend leaves the flange where
// it stood; the next regeneration without a last entity brings it along, and
// the part is then as a full regeneration makes it.
TEST_F(PartialRegeneration, FeaturesAfterTheLastEntityKeepTheirStateUntilRegenerated)
{
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, partial_test_radius, 20.0);
    ASSERT_NE(made.flange, nullptr);
    const double developed_length = area_of(made.bend->get_BendObject()->get_Body2D()) / 100.0;
    BODY* flange_solid = made.flange->get_FlatObject()->get_Body3D();
    change_width(made.bend, 60.0);
    const RegenerationResult cut = regenerate_part(part, made.bend, made.bend);
    ASSERT_FALSE(cut.status.is_error());
    EXPECT_NEAR(area_of(made.bend->get_BendObject()->get_Body2D()), 60.0 * developed_length, 1e-6);
    EXPECT_EQ(made.flange->get_FlatObject()->get_Body3D(), flange_solid) << "the flange was rebuilt";

    const RegenerationResult rest = regenerate_part(part, made.bend);
    ASSERT_FALSE(rest.status.is_error());
    EXPECT_TRUE(rest.rebuilt.contains(made.flange));
    EXPECT_NEAR(area_of(made.bend->get_BendObject()->get_Body2D()), 60.0 * developed_length, 1e-6);
    const std::string after_partial = bodies_text();
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(after_partial, bodies_text());
}

}  // namespace
