// The lip and cutout tool with the real Create Lip/Cutout dialog, typed into
// key by key as a user types, on the bottom side (0, 0)-(100, 0) of the
// 100 x 50 x 2 plate made through Create Sketch. While the dialog is open
// the preview's colour and the OK button tell the same: the widgets' colour
// and OK on exactly for what OK then builds, the highlight colour and OK off
// for everything else. "Distance + Width" whose width reaches an end of the
// side builds the outline "2 Distances" builds for the same lip.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lip_cutout_dialog_driver.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "tools/flange_creation.h"

namespace {

using lip_dialog_test::distance_and_width;
using lip_dialog_test::same_vertices;
using lip_dialog_test::Seen;
using lip_dialog_test::two_distances;
using lip_dialog_test::Typed;

struct DialogCase {
    const char* name;
    Typed typed;
    bool builds;
    // For what builds by width: the same lip typed as "2 Distances", which
    // must build the same outline.
    std::optional<Typed> twin;
    bool flange_on_the_side = false;
};

DialogCase builds(const char* name, const Typed& typed, const Typed& twin) { return {name, typed, true, twin, false}; }

DialogCase builds_on_a_flange(const char* name, const Typed& typed) { return {name, typed, true, std::nullopt, true}; }

DialogCase refused(const char* name, const Typed& typed, bool flange_on_the_side = false)
{
    return {name, typed, false, std::nullopt, flange_on_the_side};
}

class LipCutoutToolWithTheDialog : public ::testing::TestWithParam<DialogCase>,
                                   protected lip_dialog_test::LipDialogDriver {
protected:
    // A flange of 20 along the whole bottom side, aligned "Zero": no relief
    // sets the side back, so the side is still the profile's side from
    // vertex 0 to 1, and the bend stands on all of it.
    void build_a_flange_on_the_bottom_side()
    {
        EDGE* bottom = side_edge(SPAposition(0, 0, 0), SPAposition(100, 0, 0));
        ASSERT_NE(bottom, nullptr);
        flange_creation::Request request;
        ASSERT_TRUE(flange_creation::request_edge(bottom, request));
        request.align_method = flange_creation::align_zero;
        request.flat_length = 20.0;
        const flange_creation::Result flange = flange_creation::apply(request);
        ASSERT_TRUE(flange.ok) << flange.why;
    }

    // The tool on the bottom side (0, 0)-(100, 0).
    Seen type_into_the_dialog(const Typed& typed)
    {
        return LipDialogDriver::type_into_the_dialog(side_edge(SPAposition(0, 0, 0), SPAposition(100, 0, 0)), typed);
    }
};

TEST_P(LipCutoutToolWithTheDialog, ThePreviewAndOkAgreeWithWhatOkBuilds)
{
    const DialogCase& c = GetParam();
    ASSERT_NE(plate, nullptr);
    if (c.flange_on_the_side) {
        ASSERT_NO_FATAL_FAILURE(build_a_flange_on_the_bottom_side());
    }
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const lip_test::VisualOptionObjects materials;
    const rgb_color widgets = lip_test::as_rgb(COptionsHolder::GetGeneral().GetWidgetsColor());
    const rgb_color refusing = lip_test::as_rgb(COptionsHolder::GetGeneral().GetHighlightColor());
    ASSERT_FALSE(widgets == refusing);
    const std::string before = harness.model_text();
    const std::vector<SPAposition> outline_before = outline();

    const Seen seen = type_into_the_dialog(c.typed);
    ASSERT_TRUE(seen.came) << "the dialog did not come";
    EXPECT_EQ(seen.ok_enabled, c.builds) << "OK";
    ASSERT_TRUE(seen.colour.has_value()) << "the preview is drawn, in one colour";
    EXPECT_TRUE(*seen.colour == (c.builds ? widgets : refusing)) << "the preview's colour";
    EXPECT_EQ(seen.accepted, c.builds);
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{}) << "no message for what OK offers";
    if (!c.builds) {
        EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
        EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout) << "the tool waits for another side";
        return;
    }
    const std::vector<SPAposition> built = outline();
    EXPECT_FALSE(same_vertices(built, outline_before)) << "the outline changed";
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none) << "OK ends the tool";
    if (!c.twin)
        return;
    ASSERT_TRUE(harness.undo());
    ASSERT_EQ(outline().size(), outline_before.size());
    const Seen twin = type_into_the_dialog(*c.twin);
    ASSERT_TRUE(twin.accepted) << "\"2 Distances\" builds it";
    EXPECT_TRUE(same_vertices(outline(), built)) << "the outline \"2 Distances\" builds";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LipCutoutToolWithTheDialog,
    ::testing::Values(
        // A width reaching an end of the side: flush with it, built as
        // "2 Distances" builds it.
        builds("DistanceAndWidthFlushWithTheEnd", distance_and_width(false, false, "10", "40", "60"),
               two_distances(false, "10", "40", "0")),
        builds("WidthFromTheEndFlushWithTheStart", distance_and_width(false, true, "10", "40", "60"),
               two_distances(false, "10", "0", "40")),
        builds("ThirdsFlushWithTheEnd", distance_and_width(false, false, "10", "33.3", "66.7"),
               two_distances(false, "10", "33.3", "0")),
        builds("ThirdsFromTheEndFlushWithTheStart", distance_and_width(false, true, "10", "33.3", "66.7"),
               two_distances(false, "10", "0", "33.3")),
        builds("CutoutDistanceAndWidthFlushWithTheEnd", distance_and_width(true, false, "10", "40", "60"),
               two_distances(true, "10", "40", "0")),
        builds("CutoutWidthFromTheEndFlushWithTheStart", distance_and_width(true, true, "10", "33.3", "66.7"),
               two_distances(true, "10", "0", "33.3")),
        // A notch that reaches the plate's far side, or runs through it.
        refused("CutoutAsDeepAsThePlate", two_distances(true, "50", "20", "30")),
        refused("CutoutDeeperThanThePlate", two_distances(true, "60", "20", "30")),
        refused("WholeSideCutAsDeepAsThePlate", two_distances(true, "50", "0", "0")),
        refused("WholeSideCutDeeperThanThePlate", two_distances(true, "60", "0", "0")),
        // A field whose text the dialog takes for no number.
        refused("Letters", two_distances(false, "10", "20", "abc")),
        refused("ANumberFollowedByALetter", two_distances(false, "10", "20", "30x")),
        refused("Nothing", two_distances(false, "10", "20", "")),
        refused("ASeparatorLast", two_distances(false, "5.", "20", "30")),
        refused("AnExponent", two_distances(false, "10", "1e1", "30")),
        // The side a flange stands on takes no vertex; moved whole, the
        // flange goes with it.
        refused("LipOnASideCarryingAFlange", two_distances(false, "10", "20", "30"), true),
        refused("CutoutOnASideCarryingAFlange", distance_and_width(true, false, "10", "40", "60"), true),
        builds_on_a_flange("WholeSideLipOnASideCarryingAFlange", two_distances(false, "10", "0", "0"))),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
