#include "model/operations/create_operations.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "pipe_test_document.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/mitred_pipe_pieces.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using pipes::RoundSplitFlags;
using pipes_test::RecordingPipeDocument;

const RoundSplitFlags mitred_seam_at_180{false, false, true, false};
const RoundSplitFlags mitred_all_four{true, true, true, true};
constexpr double mitred_pi = std::numbers::pi;

// The wall of outer radius 100 and thickness 2 per unit of axis length.
constexpr double elbow_ring = mitred_pi * (100.0 * 100.0 - 98.0 * 98.0);

double mitred_volume_of(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

double total_volume(const RecordingPipeDocument& document)
{
    double sum = 0.0;
    for (const pipes::pipe* p : document.pipes())
        sum += mitred_volume_of(p);
    return sum;
}

TEST(SegmentedElbow, TheDefaultElbowHoldsTheRingAreaTimesItsAxisLength)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    ASSERT_EQ(document.pipes().size(), 5u);
    const double half_step = 11.25 * pipes::degrees_to_radians;
    const double expected = std::numbers::pi * (100.0 * 100.0 - 98.0 * 98.0) * 2.0 * 4.0 * 300.0 * std::tan(half_step);
    EXPECT_NEAR(expected, 593906.51, 0.01);
    EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
    // The end pieces span one half step each, the inner ones two.
    const double end_piece = elbow_ring * 300.0 * std::tan(half_step);
    const std::vector<pipes::pipe*> made = document.pipes();
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(mitred_volume_of(made[i]), i < 2 ? end_piece : 2.0 * end_piece, 1e-6 * end_piece);
        EXPECT_EQ(made[i]->get_Thickness(), 2.0);
        EXPECT_EQ(made[i]->get_ThickenSide(), pipes::thicken_sides::against_normal);
        // Only the inner pieces carry the flag.
        EXPECT_EQ(made[i]->get_Flag(), i >= 2);
    }
}

struct ElbowCase {
    double height_down;
    double height_up;
    double angle;
    int pieces;
};

// Whatever the piece count, bend angle and extensions, the pieces hold the
// ring area times the centre line's length through the joints: each joint
// plane passes through the axis, so what one piece's cut end gains on one
// side of the axis it loses on the other. A half step of 45 degrees or more
// used to leave the bottom piece's raw tube short of its joint; now every
// end tube crosses its joint.
TEST(SegmentedElbow, AnyElbowHoldsTheRingAreaTimesItsCentreLine)
{
    const ElbowCase cases[] = {{0, 0, 90, 4},  {50, 80, 90, 5}, {0, 0, 180, 3},
                               {0, 0, 300, 3}, {20, 0, 60, 10}, {0, 0, 135, 7}};
    for (const ElbowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.pieces << " " << c.height_down << " " << c.height_up);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject07(200, c.height_down, c.height_up, 300, c.angle, c.pieces, 2,
                                              mitred_seam_at_180, 0));
        ASSERT_EQ(document.pipes().size(), static_cast<std::size_t>(c.pieces));
        const double half_step = c.angle / (2.0 * c.pieces - 2.0) * pipes::degrees_to_radians;
        const double centre_line = 2.0 * (c.pieces - 1) * 300.0 * std::tan(half_step) + c.height_down + c.height_up;
        const double expected = elbow_ring * centre_line;
        EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
    }
}

int mitred_lump_count(BODY* body)
{
    int n = 0;
    for (LUMP* l = body->lump(); l != nullptr; l = l->next())
        ++n;
    return n;
}

// Every set flag after the seam splits every piece, the inner pieces
// included; the splits take nothing away.
TEST(SegmentedElbow, EachSplitMarkMakesALumpOfEveryPiece)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 30, 30, 300, 90, 4, 2, mitred_all_four, 0));
    ASSERT_EQ(document.pipes().size(), 4u);
    for (const pipes::pipe* p : document.pipes())
        EXPECT_EQ(mitred_lump_count(p->get_Body()), 4);
    const double expected = elbow_ring * (6.0 * 300.0 * std::tan(15.0 * pipes::degrees_to_radians) + 60.0);
    EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
}

bool mitred_holds(const pipes::pipe* p, const SPAposition& at)
{
    point_containment where = point_unknown;
    EXPECT_TRUE(api_point_in_body(at, p->get_Body(), where).ok());
    return where == point_inside;
}

// The measure choice sets the sheet radius and every piece grows towards
// its axis: D 200, t 2 puts the wall at radii 98..100 (outside), 99..101
// (middle) and 100..102 (inside), probed on the bottom piece's straight run
// and across the middle of an inner piece.
TEST(SegmentedElbow, TheMeasureChoicePutsTheWallOnItsSideOfTheDiameter)
{
    struct Case {
        int measure;
        double inner;
        double outer;
    };
    for (const Case& c : {Case{0, 98.0, 100.0}, Case{1, 99.0, 101.0}, Case{2, 100.0, 102.0}}) {
        SCOPED_TRACE(c.measure);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject07(200, 100, 0, 300, 90, 3, 2, mitred_seam_at_180, c.measure));
        const std::vector<pipes::pipe*> made = document.pipes();
        ASSERT_EQ(made.size(), 3u);
        const double mid = (c.inner + c.outer) / 2.0;
        for (const double a : {0.3, 2.0, 4.0}) {
            const SPAvector across(std::cos(a), std::sin(a), 0.0);
            const SPAposition bottom(300.0, 0.0, -50.0);
            EXPECT_TRUE(mitred_holds(made[0], bottom + mid * across));
            EXPECT_FALSE(mitred_holds(made[0], bottom + (c.inner - 0.5) * across));
            EXPECT_FALSE(mitred_holds(made[0], bottom + (c.outer + 0.5) * across));
        }
        // The inner piece of three spans 22.5..67.5 degrees: its axis
        // (the chord between its joints) crosses the 45-degree plane 300
        // from the bend axis.
        const double r = 300.0;
        const SPAvector radial(std::cos(mitred_pi / 4.0), 0.0, std::sin(mitred_pi / 4.0));
        const SPAposition centre(r * radial.x(), 0.0, r * radial.z());
        EXPECT_TRUE(mitred_holds(made[2], centre + mid * radial));
        EXPECT_TRUE(mitred_holds(made[2], centre + mid * SPAvector(0, 1, 0)));
        EXPECT_FALSE(mitred_holds(made[2], centre + (c.outer + 0.5) * radial));
        EXPECT_FALSE(mitred_holds(made[2], centre + (c.inner - 0.5) * radial));
    }
}

// Refused before anything is made: fewer than three pieces, a half step of
// 90 degrees or more (the first joint at or past the quarter turn), a bend
// radius inside the sheet radius (the joints would cross at the bend
// axis), a wall thicker than the radius, values that are not finite, and
// a view that does not show the model.
TEST(SegmentedElbow, RefusedInputLeavesTheModelUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 2, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 300, 360, 3, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 300, 400, 3, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 100, 90, 5, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 99, 90, 5, 2, mitred_seam_at_180, 2));
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 100, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject07(200, -1, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject07(nan, 0, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

// Just inside the limits the elbow is built: a half step of 89 degrees and
// a bend radius a hair outside the sheet radius.
TEST(SegmentedElbow, ElbowsJustInsideTheLimitsAreBuilt)
{
    RecordingPipeDocument document;
    EXPECT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 356, 3, 2, mitred_seam_at_180, 0));
    EXPECT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 101, 90, 5, 2, mitred_seam_at_180, 0));
    EXPECT_EQ(document.pipes().size(), 8u);
}

TEST(OffsetPipe, TheDefaultOffsetHoldsTheRingAreaTimesItsAxisLength)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, mitred_seam_at_180, 0));
    ASSERT_EQ(document.pipes().size(), 3u);
    const double expected = std::numbers::pi * (75.0 * 75.0 - 73.0 * 73.0) * (200.0 + std::sqrt(65000.0));
    EXPECT_NEAR(expected, 423064.11, 0.01);
    EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
}

struct OffsetCase {
    double dx;
    double dy;
    double height;
    double height_down;
    double height_up;
    int measure;
};

// The three pieces hold the ring area times the centre line's length,
// for offsets either way along x, along y only, and with a level middle
// piece (the two vertical pieces as long as the total height).
TEST(OffsetPipe, AnyOffsetHoldsTheRingAreaTimesItsCentreLine)
{
    const OffsetCase cases[] = {{200, 50, 350, 100, 100, 0},
                                {-200, 50, 350, 100, 100, 0},
                                {0, 120, 400, 150, 100, 2},
                                {250, 0, 300, 150, 150, 1},
                                {300, -100, 350, 100, 120, 0}};
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.height_down << " " << c.height_up);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject06(150, c.dx, c.dy, c.height, c.height_down, c.height_up, 2,
                                              mitred_seam_at_180, c.measure));
        ASSERT_EQ(document.pipes().size(), 3u);
        const double rs = pipes::mitred_sheet_radius(150, 2, c.measure);
        const double rise = c.height - c.height_down - c.height_up;
        const double centre_line = c.height_down + c.height_up + std::sqrt(c.dx * c.dx + c.dy * c.dy + rise * rise);
        const double expected = mitred_pi * (rs * rs - (rs - 2.0) * (rs - 2.0)) * centre_line;
        EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
        for (const pipes::pipe* p : document.pipes())
            EXPECT_EQ(p->get_Flag(), false);
    }
}

TEST(OffsetPipe, EachSplitMarkMakesALumpOfEveryPiece)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, mitred_all_four, 0));
    ASSERT_EQ(document.pipes().size(), 3u);
    for (const pipes::pipe* p : document.pipes())
        EXPECT_EQ(mitred_lump_count(p->get_Body()), 4);
    const double expected = mitred_pi * (75.0 * 75.0 - 73.0 * 73.0) * (200.0 + std::sqrt(65000.0));
    EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
}

// Refused before anything is made: vertical pieces longer together than
// the total height (the middle piece would run down through them), no
// offset at all, a joint that reaches the free end of its piece (the
// bottom piece shorter than the joint's slant), and a view that does not
// show the model. The model's saved text stays as it was.
TEST(OffsetPipe, RefusedInputLeavesTheModelByteIdentical)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, mitred_seam_at_180, 0));
    ENTITY_LIST model;
    for (ENTITY* e : document.added)
        model.add(e);
    std::string before;
    ASSERT_TRUE(api_save_entity_list_to_text(model, before).ok());
    const int entities = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject06(150, 200, 50, 350, 200, 151, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject06(150, 200, 50, 350, 300, 100, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject06(150, 0, 0, 350, 100, 100, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject06(150, 200, 50, 350, 20, 100, 2, mitred_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 80, mitred_seam_at_180, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, mitred_seam_at_180, 0));
    EXPECT_EQ(live_entity_count(), entities);
    EXPECT_EQ(document.added.size(), static_cast<std::size_t>(model.count()));
    std::string after;
    ASSERT_TRUE(api_save_entity_list_to_text(model, after).ok());
    EXPECT_EQ(after, before);
}

// The sheet radius for D 100 and t 2 is 50 (outside), 51 (middle) and 52
// (inside); the wall then spans 48..50, 49..51 and 50..52.
TEST(MitredPieces, TheSheetRadiusFollowsTheMeasureChoice)
{
    EXPECT_EQ(pipes::mitred_sheet_radius(100, 2, 0), 50.0);
    EXPECT_EQ(pipes::mitred_sheet_radius(100, 2, 1), 51.0);
    EXPECT_EQ(pipes::mitred_sheet_radius(100, 2, 2), 52.0);
}

// A joint halves the turn: for a right-angle turn from +z to +x its plane
// leans at 45 degrees, its minor half-axis is the radius and its major one
// the radius times the square root of two.
TEST(MitredPieces, AJointHalvesTheTurnOfTheCentreLine)
{
    const std::vector<SPAposition> line{SPAposition(0, 0, 0), SPAposition(0, 0, 100), SPAposition(100, 0, 100)};
    const std::vector<pipes::JointEllipse> joints = pipes::mitre_joints_of_centre_line(line, 10.0);
    ASSERT_EQ(joints.size(), 1u);
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(joints[0].normal.x(), h, 1e-12);
    EXPECT_NEAR(joints[0].normal.z(), h, 1e-12);
    EXPECT_NEAR(joints[0].major.len(), 10.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(joints[0].minor.len(), 10.0, 1e-9);
    EXPECT_NEAR(joints[0].ratio, h, 1e-12);
    EXPECT_NEAR(joints[0].minor % joints[0].major, 0.0, 1e-9);
    // The 45-degree plane reaches 10 below and above the corner on the
    // rim: pieces of more than 10 fit, a piece of 10 does not.
    EXPECT_TRUE(pipes::mitre_pieces_fit(line, 9.99));
    EXPECT_FALSE(pipes::mitre_pieces_fit(line, 100.0));
    const std::vector<SPAposition> short_start{SPAposition(0, 0, 90), SPAposition(0, 0, 100), SPAposition(100, 0, 100)};
    EXPECT_FALSE(pipes::mitre_pieces_fit(short_start, 10.0));
    EXPECT_TRUE(pipes::mitre_pieces_fit(short_start, 9.99));
}

// The default elbow saved with its model and opened again gives its five
// pipes back, each with its body, and their volumes still add up to the
// ring area times the centre line.
TEST(SegmentedElbow, TheDefaultElbowReopensAsFivePipes)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    ENTITY_LIST model;
    model.add(root);
    for (pipes::pipe* p : document.pipes()) {
        model.add(p);
        model.add(p->get_Body());
    }
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(model, text).ok());
    root->lose();

    smpart_manager* read = nullptr;
    ENTITY_LIST all;
    const outcome opened = api_open_model_text(text, read, &all);
    ASSERT_TRUE(opened.ok()) << opened.message();
    std::vector<pipes::pipe*> again;
    for (ENTITY* e : all)
        if (pipes::is_pipe(e))
            again.push_back(static_cast<pipes::pipe*>(e));
    ASSERT_EQ(again.size(), 5u);
    double sum = 0.0;
    for (pipes::pipe* p : again) {
        ASSERT_NE(p->get_Body(), nullptr);
        EXPECT_EQ(p->get_Thickness(), 2.0);
        sum += mitred_volume_of(p);
    }
    const double expected = elbow_ring * 8.0 * 300.0 * std::tan(11.25 * pipes::degrees_to_radians);
    EXPECT_NEAR(sum, expected, 1e-6 * expected);
    for (pipes::pipe* p : again)
        p->erase();
    read->lose();
}

bool has_edge_with_middle(BODY* body, const SPAposition& middle)
{
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(body, edges).ok());
    for (ENTITY* e : edges)
        if ((static_cast<EDGE*>(e)->mid_pos() - middle).len() < 1e-6)
            return true;
    return false;
}

// The seams alternate: with only the 180-degree flag set the bottom piece's
// seam runs on the inner side of the bend (radius R - D/2 = 200 from the
// bend axis), the next piece's on the outer side (400), and so on up to the
// top piece, on the inner side again since five is odd. A seam is the
// straight edge between the piece's two ends; on an inner piece its middle
// lies square out from the middle of the piece's chord, which is R from the
// bend axis.
TEST(SegmentedElbow, NeighbouringPiecesHaveTheirSeamsOnOppositeSides)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    const std::vector<pipes::pipe*> made = document.pipes();
    ASSERT_EQ(made.size(), 5u);
    const double half_step = 11.25 * pipes::degrees_to_radians;
    const double rise = 100.0 * std::tan(half_step);  // the seam's middle on an end piece
    auto on_radius = [](double r, double phi) { return SPAposition(r * std::cos(phi), 0.0, r * std::sin(phi)); };
    EXPECT_TRUE(has_edge_with_middle(made[0]->get_Body(), SPAposition(200.0, 0.0, rise)));
    EXPECT_TRUE(has_edge_with_middle(made[1]->get_Body(), SPAposition(rise, 0.0, 200.0)));
    EXPECT_TRUE(has_edge_with_middle(made[2]->get_Body(), on_radius(400.0, 2.0 * half_step)));
    EXPECT_TRUE(has_edge_with_middle(made[3]->get_Body(), on_radius(200.0, 4.0 * half_step)));
    EXPECT_TRUE(has_edge_with_middle(made[4]->get_Body(), on_radius(400.0, 6.0 * half_step)));
    // And not on the other side.
    EXPECT_FALSE(has_edge_with_middle(made[2]->get_Body(), on_radius(200.0, 2.0 * half_step)));
    EXPECT_FALSE(has_edge_with_middle(made[3]->get_Body(), on_radius(400.0, 4.0 * half_step)));
}

}  // namespace
