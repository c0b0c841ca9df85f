#include "pipe_test_document.h"
#include "pipes/rectangular_transition_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using pipes::TransitionSplitFlags;
using pipes_test::RecordingPipeDocument;

// Corners 0 and 2 sharp (their flags set), 1 and 3 rounded, no wall split.
const TransitionSplitFlags no09_defaults{true, false, false, false, true, false, false, false};
const TransitionSplitFlags no09_all_rounded{};
const TransitionSplitFlags no09_all_rounded_walls_split{false, true, false, true, false, true, false, true};

double no09_volume(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

bool no09_holds(const pipes::pipe* p, const SPAposition& at)
{
    point_containment where = point_unknown;
    EXPECT_TRUE(api_point_in_body(at, p->get_Body(), where).ok());
    return where == point_inside;
}

// The straight duct of inside 200 x 200, every corner rounded with R 5 on
// the inside and R + t outside, holds H times the area between the two
// rounded squares; split walls leave only a 2e-5 slit.
TEST(RectangleDuct, AStraightDuctWithRoundedCornersHoldsItsWall)
{
    const double t = 2.0;
    const double r = 5.0;
    const double expected = 150.0 * ((200 + 2 * t) * (200 + 2 * t) - (4 - std::numbers::pi) * (r + t) * (r + t) -
                                     200.0 * 200.0 + (4 - std::numbers::pi) * r * r);
    EXPECT_NEAR(expected, 239309.73, 0.005);
    for (const TransitionSplitFlags& splits : {no09_all_rounded, no09_all_rounded_walls_split}) {
        RecordingPipeDocument document;
        const outcome built = pipes::build_pipe_object_09(200, 200, r, 200, 200, 0, 0, 150, t, splits, 2);
        ASSERT_TRUE(built.ok()) << built.message() << " #" << built.error_number();
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_NEAR(no09_volume(p), expected, 1e-6 * expected);
        EXPECT_EQ(p->get_ThickenSide(), pipes::thicken_sides::along_normal);
        EXPECT_EQ(p->get_Thickness(), t);
        int lumps = 0;
        for (LUMP* l = p->get_Body()->lump(); l != nullptr; l = l->next())
            ++lumps;
        // Each slit parts the ring: four split walls give four pieces.
        EXPECT_EQ(lumps, splits[1] ? 4 : 1);
        if (lumps == 1) {
            // The metal lies outside the entered inside square.
            EXPECT_TRUE(no09_holds(p, SPAposition(101, 30, 75)));
            EXPECT_FALSE(no09_holds(p, SPAposition(99, 30, 75)));
            EXPECT_FALSE(no09_holds(p, SPAposition(103, 30, 75)));
        }
    }
}

// The dialog's defaults (measure 0: the entered sizes are outside ones):
// the sharp corners close, the walls meeting square outside, so the metal
// fills the sharp corner right up to the entered outline; the rounded
// corners keep their outside radius.
TEST(RectangleDuct, TheDefaultsCloseTheSharpCornersAndRoundTheOthers)
{
    RecordingPipeDocument document;
    const outcome built = pipes::build_pipe_object_09(200, 200, 5, 100, 100, 0, 0, 150, 2, no09_defaults, 0);
    ASSERT_TRUE(built.ok()) << built.message() << " #" << built.error_number();
    const pipes::pipe* p = document.pipes()[0];
    // Halfway up the sloped walls the sheet (the inside) stands at 73.1
    // from the axis and the outside at 75.2. Corner 0 is sharp: the walls
    // meet square outside, so metal fills the corner beyond both sheets.
    EXPECT_TRUE(no09_holds(p, SPAposition(74.5, -74.5, 75)));
    EXPECT_TRUE(no09_holds(p, SPAposition(74.5, -40, 75)));
    EXPECT_FALSE(no09_holds(p, SPAposition(72.5, -40, 75)));
    // Corner 1 is rounded, 5 outside about a centre 6.2 from that point.
    EXPECT_FALSE(no09_holds(p, SPAposition(74.5, 74.5, 75)));
    ENTITY_LIST lumps;
    int count = 0;
    for (LUMP* l = p->get_Body()->lump(); l != nullptr; l = l->next())
        ++count;
    EXPECT_EQ(count, 1);
    EXPECT_GT(no09_volume(p), 0.0);
}

// No thickness (the dialog lets 0 through): the pipe holds the sheet and
// records 0, split walls and all.
TEST(RectangleDuct, NoThicknessKeepsTheSheet)
{
    for (const TransitionSplitFlags& splits : {no09_defaults, no09_all_rounded_walls_split}) {
        RecordingPipeDocument document;
        const outcome built = pipes::build_pipe_object_09(200, 200, 5, 100, 100, 0, 0, 150, 0, splits, 0);
        ASSERT_TRUE(built.ok()) << built.message();
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_EQ(p->get_Thickness(), 0.0);
        EXPECT_EQ(no09_volume(p), 0.0);
    }
}

// A blend that does not fit fails the build with the kernel's reason and
// leaves the model as it was; so do refused sizes.
TEST(RectangleDuct, AFailedOrRefusedBuildSaysWhyAndLeavesTheModel)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject09(200, 200, 5, 100, 100, 0, 0, 150, 2, no09_defaults, 0));
    ENTITY_LIST model;
    for (ENTITY* e : document.added)
        model.add(e);
    std::string before;
    ASSERT_TRUE(api_save_entity_list_to_text(model, before).ok());
    const int entities_before = live_entity_count();

    // Radius 2 with measure 0 leaves no inside radius.
    const outcome no_radius = pipes::build_pipe_object_09(200, 200, 2, 100, 100, 0, 0, 150, 2, no09_defaults, 0);
    EXPECT_FALSE(no_radius.ok());
    // Larger than half the narrowest side.
    EXPECT_FALSE(pipes::CreatePipeObject09(200, 200, 60, 100, 100, 0, 0, 150, 2, no09_defaults, 2));
    EXPECT_FALSE(pipes::CreatePipeObject09(200, 200, 5, 100, 100, 0, 0, 150, -1, no09_defaults, 0));
    EXPECT_FALSE(pipes::CreatePipeObject09(200, 200, 5, 100, 100, 0, 0, 0, 2, no09_defaults, 0));
    // A blend the kernel cannot fit: walls so flat that a radius of half
    // the top's side no longer fits between their corners.
    const outcome blend = pipes::build_pipe_object_09(200, 200, 40, 80, 80, 0, 0, 1, 2, no09_all_rounded, 2);
    EXPECT_FALSE(blend.ok());
    EXPECT_EQ(blend.message().rfind("API failed: blend failed", 0), 0u) << blend.message();

    EXPECT_EQ(live_entity_count(), entities_before);
    EXPECT_EQ(document.added.size(), static_cast<std::size_t>(model.count()));
    std::string after;
    ASSERT_TRUE(api_save_entity_list_to_text(model, after).ok());
    EXPECT_EQ(after, before);
}

// The builder the dialog calls shows a kernel failure's own text in an
// "ACIS Error" box; refused sizes are the dialog's to report.
TEST(RectangleDuct, AKernelFailureShowsTheKernelsTextAndARefusalNothing)
{
    RecordingPipeDocument document;
    services::ScopedMessageRecorder messages;
    EXPECT_FALSE(pipes::CreatePipeObject09(200, 200, 5, 100, 100, 0, 0, 150, -1, no09_defaults, 0));
    EXPECT_TRUE(messages.recorder().message_boxes().empty());
    EXPECT_FALSE(pipes::CreatePipeObject09(200, 200, 40, 80, 80, 0, 0, 1, 2, no09_all_rounded, 2));
    const auto boxes = messages.recorder().message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ACIS Error");
    EXPECT_EQ(boxes[0].icon, services::MessageIcon::error);
    EXPECT_EQ(boxes[0].text.rfind("API failed: blend failed", 0), 0u) << boxes[0].text;
}

}  // namespace
