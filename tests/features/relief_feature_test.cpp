// The relief beside a flange: the material it takes from the plate, its
// flush sides, its record and its commands.

#include "features/relief_feature.h"
#include "flange_bend_test_support.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "platform/services/neighbour_slot.h"
#include "model/objects/part_regeneration.h"
#include "model_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include "platform/kernel/queries/measure.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace {

constexpr double relief_thickness = 2.0;
constexpr double relief_radius = 3.0;

class ReliefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, relief_thickness, relief_radius, "").ok());
    }

    // A relief on the plate's 100 edge (x = 100 to 0 at y = 60): distance 1
    // 20, width 40, Inside, the given shape; gap 2 and extra depth 2.
    relief_feature* make_relief(flat_feature* plate, int shape, VERTEX_REFERENCE& a, VERTEX_REFERENCE& b,
                                double distance1 = 20.0)
    {
        relief_feature* relief = nullptr;
        EXPECT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
        int taken = 0;
        double taken_value = 0.0;
        relief->set_IntegerParameter(51, shape, taken, 0);
        relief->set_DoubleParameter(relief_profile::distance1_id, distance1, taken_value, 0);
        relief->set_DoubleParameter(relief_profile::width_id, 40.0, taken_value, 0);
        flat_object* flat = plate->get_FlatObject();
        const outcome made = relief->create_ReliefObject(flat, nullptr, flange_test::reference_at(flat, 100, 60),
                                                         flange_test::reference_at(flat, 0, 60), a, b);
        EXPECT_TRUE(made.ok()) << made.message();
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        return relief;
    }

    // A flange bend over the plate's whole right edge, (100, 0) to
    // (100, 60): it ends where the top edge starts.
    flange_bend_feature* make_side_bend(flat_object* flat)
    {
        flange_bend_feature* side = nullptr;
        EXPECT_TRUE(api_qvl_create_flange_bend_feature(part, &side).ok());
        if (side == nullptr)
            return nullptr;
        side->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 60.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> corners;
        const outcome made = side->create_on_edge(flat, nullptr, relief_radius, 90.0, false,
                                                  flange_test::reference_at(flat, 100, 0),
                                                  flange_test::reference_at(flat, 100, 60), corners);
        EXPECT_TRUE(made.ok()) << made.message();
        return made.ok() ? side : nullptr;
    }

    double part_volume()
    {
        BODY* solid = part->unite_Bodies3D();
        double volume = 0.0;
        EXPECT_NE(solid, nullptr);
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

struct ShapeCase {
    int shape;
    double extra_area;
};

class ReliefArea : public ReliefTest, public ::testing::WithParamInterface<ShapeCase> {};

// w D + 2 g (D + E) with D = r (Inside), g = E = t; pi g^2 / 4 more with
// half-round slot ends.
TEST_P(ReliefArea, AnInsideReliefTakesTheBandAndBothSlotsFromThePlate)
{
    flat_feature* plate = flange_test::make_plate(part);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, GetParam().shape, a, b);
    EXPECT_DOUBLE_EQ(relief->get_Depth(), relief_radius);
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::gap_id), relief_thickness);
    const double g = relief_thickness, e = relief_thickness, d = relief_radius, w = 40.0;
    const double removed = w * d + 2.0 * g * (d + e) + GetParam().extra_area;
    EXPECT_NEAR(part_volume(), (100.0 * 60.0 - removed) * relief_thickness, 1e-6);
    // The bottom corners are where a flange bend is made: Q5 and Q4.
    SPAposition q5, q4;
    ASSERT_TRUE(a.is_set());
    a.get_Position(q5);
    b.get_Position(q4);
    EXPECT_NEAR(q5.x(), 80.0, 1e-9);
    EXPECT_NEAR(q5.y(), 60.0 - d, 1e-9);
    EXPECT_NEAR(q4.x(), 40.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReliefArea,
                         ::testing::Values(ShapeCase{1, 0.0},
                                           ShapeCase{0, std::numbers::pi* relief_thickness* relief_thickness / 4.0}));

// As the flange tool builds it: the relief, then a flange bend of width 40
// on the relief's bottom, then the flange's flat; the relief's cut stays
// w D + 2 g (D + E) with D the bend's inner radius.
TEST_F(ReliefTest, AFlangeBendOnTheReliefsBottomTakesItsWidthAndKeepsTheCut)
{
    objects_test::constant_k_factor k_half{50};
    flat_feature* plate = flange_test::make_plate(part);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, 1, a, b);
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 40.0, 0.0, 0.0});
    std::array<VERTEX_REFERENCE, 4> corners;
    const outcome made = bend->create_on_edge(a.get_FlatObject(), nullptr, relief_radius, 90.0, false, a, b, corners);
    ASSERT_TRUE(made.ok()) << made.message();
    flat_feature* flange = flange_test::hang_flange(part, corners, 20.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_NE(flange->get_FlatObject()->get_Body3D(), nullptr);

    EXPECT_EQ(relief->get_NextFeature(), bend);
    EXPECT_DOUBLE_EQ(relief->get_Depth(), relief_radius);
    const double t = relief_thickness, r = relief_radius, w = 40.0;
    const double removed = w * r + 2.0 * t * (r + t);
    const auto volume = [](flat_object* flat) {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(flat->get_Body3D(), v).ok());
        return v;
    };
    EXPECT_NEAR(volume(plate->get_FlatObject()), (100.0 * 60.0 - removed) * t, 1e-6);
    EXPECT_NEAR(volume(bend->get_BendObject()), w * t * (r + t / 2.0) * std::numbers::pi / 2.0, 1e-6);
    EXPECT_NEAR(volume(flange->get_FlatObject()), w * 20.0 * t, 1e-6);
    EXPECT_NEAR(bend->get_Corners()[0].x(), 80.0, 1e-9);
    EXPECT_NEAR(bend->get_Corners()[3].x(), 40.0, 1e-9);
    EXPECT_NEAR(bend->get_Corners()[0].y(), 60.0 - r, 1e-9);
    // The bend stands up from the relief's bottom (y = 60 - r) and the
    // flange rises from its top: nothing folds back over the plate.
    const auto expect_box = [](BODY* body, const SPAposition& low, const SPAposition& high) {
        ENTITY_LIST bodies;
        bodies.add(body);
        SPAposition lo, hi;
        ASSERT_TRUE(api_get_entity_box(bodies, lo, hi).ok());
        EXPECT_NEAR((lo - low).len(), 0.0, 1e-6) << lo.x() << " " << lo.y() << " " << lo.z();
        EXPECT_NEAR((hi - high).len(), 0.0, 1e-6) << hi.x() << " " << hi.y() << " " << hi.z();
    };
    expect_box(bend->get_BendObject()->get_Body3D(), SPAposition(40, 60 - r, 0), SPAposition(80, 60 + t, r + t));
    expect_box(flange->get_FlatObject()->get_Body3D(), SPAposition(40, 60, r + t), SPAposition(80, 60 + t, r + t + 20));
    // One solid of the three without overlap.
    EXPECT_NEAR(part_volume(),
                (100.0 * 60.0 - removed) * t + w * t * (r + t / 2.0) * std::numbers::pi / 2.0 + w * 20.0 * t, 1e-4);
}

// A full flange bend on the plate's right edge ends at the top edge's start
// (100, 60), where a relief on the top edge then starts (Inside: depth 3;
// gap and extra depth 2). The relief takes that corner when it is flush
// there, or when its slot (from distance 1 - gap to distance 1) reaches
// it: the side bend is then linked to it and ends where the cut leaves the
// plate's right edge, 3 below the top flush, the slot's 5 with a straight
// end, and a round end's half disc further where it crosses the edge. A
// slot clear of the corner leaves it whole, and the side bend keeps its
// whole edge, unlinked.
struct CornerCase {
    const char* name;
    int shape;
    double distance1;
    bool linked;
    double side_end;  // where the side bend ends, y
};

void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.name; }

class ReliefAtABendsEnd : public ReliefTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(ReliefAtABendsEnd, PullsTheBendInOnlyWhereItTakesTheCorner)
{
    objects_test::constant_k_factor k_half{50};
    flat_feature* plate = flange_test::make_plate(part);
    flat_object* flat = plate->get_FlatObject();
    flange_bend_feature* side = make_side_bend(flat);
    ASSERT_NE(side, nullptr);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, GetParam().shape, a, b, GetParam().distance1);
    EXPECT_EQ(relief->get_StartNeighbour(), GetParam().linked ? side : nullptr);
    EXPECT_EQ(side->get_ReliefAtEnd(), GetParam().linked ? relief : nullptr);
    EXPECT_NEAR(side->get_StartPosition().y(), 0.0, 1e-9);
    EXPECT_NEAR(side->get_EndPosition().y(), GetParam().side_end, 1e-9);
    // Where the side bend ends, the plate's right edge does: the highest
    // point of the plate's outline on the line x = 100.
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(flat->get_Body2D(), vertices).ok());
    double top_of_edge = -1.0;
    for (ENTITY* v : vertices) {
        const SPAposition p = static_cast<VERTEX*>(v)->position();
        if (std::fabs(p.x() - 100.0) < 1e-9)
            top_of_edge = std::max(top_of_edge, p.y());
    }
    EXPECT_NEAR(top_of_edge, GetParam().side_end, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, ReliefAtABendsEnd,
    ::testing::Values(CornerCase{"Flush", 1, 0.0, true, 60.0 - relief_radius},
                      CornerCase{"SlotFromTheCorner", 1, relief_thickness, true, 60.0 - relief_radius - relief_thickness},
                      CornerCase{"SlotAcrossTheCorner", 1, 1.0, true, 60.0 - relief_radius - relief_thickness},
                      CornerCase{"RoundSlotAcrossTheCorner", 0, 1.0, true, 60.0 - relief_radius - 1.5 * relief_thickness},
                      CornerCase{"SlotClearOfTheCorner", 1, 20.0, false, 60.0},
                      CornerCase{"SlotJustClearOfTheCorner", 0, 2.5, false, 60.0}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

// A relief whose edge start can no longer be found takes both ends again
// from the edge at the end it still finds, the cut and its model points
// unchanged; with neither end found it reports missing input.
TEST_F(ReliefTest, ALostEdgeEndIsRepairedFromTheEdgeAtTheOther)
{
    flat_feature* plate = flange_test::make_plate(part);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, 1, a, b);
    const double before = part_volume();
    flat_object* cut = relief->get_ReliefObject();
    cut->set_OriginReference(VERTEX_REFERENCE());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    SPAposition p1, p2;
    ASSERT_TRUE(cut->get_OriginReference().is_valid());
    cut->get_OriginReference().get_Position(p1);
    cut->get_AxisDirectionReference().get_Position(p2);
    EXPECT_NEAR((p1 - SPAposition(100, 60, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((p2 - SPAposition(0, 60, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR(part_volume(), before, 1e-6);
    // The model points go through the transform of the plate's solid,
    // which stands on the outline's plane: Q5 = (80, 57) lies on the face
    // at z = t.
    EXPECT_NEAR((relief->get_ModelProfilePoints()[5] - SPAposition(80, 57, relief_thickness)).len(), 0.0, 1e-9);
    EXPECT_TRUE(relief->repair_References());  // both found: nothing to do

    cut->set_OriginReference(VERTEX_REFERENCE());
    cut->set_AxisDirectionReference(VERTEX_REFERENCE());
    EXPECT_FALSE(relief->repair_References());
    EXPECT_TRUE(regenerate_part(part).status.is_error());
}

TEST_F(ReliefTest, AFlushStartRefusesModeCommandsAndRecordsNothing)
{
    flat_feature* plate = flange_test::make_plate(part);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, 1, a, b, 0.0);
    EXPECT_TRUE(relief->get_StartFlush());
    history_manager* history = root->get_HistoryManager();
    event_qvl* before = history->get_LastAddedUndoEvent();
    EXPECT_TRUE(relief->on_context_menu_command(nullptr, relief_feature::cmd_two_distances));
    EXPECT_EQ(relief->get_DimensionMode(), relief_profile::distance_and_width);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), before) << "a refused mode is no undo step";

    // The align is not held by a flush side: one step.
    EXPECT_TRUE(relief->on_context_menu_command(nullptr, relief_feature::cmd_align_outside));
    EXPECT_EQ(relief->get_Align(), relief_profile::outside);
    EXPECT_NE(history->get_LastAddedUndoEvent(), before);
}

// Each choice of the relief's menu is one undo step that gives back the
// model's text exactly, the sizes the new choice derived included (a
// width in the middle moves both distances).
TEST_F(ReliefTest, EachMenuChoiceUndoesToTheTextOfBefore)
{
    objects_test::constant_k_factor k_half{50};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    flat_feature* plate = flange_test::make_plate(part);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, 1, a, b, 10.0);
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);
    struct Choice {
        int command;
        double distance1, distance2;
    };
    // Distance 1 10 and width 40 on the 100 edge leave distance 2 50.
    const Choice choices[] = {{relief_feature::cmd_width, 30.0, 30.0},
                              {relief_feature::cmd_width_and_distance, 10.0, 50.0},
                              {relief_feature::cmd_two_distances, 10.0, 50.0},
                              {relief_feature::cmd_align_outside, 10.0, 50.0},
                              {relief_feature::cmd_align_distance, 10.0, 50.0}};
    for (const Choice& c : choices) {
        ASSERT_TRUE(relief->on_context_menu_command(nullptr, c.command)) << c.command;
        EXPECT_NEAR(relief->get_DoubleParameter(relief_profile::distance1_id), c.distance1, 1e-9) << c.command;
        EXPECT_NEAR(relief->get_DoubleParameter(relief_profile::distance2_id), c.distance2, 1e-9) << c.command;
        ASSERT_TRUE(history->undo_last_group()) << c.command;
        history->clear_RedoList();
        EXPECT_TRUE(model_test::save_text_undated(root) == before) << c.command;
    }
}

TEST_F(ReliefTest, SizesRefuseNaNAndKeepTheirLowerBounds)
{
    relief_feature* relief = nullptr;
    ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
    EXPECT_EQ(relief->get_FeatureName(), "Relief 1");
    double taken = 0.0;
    relief->set_DoubleParameter(relief_profile::distance1_id, -4.0, taken, 0);
    EXPECT_EQ(taken, 0.0);
    relief->set_DoubleParameter(relief_profile::gap_id, -4.0, taken, 0);
    EXPECT_EQ(taken, 0.0001);
    relief->set_DoubleParameter(relief_profile::width_id, std::nan(""), taken, 0);
    EXPECT_EQ(relief->get_DoubleParameter(relief_profile::width_id), 10.0);
    int mode = 0;
    relief->set_IntegerParameter(52, 9, mode, 0);
    EXPECT_EQ(relief->get_Align(), relief_profile::inside);
}

}  // namespace

namespace {

// The relief's record through a save and a reopen: its sizes and flags; a
// neighbour link that leads to something other than a flange bend refuses
// the file instead of reading as one.
// A bend line of version 132 lacks its copy source, copy transform and the
// pointer after them (tokens 23 to 42), which came with 159.
model_test::record_edit bend_line_at_132()
{
    model_test::record_edit edit{"bend_line-", {}, {}};
    for (int i = 23; i <= 42; ++i)
        edit.drop.push_back(i);
    return edit;
}

// A whole model as the flange tool leaves it: a full-width flange bend on
// the plate's right edge, the relief on the top edge whose slot starts at
// the corner where that bend ends and takes it (so the two are linked both
// ways), and a flange bend on the relief's bottom. Written as version 159
// the links come back; the same model as version 132 wrote it (no flush
// flags, no links) opens with the links empty, and its regeneration links
// the bend whose corner the slot takes.
TEST_F(ReliefTest, AWholeModelOfVersion132OpensWithTheReliefLinksEmpty)
{
    objects_test::constant_k_factor k_half{50};
    flat_feature* plate = flange_test::make_plate(part);
    flat_object* flat = plate->get_FlatObject();
    flange_bend_feature* side = make_side_bend(flat);
    ASSERT_NE(side, nullptr);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, 1, a, b, relief_thickness);
    ASSERT_EQ(relief->get_StartNeighbour(), side);
    ASSERT_EQ(side->get_ReliefAtEnd(), relief);
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 40.0, 0.0, 0.0});
    std::array<VERTEX_REFERENCE, 4> corners;
    ASSERT_TRUE(bend->create_on_edge(a.get_FlatObject(), nullptr, relief_radius, 90.0, false, a, b, corners).ok());
    // The slot's depth (3 and 2 more) pulls the side bend's end in, to
    // where the plate's right edge ends (a right angle).
    EXPECT_NEAR(side->get_EndPosition().y(), 60.0 - relief_radius - relief_thickness, 1e-9);
    const std::string text = model_test::save_text(root);

    const auto relief_of = [](smpart_manager* opened) {
        feature* f = opened->get_FirstSMPart()->get_FirstFeature();
        while (f != nullptr && !is_relief_feature(f))
            f = f->get_NextFeature();
        return static_cast<relief_feature*>(f);
    };
    smpart_manager* current = nullptr;
    const outcome opened = api_open_model_text(text, current);
    ASSERT_TRUE(opened.ok()) << opened.message();
    relief_feature* linked = relief_of(current);
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(linked->get_StartNeighbour(), nullptr);
    EXPECT_EQ(linked->get_StartNeighbour()->get_ReliefAtEnd(), linked);

    // Version 132 wrote neither the relief's two flags and two links nor the
    // flange bends' two relief links (each record's last fields).
    std::vector<std::string> lines = model_test::lines_of(text);
    int reliefs = 0, bends = 0;
    for (std::string& line : lines) {
        std::vector<std::string> tokens = model_test::record_tokens(line);
        std::size_t dropped = 0;
        if (line.find(" relief_feature-") != std::string::npos)
            dropped = 4, ++reliefs;
        else if (line.find(" flange_bend_feature-") != std::string::npos)
            dropped = 2, ++bends;
        if (dropped == 0)
            continue;
        ASSERT_GT(tokens.size(), dropped + 1);
        tokens.erase(tokens.end() - 1 - static_cast<std::ptrdiff_t>(dropped), tokens.end() - 1);
        std::string rebuilt;
        for (const std::string& t : tokens)
            rebuilt += t + " ";
        rebuilt.pop_back();
        line = rebuilt;
    }
    ASSERT_EQ(reliefs, 1);
    ASSERT_EQ(bends, 2);
    // The model's own records lose what 132 lacks; the kernel's records
    // (bodies, vertices) do not change with the model version.
    std::vector<std::string> old_lines = model_test::lines_of(
        model_test::as_model_version(model_test::join_lines(lines), 132,
                                     {model_test::root_edit(132), model_test::smpart_edit(132), bend_line_at_132()}));
    ASSERT_EQ(old_lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("-entity_qvl-kvp ") == std::string::npos)
            old_lines[i] = lines[i];
    const std::string old_text = model_test::join_lines(old_lines);
    ASSERT_EQ(stated_model_version(old_text), 132);
    smpart_manager* old = nullptr;
    const outcome opened_old = api_open_model_text(old_text, old);
    ASSERT_TRUE(opened_old.ok()) << opened_old.message();
    relief_feature* read = relief_of(old);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_StartNeighbour(), nullptr);
    EXPECT_EQ(read->get_EndNeighbour(), nullptr);
    EXPECT_FALSE(read->get_StartFlush());
    EXPECT_FALSE(read->get_EndFlush());
    auto* read_side = static_cast<flange_bend_feature*>(old->get_FirstSMPart()->get_FirstFeature()->get_NextFeature());
    ASSERT_TRUE(is_flange_bend_feature(read_side));
    EXPECT_EQ(read_side->get_ReliefAtEnd(), nullptr);
    EXPECT_EQ(read_side->get_ReliefAtStart(), nullptr);
    ASSERT_FALSE(regenerate_part(old->get_FirstSMPart()).status.is_error());
    // Rebuilt, the relief links the bend whose corner its slot takes, as
    // the flange tool does, and the side bend ends where the plate's right
    // edge now does instead of standing over the slot.
    EXPECT_EQ(read->get_StartNeighbour(), read_side);
    EXPECT_EQ(read_side->get_ReliefAtEnd(), read);
    EXPECT_NEAR(read_side->get_EndPosition().y(), 60.0 - relief_radius - relief_thickness, 1e-9);
}

TEST_F(ReliefTest, TheRecordReopensAndANeighbourThatIsNoFlangeBendRefusesTheFile)
{
    objects_test::constant_k_factor k_half{50};
    flat_feature* plate = flange_test::make_plate(part);
    VERTEX_REFERENCE a, b;
    relief_feature* relief = make_relief(plate, 0, a, b, 0.0);
    ASSERT_TRUE(relief->get_StartFlush());
    const std::string text = model_test::save_text(root);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    feature* second = reopened->get_FirstSMPart()->get_FirstFeature()->get_NextFeature();
    ASSERT_TRUE(is_relief_feature(second));
    auto* read = static_cast<relief_feature*>(second);
    EXPECT_EQ(read->get_FeatureName(), "Relief 1");
    EXPECT_TRUE(read->get_StartFlush());
    EXPECT_FALSE(read->get_EndFlush());
    EXPECT_EQ(read->get_DoubleParameter(relief_profile::width_id),
              relief->get_DoubleParameter(relief_profile::width_id));
    EXPECT_EQ(read->get_Sizes().shape, 0);
    EXPECT_NE(read->get_ReliefObject(), nullptr);
    EXPECT_EQ(read->get_EndNeighbour(), nullptr);

    // The end neighbour made to point at the plate's feature record.
    std::vector<std::string> lines = model_test::lines_of(text);
    std::string plate_index;
    for (const std::string& line : lines)
        if (line.find(" flat_feature-") != std::string::npos)
            plate_index = line.substr(1, line.find(' ') - 1);
    ASSERT_FALSE(plate_index.empty());
    bool changed = false;
    for (std::string& line : lines) {
        if (line.find(" relief_feature-") == std::string::npos)
            continue;
        std::vector<std::string> tokens = model_test::record_tokens(line);
        ASSERT_GE(tokens.size(), 4u);
        tokens[tokens.size() - 3] = "$" + plate_index;
        line.clear();
        for (const std::string& token : tokens)
            line += (line.empty() ? "" : " ") + token;
        changed = true;
    }
    ASSERT_TRUE(changed);
    smpart_manager* refused = nullptr;
    const outcome bad = api_open_model_text(model_test::join_lines(lines), refused);
    EXPECT_FALSE(bad.ok());
    // The refusal names the record that holds the link.
    EXPECT_NE(bad.message().find("wrong kind"), std::string::npos) << bad.message();
    EXPECT_NE(bad.message().find("relief_feature"), std::string::npos) << bad.message();
}

}  // namespace
