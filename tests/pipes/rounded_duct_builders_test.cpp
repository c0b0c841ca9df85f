#include "pipe_test_document.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/rectangular_transition_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using pipes::TransitionSplitFlags;
using pipes_test::RecordingPipeDocument;

constexpr double duct_pi = std::numbers::pi;
const TransitionSplitFlags duct_default_splits{true, true, true, true, false, false, false, false};
const TransitionSplitFlags duct_no_splits{};
const TransitionSplitFlags duct_all_splits{true, true, true, true, true, true, true, true};

double duct_volume(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

bool duct_holds(const pipes::pipe* p, const SPAposition& at)
{
    point_containment where = point_unknown;
    EXPECT_TRUE(api_point_in_body(at, p->get_Body(), where).ok());
    return where == point_inside;
}

// The area of the L x W rectangle with its corners rounded by R.
double rounded_rectangle_area(double l, double w, double r) { return l * w - (4.0 - duct_pi) * r * r; }

// A straight duct holds its height times the area between the outer
// rounded rectangle and its inward offset by t, however its pieces are
// split; the pieces unite into one solid.
TEST(RoundedDuct, AStraightDuctHoldsItsWallSectionTimesItsHeight)
{
    const double expected = 150.0 * (rounded_rectangle_area(300, 200, 20) - rounded_rectangle_area(296, 196, 18));
    EXPECT_NEAR(expected, 287814.16, 0.005);
    for (const TransitionSplitFlags& splits : {duct_default_splits, duct_no_splits, duct_all_splits}) {
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, splits, 0));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_NEAR(duct_volume(p), expected, 1e-6 * expected);
        EXPECT_EQ(p->get_ThickenSide(), pipes::thicken_sides::against_normal);
        EXPECT_EQ(p->get_Thickness(), 2.0);
        EXPECT_TRUE(p->get_Flag());
        EXPECT_EQ(document.refreshes, 1);
    }
}

// Measure 0 keeps the metal inside the entered outline, 2 outside it:
// probed halfway up across a flat side and across a rounded corner.
TEST(RoundedDuct, TheMeasureChoicePutsTheMetalOnItsSideOfTheOutline)
{
    struct Case {
        int measure;
        double metal;  // how far in from the entered outline the metal is probed
        double clear;
    };
    for (const Case& c : {Case{0, 1.0, -1.0}, Case{2, -1.0, 1.0}, Case{1, 0.5, 1.5}}) {
        SCOPED_TRACE(c.measure);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, duct_default_splits,
                                                  c.measure));
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_TRUE(duct_holds(p, SPAposition(150.0 - c.metal, 10, 75)));
        EXPECT_FALSE(duct_holds(p, SPAposition(150.0 - c.clear, 10, 75)));
        EXPECT_TRUE(duct_holds(p, SPAposition(-20, 100.0 - c.metal, 75)));
        const double diagonal = std::sqrt(0.5);
        const SPAposition centre(130, -80, 75);
        EXPECT_TRUE(duct_holds(p, centre + SPAvector(diagonal, -diagonal, 0) * (20.0 - c.metal)));
        EXPECT_FALSE(duct_holds(p, centre + SPAvector(diagonal, -diagonal, 0) * (20.0 - c.clear)));
    }
}

// Measure 2 moves the outer outline out by the thickness (vertical walls
// give the whole of it): the entered outline is the inside one.
TEST(RoundedDuct, TheInsideMeasureGrowsTheOutlineByTheWall)
{
    const pipes::RoundedDuctSizes s =
        pipes::rounded_duct_working_sizes(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, 2, false);
    EXPECT_DOUBLE_EQ(s.lb, 304.0);
    EXPECT_DOUBLE_EQ(s.wb, 204.0);
    EXPECT_DOUBLE_EQ(s.rb, 22.0);
    EXPECT_DOUBLE_EQ(s.rt, 22.0);
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, duct_no_splits, 2));
    const double expected = 150.0 * (rounded_rectangle_area(304, 204, 22) - rounded_rectangle_area(300, 200, 20));
    EXPECT_NEAR(duct_volume(document.pipes()[0]), expected, 1e-6 * expected);
}

// A tapered, displaced duct still unites into one body with its metal
// inside the outline at both ends' levels.
TEST(RoundedDuct, ATaperedDisplacedDuctBuilds)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectRecRec(400, 300, 40, 200, 150, 20, 30, -20, 250, 2, duct_all_splits, 0));
    const pipes::pipe* p = document.pipes()[0];
    EXPECT_GT(duct_volume(p), 0.0);
    ENTITY_LIST lumps;
    int count = 0;
    for (LUMP* l = p->get_Body()->lump(); l != nullptr; l = l->next())
        ++count;
    EXPECT_EQ(count, 1);
    // Near the base the +x wall stands just inside x = 200.
    EXPECT_TRUE(duct_holds(p, SPAposition(199.0, 0, 0.5)));
    EXPECT_FALSE(duct_holds(p, SPAposition(201.0, 0, 0.5)));
}

// The obround duct: two half-round ends and two flat sides.
TEST(RoundedDuct, TheFullRoundDuctHoldsItsObroundWall)
{
    const double outer = 200.0 * 100.0 + duct_pi * 50.0 * 50.0;
    const double inner = 200.0 * 96.0 + duct_pi * 48.0 * 48.0;
    const double expected = 150.0 * (outer - inner);
    for (const TransitionSplitFlags& splits : {duct_no_splits, duct_all_splits}) {
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectRecRecFullRound(300, 100, 50, 300, 100, 50, 0, 0, 150, 2, splits, 0));
        EXPECT_NEAR(duct_volume(document.pipes()[0]), expected, 1e-6 * expected);
        EXPECT_TRUE(duct_holds(document.pipes()[0], SPAposition(149, 0, 75)));
        EXPECT_FALSE(duct_holds(document.pipes()[0], SPAposition(151, 0, 75)));
    }
    EXPECT_TRUE(pipes::is_full_round_duct(300, 100, 50, 200, 60, 30));
    EXPECT_FALSE(pipes::is_full_round_duct(300, 100, 50, 200, 60, 20));
}

// After a measure correction the ends of the obround stay half circles:
// each radius is half its working width, though the walls' slopes add
// different amounts to the lengths and the widths.
TEST(RoundedDuct, TheFullRoundEndsStayHalfCirclesAfterTheMeasure)
{
    for (const int measure : {1, 2}) {
        const pipes::RoundedDuctSizes s =
            pipes::rounded_duct_working_sizes(300, 100, 50, 200, 60, 30, 40, 10, 150, 2, measure, true);
        EXPECT_GT(s.wb, 100.0);
        EXPECT_DOUBLE_EQ(s.rb, s.wb / 2.0);
        EXPECT_DOUBLE_EQ(s.rt, s.wt / 2.0);
        RecordingPipeDocument document;
        EXPECT_TRUE(pipes::CreatePipeObjectRecRecFullRound(300, 100, 50, 200, 60, 30, 40, 10, 150, 2, duct_all_splits,
                                                           measure));
    }
}

// Refused before anything is made: a corner radius that leaves no arc, one
// larger than half the side it rounds, one the wall grown inward would
// overrun, no thickness, a measure outside 0..2, or a view that does not
// show the model. The saved model is byte for byte as before.
TEST(RoundedDuct, RefusedOrFailedBuildsLeaveTheModelAsItWas)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, duct_default_splits, 0));
    ENTITY_LIST model;
    for (ENTITY* e : document.added)
        model.add(e);
    std::string before;
    ASSERT_TRUE(api_save_entity_list_to_text(model, before).ok());
    const int entities_before = live_entity_count();

    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 0, 300, 200, 20, 0, 0, 150, 2, duct_no_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 5e-9, 0, 0, 150, 2, duct_no_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 101, 300, 200, 20, 0, 0, 150, 2, duct_no_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 30, 20, 0, 0, 150, 2, duct_no_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRecFullRound(100, 300, 150, 100, 300, 150, 0, 0, 150, 2, duct_no_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 0, duct_no_splits, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, duct_no_splits, 3));
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 2, 300, 200, 20, 0, 0, 150, 2, duct_all_splits, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, duct_no_splits, 0));

    EXPECT_EQ(live_entity_count(), entities_before);
    EXPECT_EQ(document.added.size(), static_cast<std::size_t>(model.count()));
    std::string after;
    ASSERT_TRUE(api_save_entity_list_to_text(model, after).ok());
    EXPECT_EQ(after, before);
}

// A piece that cannot be made after the pipe was created fails the build
// with its reason, and the transaction takes everything back: the pipe,
// the pieces made before, and nothing reaches the document.
TEST(RoundedDuct, APieceThatCannotBeMadeTakesTheWholeBuildBack)
{
    RecordingPipeDocument document;
    const int before = live_entity_count();
    bool dimensions_added = false;
    const outcome built = pipes::run_transition_build(
        [] {
            pipes::TransitionPieces pieces(2.0, pipes::thicken_sides::against_normal);
            pipes::pipe* made = nullptr;
            EXPECT_TRUE(pipes::api_qvl_create_pipe(&made).ok());
            pieces.add_side(SPAposition(0, 0, 0), SPAposition(100, 0, 0), SPAposition(100, 0, 50),
                            SPAposition(0, 0, 50), true, SPAposition(50, 0, 50), SPAposition(50, 0, 0));
            pieces.add(nullptr);
            return made;
        },
        [&] { dimensions_added = true; });
    EXPECT_FALSE(built.ok());
    EXPECT_NE(built.message().find("could not be made"), std::string::npos) << built.message();
    EXPECT_FALSE(dimensions_added);
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
    EXPECT_EQ(document.refreshes, 0);
}

}  // namespace
