// The lip and cutout tool with the real Create Lip/Cutout dialog on plates
// that are no plain rectangle, and lips that overhang an end of their side.
// The plates, all made through Create Sketch (100 x 50 x 2) and reshaped:
// - the arc plate: its top side (100, 50)-(0, 50) bent inwards into an arc
//   of radius 60 (centre (50, 83.166), lowest point y = 23.166);
// - the rectangle itself;
// - the L: (0, 0), (100, 0), (100, 20), (40, 20), (40, 50), (0, 50);
// - the plates whose top bulges out into an arc of radius 50.01, or in to
//   radius 4000, bent as a user bends it.
// While the dialog is open, OK and the preview's colour tell whether OK
// builds. After OK the profile is the closed-form outline of the typed
// numbers, the plate one solid with the closed-form area, one step; a
// refusal changes nothing and is no step. One Undo then gives back the saved text (to 1e-9), the area and
// the volume.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "lip_cutout_dialog_driver.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "text_differences.h"

namespace {

using lip_dialog_test::distance_and_width;
using lip_dialog_test::Seen;
using lip_dialog_test::two_distances;
using lip_dialog_test::Typed;

constexpr double thickness = 2.0;
constexpr double arc_radius = 60.0;

double top_segment_area(double radius);

// The circular segment the inward arc takes off the rectangle: radius 60
// over the chord of 100.
double arc_segment_area() { return top_segment_area(arc_radius); }

SPAposition arc_centre() { return {50.0, 50.0 + std::sqrt(arc_radius * arc_radius - 50.0 * 50.0), 0.0}; }

// The circular segment an arc of the radius takes off (or adds to) the
// rectangle over its top side of 100.
double top_segment_area(double radius)
{
    const double angle = 2.0 * std::asin(50.0 / radius);
    return 0.5 * radius * radius * (angle - std::sin(angle));
}

enum class Plate { arc_top, rectangle, l_shape, convex_50_01_top, concave_4000_top };

double plate_area(Plate plate)
{
    switch (plate) {
    case Plate::arc_top:
        return 100.0 * 50.0 - arc_segment_area();
    case Plate::convex_50_01_top:
        return 100.0 * 50.0 + top_segment_area(50.01);
    case Plate::concave_4000_top:
        return 100.0 * 50.0 - top_segment_area(4000.0);
    case Plate::rectangle:
        return 100.0 * 50.0;
    case Plate::l_shape:
        return 100.0 * 20.0 + 40.0 * 30.0;
    }
    return 0.0;
}

struct XY {
    double x, y;
};

struct OutlineCase {
    const char* name;
    Plate plate;
    XY from, to;  // the side clicked, in profile order
    Typed typed;
    // The outline OK builds, from vertex 0; none where OK is refused.
    std::vector<XY> built;
    double added_area = 0.0;  // the lip's area, or minus the notch's
};

OutlineCase builds(const char* name, Plate plate, XY from, XY to, const Typed& typed, std::vector<XY> built,
                   double added_area)
{
    return {name, plate, from, to, typed, std::move(built), added_area};
}

OutlineCase refused(const char* name, Plate plate, XY from, XY to, const Typed& typed)
{
    return {name, plate, from, to, typed, {}, 0.0};
}

// A case is named by its name alone in failure messages.
void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.name; }

class LipCutoutOutlines : public ::testing::TestWithParam<OutlineCase>, protected lip_dialog_test::LipDialogDriver {
protected:
    void shape(Plate plate_shape)
    {
        ASSERT_NE(plate, nullptr);
        if (plate_shape == Plate::arc_top) {
            ASSERT_TRUE(api_run([&] {
                            EXPECT_TRUE(plate->set_Radius(2, arc_radius, false));
                            EXPECT_TRUE(plate->apply_to_Body());
                            EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                        }).ok());
            ASSERT_NEAR((plate->get_ArcCenter(2) - arc_centre()).len(), 0.0, 1e-9) << "the arc bends inwards";
        } else if (plate_shape == Plate::convex_50_01_top || plate_shape == Plate::concave_4000_top) {
            const bool convex = plate_shape == Plate::convex_50_01_top;
            ASSERT_TRUE(api_run([&] {
                            bend_side(2, convex ? 50.01 : 4000.0, convex);
                            EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                        }).ok());
        } else if (plate_shape == Plate::l_shape) {
            ASSERT_TRUE(api_run([&] { reshape_into_l(); }).ok());
            const XY l[] = {{0, 0}, {100, 0}, {100, 20}, {40, 20}, {40, 50}, {0, 50}};
            ASSERT_EQ(plate->get_VertexCount(), 6);
            for (int k = 0; k < 6; ++k)
                ASSERT_NEAR((plate->get_VertexPosition(k) - SPAposition(l[k].x, l[k].y, 0)).len(), 0.0, 1e-12);
        }
        harness.history()->clear_RedoList();
        ASSERT_NEAR(area(), plate_area(plate_shape), 1e-6);
    }

    double volume() const
    {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    }
    double area() const { return volume() / thickness; }
};

TEST_P(LipCutoutOutlines, OkBuildsTheOutlineThePreviewShowsAndOneUndoGivesThePlateBack)
{
    const OutlineCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(shape(c.plate));
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const lip_test::VisualOptionObjects materials;
    const std::string before = harness.model_text();
    const double area_before = area(), volume_before = volume();
    const int steps_before = harness.undo_markers();
    const bool builds = !c.built.empty();

    const Seen seen =
        type_into_the_dialog(side_edge(SPAposition(c.from.x, c.from.y, 0), SPAposition(c.to.x, c.to.y, 0)), c.typed);
    ASSERT_NO_FATAL_FAILURE(expect_seen_agrees(seen, builds));
    if (!builds) {
        EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
        EXPECT_EQ(harness.undo_markers(), steps_before) << "no step";
        EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout) << "the tool waits for another side";
        return;
    }

    EXPECT_EQ(harness.undo_markers(), steps_before + 1) << "one step";
    ASSERT_EQ(plate->get_VertexCount(), static_cast<int>(c.built.size()));
    for (int k = 0; k < plate->get_VertexCount(); ++k) {
        const XY want = c.built[static_cast<std::size_t>(k)];
        EXPECT_NEAR((plate->get_VertexPosition(k) - SPAposition(want.x, want.y, 0)).len(), 0.0, 1e-9)
            << "vertex " << k << " wanted at " << want.x << ", " << want.y;
    }
    const double wanted_area = plate_area(c.plate) + c.added_area;
    EXPECT_NEAR(area(), wanted_area, 1e-6);
    EXPECT_NEAR(volume(), wanted_area * thickness, 1e-6);
    lip_dialog_test::expect_one_valid_solid(plate);
    if (c.plate == Plate::arc_top) {
        // The arc is untouched: its ends and its centre stand where they did.
        int arcs = 0;
        for (int k = 0; k < plate->get_VertexCount(); ++k) {
            if (plate->get_Radius(k) == 0.0)
                continue;
            ++arcs;
            EXPECT_NEAR(plate->get_Radius(k), arc_radius, 1e-9);
            EXPECT_NEAR((plate->get_ArcCenter(k) - arc_centre()).len(), 0.0, 1e-9);
            EXPECT_NEAR((plate->get_VertexPosition(k) - SPAposition(100, 50, 0)).len(), 0.0, 1e-9);
            EXPECT_NEAR((plate->get_VertexPosition((k + 1) % plate->get_VertexCount()) - SPAposition(0, 50, 0)).len(),
                        0.0, 1e-9);
        }
        EXPECT_EQ(arcs, 1);
    }

    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    const std::string undone = harness.model_text();
    EXPECT_EQ(test_support::records_differing_beyond(undone, before, 1e-9), "");
    EXPECT_NEAR(area(), area_before, 1e-6);
    EXPECT_NEAR(volume(), volume_before, 1e-6);
}

constexpr XY bottom_start{0, 0}, bottom_end{100, 0};
constexpr XY right_start{100, 0}, right_end{100, 50};
constexpr XY left_start{0, 50}, left_end{0, 0};
constexpr XY top_start{100, 50}, top_end{0, 50};

// The arc plate, vertex 0 first: (0, 0), (100, 0), (100, 50), then the arc
// to (0, 50). The arc at x = 10 and x = 90 stands at y = 38.45, at x = 45
// and 55 at y = 23.37.
INSTANTIATE_TEST_SUITE_P(
    ArcPlate, LipCutoutOutlines,
    ::testing::Values(
        // The right side, (100, 0) up to the arc's end (100, 50).
        builds("RightWholeSideLip", Plate::arc_top, right_start, right_end, two_distances(false, "10", "0", "0"),
               {{0, 0}, {110, 0}, {110, 50}, {100, 50}, {0, 50}}, 500.0),
        builds("RightLipFlushWithTheArc", Plate::arc_top, right_start, right_end, two_distances(false, "10", "20", "0"),
               {{0, 0}, {100, 0}, {100, 20}, {110, 20}, {110, 50}, {100, 50}, {0, 50}}, 300.0),
        builds("RightLipFlushWithTheBottom", Plate::arc_top, right_start, right_end,
               two_distances(false, "10", "0", "20"), {{0, 0}, {110, 0}, {110, 30}, {100, 30}, {100, 50}, {0, 50}},
               300.0),
        refused("RightNotchFlushWithTheArc", Plate::arc_top, right_start, right_end,
                two_distances(true, "10", "20", "0")),
        builds("RightNotchBelowTheArc", Plate::arc_top, right_start, right_end, two_distances(true, "10", "10", "20"),
               {{0, 0}, {100, 0}, {100, 10}, {90, 10}, {90, 30}, {100, 30}, {100, 50}, {0, 50}}, -200.0),
        refused("RightNotchReachingIntoTheArc", Plate::arc_top, right_start, right_end,
                two_distances(true, "10", "10", "10")),
        // The bottom side, under the arc.
        builds("BottomNotchShallowerThanTheArc", Plate::arc_top, bottom_start, bottom_end,
               two_distances(true, "20", "25", "25"),
               {{0, 0}, {25, 0}, {25, 20}, {75, 20}, {75, 0}, {100, 0}, {100, 50}, {0, 50}}, -1000.0),
        refused("BottomNotchDeeperThanTheArc", Plate::arc_top, bottom_start, bottom_end,
                two_distances(true, "25", "25", "25")),
        builds("BottomNotchJustShortOfTheArcsLowestPoint", Plate::arc_top, bottom_start, bottom_end,
               two_distances(true, "23.16", "45", "45"),
               {{0, 0}, {45, 0}, {45, 23.16}, {55, 23.16}, {55, 0}, {100, 0}, {100, 50}, {0, 50}}, -231.6),
        refused("BottomNotchJustPastTheArcsLowestPoint", Plate::arc_top, bottom_start, bottom_end,
                two_distances(true, "23.17", "45", "45")),
        builds("BottomWholeSideCut", Plate::arc_top, bottom_start, bottom_end, two_distances(true, "20", "0", "0"),
               {{0, 20}, {100, 20}, {100, 50}, {0, 50}}, -2000.0),
        refused("BottomWholeSideCutIntoTheArc", Plate::arc_top, bottom_start, bottom_end,
                two_distances(true, "25", "0", "0")),
        // The left side, from the arc's end (0, 50) down.
        refused("LeftWholeSideCutAcrossTheArc", Plate::arc_top, left_start, left_end,
                two_distances(true, "60", "0", "0")),
        refused("LeftWholeSideCutNearlyThrough", Plate::arc_top, left_start, left_end,
                two_distances(true, "98.105", "0", "0")),
        builds("LeftWholeSideLip", Plate::arc_top, left_start, left_end, two_distances(false, "10", "0", "0"),
               {{-10, 0}, {100, 0}, {100, 50}, {0, 50}, {-10, 50}}, 500.0),
        builds("LeftLipFlushWithTheArc", Plate::arc_top, left_start, left_end, two_distances(false, "10", "0", "20"),
               {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {-10, 50}, {-10, 20}, {0, 20}}, 300.0),
        refused("LeftNotchFlushWithTheArc", Plate::arc_top, left_start, left_end, two_distances(true, "10", "0", "20")),
        builds("LeftNotchBelowTheArc", Plate::arc_top, left_start, left_end, two_distances(true, "10", "20", "10"),
               {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 30}, {10, 30}, {10, 10}, {0, 10}}, -200.0)),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

// A negative distance puts the lip past that end of its side: built where
// the outline stays one simple plate, refused while the dialog is open where
// it does not (a notch past a corner would cut through the side beyond it).
INSTANTIATE_TEST_SUITE_P(
    Overhanging, LipCutoutOutlines,
    ::testing::Values(
        builds("RectangleLipPastTheStart", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "-10", "30"),
               {{0, 0}, {-10, 0}, {-10, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}}, 800.0),
        builds("RectangleLipPastTheEnd", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "30", "-10"),
               {{0, 0}, {30, 0}, {30, -10}, {110, -10}, {110, 0}, {100, 0}, {100, 50}, {0, 50}}, 800.0),
        builds("RectangleLipPastBothEnds", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "-10", "-10"),
               {{0, 0}, {-10, 0}, {-10, -10}, {110, -10}, {110, 0}, {100, 0}, {100, 50}, {0, 50}}, 1200.0),
        builds("RectangleWidthReachingPastTheEnd", Plate::rectangle, bottom_start, bottom_end,
               distance_and_width(false, false, "10", "20", "90"),
               {{0, 0}, {20, 0}, {20, -10}, {110, -10}, {110, 0}, {100, 0}, {100, 50}, {0, 50}}, 900.0),
        refused("RectangleNotchPastTheStart", Plate::rectangle, bottom_start, bottom_end,
                two_distances(true, "10", "-10", "30")),
        refused("RectangleNotchPastTheEnd", Plate::rectangle, bottom_start, bottom_end,
                two_distances(true, "10", "30", "-10")),
        builds("LShapeLipPastTheInnerSidesStart", Plate::l_shape, XY{100, 20}, XY{40, 20},
               two_distances(false, "10", "-10", "20"),
               {{0, 0}, {100, 0}, {100, 20}, {110, 20}, {110, 30}, {60, 30}, {60, 20}, {40, 20}, {40, 50}, {0, 50}},
               500.0),
        refused("LShapeLipPastTheInnerSidesEndIntoThePlate", Plate::l_shape, XY{100, 20}, XY{40, 20},
                two_distances(false, "10", "20", "-10")),
        builds("LShapeLipPastTheBottomsEnd", Plate::l_shape, bottom_start, bottom_end,
               two_distances(false, "10", "30", "-10"),
               {{0, 0}, {30, 0}, {30, -10}, {110, -10}, {110, 0}, {100, 0}, {100, 20}, {40, 20}, {40, 50}, {0, 50}},
               800.0),
        refused("LShapeNotchPastTheBottomsStart", Plate::l_shape, bottom_start, bottom_end,
                two_distances(true, "10", "-10", "30")),
        builds("LShapeLipPastBothEndsOfTheShortSide", Plate::l_shape, XY{100, 0}, XY{100, 20},
               two_distances(false, "10", "-5", "-5"),
               {{0, 0}, {100, 0}, {100, -5}, {110, -5}, {110, 25}, {100, 25}, {100, 20}, {40, 20}, {40, 50}, {0, 50}},
               300.0)),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

// Values within a micrometre (the kernel's tolerance) of a corner, of a
// whole side or of nothing: a lip's end within it of the side's end is
// flush with it and builds as the flush lip does; a lip that would leave a
// corner within it of another, a width or length no longer than it, is
// refused while the dialog is open, so that OK never brings a message and
// a change that would leave the plate as it was is never a step. The
// rectangle, vertex 0 first: (0, 0), (100, 0), (100, 50), (0, 50); the
// plates whose top bulges out to radius 50.01 or in to radius 4000.
INSTANTIATE_TEST_SUITE_P(
    WithinAMicrometre, LipCutoutOutlines,
    ::testing::Values(
        // A lip a micrometre wide at a corner: its far side would stand on
        // the corner.
        refused("LeftLipAMicrometreWideAtTheCorner", Plate::rectangle, left_start, left_end,
                two_distances(false, "5", "49.999999", "-0.000001")),
        refused("RightLipAMicrometreWideAtTheCorner", Plate::rectangle, right_start, right_end,
                two_distances(false, "5", "-0.000001", "49.999999")),
        refused("BottomLipAMicrometreWideAtTheCorner", Plate::rectangle, bottom_start, bottom_end,
                two_distances(false, "5", "99.999999", "-0.000001")),
        refused("LShapeSide3LipStartingAMicrometreFromItsEnd", Plate::l_shape, XY{40, 20}, XY{40, 50},
                distance_and_width(true, false, "-0.000002", "29.999999", "31")),
        refused("ConvexArcPlateLipStartingAMicrometreFromTheCorner", Plate::convex_50_01_top, left_start, left_end,
                distance_and_width(false, false, "26.421", "49.999999", "50")),
        // A micrometre deep: the plate would stay as it was.
        refused("TopCutAMicrometreDeepAcrossTheWholeSide", Plate::rectangle, top_start, top_end,
                distance_and_width(true, false, "0.000001", "0", "100.000000001")),
        refused("LipAMicrometreLong", Plate::rectangle, bottom_start, bottom_end,
                two_distances(false, "0.000001", "20", "20")),
        // A cut as deep as the plate to a micrometre, or leaving an arc a
        // micrometre long.
        refused("BottomCutToAMicrometreOfTheTop", Plate::rectangle, bottom_start, bottom_end,
                two_distances(true, "49.999999", "0", "0")),
        refused("NotchLeavingAnArcAMicrometreLong", Plate::concave_4000_top, right_start, right_end,
                two_distances(true, "99.999999", "20", "0")),
        refused("NotchReachingAMicrometrePastTheArc", Plate::concave_4000_top, right_start, right_end,
                two_distances(true, "100.000001", "20", "0")),
        // A distance a micrometre past the side's end.
        refused("DistancePastTheSidesEnd", Plate::rectangle, bottom_start, bottom_end,
                distance_and_width(false, false, "10", "100.000001", "10")),
        // Two micrometres from the corner: a corner of its own, beside it.
        builds("LipTwoMicrometresFromTheStart", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "0.000002", "30"),
               {{0, 0}, {0.000002, 0}, {0.000002, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}},
               10.0 * (70.0 - 0.000002)),
        builds("LipTwoMicrometresWideAtTheCorner", Plate::rectangle, left_start, left_end,
               two_distances(false, "5", "49.999998", "-0.000001"),
               {{-5, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0.000002}, {-5, 0.000002}}, 5.0 * 0.000002),
        // Within a micrometre of an end, or of the whole side: flush.
        builds("LipAMicrometrePastTheStartIsFlush", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "-0.000001", "30"),
               {{0, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}}, 700.0),
        builds("LipAMicrometreShortOfTheStartIsFlush", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "0.000001", "30"),
               {{0, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {0, 50}}, 700.0),
        builds("WidthAMicrometrePastTheEndIsFlush", Plate::rectangle, bottom_start, bottom_end,
               distance_and_width(false, false, "10", "20", "80.000001"),
               {{0, 0}, {20, 0}, {20, -10}, {100, -10}, {100, 50}, {0, 50}}, 800.0),
        builds("WidthAMicrometreShortOfTheEndIsFlush", Plate::rectangle, bottom_start, bottom_end,
               distance_and_width(false, false, "10", "20", "79.999999"),
               {{0, 0}, {20, 0}, {20, -10}, {100, -10}, {100, 50}, {0, 50}}, 800.0),
        builds("WidthWithinAMicrometreOfTheWholeSide", Plate::rectangle, bottom_start, bottom_end,
               two_distances(false, "10", "0.0000005", "0.0000005"), {{0, -10}, {100, -10}, {100, 50}, {0, 50}},
               1000.0),
        builds("CutWithinAMicrometreOfTheWholeSide", Plate::rectangle, top_start, top_end,
               distance_and_width(true, false, "10", "0", "100.000000001"), {{0, 0}, {100, 0}, {100, 40}, {0, 40}},
               -1000.0)),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

}  // namespace
