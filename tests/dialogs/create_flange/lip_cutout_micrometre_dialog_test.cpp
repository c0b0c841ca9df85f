// Values within a micrometre (the kernel's tolerance) of a corner, of a
// whole side or of nothing, typed into the real Create Lip/Cutout dialog:
// the preview, OK and what OK does agree. A lip's end within the tolerance
// of the side's end is flush with it and builds as the flush lip does; a
// lip that would leave a corner within the tolerance of another, a width or
// length of no more than the tolerance, is refused while the dialog is
// open (OK off, the preview in the refusing colour), so that OK never
// brings a message, and a change that would leave the plate as it was is
// never built as a step.
//
// The plates, made through Create Sketch (100 x 50 x 2): the rectangle; the
// L (0, 0), (100, 0), (100, 20), (40, 20), (40, 50), (0, 50); the plate
// whose top bulges out into an arc of radius 50.01; the plate whose top is
// bent in to radius 4000.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "lip_cutout_dialog_driver.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/bb/api_block.h"
#include "text_differences.h"

namespace {

using lip_dialog_test::distance_and_width;
using lip_dialog_test::two_distances;
using lip_dialog_test::Typed;

enum class MicrometrePlate { rectangle, l_shape, convex_50_01, concave_4000 };

struct MicrometreXY {
    double x, y;
};

struct MicrometreCase {
    const char* name;
    MicrometrePlate plate;
    MicrometreXY from, to;  // the side clicked, in profile order
    Typed typed;
    // The straight outline OK builds, from vertex 0; none where OK is
    // refused.
    std::vector<MicrometreXY> built;
    double added_area = 0.0;
};

MicrometreCase flush(const char* name, MicrometrePlate plate, MicrometreXY from, MicrometreXY to, const Typed& typed,
                     std::vector<MicrometreXY> built, double added_area)
{
    return {name, plate, from, to, typed, std::move(built), added_area};
}

MicrometreCase refused_at_once(const char* name, MicrometrePlate plate, MicrometreXY from, MicrometreXY to,
                               const Typed& typed)
{
    return {name, plate, from, to, typed, {}, 0.0};
}

// A case is named by its name alone in failure messages.
void PrintTo(const MicrometreCase& c, std::ostream* out) { *out << c.name; }

class LipCutoutMicrometres : public ::testing::TestWithParam<MicrometreCase>,
                             protected lip_dialog_test::LipDialogDriver {
protected:
    void shape(MicrometrePlate shape)
    {
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(api_run([&] {
                        if (shape == MicrometrePlate::l_shape)
                            reshape_into_l();
                        else if (shape == MicrometrePlate::convex_50_01)
                            bend_side(2, 50.01, true);
                        else if (shape == MicrometrePlate::concave_4000)
                            bend_side(2, 4000.0, false);
                        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
    }
};

TEST_P(LipCutoutMicrometres, ThePreviewOkAndTheResultAgree)
{
    const MicrometreCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(shape(c.plate));
    const lip_test::VisualOptionObjects materials;
    const rgb_color widgets = lip_test::as_rgb(COptionsHolder::GetGeneral().GetWidgetsColor());
    const rgb_color refusing = lip_test::as_rgb(COptionsHolder::GetGeneral().GetHighlightColor());
    const std::string before = harness.model_text();
    const double area_before = lip_test::plate_area(plate);
    const int steps_before = harness.undo_markers();
    const bool builds = !c.built.empty();

    const lip_dialog_test::Seen seen = type_into_the_dialog(
        side_edge(SPAposition(c.from.x, c.from.y, 0), SPAposition(c.to.x, c.to.y, 0)), c.typed);
    ASSERT_TRUE(seen.came) << "the dialog did not come";
    EXPECT_EQ(seen.ok_enabled, builds) << "OK";
    ASSERT_TRUE(seen.colour.has_value()) << "the preview is drawn, in one colour";
    EXPECT_TRUE(*seen.colour == (builds ? widgets : refusing)) << "the preview's colour";
    EXPECT_EQ(seen.accepted, builds) << "OK closes the dialog when it is on";
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{}) << "no message";
    if (!builds) {
        EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
        EXPECT_EQ(harness.undo_markers(), steps_before) << "no step";
        return;
    }
    ASSERT_EQ(plate->get_VertexCount(), static_cast<int>(c.built.size()));
    for (int k = 0; k < plate->get_VertexCount(); ++k) {
        const MicrometreXY want = c.built[static_cast<std::size_t>(k)];
        EXPECT_NEAR((plate->get_VertexPosition(k) - SPAposition(want.x, want.y, 0)).len(), 0.0, 1e-9)
            << "vertex " << k << " wanted at " << want.x << ", " << want.y;
    }
    EXPECT_NEAR(lip_test::plate_area(plate), area_before + c.added_area, 1e-6);
    lip_dialog_test::expect_one_valid_solid(plate);
    EXPECT_EQ(harness.undo_markers(), steps_before + 1) << "one step";
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9), "");
}

constexpr MicrometreXY bottom_from{0, 0}, bottom_to{100, 0};
constexpr MicrometreXY right_from{100, 0}, right_to{100, 50};
constexpr MicrometreXY top_from{100, 50}, top_to{0, 50};
constexpr MicrometreXY left_from{0, 50}, left_to{0, 0};

// The rectangle, vertex 0 first: (0, 0), (100, 0), (100, 50), (0, 50).
INSTANTIATE_TEST_SUITE_P(
    WithinAMicrometre, LipCutoutMicrometres,
    ::testing::Values(
        // A lip a micrometre wide at a corner: its far side would stand on
        // the corner.
        refused_at_once("LeftLipAMicrometreWideAtTheCorner", MicrometrePlate::rectangle, left_from, left_to,
                        two_distances(false, "5", "49.999999", "-0.000001")),
        refused_at_once("RightLipAMicrometreWideAtTheCorner", MicrometrePlate::rectangle, right_from, right_to,
                        two_distances(false, "5", "-0.000001", "49.999999")),
        refused_at_once("BottomLipAMicrometreWideAtTheCorner", MicrometrePlate::rectangle, bottom_from, bottom_to,
                        two_distances(false, "5", "99.999999", "-0.000001")),
        refused_at_once("LShapeSide3LipStartingAMicrometreFromItsEnd", MicrometrePlate::l_shape, MicrometreXY{40, 20},
                        MicrometreXY{40, 50}, distance_and_width(true, false, "-0.000002", "29.999999", "31")),
        refused_at_once("ConvexArcPlateLipStartingAMicrometreFromTheCorner", MicrometrePlate::convex_50_01, left_from,
                        left_to, distance_and_width(false, false, "26.421", "49.999999", "50")),
        // A micrometre deep: the plate would stay as it was.
        refused_at_once("TopCutAMicrometreDeepAcrossTheWholeSide", MicrometrePlate::rectangle, top_from, top_to,
                        distance_and_width(true, false, "0.000001", "0", "100.000000001")),
        refused_at_once("LipAMicrometreLong", MicrometrePlate::rectangle, bottom_from, bottom_to,
                        two_distances(false, "0.000001", "20", "20")),
        // A cut as deep as the plate to a micrometre, or leaving an arc a
        // micrometre long.
        refused_at_once("BottomCutToAMicrometreOfTheTop", MicrometrePlate::rectangle, bottom_from, bottom_to,
                        two_distances(true, "49.999999", "0", "0")),
        refused_at_once("NotchLeavingAnArcAMicrometreLong", MicrometrePlate::concave_4000, right_from, right_to,
                        two_distances(true, "99.999999", "20", "0")),
        refused_at_once("NotchReachingAMicrometrePastTheArc", MicrometrePlate::concave_4000, right_from, right_to,
                        two_distances(true, "100.000001", "20", "0")),
        // A distance a micrometre past the side's end.
        refused_at_once("DistancePastTheSidesEnd", MicrometrePlate::rectangle, bottom_from, bottom_to,
                        distance_and_width(false, false, "10", "100.000001", "10")),
        // Two micrometres from the corner: a corner of its own, beside it.
        flush("LipTwoMicrometresFromTheStart", MicrometrePlate::rectangle, bottom_from, bottom_to,
              two_distances(false, "10", "0.000002", "30"),
              {{0, 0}, {0.000002, 0}, {0.000002, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}},
              10.0 * (70.0 - 0.000002)),
        flush("LipTwoMicrometresWideAtTheCorner", MicrometrePlate::rectangle, left_from, left_to,
              two_distances(false, "5", "49.999998", "-0.000001"),
              {{-5, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0.000002}, {-5, 0.000002}}, 5.0 * 0.000002),
        // Within a micrometre of an end, or of the whole side: flush.
        flush("LipAMicrometrePastTheStartIsFlush", MicrometrePlate::rectangle, bottom_from, bottom_to,
              two_distances(false, "10", "-0.000001", "30"),
              {{0, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}}, 700.0),
        flush("LipAMicrometreShortOfTheStartIsFlush", MicrometrePlate::rectangle, bottom_from, bottom_to,
              two_distances(false, "10", "0.000001", "30"),
              {{0, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}}, 700.0),
        flush("WidthAMicrometrePastTheEndIsFlush", MicrometrePlate::rectangle, bottom_from, bottom_to,
              distance_and_width(false, false, "10", "20", "80.000001"),
              {{0, 0}, {20, 0}, {20, -10}, {100, -10}, {100, 50}, {0, 50}}, 800.0),
        flush("WidthAMicrometreShortOfTheEndIsFlush", MicrometrePlate::rectangle, bottom_from, bottom_to,
              distance_and_width(false, false, "10", "20", "79.999999"),
              {{0, 0}, {20, 0}, {20, -10}, {100, -10}, {100, 50}, {0, 50}}, 800.0),
        flush("WidthWithinAMicrometreOfTheWholeSide", MicrometrePlate::rectangle, bottom_from, bottom_to,
              two_distances(false, "10", "0.0000005", "0.0000005"), {{0, -10}, {100, -10}, {100, 50}, {0, 50}},
              1000.0),
        flush("CutWithinAMicrometreOfTheWholeSide", MicrometrePlate::rectangle, top_from, top_to,
              distance_and_width(true, false, "10", "0", "100.000000001"), {{0, 0}, {100, 0}, {100, 40}, {0, 40}},
              -1000.0)),
    [](const ::testing::TestParamInfo<MicrometreCase>& info) { return std::string(info.param.name); });

}  // namespace
