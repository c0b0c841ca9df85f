// Lips and cutouts flush with an end of an arc side, with the real Create
// Lip/Cutout dialog: the arc's end moves with the lip's corner (where the
// arc runs on along the lip's flank within one degree) and the arc keeps
// its radius over the new chord, however short, or a corner goes in beside
// it and the arc stays as it was; a lip the outline cannot take is refused
// while the dialog is open. Never does an arc become the half circle over
// its chord that the user did not draw.
//
// The plates are made through Create Sketch (100 x 50 x 2) and their top
// side (100, 50)-(0, 50), on one plate also the bottom side, bent as a user
// bends it: the side's middle dragged off the chord, then its radius typed.
// The nearly flat arcs (radius 4000, tangent 0.72 degrees off the chord at
// the corners; radius 2865, just under one degree) run on at their ends;
// the arc of radius 2864.9 (just over one degree) and the half circle do
// not. After OK the profile is the closed form of the typed numbers with
// each arc's radius kept; three rounds of Undo and Redo each give the saved
// text back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <numbers>
#include <string>
#include <vector>

#include "lip_cutout_dialog_driver.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/bb/api_block.h"
#include "text_differences.h"

namespace {

using lip_dialog_test::two_distances;
using lip_dialog_test::Typed;

struct ChordXY {
    double x, y;
};

// An arc side: its radius and whether it bulges out of the plate or into it.
struct ChordArcSide {
    double radius = 0.0;  // 0: straight
    bool outward = false;
};

// A profile in closed form: vertices counterclockwise, and for each side
// from a vertex to the next its arc (short way round) or none.
struct ChordOutline {
    std::vector<ChordXY> vertices;
    std::vector<ChordArcSide> sides;
};

double chord_segment_area(double radius, double chord)
{
    const double angle = 2.0 * std::asin(0.5 * chord / radius);
    return 0.5 * radius * radius * (angle - std::sin(angle));
}

// The half circle's segment is its whole half disc.
double chord_outline_area(const ChordOutline& f)
{
    const std::size_t n = f.vertices.size();
    double twice = 0.0, arcs = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const ChordXY a = f.vertices[k], b = f.vertices[(k + 1) % n];
        twice += a.x * b.y - b.x * a.y;
        const ChordArcSide& s = f.sides[k];
        if (s.radius != 0.0)
            arcs += (s.outward ? 1.0 : -1.0) * chord_segment_area(s.radius, std::hypot(b.x - a.x, b.y - a.y));
    }
    return 0.5 * twice + arcs;
}

// The centre of the short arc of side k: on the chord's bisector, inside
// the plate for an arc bulging out, outside for one bulging in.
SPAposition chord_outline_centre(const ChordOutline& f, std::size_t k)
{
    const ChordXY a = f.vertices[k], b = f.vertices[(k + 1) % f.vertices.size()];
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double r = f.sides[k].radius;
    const double apart = std::sqrt(r * r - 0.25 * chord * chord);
    const double inward_x = -(b.y - a.y) / chord, inward_y = (b.x - a.x) / chord;  // left of a counterclockwise side
    const double towards = f.sides[k].outward ? apart : -apart;
    return {0.5 * (a.x + b.x) + towards * inward_x, 0.5 * (a.y + b.y) + towards * inward_y, 0.0};
}

struct ChordArcPlate {
    const char* name;
    ChordArcSide top;
    ChordArcSide bottom;  // radius 0: the bottom stays straight
};

const ChordArcPlate concave_4000{"Concave4000", {4000.0, false}, {}};
const ChordArcPlate convex_4000{"Convex4000", {4000.0, true}, {}};
const ChordArcPlate concave_2865{"Concave2865", {2865.0, false}, {}};
const ChordArcPlate convex_2865{"Convex2865", {2865.0, true}, {}};
const ChordArcPlate concave_2864_9{"Concave2864_9", {2864.9, false}, {}};
const ChordArcPlate convex_2864_9{"Convex2864_9", {2864.9, true}, {}};
const ChordArcPlate half_circle{"HalfCircle", {50.0, true}, {}};
const ChordArcPlate two_arcs{"TwoArcs", {4000.0, false}, {4000.0, false}};

// Whether the arc's tangent at its ends runs within one degree of its
// chord of 100: its end then moves with a flush lip's corner.
bool arc_runs_on(const ChordArcSide& arc)
{
    return arc.radius != 0.0 && std::asin(50.0 / arc.radius) < std::numbers::pi / 180.0;
}

struct ChordCase {
    std::string name;
    ChordArcPlate plate;
    ChordXY from, to;  // the side clicked, in profile order
    Typed typed;
    ChordOutline built;  // no vertices: refused while the dialog is open
};

std::string chord_text(double chord)
{
    std::string text = std::to_string(chord);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string chord_case_name(double chord)
{
    std::string text = chord_text(chord);
    for (char& ch : text)
        if (ch == '.')
            ch = '_';
    return text;
}

// The right side's notch flush with the top arc's end, 100 - chord deep
// from y = 20 up: the arc's end moves to (chord, 50) where it runs on;
// elsewhere a corner goes in at (chord, 50) beside the arc, which the
// concave arc's dip then crosses.
ChordCase right_notch(const ChordArcPlate& plate, double chord)
{
    ChordCase c{std::string(plate.name) + "RightNotchLeaving" + chord_case_name(chord),
                plate,
                {100, 0},
                {100, 50},
                two_distances(true, QString::fromStdString(chord_text(100.0 - chord)), "20", "0"),
                {}};
    if (arc_runs_on(plate.top))
        c.built = {{{0, 0}, {100, 0}, {100, 20}, {chord, 20}, {chord, 50}, {0, 50}},
                   {plate.bottom, {}, {}, {}, plate.top, {}}};
    else if (plate.top.outward)
        c.built = {{{0, 0}, {100, 0}, {100, 20}, {chord, 20}, {chord, 50}, {100, 50}, {0, 50}},
                   {plate.bottom, {}, {}, {}, {}, plate.top, {}}};
    return c;
}

// The left side's notch flush with the top arc's other end, from y = 20 up.
ChordCase left_notch(const ChordArcPlate& plate, double chord)
{
    const double x = 100.0 - chord;
    ChordCase c{std::string(plate.name) + "LeftNotchLeaving" + chord_case_name(chord), plate, {0, 50}, {0, 0},
                two_distances(true, QString::fromStdString(chord_text(x)), "0", "20"), {}};
    if (arc_runs_on(plate.top))
        c.built = {{{0, 0}, {100, 0}, {100, 50}, {x, 50}, {x, 20}, {0, 20}}, {plate.bottom, {}, plate.top, {}, {}, {}}};
    else if (plate.top.outward)
        c.built = {{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {x, 50}, {x, 20}, {0, 20}},
                   {plate.bottom, {}, plate.top, {}, {}, {}, {}}};
    return c;
}

// The whole right side cut in until both arcs' ends stand `chord` apart
// from their other ends.
ChordCase right_side_cut(const ChordArcPlate& plate, double chord)
{
    return {std::string(plate.name) + "RightSideCutLeaving" + chord_case_name(chord),
            plate,
            {100, 0},
            {100, 50},
            two_distances(true, QString::fromStdString(chord_text(100.0 - chord)), "0", "0"),
            {{{0, 0}, {chord, 0}, {chord, 50}, {0, 50}}, {plate.bottom, {}, plate.top, {}}}};
}

// A lip of 10 on the right side flush with the top arc's end: the arc runs
// on to (110, 50), or a corner goes in beside it.
ChordCase right_lip(const ChordArcPlate& plate)
{
    ChordCase c{std::string(plate.name) + "RightLipFlushWithTheArc",
                plate,
                {100, 0},
                {100, 50},
                two_distances(false, "10", "20", "0"),
                {}};
    if (arc_runs_on(plate.top))
        c.built = {{{0, 0}, {100, 0}, {100, 20}, {110, 20}, {110, 50}, {0, 50}},
                   {plate.bottom, {}, {}, {}, plate.top, {}}};
    else
        c.built = {{{0, 0}, {100, 0}, {100, 20}, {110, 20}, {110, 50}, {100, 50}, {0, 50}},
                   {plate.bottom, {}, {}, {}, {}, plate.top, {}}};
    return c;
}

std::vector<ChordCase> chord_cases()
{
    std::vector<ChordCase> cases;
    const double chords[] = {5.0, 1.0, 0.3, 0.2, 0.01, 0.001};
    for (const ChordArcPlate& plate :
         {concave_4000, convex_4000, concave_2865, convex_2865, concave_2864_9, convex_2864_9, half_circle}) {
        for (const double chord : chords) {
            cases.push_back(right_notch(plate, chord));
            cases.push_back(left_notch(plate, chord));
        }
        cases.push_back(right_lip(plate));
    }
    for (const double chord : chords)
        cases.push_back(right_side_cut(two_arcs, chord));
    cases.push_back(right_lip(two_arcs));
    return cases;
}

// A case is named by its name alone in failure messages.
void PrintTo(const ChordCase& c, std::ostream* out) { *out << c.name; }

class LipCutoutArcChords : public ::testing::TestWithParam<ChordCase>, protected lip_dialog_test::LipDialogDriver {
protected:
    void shape(const ChordArcPlate& arcs)
    {
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(api_run([&] {
                        if (arcs.top.radius != 0.0)
                            bend_side(2, arcs.top.radius, arcs.top.outward);
                        if (arcs.bottom.radius != 0.0)
                            bend_side(0, arcs.bottom.radius, arcs.bottom.outward);
                        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
        expect_profile(drawn(arcs), "as bent");
        ASSERT_NEAR(lip_test::plate_area(plate), chord_outline_area(drawn(arcs)), 1e-6);
    }

    static ChordOutline drawn(const ChordArcPlate& arcs)
    {
        return {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {arcs.bottom, {}, arcs.top, {}}};
    }

    void expect_profile(const ChordOutline& f, const char* when) const
    {
        // The profile as it stands, for the failure message.
        std::string vertices;
        char text[200];
        for (int k = 0; k < plate->get_VertexCount(); ++k) {
            std::snprintf(text, sizeof text, " (%.17g, %.17g r %.17g c %.17g %.17g)", plate->get_VertexPosition(k).x(),
                          plate->get_VertexPosition(k).y(), plate->get_Radius(k), plate->get_ArcCenter(k).x(),
                          plate->get_ArcCenter(k).y());
            vertices += text;
        }
        ASSERT_EQ(plate->get_VertexCount(), static_cast<int>(f.vertices.size())) << when << ":" << vertices;
        for (std::size_t k = 0; k < f.vertices.size(); ++k) {
            const auto i = static_cast<int>(k);
            const ChordXY want = f.vertices[k];
            EXPECT_NEAR((plate->get_VertexPosition(i) - SPAposition(want.x, want.y, 0)).len(), 0.0, 1e-6)
                << when << ": vertex " << k << " wanted at " << want.x << ", " << want.y;
            EXPECT_NEAR(plate->get_Radius(i), f.sides[k].radius, 1e-9) << when << ": the radius of side " << k;
            if (f.sides[k].radius != 0.0) {
                EXPECT_NEAR((plate->get_ArcCenter(i) - chord_outline_centre(f, k)).len(), 0.0, 1e-6)
                    << when << ": the centre of side " << k;
            }
        }
    }
};

TEST_P(LipCutoutArcChords, TheArcKeepsItsRadiusOrTheDialogRefusesAndUndoRedoGiveTheTextsBack)
{
    const ChordCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(shape(c.plate));
    const lip_test::VisualOptionObjects materials;
    const std::string before = harness.model_text();
    const bool builds = !c.built.vertices.empty();

    const lip_dialog_test::Seen seen =
        type_into_the_dialog(side_edge(SPAposition(c.from.x, c.from.y, 0), SPAposition(c.to.x, c.to.y, 0)), c.typed);
    ASSERT_NO_FATAL_FAILURE(expect_seen_agrees(seen, builds));
    if (!builds) {
        EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
        return;
    }
    expect_profile(c.built, "built");
    EXPECT_NEAR(lip_test::plate_area(plate), chord_outline_area(c.built), 1e-6);
    lip_dialog_test::expect_one_valid_solid(plate);

    // Three rounds: Undo gives the plate as bent back, the same text each
    // time, Redo the text OK saved; the last Undo, with the redo list let go
    // as the model had none then, the text saved before OK.
    const std::string after = harness.model_text();
    std::string undone_first;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(harness.undo()) << "undo, round " << round;
        expect_profile(drawn(c.plate), "undone");
        const std::string undone = harness.model_text();
        if (round == 1)
            undone_first = undone;
        EXPECT_EQ(test_support::records_differing_beyond(undone, undone_first, 1e-9), "") << "undone, round " << round;
        ASSERT_TRUE(harness.redo()) << "redo, round " << round;
        expect_profile(c.built, "redone");
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), after, 1e-9), "")
            << "redone, round " << round;
    }
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9), "");
}

INSTANTIATE_TEST_SUITE_P(FlushWithAnArcsEnd, LipCutoutArcChords, ::testing::ValuesIn(chord_cases()),
                         [](const ::testing::TestParamInfo<ChordCase>& info) { return info.param.name; });

}  // namespace
