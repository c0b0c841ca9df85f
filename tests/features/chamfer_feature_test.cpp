// The chamfer feature on a part: corners cut at every regeneration, the
// area a cut takes, the mode's derived values, full-edge flags, flipping
// and the record.

#include "features/chamfer_attributes.h"
#include "features/chamfer_corner_starts.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "corner_test_support.h"
#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

std::vector<EDGE*> polygon_edges(const std::vector<SPAposition>& corners)
{
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % corners.size()], e).ok());
        edges.push_back(e);
    }
    return edges;
}

class ChamferFeatureTest : public corner_test::CornerPartTest {
protected:
    flat_feature* make_polygon_plate(const std::vector<SPAposition>& corners)
    {
        flat_feature* plate = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(polygon_edges(corners)).ok());
        regenerate();
        return plate;
    }

    chamfer_feature* chamfer_corners(flat_feature* plate, double d1, double d2,
                                     const std::vector<std::pair<double, double>>& at)
    {
        chamfer_feature* chamfer = nullptr;
        EXPECT_TRUE(api_qvl_create_chamfer_feature(part, d1, d2, &chamfer).ok());
        for (const auto& [x, y] : at)
            EXPECT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), x, y)), nullptr);
        regenerate();
        return chamfer;
    }

    static std::vector<EDGE*> chamfer_edges(BODY* body)
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(body, edges).ok());
        std::vector<EDGE*> marked;
        for (ENTITY* e : edges)
            if (find_chamfer_attribute(e) != nullptr)
                marked.push_back(static_cast<EDGE*>(e));
        return marked;
    }
};

const std::vector<std::pair<double, double>> rectangle_corners = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};

// A chamfer d1, d2 removes d1 d2 sin(alpha) / 2 at a corner of angle
// alpha: 4 x 100 from the right-angled plate; after a thickness change and
// after save, reopen and regeneration.
TEST_F(ChamferFeatureTest, ARectangleChamferedOnAllCornersLosesTheCornerTriangles)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 10.0, 20.0, rectangle_corners);
    BODY* sheet = plate->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(sheet), 5000.0 - 400.0, 1e-6);
    EXPECT_NEAR(part_volume(), corner_test::thickness * 4600.0, 1e-5);
    const std::vector<EDGE*> cuts = chamfer_edges(sheet);
    ASSERT_EQ(cuts.size(), 4u);
    for (EDGE* cut : cuts) {
        EXPECT_NEAR(cut->length(), std::sqrt(500.0), 1e-9);
        EXPECT_EQ(find_chamfer_attribute(cut)->get_ChamferData()->entity(), chamfer);
    }

    part->set_Thickness(1.25);
    regenerate();
    EXPECT_NEAR(part_volume(), 1.25 * 4600.0, 1e-5);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    auto* read = static_cast<chamfer_feature*>(read_part->get_FirstFeature()->get_NextFeature());
    ASSERT_TRUE(is_chamfer_feature(read));
    EXPECT_EQ(read->get_FeatureName(), "Chamfer 1");
    EXPECT_DOUBLE_EQ(read->get_ChamferDistance1(), 10.0);
    EXPECT_DOUBLE_EQ(read->get_ChamferDistance2(), 20.0);
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    BODY* read_sheet = static_cast<flat_feature*>(read_part->get_FirstFeature())->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(read_sheet), 4600.0, 1e-6);
    EXPECT_EQ(chamfer_edges(read_sheet).size(), 4u);
}

TEST_F(ChamferFeatureTest, ASixtyDegreeCornerLosesHalfD1D2SinAlpha)
{
    const double c = std::cos(std::numbers::pi / 3.0);
    const double s = std::sin(std::numbers::pi / 3.0);
    flat_feature* plate = make_polygon_plate({{0, 0, 0}, {100, 0, 0}, {100 + 50 * c, 50 * s, 0}, {50 * c, 50 * s, 0}});
    const double before = area_of(plate->get_FlatObject()->get_Body2D());
    EXPECT_NEAR(before, 5000.0 * s, 1e-9);
    chamfer_feature* chamfer = chamfer_corners(plate, 12.0, 7.0, {{0, 0}});
    EXPECT_NEAR(before - area_of(plate->get_FlatObject()->get_Body2D()), 12.0 * 7.0 * s / 2.0, 1e-6);
    // Mode 0 derives the angle at the end of distance 1.
    const ATTRIB_CHAMFERDATA* corner = find_ATTRIB_CHAMFERDATA(chamfer);
    ASSERT_NE(corner, nullptr);
    const double p = std::sqrt(12.0 * 12.0 + 7.0 * 7.0 - 2.0 * 12.0 * 7.0 * c);  // the cut's length
    EXPECT_NEAR(corner->get_UsedAngle(), std::asin(7.0 * s / p) * 180.0 / std::numbers::pi, 1e-9);
}

TEST_F(ChamferFeatureTest, ModeOneDerivesDistanceTwoFromDistanceOneAndTheAngle)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 5.0, 5.0, {{100, 0}});
    int mode = -1;
    ASSERT_TRUE(chamfer->set_IntegerParameter(chamfer_feature::mode_id, chamfer_feature::distance1_and_angle, mode, 0));
    double taken = 0.0;
    ASSERT_TRUE(chamfer->set_DoubleParameter(chamfer_feature::angle_id, 45.0, taken, 0));
    ASSERT_TRUE(chamfer->set_DoubleParameter(chamfer_feature::distance1_id, 10.0, taken, 0));
    EXPECT_NEAR(chamfer->get_ChamferDistance2(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferAngle(), 45.0);
    ASSERT_TRUE(chamfer->set_DoubleParameter(chamfer_feature::angle_id, 30.0, taken, 0));
    // d2 = d1 sin 30 / sin(90 + 30).
    EXPECT_NEAR(chamfer->get_ChamferDistance2(), 10.0 * 0.5 / std::sin(2.0 * std::numbers::pi / 3.0), 1e-9);

    // Mode 0 -> 2 exchanges the distances; 2 -> 0 keeps them.
    chamfer->set_ChamferDistance1(3.0);
    chamfer->set_ChamferDistance2(4.0);
    chamfer->set_IntegerParameter(chamfer_feature::mode_id, chamfer_feature::two_distances, mode, 0);
    chamfer->set_IntegerParameter(chamfer_feature::mode_id, chamfer_feature::distance2_and_angle, mode, 0);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 4.0);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance2(), 3.0);
    chamfer->set_IntegerParameter(chamfer_feature::mode_id, chamfer_feature::two_distances, mode, 0);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 4.0);
    // A mode outside the list changes nothing.
    chamfer->set_IntegerParameter(chamfer_feature::mode_id, 7, mode, 0);
    EXPECT_EQ(chamfer->get_ChamferMode(), chamfer_feature::two_distances);
}

struct ClampCase {
    int id;
    double given;
    double stored;
};

class ChamferClamp : public ChamferFeatureTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ChamferClamp, ValuesAreClampedAndNaNIsRefused)
{
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 2.0, 3.0, &chamfer).ok());
    double taken = -1.0;
    EXPECT_TRUE(chamfer->set_DoubleParameter(GetParam().id, GetParam().given, taken, 0));
    EXPECT_DOUBLE_EQ(chamfer->get_DoubleParameter(GetParam().id), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ChamferClamp,
    ::testing::Values(ClampCase{chamfer_feature::angle_id, 90.0, 89.9999},
                      ClampCase{chamfer_feature::angle_id, -5.0, 0.0001},
                      ClampCase{chamfer_feature::distance1_id, 0.0, 0.0001},
                      ClampCase{chamfer_feature::distance2_id, 0.0, 0.0001},
                      ClampCase{chamfer_feature::distance1_id, std::numeric_limits<double>::quiet_NaN(), 2.0},
                      ClampCase{chamfer_feature::angle_id, std::numeric_limits<double>::infinity(), 45.0}));

// One corner whose edge is too short for distance 1 is cut with its
// edge's length, and the user is told; the feature and the other corner
// keep the shared value.
TEST_F(ChamferFeatureTest, ACornersShortenedDistanceStaysWithTheCorner)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    // At (0, 0) edge A is the 50 side (running into the corner); at
    // (100, 0) it is the 100 side.
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 70.0, 10.0, &chamfer).ok());
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}})
        ASSERT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), x, y)), nullptr);
    const RegenerationResult result = regenerate_part(part);
    EXPECT_FALSE(result.status.is_error());
    EXPECT_EQ(result.messages, std::vector<std::string>{"The chamfer distances 70 and 10 do not fit the corner at "
                                                        "(0, 0): it is cut with 50 and 10."});
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 70.0);
    const ATTRIB_CHAMFERDATA* short_corner = find_ATTRIB_CHAMFERDATA(chamfer);
    const ATTRIB_CHAMFERDATA* long_corner = find_next_ATTRIB_CHAMFERDATA(short_corner);
    ASSERT_NE(long_corner, nullptr);
    EXPECT_DOUBLE_EQ(short_corner->get_UsedDistance1(), 50.0);
    EXPECT_DOUBLE_EQ(long_corner->get_UsedDistance1(), 70.0);
    EXPECT_FALSE(short_corner->get_FullEdgeA());
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0 - 250.0 - 350.0, 1e-6);
    EXPECT_EQ(regenerate_part(part).messages, result.messages);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 70.0);
}

// All four corners of a 100 x 60 plate cut in turn, from (0, 0) round to
// (0, 60); edge A runs into each corner. A cut takes at most what its edges
// still hold: it stops one precision unit (0.01) short of a corner still to
// come and takes an edge whole up to a corner already cut. Every corner is
// so cut between its own two edges at a right angle, the plate loses
// d1 d2 / 2 for each corner's own distances, and each corner cut with less
// than asked is named.
TEST_F(ChamferFeatureTest, DistancesTooLongForTheirCornersAreToldAndTheAreaFollowsEachCorner)
{
    using Used = std::pair<double, double>;
    struct Case {
        double d1;
        double d2;
        std::array<Used, 4> used;
    };
    const Case cases[] = {
        {2.0, 2.0, {Used{2, 2}, Used{2, 2}, Used{2, 2}, Used{2, 2}}},
        {30.0, 30.0, {Used{30, 30}, Used{30, 30}, Used{30, 30}, Used{30, 30}}},
        {70.0, 70.0, {Used{59.99, 70}, Used{30, 59.99}, Used{0.01, 70}, Used{30, 0.01}}},
        {200.0, 200.0, {Used{59.99, 99.99}, Used{0.01, 59.99}, Used{0.01, 99.99}, Used{0.01, 0.01}}},
        {20.0, 50.0, {Used{20, 50}, Used{20, 50}, Used{10, 50}, Used{20, 40}}},
    };
    const std::array<std::pair<double, double>, 4> at = {{{0, 0}, {100, 0}, {100, 60}, {0, 60}}};
    const auto shown = [](double value) { return services::format_number(value, 8, true); };
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.d1) + " x " + shown(c.d2));
        smpart* own = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &own, corner_test::thickness, 3.0, "").ok());
        flat_feature* plate = flange_test::make_plate(own, 100.0, 60.0);
        chamfer_feature* chamfer = nullptr;
        ASSERT_TRUE(api_qvl_create_chamfer_feature(own, c.d1, c.d2, &chamfer).ok());
        std::vector<ATTRIB_CHAMFERDATA*> corners;
        for (const auto& [x, y] : at)
            corners.push_back(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), x, y)));
        const RegenerationResult result = regenerate_part(own);
        EXPECT_FALSE(result.status.is_error());
        double removed = 0.0;
        std::vector<std::string> expected_messages;
        for (std::size_t k = 0; k < 4; ++k) {
            ASSERT_NE(corners[k], nullptr);
            const auto [d1, d2] = c.used[k];
            EXPECT_NEAR(corners[k]->get_UsedDistance1(), d1, 1e-9) << k;
            EXPECT_NEAR(corners[k]->get_UsedDistance2(), d2, 1e-9) << k;
            removed += d1 * d2 / 2.0;
            if (d1 < c.d1 || d2 < c.d2)
                expected_messages.push_back("The chamfer distances " + shown(c.d1) + " and " + shown(c.d2) +
                                            " do not fit the corner at (" + shown(at[k].first) + ", " +
                                            shown(at[k].second) + "): it is cut with " + shown(d1) + " and " +
                                            shown(d2) + ".");
        }
        EXPECT_EQ(result.messages, expected_messages);
        BODY* sheet = plate->get_FlatObject()->get_Body2D();
        EXPECT_NEAR(area_of(sheet), 6000.0 - removed, 1e-6);
        EXPECT_EQ(chamfer_edges(sheet).size(), 4u);
        // The preview stops where the cut does: each corner previews the
        // distances it was cut with.
        chamfer->set_ShowDisplayObjects(true);
        for (std::size_t k = 0; k < 4; ++k) {
            ASSERT_TRUE(corners[k]->has_Preview()) << k;
            const SPAposition corner(at[k].first, at[k].second, 0.0);
            EXPECT_NEAR(distance_to_point(corners[k]->get_CutStart(), corner), c.used[k].first, 1e-9) << k;
            EXPECT_NEAR(distance_to_point(corners[k]->get_CutEnd(), corner), c.used[k].second, 1e-9) << k;
        }
        // The feature keeps the values asked; regenerated again, nothing
        // creeps.
        EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), c.d1);
        EXPECT_EQ(regenerate_part(own).messages, expected_messages);
        EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 6000.0 - removed, 1e-6);
    }
}

// A distance within 0.001 of its edge takes the whole edge from then on;
// setting that distance to something else lets the edge go again.
TEST_F(ChamferFeatureTest, AFullEdgeFlagIsStickyUntilItsDistanceIsSetElsewhere)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 49.9995, 10.0, {{0, 0}});
    ATTRIB_CHAMFERDATA* corner = find_ATTRIB_CHAMFERDATA(chamfer);
    ASSERT_TRUE(corner->get_FullEdgeA());
    EXPECT_FALSE(corner->get_FullEdgeB());
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0 - 250.0, 1e-6);
    double taken = 0.0;
    chamfer->set_DoubleParameter(chamfer_feature::distance1_id, 50.0004, taken, 0);
    EXPECT_TRUE(corner->get_FullEdgeA());
    chamfer->set_DoubleParameter(chamfer_feature::distance2_id, 20.0, taken, 0);
    EXPECT_TRUE(corner->get_FullEdgeA());
    chamfer->set_DoubleParameter(chamfer_feature::distance1_id, 30.0, taken, 0);
    EXPECT_FALSE(corner->get_FullEdgeA());
    regenerate();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0 - 300.0, 1e-6);
}

// Flipped, distance 1 runs along the edge leaving the corner; "Flip
// chamfer" is one step of undo.
TEST_F(ChamferFeatureTest, FlipChamferExchangesTheEdgesAndUndoesInOneStep)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 10.0, 20.0, {{0, 0}});
    ATTRIB_CHAMFERDATA* corner = find_ATTRIB_CHAMFERDATA(chamfer);
    const auto cut_ends = [&] {
        const std::vector<EDGE*> cuts = chamfer_edges(plate->get_FlatObject()->get_Body2D());
        EXPECT_EQ(cuts.size(), 1u);
        return cuts.empty() ? std::pair<SPAposition, SPAposition>{}
                            : std::pair{cuts[0]->start_pos(), cuts[0]->end_pos()};
    };
    // Unflipped: 10 up the y side (running in), 20 along x.
    auto [a, b] = cut_ends();
    EXPECT_TRUE(is_equal(a, SPAposition(0, 10, 0)));
    EXPECT_TRUE(is_equal(b, SPAposition(20, 0, 0)));
    const std::string before = model_test::save_text_undated(root);

    ASSERT_EQ(corner->get_MenuItems().front().text, "Flip chamfer");
    ASSERT_TRUE(corner->on_context_menu_command(nullptr, ATTRIB_CHAMFERDATA::cmd_flip_chamfer));
    EXPECT_TRUE(corner->get_Flip());
    std::tie(a, b) = cut_ends();
    EXPECT_TRUE(is_equal(a, SPAposition(0, 20, 0)));
    EXPECT_TRUE(is_equal(b, SPAposition(10, 0, 0)));

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    root->get_HistoryManager()->clear_RedoList();
    EXPECT_FALSE(corner->get_Flip());
    std::tie(a, b) = cut_ends();
    EXPECT_TRUE(is_equal(a, SPAposition(0, 10, 0)));
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// A corner whose vertex is gone (rounded away by an earlier fillet) is
// skipped; the feature's other corner is still cut.
TEST_F(ChamferFeatureTest, ACornerWhoseVertexIsGoneIsSkipped)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    const VERTEX_REFERENCE origin = flange_test::reference_at(plate->get_FlatObject(), 0, 0);
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 4.0, &fillet).ok());
    ASSERT_NE(fillet->add_Corner(origin), nullptr);
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 5.0, 5.0, &chamfer).ok());
    ASSERT_NE(chamfer->add_Corner(origin), nullptr);
    ASSERT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 100, 50)), nullptr);
    regenerate();
    EXPECT_TRUE(chamfer->regenerate_flat().has_missing_input());  // both already done in this pass
    regenerate();
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0 - 16.0 * (1.0 - std::numbers::pi / 4.0) - 12.5,
                1e-6);
    EXPECT_EQ(chamfer_edges(plate->get_FlatObject()->get_Body2D()).size(), 1u);
}

// The flat's outline made again, resized: the four corners are found in
// the new outline and each loses its triangle there.
TEST_F(ChamferFeatureTest, TheCornersFollowAResizedOutline)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 10.0, 20.0, rectangle_corners);
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 140, 60)).ok());
    regenerate();
    BODY* sheet = plate->get_FlatObject()->get_Body2D();
    EXPECT_NEAR(area_of(sheet), 140.0 * 60.0 - 400.0, 1e-6);
    EXPECT_EQ(chamfer_edges(sheet).size(), 4u);
    for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(chamfer); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
        EXPECT_FALSE(c->get_CornerReference().get_Vertex()->is_lost());
}

TEST_F(ChamferFeatureTest, TheRecordGatesTheFullEdgeFlagsAndRefusesBadValues)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 50.0, 10.0, {{0, 0}});
    ASSERT_TRUE(find_ATTRIB_CHAMFERDATA(chamfer)->get_FullEdgeA());
    const std::vector<std::string> lines = model_test::lines_of(model_test::save_text(root));

    const auto edited = [&](const std::vector<std::string>& from, const char* record, auto edit) {
        std::vector<std::string> copy = from;
        int changed = 0;
        for (std::string& line : copy) {
            if (line.find(record) == std::string::npos)
                continue;
            std::vector<std::string> tokens = model_test::record_tokens(line);
            edit(tokens);
            line.clear();
            for (const std::string& token : tokens)
                line += (line.empty() ? "" : " ") + token;
            ++changed;
        }
        EXPECT_GE(changed, 1) << record;
        return copy;
    };
    const auto open = [](const std::vector<std::string>& text, smpart_manager*& read) {
        return api_open_model_text(model_test::join_lines(text), read);
    };
    const auto corner_of = [](smpart_manager* read) {
        return find_ATTRIB_CHAMFERDATA(read->get_FirstSMPart()->get_FirstFeature()->get_NextFeature());
    };

    smpart_manager* read = nullptr;
    ASSERT_TRUE(open(lines, read).ok());
    ASSERT_NE(corner_of(read), nullptr);
    EXPECT_TRUE(corner_of(read)->get_FullEdgeA());
    EXPECT_FALSE(corner_of(read)->get_FullEdgeB());

    // Model version 134 wrote no flags: both read clear.
    std::vector<std::string> old =
        edited(lines, " ATTRIB_CHAMFERDATA-", [](std::vector<std::string>& t) { t.erase(t.end() - 3, t.end() - 1); });
    // Only the model's entity records change with the version.
    std::vector<std::string> converted = model_test::lines_of(model_test::as_model_version(
        model_test::join_lines(old), 134, {model_test::root_edit(134), model_test::smpart_edit(134)}));
    ASSERT_EQ(converted.size(), old.size());
    for (std::size_t i = 0; i < old.size(); ++i)
        if (old[i].find("-entity_qvl-kvp ") != std::string::npos)
            old[i] = converted[i];
    const outcome opened_old = open(old, read);
    ASSERT_TRUE(opened_old.ok()) << opened_old.message();
    EXPECT_FALSE(corner_of(read)->get_FullEdgeA());
    EXPECT_FALSE(corner_of(read)->get_FullEdgeB());

    // A mode outside the list reads as two distances.
    const auto mode_9 = edited(lines, " chamfer_feature-", [](std::vector<std::string>& t) { t[t.size() - 2] = "9"; });
    ASSERT_TRUE(open(mode_9, read).ok());
    EXPECT_EQ(static_cast<chamfer_feature*>(read->get_FirstSMPart()->get_FirstFeature()->get_NextFeature())
                  ->get_ChamferMode(),
              chamfer_feature::two_distances);
    // A distance that is not a number refuses the file.
    const auto nan_distance =
        edited(lines, " chamfer_feature-", [](std::vector<std::string>& t) { t[t.size() - 5] = "nan"; });
    EXPECT_FALSE(open(nan_distance, read).ok());

    // The marker made to lead to the feature instead of its corner.
    std::string chamfer_index;
    for (const std::string& line : lines)
        if (line.find(" chamfer_feature-") != std::string::npos)
            chamfer_index = line.substr(1, line.find(' ') - 1);
    const auto wrong_marker = edited(lines, " chamfer_attribute-",
                                     [&](std::vector<std::string>& t) { t[t.size() - 2] = "$" + chamfer_index; });
    const outcome bad = open(wrong_marker, read);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.message().find("wrong kind"), std::string::npos) << bad.message();
    EXPECT_NE(bad.message().find("chamfer_attribute"), std::string::npos) << bad.message();
}

// Whether a later corner of the feature starts at a point is answered alike
// with the corners filed by their starts and by walking them: at every
// corner's start and the far ends of its edges, and a little off them,
// within the resolution and beyond it, across the edges of the cells the
// starts are filed in (the corners lie on whole numbers).
TEST_F(ChamferFeatureTest, LaterCornerStartsAreFoundAsTheWalkOfTheLaterCornersFindsThem)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    chamfer_feature* chamfer = chamfer_corners(plate, 10.0, 20.0, rectangle_corners);
    std::vector<const ATTRIB_CHAMFERDATA*> corners;
    for (const ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(chamfer); c != nullptr;
         c = find_next_ATTRIB_CHAMFERDATA(c))
        corners.push_back(c);
    ASSERT_EQ(corners.size(), 4u);
    std::vector<SPAposition> points;
    for (const ATTRIB_CHAMFERDATA* c : corners)
        for (const SPAposition& p : {c->get_EdgeAStart(), c->get_EdgeAStart() + c->get_EdgeAVector(),
                                     c->get_EdgeBStart() + c->get_EdgeBVector()})
            for (const double d : {0.0, 0.4e-6, -0.4e-6, 3e-6, -3e-6})
                points.insert(points.end(), {p + SPAvector(d, 0, 0), p + SPAvector(0, d, 0), p + SPAvector(d, d, 0)});
    const auto answers = [&] {
        std::vector<bool> found;
        for (const ATTRIB_CHAMFERDATA* c : corners)
            for (const SPAposition& p : points)
                found.push_back(later_chamfer_corner_starts_at(c, p));
        return found;
    };
    const std::vector<bool> walked = answers();
    EXPECT_NE(std::count(walked.begin(), walked.end(), true), 0);
    EXPECT_NE(std::count(walked.begin(), walked.end(), false), 0);
    const ChamferCornerStartsScope scope;
    EXPECT_EQ(answers(), walked);
}

}  // namespace
