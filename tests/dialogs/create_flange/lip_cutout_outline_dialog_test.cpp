// The lip and cutout tool with the real Create Lip/Cutout dialog on plates
// that are no plain rectangle, and lips that overhang an end of their side.
// The plates, all made through Create Sketch (100 x 50 x 2) and reshaped:
// - the arc plate: its top side (100, 50)-(0, 50) bent inwards into an arc
//   of radius 60 (centre (50, 83.166), lowest point y = 23.166);
// - the rectangle itself;
// - the L: (0, 0), (100, 0), (100, 20), (40, 20), (40, 50), (0, 50).
// While the dialog is open, OK and the preview's colour tell whether OK
// builds. After OK the profile is the closed-form outline of the typed
// numbers, the plate one solid with the closed-form area; a refusal changes
// nothing. One Undo then gives back the saved text (to 1e-9), the area and
// the volume.

#include <gtest/gtest.h>

#include <cmath>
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

// The circular segment the inward arc takes off the rectangle: radius 60
// over the chord of 100.
double arc_segment_area()
{
    const double angle = 2.0 * std::asin(50.0 / arc_radius);
    return 0.5 * arc_radius * arc_radius * (angle - std::sin(angle));
}

SPAposition arc_centre() { return {50.0, 50.0 + std::sqrt(arc_radius * arc_radius - 50.0 * 50.0), 0.0}; }

enum class Plate { arc_top, rectangle, l_shape };

double plate_area(Plate plate)
{
    switch (plate) {
    case Plate::arc_top:
        return 100.0 * 50.0 - arc_segment_area();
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
    const rgb_color widgets = lip_test::as_rgb(COptionsHolder::GetGeneral().GetWidgetsColor());
    const rgb_color refusing = lip_test::as_rgb(COptionsHolder::GetGeneral().GetHighlightColor());
    const std::string before = harness.model_text();
    const double area_before = area(), volume_before = volume();
    const bool builds = !c.built.empty();

    const Seen seen = type_into_the_dialog(
        side_edge(SPAposition(c.from.x, c.from.y, 0), SPAposition(c.to.x, c.to.y, 0)), c.typed);
    ASSERT_TRUE(seen.came) << "the dialog did not come";
    EXPECT_EQ(seen.ok_enabled, builds) << "OK";
    ASSERT_TRUE(seen.colour.has_value()) << "the preview is drawn, in one colour";
    EXPECT_TRUE(*seen.colour == (builds ? widgets : refusing)) << "the preview's colour";
    EXPECT_EQ(seen.accepted, builds);
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{}) << "no message";
    if (!builds) {
        EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
        EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout) << "the tool waits for another side";
        return;
    }

    ASSERT_EQ(plate->get_VertexCount(), static_cast<int>(c.built.size()));
    for (int k = 0; k < plate->get_VertexCount(); ++k) {
        const XY want = c.built[static_cast<std::size_t>(k)];
        EXPECT_NEAR((plate->get_VertexPosition(k) - SPAposition(want.x, want.y, 0)).len(), 0.0, 1e-6)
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

// The arc plate, vertex 0 first: (0, 0), (100, 0), (100, 50), then the arc
// to (0, 50). The arc at x = 10 and x = 90 stands at y = 38.45, at x = 45
// and 55 at y = 23.37.
INSTANTIATE_TEST_SUITE_P(
    ArcPlate, LipCutoutOutlines,
    ::testing::Values(
        // The right side, (100, 0) up to the arc's end (100, 50).
        builds("RightWholeSideLip", Plate::arc_top, right_start, right_end, two_distances(false, "10", "0", "0"),
               {{0, 0}, {110, 0}, {110, 50}, {100, 50}, {0, 50}}, 500.0),
        builds("RightLipFlushWithTheArc", Plate::arc_top, right_start, right_end,
               two_distances(false, "10", "20", "0"),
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
        refused("LeftNotchFlushWithTheArc", Plate::arc_top, left_start, left_end,
                two_distances(true, "10", "0", "20")),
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

}  // namespace
