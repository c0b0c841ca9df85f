// The outline gate on the plates a new user met trouble with: roads that
// were not judged (an arc's middle, Remove Vertex, Edit Radius and Convert
// to Line), undo that failed or gave back another plate (typed values next
// to an arc, an arc's centre, a radius kept about its centre, Remove Vertex
// 0, a flange on a shortened edge, a corner drag's round-off), a pair of
// typed values judged one at a time, and plain rotated plates refused as
// crossing themselves. Each change is checked as outline_gate_fixture.h
// checks every change; the cases say which are taken and which refused.

#include "outline_gate_fixture.h"

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "objects_test_support.h"

#include <array>

namespace {

using outline_gate_test::OutlineGate;
using outline_plates::PlateKind;

const std::vector<SPAposition> rectangle_100_50 = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};

// ---- 1. roads that were not judged ---------------------------------------

TEST_F(OutlineGate, AnArcsMiddleDraggedThroughThePlateIsRefused)
{
    make({"Rectangle", rectangle_100_50, {}});
    EXPECT_FALSE(check("bottom middle to (50, 120)", [&] { return drag_middle(0, {50, 120, 0}); }));
    EXPECT_FALSE(check("right middle to (-30, 25)", [&] { return drag_middle(1, {-30, 25, 0}); }));
    // Out a little, the side becomes an arc, one step.
    EXPECT_TRUE(check("bottom middle to (50, -10)", [&] { return drag_middle(0, {50, -10, 0}); }));
}

TEST_F(OutlineGate, RemoveVertexThatWouldCrossANotchIsRefused)
{
    make({"Notched", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 70, 0}, {90, 50, 0}, {0, 30, 0}}, {}});
    EXPECT_FALSE(check("corner 3 removed", [&] { return remove_corner(2); }));
    EXPECT_FALSE(sketch->get_Invalid());
    ASSERT_EQ(messages.recorder().message_box_count(), 1u);
    EXPECT_EQ(messages.recorder().message_boxes().back().text,
              "Removing corner 3 is refused: the outline of \"" + sketch->get_FeatureName() + "\" would cross itself.");
}

TEST_F(OutlineGate, RemovingTheFirstCornerOfAnLShapeIsRefused)
{
    make({"LShape", {{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {40, 30, 0}, {40, 80, 0}, {0, 80, 0}}, {}});
    EXPECT_FALSE(check("corner 1 removed", [&] { return remove_corner(0); }));
}

TEST_F(OutlineGate, ConvertToLineAndEditRadiusThatWouldCrossAreRefused)
{
    make({"Kite", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {40, -15, 0}}, {30.0, 0.0, 0.0, 0.0}});
    ASSERT_GT(sketch->get_Radius(0), 0.0);
    EXPECT_FALSE(check("bottom made straight", [&] { return convert_to_line(0); }));
    EXPECT_FALSE(check("bottom radius 300", [&] { return edit_radius(0, 300.0, true); }));
}

TEST_F(OutlineGate, AConcaveTopSetToASmallRadiusIsRefusedNotTurnedInsideOut)
{
    make({"ConcaveTop", {{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {0, 20, 0}}, {0.0, 0.0, -5.0, 0.0}});
    EXPECT_FALSE(check("top radius 50.5", [&] { return edit_radius(2, 50.5, true); }));
    EXPECT_GT(outline_plates::plate_area(sketch), 0.0);
}

// ---- 2. undo that failed or gave back another plate -------------------------

TEST_F(OutlineGate, TypedXAndYNextToAnArcUndoAndRedoExactly)
{
    make({"BulgedBottom", {{0, 0, 0}, {60, 0, 0}, {60, 40, 0}, {0, 40, 0}}, {19.0, 0.0, 0.0, 0.0}});
    // Taken or refused, never half: the fixture checks Undo and Redo.
    (void)check("corner 2 typed X 12, Y 45", [&] { return type_corner(1, {12, 45, 0}); });
    EXPECT_TRUE(check("corner 2 typed X 62, Y 2", [&] { return type_corner(1, {62, 2, 0}); }));
}

TEST_F(OutlineGate, AnArcsCentreDragUndoesToTheSameNumbers)
{
    make({"FlatRight", {{0, 0, 0}, {120, 0, 0}, {120, 32, 0}, {0, 32, 0}}, {0.0, 0.4, 0.0, 0.0}});
    const SPAposition centre = sketch->get_ArcCenter(1);
    (void)check("right centre by (8, 45)", [&] { return drag_centre(1, centre + SPAvector(8, 45, 0)); });
}

TEST_F(OutlineGate, AnArcsCentreDragBetweenTwoConcaveSidesUndoesToTheCornerItMoved)
{
    make({"TwoConcave", {{0, 0, 0}, {90, 0, 0}, {90, 60, 0}, {0, 60, 0}}, {0.0, 0.0, -6.0, -6.0}});
    const SPAposition centre = sketch->get_ArcCenter(2);
    (void)check("top centre by (58, -17)", [&] { return drag_centre(2, centre + SPAvector(58, -17, 0)); });
    EXPECT_EQ(sketch->get_VertexPosition(3).x(), 0.0);
    EXPECT_EQ(sketch->get_VertexPosition(3).y(), 60.0);
}

TEST_F(OutlineGate, EditRadiusKeepingTheCentreKeepsIt)
{
    // The top an arc of radius 130 bulging up.
    const double sag = 130.0 - std::sqrt(130.0 * 130.0 - 50.0 * 50.0);
    make({"ArcTop", rectangle_100_50, {0.0, 0.0, sag, 0.0}});
    const SPAposition centre = sketch->get_ArcCenter(2);
    ASSERT_NEAR(sketch->get_Radius(2), 130.0, 1e-9);
    EXPECT_TRUE(check("top radius 200 about its centre", [&] {
        const bool taken = edit_radius(2, 200.0, false);
        EXPECT_NEAR(distance_to_point(sketch->get_ArcCenter(2), centre), 0.0, 1e-9);
        EXPECT_NEAR(sketch->get_Radius(2), 200.0, 1e-9);
        return taken;
    }));
}

TEST_F(OutlineGate, RemovingCornerOneKeepsTheOtherCornersInOrderAndUndoGivesThemBack)
{
    make({"Rectangle", rectangle_100_50, {}});
    EXPECT_TRUE(check("corner 1 removed", [&] {
        const bool taken = remove_corner(0);
        EXPECT_EQ(sketch->get_VertexCount(), 3);
        sketch_test::expect_position_near(sketch->get_VertexPosition(0), 100, 0);
        sketch_test::expect_position_near(sketch->get_VertexPosition(1), 100, 50);
        sketch_test::expect_position_near(sketch->get_VertexPosition(2), 0, 50);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sketch->get_VertexDimensions(i)->get_VertexIndex(), i);
        return taken;
    }));
    ASSERT_EQ(sketch->get_VertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        sketch_test::expect_position_near(sketch->get_VertexPosition(i), rectangle_100_50[i].x(),
                                          rectangle_100_50[i].y());
        EXPECT_EQ(sketch->get_VertexDimensions(i)->get_VertexIndex(), i);
    }
}

TEST_F(OutlineGate, ACornerDragUndoesToTheNumbersItStarted)
{
    make({"Rectangle", rectangle_100_50, {}});
    EXPECT_TRUE(check("corner 3 to (97.3, 41.7)", [&] { return drag_corner(2, {97.3, 41.7, 0}); }));
    EXPECT_EQ(sketch->get_VertexPosition(2).y(), 50.0);
    EXPECT_EQ(sketch->get_VertexPosition(2).x(), 100.0);
}

// A flange on the bottom edge, 10 in from each end, with reliefs: the edge
// shortened past its distances is refused, the flange keeping them.
class OutlineGateFlange : public OutlineGate {
protected:
    flange_bend_feature* flange_on_bottom(double relief)
    {
        flange_bend_feature* bend = nullptr;
        EXPECT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
        bend->set_Dimensions({flange_placement::two_distances, 10.0, 10.0, 80.0, relief, relief});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        const outcome made = bend->create_on_edge(sketch->get_FlatObject(), nullptr, 2.0, 90.0, false, corner(0, 0),
                                                  corner(100, 0), far_corners);
        EXPECT_TRUE(made.ok()) << made.message();
        // Rebuilt once as a reopened file is: the part as every later
        // rebuild leaves it.
        regenerate();
        history->clear_RedoList();
        return bend;
    }
    VERTEX_REFERENCE corner(double x, double y)
    {
        return VERTEX_REFERENCE(sketch_test::outline_vertex_at(sketch->get_FlatObject(), x, y), 0, 0);
    }
    objects_test::constant_k_factor k_half{50};
};

TEST_F(OutlineGateFlange, AnEdgeShortenedPastAFlangesDistancesIsRefused)
{
    make({"Rectangle", rectangle_100_50, {}});
    flange_bend_feature* bend = flange_on_bottom(1.0);
    EXPECT_FALSE(check("corner 2 to (15, 0)", [&] { return drag_corner(1, {15, 0, 0}); }));
    EXPECT_EQ(bend->get_Dimensions().distance1, 10.0);
    EXPECT_EQ(bend->get_Dimensions().distance2, 10.0);
    // Shortened but still long enough, the flange keeps its distances; its
    // zone, which follows its edge's frame, comes back within round-off.
    EXPECT_TRUE(check(
        "corner 2 to (60, 0)",
        [&] {
            const bool taken = drag_corner(1, {60, 0, 0});
            EXPECT_EQ(bend->get_Dimensions().distance1, 10.0);
            EXPECT_EQ(bend->get_Dimensions().distance2, 10.0);
            return taken;
        },
        1e-12));
    EXPECT_EQ(bend->get_Dimensions().distance1, 10.0);
    EXPECT_EQ(bend->get_Dimensions().distance2, 10.0);
}

// ---- 3. a typed pair judged as a pair -------------------------------------

TEST_F(OutlineGate, ATypedPairIsJudgedTogether)
{
    make({"Rectangle", rectangle_100_50, {}});
    // X -20 alone would cross; with Y 80 the plate is 3500.
    EXPECT_TRUE(check("corner 3 typed X -20, Y 80", [&] {
        const bool taken = type_corner(2, {-20, 80, 0});
        EXPECT_NEAR(outline_plates::plate_area(sketch), 3500.0, 1e-9);
        return taken;
    }));
    EXPECT_FALSE(check("corner 3 typed X -20, Y 20", [&] { return type_corner(2, {-20, 20, 0}); }));
}

TEST_F(OutlineGate, RefusedDragsLeaveTheSavedTextWhole)
{
    make({"ArcRight", rectangle_100_50, {0.0, 6.0, 0.0, 0.0}});
    const SPAposition centre = sketch->get_ArcCenter(1);
    EXPECT_FALSE(check("right centre far left", [&] { return drag_centre(1, centre + SPAvector(-160, 0, 0)); }));
    EXPECT_FALSE(check("corner 3 through the plate", [&] { return drag_corner(2, {-50, -50, 0}); }));
}

// ---- 4. plain plates, rotated ---------------------------------------------

struct Rotated {
    double width, height, degrees;
};

class OutlineGateRotated : public OutlineGate, public ::testing::WithParamInterface<Rotated> {};

TEST_P(OutlineGateRotated, ARotatedRectangleBuildsAndTakesACornerDrag)
{
    const Rotated r = GetParam();
    const std::vector<SPAposition> corners = outline_plates::turned_rectangle(r.width, r.height, r.degrees);
    ASSERT_NE(make({"Rotated", corners, {}}), nullptr);
    ASSERT_NE(sketch->get_FlatObject()->get_Body3D(), nullptr);
    EXPECT_NEAR(outline_plates::plate_area(sketch), r.width * r.height, 1e-9 * r.width * r.height);
    EXPECT_NEAR(outline_plates::solid_volume(sketch), 2.0 * r.width * r.height, 1e-7 * r.width * r.height);
    const SPAposition c2 = corners[2];
    EXPECT_TRUE(check("corner 3 in a little", [&] { return drag_corner(2, c2 + 0.02 * (corners[0] - c2)); }));
}

INSTANTIATE_TEST_SUITE_P(Plates, OutlineGateRotated,
                         ::testing::Values(Rotated{200, 120, 20}, Rotated{200, 120, 80}, Rotated{150, 90, 30},
                                           Rotated{300, 180, 30}, Rotated{3000, 1800, 30}, Rotated{1.5, 0.9, 30},
                                           Rotated{100, 60, 5}, Rotated{100, 60, 85}));

// ---- bad input ---------------------------------------------------------------

TEST_F(OutlineGate, BadInputIsRefusedBeforeAnythingChangesWithOneMessage)
{
    make({"Rectangle", rectangle_100_50, {}});
    const auto one_message = [&](const std::string& label, const std::function<bool()>& change) {
        const std::size_t told = messages.recorder().message_box_count() + messages.recorder().beep_count();
        EXPECT_FALSE(check(label, change));
        EXPECT_EQ(messages.recorder().message_box_count() + messages.recorder().beep_count(), told + 1) << label;
    };
    ASSERT_TRUE(drag_middle(0, {50, -10, 0}));
    history->clear_RedoList();
    one_message("radius below half the chord", [&] { return edit_radius(0, 10.0, true); });
    one_message("radius that is no number", [&] { return edit_radius(0, std::nan(""), true); });
    EXPECT_EQ(messages.recorder().message_boxes().front().text,
              "Setting the radius of side 1 to 10 is refused: an arc of radius 10 cannot join corners 100 apart.");
}

TEST_F(OutlineGate, ATriangleKeepsItsCorners)
{
    make({"Triangle", {{0, 0, 0}, {100, 0, 0}, {50, 60, 0}}, {}});
    const std::size_t told = messages.recorder().message_box_count();
    EXPECT_FALSE(check("corner 1 removed", [&] { return remove_corner(0); }));
    ASSERT_EQ(messages.recorder().message_box_count(), told + 1);
    EXPECT_EQ(messages.recorder().message_boxes().back().text, "Removing this vertex is not allowed!");
}

TEST_F(OutlineGate, TypedValuesThatWouldPutACornerOnAnotherAreRefused)
{
    make({"Rectangle", rectangle_100_50, {}});
    EXPECT_FALSE(check("corner 3 typed onto corner 4", [&] { return type_corner(2, {0, 50, 0}); }));
    EXPECT_FALSE(check("corner 3 typed 1e308 away", [&] { return type_corner(2, {1e308, 50, 0}); }));
}

}  // namespace

namespace {

// ---- the step's record in a saved file ---------------------------------------

// The tokens of the first outline event's record, and where its corner
// count stands (after the sketch, the puts-back flag and the first corner).
struct EventRecord {
    std::size_t line = 0;
    std::vector<std::string> tokens;
    std::size_t count_at = 0;
};

EventRecord first_outline_event(const std::vector<std::string>& lines, const std::string& corners)
{
    EventRecord found;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (lines[l].find("sketch_outline_event") == std::string::npos)
            continue;
        found.line = l;
        found.tokens = model_test::record_tokens(lines[l]);
        for (std::size_t i = 0; i + 3 < found.tokens.size(); ++i)
            if (found.tokens[i][0] == '$' && (found.tokens[i + 1] == "0" || found.tokens[i + 1] == "1") &&
                found.tokens[i + 2][0] == '$' && found.tokens[i + 3] == corners) {
                found.count_at = i + 3;
                return found;
            }
    }
    return found;
}

std::string with_token(std::vector<std::string> lines, const EventRecord& record, std::size_t at,
                       const std::string& token)
{
    std::vector<std::string> tokens = record.tokens;
    tokens[at] = token;
    std::string line;
    for (const std::string& t : tokens)
        line += (line.empty() ? "" : " ") + t;
    lines[record.line] = line;
    return model_test::join_lines(lines);
}

// A file holding the outline's step reopens with it: Undo there gives the
// outline before. A damaged step (a count out of range or not matching,
// a flag that is neither 0 nor 1) refuses the file, naming the record.
TEST_F(OutlineGate, ASavedStepReopensAndADamagedOneRefusesTheFile)
{
    make({"Rectangle", rectangle_100_50, {}});
    ASSERT_TRUE(drag_corner(2, {90, 45, 0}));
    const std::string text = model_test::save_text(root);
    {
        smpart_manager* reopened = nullptr;
        ASSERT_TRUE(api_open_model_text(text, reopened).ok());
        const model_test::active_root active_reopened(reopened);
        ASSERT_TRUE(reopened->get_HistoryManager()->undo_last_group());
        const sketch_feature* read = nullptr;
        for (feature* f = reopened->get_FirstSMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                read = static_cast<const sketch_feature*>(f);
        ASSERT_NE(read, nullptr);
        sketch_test::expect_position_near(read->get_VertexPosition(2), 100, 50);
    }
    const std::vector<std::string> lines = model_test::lines_of(text);
    const EventRecord record = first_outline_event(lines, "4");
    ASSERT_GT(record.count_at, 0u) << "no outline event in the file";
    for (const auto& [at, token] :
         {std::pair{record.count_at, std::string("-1")}, {record.count_at, "2000000000"}, {record.count_at - 2, "7"}}) {
        SCOPED_TRACE(token);
        smpart_manager* refused = nullptr;
        const outcome opened = api_open_model_text(with_token(lines, record, at, token), refused);
        EXPECT_FALSE(opened.ok());
        EXPECT_NE(opened.message().find("sketch_outline_event"), std::string::npos) << opened.message();
    }
}

}  // namespace
