// The fold-back fixture parts unfolded with "Create parametric part" on:
// each becomes a part of sketches, flange bends and punches (no notice),
// whose flat pattern and hole exports are the plain build's, whose flange
// bends each draw their construction bend line, and which saves, reopens
// and saves to the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "features/flange_bend_feature.h"
#include "flat_export_readback.h"
#include "flat_pattern_measure.h"
#include "geo_write_support.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/face.h"
#include "punch/punch_feature.h"
#include "sketch/sketch_outline_gate.h"
#include "session/active_root.h"
#include "session/start_layers.h"
#include "sheet_metal_parts.h"
#include "sketch/construction_bend_line.h"
#include "sketch/derived_lines.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "model/neighbours/sketches_neighbour.h"
#include "platform/services/neighbour_slot.h"
#include "unfold_workflow/parametric_setback_link.h"
#include "unfold_workflow/unfold_service.h"

namespace {

using flat_pattern_measure::flat_pattern_of;
using flat_pattern_measure::FlatPattern;
using flat_pattern_measure::same_positions;

constexpr double quarter_turn = std::numbers::pi / 2;

struct FixtureCase {
    std::string name;
    std::function<SheetPart()> make;
    // The faces the notice names as bends kept plain (their relief edges
    // are curved, so they are no flange bends); none for the others.
    std::vector<int> plain_bend_faces{};
    // "Simplify bend ends": the bend side analysis passes over the shape of
    // a bend's sides, so a bend cut by a round relief is a flange bend whose
    // zone runs straight from its near edge's ends to its far edge's: the
    // rounding is left out of the flat pattern.
    bool simplify_bend_ends = false;
};

std::vector<FixtureCase> fixture_cases()
{
    SheetPartShape bracket;
    bracket.legs = {50.0, 30.0};
    bracket.bend_angles = {quarter_turn};
    bracket.holes = {{0, 15.0, 10.0, 2.5}, {0, 35.0, 30.0, 2.5}, {1, 15.0, 20.0, 4.0}};
    SheetPartShape z;
    z.legs = {30.0, 40.0, 25.0};
    z.bend_angles = {quarter_turn, -quarter_turn / 2};
    SheetPartShape hat;
    hat.legs = {20.0, 30.0, 40.0, 30.0, 20.0};
    hat.bend_angles = {quarter_turn, -quarter_turn, -quarter_turn, quarter_turn};
    hat.bend_radii = {2.0, 6.0, 6.0, 2.0};
    hat.holes = {{2, 20.0, 20.0, 5.0}};
    TrayShape round_tray;
    round_tray.round_reliefs = true;
    round_tray.corner_relief = 6.0;
    TrayShape box;
    box.flange = 10.0;
    box.lip = 6.0;
    box.corner_relief = 16.0;
    return {
        {"bracket with holes", [bracket] { return make_sheet_part(bracket); }},
        {"Z", [z] { return make_sheet_part(z); }},
        {"hat", [hat] { return make_sheet_part(hat); }},
        {"open tray with square corner reliefs", [] { return make_open_tray(TrayShape{}); }},
        {"tray with round corner reliefs", [round_tray] { return make_open_tray(round_tray); }, {1, 3, 5, 7}},
        {"tray with round corner reliefs, bend ends simplified",
         [round_tray] { return make_open_tray(round_tray); },
         {},
         true},
        {"box of 12 bends", [box] { return make_open_tray(box); }},
        {"staircase of 40 bends", [] { return make_sheet_part(staircase_shape(40)); }},
    };
}

struct UnfoldedBracket;
struct LengthenedSide;

class ParametricFixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / "Batch.ini")
            << "[Setup]\nUnitsTypeFirstRun=0\n\n[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
        session::StartOptions start;
        start.settings_profile = folder() / "Batch.ini";
        ASSERT_TRUE(session::start_layers(start).ok());
    }
    static void TearDownTestSuite()
    {
        session::stop_layers();
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    }
    static std::filesystem::path folder()
    {
        return std::filesystem::temp_directory_path() / ("korvane_parametric_" + std::to_string(::getpid()));
    }
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<session::ActiveModelRoot>(root);
    }
    void TearDown() override
    {
        COptionsHolder::GetUnfolder().m_blnCreateParametricPart = 0;
        COptionsHolder::GetUnfolder().m_blnSimplifyBendEnds = 0;
        active.reset();
    }

    // The part unfolded from the base's outer skin, parametric or plain.
    unfold_workflow::UnfoldBuildResult unfold(const SheetPart& made, bool parametric, bool simplify_bend_ends = false)
    {
        COptionsHolder::GetUnfolder().m_blnCreateParametricPart = parametric ? 1 : 0;
        COptionsHolder::GetUnfolder().m_blnSimplifyBendEnds = simplify_bend_ends ? 1 : 0;
        unfold_workflow::UnfoldService service;
        service.SetModelRoot(root);
        const unfold_workflow::FaceAnalysis analysis =
            service.PickFace(face_at(made.body, made.right_skin_probes.at(0)));
        EXPECT_TRUE(analysis.analysed) << analysis.message;
        return service.Unfold();
    }

    // The bracket's parametric part (no notice) and its three features.
    void unfold_bracket(UnfoldedBracket& bracket);

    // The lengthening of the simplified round-relief tray (see there).
    void expect_side_pushed_with_its_relief_arcs(sketch_feature* base, flange_bend_feature* bend,
                                                 const LengthenedSide& side);

    // The fixture's part unfolded with "Create parametric part" on.
    void unfold_parametric(const FixtureCase& fixture, smpart*& part)
    {
        const SheetPart made = fixture.make();
        ASSERT_NE(made.body, nullptr);
        const unfold_workflow::UnfoldBuildResult built = unfold(made, true, fixture.simplify_bend_ends);
        api_delent(made.body);
        ASSERT_NE(built.part, nullptr) << built.result.message();
        part = built.part;
    }

    smpart_manager* root = nullptr;
    std::unique_ptr<session::ActiveModelRoot> active;
};

std::string whole_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The full circles of the part's DXF contour layers and GEO contour
// records: centre (the segment's start and middle name it) and length.
struct HoleExports {
    std::vector<flat_readback::PlaneSegment> dxf;
    std::vector<flat_readback::PlaneSegment> geo;
};

std::vector<flat_readback::PlaneSegment> circles_in(std::vector<flat_readback::PlaneSegment> segments)
{
    std::erase_if(segments, [](const flat_readback::PlaneSegment& s) { return !s.full_circle; });
    // By centre on a 1e-3 grid: centres on one line differ by rounding only.
    auto key = [](const flat_readback::PlaneSegment& s) {
        return std::pair{std::lround(s.middle.x * 1e3), std::lround(s.middle.y * 1e3)};
    };
    std::sort(segments.begin(), segments.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return segments;
}

HoleExports hole_exports(smpart* part, const std::filesystem::path& folder)
{
    HoleExports found;
    export_dxf::PartsPatternSource dxf_source({part});
    export_dxf::DxfSettingsHolder holder;
    holder.LoadSettings(false);
    const std::filesystem::path dxf = folder / "holes.dxf";
    holder.m_strOutputFileName = dxf.string();
    EXPECT_TRUE(export_dxf::ExportDxf(holder, dxf_source, false).ok());
    const std::string dxf_text = whole_file(dxf);
    for (const std::string& layer :
         std::set<std::string>{holder.settings.m_strContourLayer, holder.settings.m_strInnerContourLayer}) {
        const auto on_layer = flat_readback::dxf_segments_on_layer(dxf_text, layer);
        found.dxf.insert(found.dxf.end(), on_layer.begin(), on_layer.end());
    }
    const std::filesystem::path geo = folder / "holes.geo";
    EXPECT_TRUE(geo_write_test::write_part_geo(part, geo).ok());
    for (const auto& record : flat_readback::geo_contour_records(whole_file(geo)))
        found.geo.insert(found.geo.end(), record.begin(), record.end());
    found.dxf = circles_in(found.dxf);
    found.geo = circles_in(found.geo);
    return found;
}

void expect_same_circles(const std::vector<flat_readback::PlaneSegment>& made,
                         const std::vector<flat_readback::PlaneSegment>& plain)
{
    ASSERT_EQ(made.size(), plain.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_NEAR(made[i].middle.x, plain[i].middle.x, 1e-6) << i;
        EXPECT_NEAR(made[i].middle.y, plain[i].middle.y, 1e-6) << i;
        EXPECT_NEAR(made[i].length, plain[i].length, 1e-6) << i;
    }
}

// The bend lines drawn as construction bend lines on the part's planes.
std::set<const ENTITY*> drawn_bend_lines(smpart* part)
{
    std::set<const ENTITY*> drawn;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_sketch_plane(f))
            continue;
        for (construction_entity* e = static_cast<sketch_plane*>(f)->get_ConstructionEntity(); e != nullptr;
             e = e->get_NextConstructionEntity())
            if (is_construction_bend_line(e))
                drawn.insert(static_cast<construction_bend_line*>(e)->get_BendLine());
    }
    return drawn;
}

void expect_same_flat(const FlatPattern& made, const FlatPattern& plain)
{
    EXPECT_NEAR(made.area, plain.area, 1e-6);
    EXPECT_NEAR((made.box.low() - plain.box.low()).len(), 0.0, 1e-6);
    EXPECT_NEAR((made.box.high() - plain.box.high()).len(), 0.0, 1e-6);
    EXPECT_TRUE(same_positions(made.corners, plain.corners, 1e-6));
    ASSERT_EQ(made.circles.size(), plain.circles.size());
    for (const auto& [centre, radius] : plain.circles)
        EXPECT_TRUE(std::any_of(
            made.circles.begin(), made.circles.end(),
            [&](const auto& c) { return (c.first - centre).len() <= 1e-6 && std::fabs(c.second - radius) <= 1e-6; }))
            << "hole at " << centre.x() << ", " << centre.y();
}

// The areas of the part's plates apart from its bend zones, smallest first,
// and of each bend zone with the area of the polygon of its outline's
// corners (what the zone covers with straight sides).
struct ZoneAreas {
    std::vector<double> plates;
    std::vector<std::pair<double, double>> bends;  // area, polygon area
};

ZoneAreas zone_areas(const smpart* part)
{
    ZoneAreas found;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            const auto* flat = static_cast<const flat_object*>(o);
            if (!is_flat_object(o) || !flat->get_Operation() || flat->get_Body2D() == nullptr)
                continue;
            double area = 0.0;
            double accuracy = 0.0;
            EXPECT_TRUE(api_ent_area(flat->get_Body2D(), 0.0, area, accuracy).ok());
            if (!is_bend_object(o)) {
                found.plates.push_back(area);
                continue;
            }
            // The outer loop's corners in their order round it.
            std::vector<SPAposition> corners;
            ENTITY_LIST faces;
            get_faces(flat->get_Body2D(), faces);
            EXPECT_EQ(faces.count(), 1);
            const COEDGE* first = static_cast<FACE*>(faces[0])->loop()->start();
            const COEDGE* c = first;
            do {
                corners.push_back(c->start()->position());
                c = c->next();
            } while (c != nullptr && c != first);
            double twice = 0.0;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const SPAposition& a = corners[i];
                const SPAposition& b = corners[(i + 1) % corners.size()];
                twice += a.x() * b.y() - b.x() * a.y();
            }
            found.bends.emplace_back(area, std::fabs(twice) / 2.0);
        }
    }
    std::sort(found.plates.begin(), found.plates.end());
    return found;
}

// With the bend ends simplified the flat pattern keeps the plain build's
// corners, box, holes and plates; only each bend zone differs, by its
// rounded ends: it covers the polygon of its corners.
void expect_straight_bend_ends(const smpart* made, const smpart* plain)
{
    const FlatPattern made_pattern = flat_pattern_of(made);
    const FlatPattern plain_pattern = flat_pattern_of(plain);
    EXPECT_NEAR((made_pattern.box.low() - plain_pattern.box.low()).len(), 0.0, 1e-6);
    EXPECT_NEAR((made_pattern.box.high() - plain_pattern.box.high()).len(), 0.0, 1e-6);
    EXPECT_TRUE(same_positions(made_pattern.corners, plain_pattern.corners, 1e-6));
    EXPECT_EQ(made_pattern.circles.size(), plain_pattern.circles.size());
    const ZoneAreas made_zones = zone_areas(made);
    const ZoneAreas plain_zones = zone_areas(plain);
    ASSERT_EQ(made_zones.plates.size(), plain_zones.plates.size());
    for (std::size_t i = 0; i < made_zones.plates.size(); ++i)
        EXPECT_NEAR(made_zones.plates[i], plain_zones.plates[i], 1e-6) << i;
    ASSERT_EQ(made_zones.bends.size(), plain_zones.bends.size());
    double plain_bends = 0.0;
    double straight_bends = 0.0;
    for (std::size_t i = 0; i < made_zones.bends.size(); ++i) {
        EXPECT_NEAR(made_zones.bends[i].first, made_zones.bends[i].second, 1e-6) << i;
        // The plain zone's rounded ends lie inside the straight ones.
        EXPECT_LT(plain_zones.bends[i].first, plain_zones.bends[i].second) << i;
        plain_bends += plain_zones.bends[i].first;
        straight_bends += made_zones.bends[i].first;
    }
    EXPECT_NEAR(made_pattern.area - plain_pattern.area, straight_bends - plain_bends, 1e-6);
}

TEST_F(ParametricFixtures, EveryFixturePartBuildsAParametricPartWithThePlainFlat)
{
    for (const FixtureCase& fixture : fixture_cases()) {
        SCOPED_TRACE(fixture.name);
        const SheetPart made = fixture.make();
        ASSERT_NE(made.body, nullptr);
        const unfold_workflow::UnfoldBuildResult plain = unfold(made, false);
        ASSERT_NE(plain.part, nullptr) << plain.result.message();
        const unfold_workflow::UnfoldBuildResult built = unfold(made, true, fixture.simplify_bend_ends);
        api_delent(made.body);
        ASSERT_NE(built.part, nullptr) << built.result.message();
        std::string expected_notice;
        for (const int face : fixture.plain_bend_faces)
            expected_notice += (expected_notice.empty() ? "" : "\n") +
                               ("Face " + std::to_string(face) +
                                " of the flat pattern became a plain bend, not a flange bend (its outline is not a "
                                "flange bend's: a near edge on the edge of the flat it hangs from, a far edge "
                                "parallel to it and straight sides between them).");
        EXPECT_EQ(built.notice, expected_notice);

        int sketches = 0;
        int punches = 0;
        std::vector<flange_bend_feature*> flange_bends;
        for (feature* f = built.part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            sketches += is_sketch_feature(f) ? 1 : 0;
            punches += is_punch_feature(f) ? 1 : 0;
            if (is_flange_bend_feature(f))
                flange_bends.push_back(static_cast<flange_bend_feature*>(f));
        }
        EXPECT_GE(sketches, 1);
        if (fixture.simplify_bend_ends) {
            EXPECT_FALSE(flange_bends.empty());
            expect_straight_bend_ends(built.part, plain.part);
        } else {
            expect_same_flat(flat_pattern_of(built.part), flat_pattern_of(plain.part));
        }

        // Each flange bend draws its bend line on the plane of the flat it hangs from.
        const std::set<const ENTITY*> drawn = drawn_bend_lines(built.part);
        for (flange_bend_feature* bend : flange_bends) {
            const ENTITY_LIST lines = bend->get_BendObject()->get_BendLines();
            ASSERT_EQ(lines.count(), 1);
            EXPECT_TRUE(drawn.contains(lines[0]));
        }

        // The round holes leave as punches, drawn and written as the plain part's holes.
        EXPECT_EQ(punches, static_cast<int>(flat_pattern_of(plain.part).circles.size()));
        const HoleExports plain_holes = hole_exports(plain.part, folder());
        const HoleExports made_holes = hole_exports(built.part, folder());
        expect_same_circles(made_holes.dxf, plain_holes.dxf);
        expect_same_circles(made_holes.geo, plain_holes.geo);

        // Saved, opened again and saved: the same text but for the time.
        const std::string saved = model_test::save_text_undated(root);
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
        ASSERT_TRUE(opened.ok()) << opened.message();
        EXPECT_TRUE(model_test::save_text_undated(reopened) == saved);
        api_delent(reopened);
    }
}

// The first feature of the part of the given kind after `after` (from the
// part's start when null).
template <class Kind>
Kind* next_feature_of(smpart* part, feature* after, bool (*is_kind)(const ENTITY*))
{
    for (feature* f = after != nullptr ? after->get_NextFeature() : part->get_FirstFeature(); f != nullptr;
         f = f->get_NextFeature())
        if (is_kind(f))
            return static_cast<Kind*>(f);
    return nullptr;
}

// The side of the base profile the flange bend hangs from: the straight
// side running along the bend's axis that lies nearest to it.
int side_under_bend(const sketch_feature* base, const bend_object* bend)
{
    int nearest = -1;
    double best = 1e300;
    const int n = base->get_VertexCount();
    for (int i = 0; i < n; ++i) {
        const SPAvector along = base->get_Vertex3DPosition((i + 1) % n) - base->get_Vertex3DPosition(i);
        if ((along * bend->get_AxisDirection()).len() > 1e-9 * along.len())
            continue;
        const SPAvector off = base->get_MidPoint3D(i) - bend->get_AxisPosition();
        const double distance = (off * bend->get_AxisDirection()).len();
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// One side of a base profile pushed outwards, square to itself, as a user
// drags its two vertices in one undo step.
struct LengthenedSide {
    int first = -1;
    int second = -1;
    double length = 0.0;
    SPAvector outwards;  // unit, in the sketch's frame
};

LengthenedSide side_of(const sketch_feature* base, int side)
{
    LengthenedSide found;
    const int n = base->get_VertexCount();
    found.first = side;
    found.second = (side + 1) % n;
    SPAvector along = base->get_VertexPosition(found.second) - base->get_VertexPosition(found.first);
    found.length = along.len();
    along = (1.0 / found.length) * along;
    found.outwards = SPAvector(along.y(), -along.x(), 0.0);
    SPAposition centre(0.0, 0.0, 0.0);
    for (int i = 0; i < n; ++i)
        centre += (1.0 / n) * (base->get_VertexPosition(i) - SPAposition(0.0, 0.0, 0.0));
    if ((base->get_MidPoint(side) - centre) % found.outwards < 0.0)
        found.outwards = -found.outwards;
    return found;
}

// Moves both vertices of the side by the distance outwards and regenerates,
// recorded as one undo group; false when the sketch refused a step.
bool lengthen(sketch_feature* base, const LengthenedSide& side, double by)
{
    bool moved = true;
    const outcome run = api_run([&] {
        record_delta_state_event();
        for (const int v : {side.first, side.second}) {
            const SPAposition old = base->get_PositionParameter(v);
            SPAposition taken;
            moved = base->set_PositionParameter(v, old + by * side.outwards, taken, 0, 0) && moved;
            record_change_position_event(base, v, old, taken);
        }
        moved = moved && base->commit_Edit();
    });
    return run.ok() && moved;
}

// The side pushed out with the round reliefs at its two ends: the side's
// corners and the far corners of the arcs beside it shifted together, each
// arc whole with its ends (sketch_feature::shift_Vertices), as one step of
// the outline gate: one undo group; false when the gate refused it. (Moved
// one corner at a time, each outline between would be judged, and an arc
// whose far end has not followed yet does not run through its ends.)
bool lengthen_with_relief_arcs(sketch_feature* base, const LengthenedSide& side, double by)
{
    const int n = base->get_VertexCount();
    const int before = (side.first + n - 1) % n;  // the arc ending at side.first
    const int after = (side.second + 1) % n;      // the arc starting at side.second
    if (base->get_Radius(before) == 0.0 || base->get_Radius(side.second) == 0.0)
        return false;
    return change_outline(*base, "Lengthening the base",
                          [&]() -> OutlineChangeAnswer {
                              if (!base->shift_Vertices({before, side.first, side.second, after}, by * side.outwards))
                                  return std::string("the corners cannot move so");
                              return std::nullopt;
                          })
        .taken;
}

// A bracket of legs 50 and 30 with one bend of the angle, unfolded into a
// parametric part: its base sketch, its flange bend and the flange's sketch.
struct UnfoldedBracket {
    SheetPartShape shape;
    smpart* part = nullptr;
    sketch_feature* base = nullptr;
    flange_bend_feature* bend = nullptr;
    sketch_feature* flange = nullptr;
};

UnfoldedBracket bracket_shape(double angle)
{
    UnfoldedBracket bracket;
    bracket.shape.legs = {50.0, 30.0};
    bracket.shape.bend_angles = {angle};
    return bracket;
}

void ParametricFixtures::unfold_bracket(UnfoldedBracket& bracket)
{
    const SheetPart made = make_sheet_part(bracket.shape);
    ASSERT_NE(made.body, nullptr);
    const unfold_workflow::UnfoldBuildResult built = unfold(made, true);
    api_delent(made.body);
    ASSERT_NE(built.part, nullptr) << built.result.message();
    ASSERT_EQ(built.notice, "");
    bracket.part = built.part;
    bracket.base = next_feature_of<sketch_feature>(built.part, nullptr, is_sketch_feature);
    ASSERT_NE(bracket.base, nullptr);
    bracket.bend = next_feature_of<flange_bend_feature>(built.part, bracket.base, is_flange_bend_feature);
    ASSERT_NE(bracket.bend, nullptr);
    bracket.flange = next_feature_of<sketch_feature>(built.part, bracket.bend, is_sketch_feature);
    ASSERT_NE(bracket.flange, nullptr);
}

// Lengthening the base flat moves the flange hung from it by as much,
// the flat pattern grows by that strip, and one undo gives the part back.
TEST_F(ParametricFixtures, LengtheningTheBaseFlatMovesItsFlange)
{
    UnfoldedBracket bracket = bracket_shape(quarter_turn);
    ASSERT_NO_FATAL_FAILURE(unfold_bracket(bracket));
    smpart* part = bracket.part;
    sketch_feature* base = bracket.base;
    flange_bend_feature* bend = bracket.bend;
    sketch_feature* flange = bracket.flange;
    const int side_index = side_under_bend(base, bend->get_BendObject());
    ASSERT_GE(side_index, 0);
    const LengthenedSide side = side_of(base, side_index);
    const int first = side.first;

    const SPAbox flange_before = get_body_box(flange->get_FlatObject()->get_Body3D());
    const double area_before = flat_pattern_of(part).area;
    const SPAposition base_first_3d = base->get_Vertex3DPosition(first);
    const std::vector<SPAposition> corners_before = flat_pattern_of(part).corners;

    history_manager* history = root->get_HistoryManager();
    ASSERT_TRUE(lengthen(base, side, 10.0));
    const SPAvector shift = base->get_Vertex3DPosition(first) - base_first_3d;
    EXPECT_NEAR(shift.len(), 10.0, 1e-9);
    const SPAbox flange_after = get_body_box(flange->get_FlatObject()->get_Body3D());
    EXPECT_NEAR((flange_after.low() - (flange_before.low() + shift)).len(), 0.0, 1e-9);
    EXPECT_NEAR((flange_after.high() - (flange_before.high() + shift)).len(), 0.0, 1e-9);
    EXPECT_NEAR(flat_pattern_of(part).area - area_before, 10.0 * bracket.shape.width, 1e-9);

    ASSERT_TRUE(history->undo_last_group());
    const SPAbox flange_back = get_body_box(flange->get_FlatObject()->get_Body3D());
    EXPECT_NEAR((flange_back.low() - flange_before.low()).len(), 0.0, 1e-9);
    EXPECT_NEAR((flange_back.high() - flange_before.high()).len(), 0.0, 1e-9);
    EXPECT_NEAR(flat_pattern_of(part).area, area_before, 1e-9);
    EXPECT_TRUE(same_positions(flat_pattern_of(part).corners, corners_before, 1e-9));
    EXPECT_NEAR((base->get_Vertex3DPosition(first) - base_first_3d).len(), 0.0, 1e-9);
}

// A rectangular flange hung from a bend on the base flat is tied to it: on
// its plane the bend's near edge is projected and the far side's line
// stands at −(height + tan(β/2)·(t + r)) from it, for bends of either angle.
TEST_F(ParametricFixtures, ARectangularFlangeIsTiedToItsBendBySetback)
{
    for (const double angle : {quarter_turn, std::numbers::pi / 3}) {
        SCOPED_TRACE(angle);
        UnfoldedBracket bracket = bracket_shape(angle);
        ASSERT_NO_FATAL_FAILURE(unfold_bracket(bracket));
        ASSERT_TRUE(is_sketch_plane(bracket.flange->get_SketchPlane()));
        const auto* plane = static_cast<sketch_plane*>(bracket.flange->get_SketchPlane());

        const offset_line* far_side = nullptr;
        for (construction_entity* e : plane->get_ConstructionEntities())
            if (is_type<offset_line>(e))
                far_side = static_cast<const offset_line*>(e);
        ASSERT_NE(far_side, nullptr);
        EXPECT_TRUE(is_type<projected_edge>(far_side->get_SourceLine()));
        const double beta = bracket.bend->get_BendObject()->get_AngleRadians();
        EXPECT_NEAR(beta, angle, 1e-9);
        const double t = bracket.shape.thickness;
        const double r = bracket.shape.inner_radius;
        const double expected = -(30.0 + std::tan(angle / 2) * (t + r));
        EXPECT_NEAR(far_side->get_Distance(), expected, 1e-9);
        EXPECT_NEAR(unfold_workflow::setback_offset(30.0, beta, t, r), expected, 1e-12);
    }
}

// The boxes of every solid flat and bend object of the part, in feature
// order, each with whether it hangs, through the chain of flats each is
// placed on, from the given object.
struct PlacedBox {
    const flat_object* object = nullptr;
    SPAbox box;
    bool hangs_from = false;
};

std::vector<PlacedBox> placed_boxes(smpart* part, const flat_object* from)
{
    std::vector<PlacedBox> boxes;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            const auto* object = dynamic_cast<const flat_object*>(o);
            if (object == nullptr || object->get_Body3D() == nullptr)
                continue;
            PlacedBox placed{object, get_body_box(object->get_Body3D())};
            for (const flat_object* on = object; on != nullptr && !placed.hangs_from;
                 on = on->get_OriginReference().get_FlatObject())
                placed.hangs_from = on == from;
            boxes.push_back(placed);
        }
    }
    return boxes;
}

void expect_moved_by(const SPAbox& now, const SPAbox& before, const SPAvector& by)
{
    EXPECT_NEAR((now.low() - (before.low() + by)).len(), 0.0, 1e-9);
    EXPECT_NEAR((now.high() - (before.high() + by)).len(), 0.0, 1e-9);
}

// The simplified round-relief tray: its base's side ends in relief arcs, so
// it is pushed out with them (a vertex moved alone would be fitted to its
// arc). The bend under it and what hangs from it move by the push, the
// base grows by the strip across its whole extent, the wall on the far side
// of the base stays. The bends on the two neighbouring sides widen with the
// arcs' moved ends, so they and their walls are not checked here, and no
// undo either: this edit is the test's own, not a tool's.
void ParametricFixtures::expect_side_pushed_with_its_relief_arcs(sketch_feature* base, flange_bend_feature* bend,
                                                                 const LengthenedSide& side)
{
    smpart* part = base->get_SMPart();
    const std::vector<PlacedBox> boxes_before = placed_boxes(part, bend->get_BendObject());
    const SPAbox base_before = base->get_FlatObject()->get_OutlineBox();
    const auto base_area = [&] {
        double area = 0.0;
        double accuracy = 0.0;
        EXPECT_TRUE(api_ent_area(base->get_FlatObject()->get_Body2D(), 0.0, area, accuracy).ok());
        return area;
    };
    const double area_before = base_area();
    // How far the base reaches against the push, and across it.
    const auto along = [&](const SPAposition& p) { return (p - SPAposition(0.0, 0.0, 0.0)) % side.outwards; };
    const double base_back = std::min(along(base_before.low()), along(base_before.high()));
    const SPAvector across(-side.outwards.y(), side.outwards.x(), 0.0);
    const double base_across = std::fabs((base_before.high() - base_before.low()) % across);
    const SPAvector shift = 10.0 * side.outwards;

    ASSERT_TRUE(lengthen_with_relief_arcs(base, side, 10.0));
    EXPECT_NEAR(base_area() - area_before, 10.0 * base_across, 1e-6);
    // The base's box reaches 10 further on the pushed side only.
    SPAbox grown = base_before;
    grown |= SPAbox(base_before.low() + shift, base_before.high() + shift);
    expect_moved_by(base->get_FlatObject()->get_OutlineBox(), grown, SPAvector(0.0, 0.0, 0.0));
    const std::vector<PlacedBox> boxes_after = placed_boxes(part, bend->get_BendObject());
    ASSERT_EQ(boxes_after.size(), boxes_before.size());
    int moved = 0;
    int behind = 0;
    for (std::size_t i = 0; i < boxes_after.size(); ++i) {
        SCOPED_TRACE(i);
        const PlacedBox& was = boxes_before[i];
        ASSERT_EQ(boxes_after[i].object, was.object);
        const bool beyond_back = std::max(along(was.box.low()), along(was.box.high())) <= base_back + 1e-6;
        if (was.hangs_from) {
            expect_moved_by(boxes_after[i].box, was.box, shift);
            ++moved;
        } else if (beyond_back) {
            expect_moved_by(boxes_after[i].box, was.box, SPAvector(0.0, 0.0, 0.0));
            ++behind;
        }
    }
    EXPECT_GE(moved, 2);   // the bend and its wall
    EXPECT_GE(behind, 2);  // the bend and the wall on the far side
}

// Every fixture part with flange bends on its base: pushing the base's side
// under the first of them out by 10 moves that bend and everything hung
// from it by the same 10, leaves every other flat and bend where it was,
// and grows the flat pattern by a strip of 10 × the side's length on that
// side only; one undo gives the part back.
TEST_F(ParametricFixtures, LengtheningTheBaseFlatMovesTheFlangesOnThatSideOfEveryPart)
{
    for (const FixtureCase& fixture : fixture_cases()) {
        SCOPED_TRACE(fixture.name);
        smpart* part = nullptr;
        ASSERT_NO_FATAL_FAILURE(unfold_parametric(fixture, part));
        sketch_feature* base = next_feature_of<sketch_feature>(part, nullptr, is_sketch_feature);
        ASSERT_NE(base, nullptr);
        flange_bend_feature* bend = nullptr;
        for (feature* f = part->get_FirstFeature(); f != nullptr && bend == nullptr; f = f->get_NextFeature())
            if (is_flange_bend_feature(f) &&
                static_cast<flange_bend_feature*>(f)->get_BendObject()->get_OriginReference().get_FlatObject() ==
                    base->get_FlatObject())
                bend = static_cast<flange_bend_feature*>(f);
        // The round-relief tray's bends stay plain bends (the notice names
        // them): nothing on its base is a flange bend to follow it.
        if (!fixture.plain_bend_faces.empty()) {
            EXPECT_EQ(bend, nullptr);
            continue;
        }
        ASSERT_NE(bend, nullptr);
        const int side_index = side_under_bend(base, bend->get_BendObject());
        ASSERT_GE(side_index, 0);
        const LengthenedSide side = side_of(base, side_index);
        if (fixture.simplify_bend_ends) {
            expect_side_pushed_with_its_relief_arcs(base, bend, side);
            continue;
        }

        const FlatPattern before = flat_pattern_of(part);
        const std::vector<PlacedBox> boxes_before = placed_boxes(part, bend->get_BendObject());
        const auto moving =
            std::count_if(boxes_before.begin(), boxes_before.end(), [](const PlacedBox& b) { return b.hangs_from; });
        EXPECT_GE(moving, 2);  // the bend and the flange's flat at least
        const SPAposition corner_before = base->get_Vertex3DPosition(side.first);

        ASSERT_TRUE(lengthen(base, side, 10.0));
        const SPAvector shift = base->get_Vertex3DPosition(side.first) - corner_before;
        EXPECT_NEAR(shift.len(), 10.0, 1e-9);
        const std::vector<PlacedBox> boxes_after = placed_boxes(part, bend->get_BendObject());
        ASSERT_EQ(boxes_after.size(), boxes_before.size());
        for (std::size_t i = 0; i < boxes_after.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(boxes_after[i].object, boxes_before[i].object);
            if (boxes_before[i].object == base->get_FlatObject())
                continue;
            expect_moved_by(boxes_after[i].box, boxes_before[i].box,
                            boxes_before[i].hangs_from ? shift : SPAvector(0.0, 0.0, 0.0));
        }
        const FlatPattern after = flat_pattern_of(part);
        EXPECT_NEAR(after.area - before.area, 10.0 * side.length, 1e-9);
        // The flat pattern's box reaches 10 further on one side, no further on the others.
        const SPAvector lower = before.box.low() - after.box.low();
        const SPAvector higher = after.box.high() - before.box.high();
        double grown = 0.0;
        double largest = 0.0;
        for (const double d : {lower.x(), lower.y(), lower.z(), higher.x(), higher.y(), higher.z()}) {
            grown += std::fabs(d);
            largest = std::max(largest, d);
        }
        EXPECT_NEAR(largest, 10.0, 1e-9);
        EXPECT_NEAR(grown, 10.0, 1e-9);

        ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
        const std::vector<PlacedBox> boxes_back = placed_boxes(part, bend->get_BendObject());
        ASSERT_EQ(boxes_back.size(), boxes_before.size());
        for (std::size_t i = 0; i < boxes_back.size(); ++i)
            expect_moved_by(boxes_back[i].box, boxes_before[i].box, SPAvector(0.0, 0.0, 0.0));
        const FlatPattern back = flat_pattern_of(part);
        EXPECT_NEAR(back.area, before.area, 1e-9);
        EXPECT_TRUE(same_positions(back.corners, before.corners, 1e-9));
    }
}

// The installed sketches partner, but noting, each time a sketch plane is
// told to drop its snap points, where the points it offered then lay (in
// the flat pattern's frame, where the profiles are drawn).
class SnapPointsOfferedAtClearing : public SketchesNeighbour {
public:
    explicit SnapPointsOfferedAtClearing(SketchesNeighbour& inner) : inner_(inner) {}
    std::map<const ENTITY*, std::vector<SPAposition>> offered;

    bool clear_SnapPoints(ENTITY* plane) override
    {
        if (is_sketch_plane(plane)) {
            std::vector<SPAposition>& at = offered[plane];
            at.clear();
            for (const snap_point* s : static_cast<sketch_plane*>(plane)->get_SnapPoints())
                if (SPAposition p; s->get_LocalPosition(p))
                    at.push_back(p);
        }
        return inner_.clear_SnapPoints(plane);
    }
    bool on_vertex_removed(ENTITY* sketch) override { return inner_.on_vertex_removed(sketch); }
    bool on_vertex_inserted(ENTITY* sketch) override { return inner_.on_vertex_inserted(sketch); }
    bool refresh_segments(ENTITY* sketch) override { return inner_.refresh_segments(sketch); }
    bool apply_vertex_constraints(VERTEX* v) override { return inner_.apply_vertex_constraints(v); }
    bool apply_edge_snap_points(EDGE* e) override { return inner_.apply_edge_snap_points(e); }
    bool is_construction_entity(const ENTITY* e) override { return inner_.is_construction_entity(e); }
    ENTITY* construction_entity_link(ENTITY* e) override { return inner_.construction_entity_link(e); }
    void collect_sketch_plane_dependents(ENTITY* plane, ENTITY_LIST& list) override
    {
        inner_.collect_sketch_plane_dependents(plane, list);
    }
    edge_alignment get_edge_alignment(const EDGE* e) override { return inner_.get_edge_alignment(e); }
    bool get_sketch_plane_side(ENTITY* plane, SPAunit_vector& normal, bool& side) override
    {
        return inner_.get_sketch_plane_side(plane, normal, side);
    }
    bool set_length_constraint_value(VERTEX* v, double value) override
    {
        return inner_.set_length_constraint_value(v, value);
    }
    ENTITY* add_construction_bend_line(ENTITY* plane, bend_line* bend) override
    {
        return inner_.add_construction_bend_line(plane, bend);
    }
    void mark_sketches_following_plane(ENTITY* changed, const ENTITY_LIST& features) override
    {
        inner_.mark_sketches_following_plane(changed, features);
    }
    void clear_sketches_following_plane(const ENTITY_LIST& features) override
    {
        inner_.clear_sketches_following_plane(features);
    }

private:
    SketchesNeighbour& inner_;
};

// While the flange's sketch is made its plane offers the snap points of the
// model as it stands: the plane's two reference vertices, where the bend
// left them (the flange profile's first two corners). A plane whose points
// were not gathered again before the sketch would offer none.
TEST_F(ParametricFixtures, TheFlangesPlaneOffersItsReferenceVerticesWhileItsSketchIsMade)
{
    SnapPointsOfferedAtClearing watching(sketches_neighbour());
    UnfoldedBracket bracket = bracket_shape(quarter_turn);
    {
        const ScopedNeighbour<SketchesNeighbour> scope(&watching);
        ASSERT_NO_FATAL_FAILURE(unfold_bracket(bracket));
    }
    ENTITY* plane = bracket.flange->get_SketchPlane();
    ASSERT_TRUE(watching.offered.contains(plane));
    const std::vector<SPAposition>& offered = watching.offered.at(plane);
    ASSERT_EQ(offered.size(), 2u);
    for (const int corner : {0, 1}) {
        const SPAposition at = bracket.flange->get_VertexPosition(corner);
        EXPECT_TRUE(
            std::any_of(offered.begin(), offered.end(), [&](const SPAposition& p) { return (p - at).len() <= 1e-9; }))
            << "corner " << corner;
    }
    // Gathered for the sketch only: the plane offers nothing afterwards.
    EXPECT_TRUE(static_cast<sketch_plane*>(plane)->get_SnapPoints().empty());
}

// How far the far side of the flange's sketch lies from the line, measured
// in the sketch's plane (along the plane's normal the sketch's flat may
// stand a thickness off, on the flange's other face).
double far_side_miss(const sketch_feature* flange, const sketch_plane* plane, const construction_line* line)
{
    const SPAposition start = line->get_VisibleStart();
    const SPAvector along = normalise(line->get_VisibleEnd() - start);
    const SPAvector normal = plane->get_Normal();
    double worst = 0.0;
    for (const int corner : {2, 3}) {
        SPAvector off = flange->get_Vertex3DPosition(corner) - start;
        off = off - (off % normal) * normal;
        worst = std::max(worst, (off - (off % along) * along).len());
    }
    return worst;
}

// On every rectangular flange, on right-angled and slanted bends (the Z's
// 45 degrees, brackets at 45 and 60 degrees) and whichever way the bend
// turns, the far side's line stands on the flange's far side, as built and
// after the part is regenerated: the setback is measured from the outer
// mould line. A bend turning towards the flat pattern's other face has its
// near edge taken from that face. The flange's plane places the sketch
// where its flat stands.
TEST_F(ParametricFixtures, EveryFarSideLineStandsOnTheFlangesFarSide)
{
    std::vector<FixtureCase> cases = fixture_cases();
    const struct {
        const char* name;
        double angle;
    } brackets[] = {
        {"bracket bent the other way", -quarter_turn},
        {"bracket bent 45 degrees", quarter_turn / 2.0},
        {"bracket bent 45 degrees the other way", -quarter_turn / 2.0},
        {"bracket bent 60 degrees", quarter_turn * 2.0 / 3.0},
        {"bracket bent 60 degrees the other way", -quarter_turn * 2.0 / 3.0},
    };
    for (const auto& bracket : brackets) {
        SheetPartShape shape;
        shape.legs = {50.0, 30.0};
        shape.bend_angles = {bracket.angle};
        cases.push_back({bracket.name, [shape] { return make_sheet_part(shape); }});
    }
    for (const FixtureCase& fixture : cases) {
        SCOPED_TRACE(fixture.name);
        smpart* part = nullptr;
        ASSERT_NO_FATAL_FAILURE(unfold_parametric(fixture, part));
        for (const bool regenerated : {false, true}) {
            SCOPED_TRACE(regenerated ? "regenerated" : "as built");
            if (regenerated) {
                ASSERT_EQ(regenerate_part(part).failed.count(), 0);
            }
            int lines = 0;
            for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
                if (!is_flange_bend_feature(f))
                    continue;
                auto* flange = next_feature_of<sketch_feature>(part, f, is_sketch_feature);
                ASSERT_NE(flange, nullptr);
                if (!is_sketch_plane(flange->get_SketchPlane()))
                    continue;
                const auto* plane = static_cast<const sketch_plane*>(flange->get_SketchPlane());
                for (construction_entity* e : plane->get_ConstructionEntities()) {
                    if (!is_type<offset_line>(e))
                        continue;
                    SCOPED_TRACE(flange->get_FeatureName());
                    ++lines;
                    EXPECT_NEAR(far_side_miss(flange, plane, static_cast<const construction_line*>(e)), 0.0, 1e-9);
                    // The plane's frame and the flat's agree: the sketch's
                    // corners stand where the flat puts them.
                    for (int corner = 0; corner < 4; ++corner)
                        EXPECT_NEAR((flange->get_VertexPosition(corner) * plane->get_SketchToModelTransform() -
                                     flange->get_Vertex3DPosition(corner))
                                        .len(),
                                    0.0, 1e-9)
                            << "corner " << corner;
                    // The plane is never turned over: its flat is placed from it.
                    EXPECT_TRUE(plane->get_FrontSide());
                }
            }
            // The round-relief tray has no flange bends, so no such lines;
            // simplified, its bend zones are wider at the far edge than at
            // the near one, so its walls are tied by their projected far
            // edges instead.
            EXPECT_EQ(lines >= 1, fixture.plain_bend_faces.empty() && !fixture.simplify_bend_ends);
        }
    }
}

// The box of a flat's solid where it stands in the model (its body is kept
// in the flat's own frame).
SPAbox model_box(const flat_object* flat, const smpart* part)
{
    const SPAbox local = get_body_box(flat->get_Body3D());
    const SPAtransf to_model = flat->get_ModelTransf() * part->get_PartTransf();
    SPAbox box;
    for (const double x : {local.low().x(), local.high().x()})
        for (const double y : {local.low().y(), local.high().y()})
            for (const double z : {local.low().z(), local.high().z()})
                box |= SPAposition(x, y, z) * to_model;
    return box;
}

// Pushing the far side of a flange's sketch out by 5 lengthens its flat in
// the model by 5 there and moves it nowhere else, whichever way the bend
// turns: the flat stays on the bend, not one thickness off it; a second
// regeneration changes nothing and one undo gives the flat back.
TEST_F(ParametricFixtures, EditingAFlangesSketchKeepsItsFlatOnTheBend)
{
    for (const double angle : {quarter_turn, -quarter_turn}) {
        SCOPED_TRACE(angle);
        UnfoldedBracket bracket = bracket_shape(angle);
        ASSERT_NO_FATAL_FAILURE(unfold_bracket(bracket));
        sketch_feature* flange = bracket.flange;
        const flat_object* flat = flange->get_FlatObject();
        const SPAbox before = model_box(flat, bracket.part);

        constexpr int far_side = 2;  // corners 2 and 3, away from the bend
        const LengthenedSide side = side_of(flange, far_side);
        const SPAposition corner_before = flange->get_Vertex3DPosition(side.first);
        ASSERT_TRUE(lengthen(flange, side, 5.0));
        EXPECT_NEAR((flange->get_Vertex3DPosition(side.first) - corner_before).len(), 5.0, 1e-9);

        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "regenerated again" : "after the edit");
            if (again) {
                ASSERT_EQ(regenerate_part(bracket.part).failed.count(), 0);
            }
            const SPAbox after = model_box(flat, bracket.part);
            const SPAvector lower = before.low() - after.low();
            const SPAvector higher = after.high() - before.high();
            double grown = 0.0;
            double largest = 0.0;
            for (const double d : {lower.x(), lower.y(), lower.z(), higher.x(), higher.y(), higher.z()}) {
                grown += std::fabs(d);
                largest = std::max(largest, d);
            }
            EXPECT_NEAR(largest, 5.0, 1e-9);
            EXPECT_NEAR(grown, 5.0, 1e-9);
        }
        ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
        expect_moved_by(model_box(flat, bracket.part), before, SPAvector(0.0, 0.0, 0.0));
    }
}

}  // namespace
