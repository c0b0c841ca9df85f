// What the flange tool's build refuses before it makes anything, in the
// words of what the user asked: on the top edge (y 60, from (100, 60) to
// (0, 60)) of a 100 x 60 plate 2 thick with inner radius 2, a flange 30
// long. A set-back as deep as the plate (60 from the edge to the far side)
// or deeper, which takes it away, or a relief's slots that deep, which part
// it, a flange bent to 180 degrees, a relief gap or set-back of nothing or
// less, a relief depth below nothing, a value that is no number, a flange
// that stops short by more than its edge:
// each is refused with one sentence, the model saves to the text it saved
// before, and no step is added or left to redo.
//
// A set-back just short of the plate builds: the relief "None" sets the
// whole edge back by it, so the plate keeps 100 x (60 - set-back).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "features/flange_angle_refusal.h"
#include "flange_tray_fixture.h"
#include "platform/kernel/modeling/mass_props.h"

namespace flange_refusals {

using FlangeRefusal = flange_tray::PlateTopEdge;

struct RefusedCase {
    const char* name;
    std::function<void(flange_creation::Request&)> ask;
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class FlangeRefused : public FlangeRefusal, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FlangeRefused, IsRefusedInTheWordsOfWhatWasAskedAndChangesNothing)
{
    GetParam().ask(request);
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    const event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
    const flange_creation::Result made = flange_creation::apply(request);
    EXPECT_FALSE(made.ok);
    EXPECT_EQ(made.why, GetParam().reason);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(harness.model_text() == before);
}

// Align "Distance" with the set-back typed, at the angle.
std::function<void(flange_creation::Request&)> set_back(double depth, double degrees)
{
    return [=](flange_creation::Request& r) {
        r.align_method = flange_creation::align_distance;
        r.align_offset = depth;
        r.angle_degrees = degrees;
    };
}

// A flange 60 wide in the middle of the edge with a slotted relief: gap
// and depth as typed, align "Outside" (set-back r + t = 4).
std::function<void(flange_creation::Request&)> slotted(int relief, double gap, double depth)
{
    return [=](flange_creation::Request& r) {
        r.relief_method = relief;
        r.position_mode = 1;
        r.first = 60.0;
        r.relief_gap = gap;
        r.relief_depth = depth;
    };
}

std::string set_back_refusal(const char* typed)
{
    return std::string("The new flange's set-back ") + typed + " would cut the plate away: nothing of it would be left for the flange to stand on.";
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, FlangeRefused,
    ::testing::Values(
        RefusedCase{"SetBackAsDeepAsThePlate", set_back(60.0, 90.0), set_back_refusal("60")},
        RefusedCase{"SetBackJustDeeper", set_back(60.001, 90.0), set_back_refusal("60.001")},
        RefusedCase{"SetBackFarDeeper", set_back(100.0, 90.0), set_back_refusal("100")},
        RefusedCase{"SetBackAsDeepAt160", set_back(60.0, 160.0), set_back_refusal("60")},
        RefusedCase{"SetBackJustDeeperAt160", set_back(60.001, 160.0), set_back_refusal("60.001")},
        RefusedCase{"SetBackFarDeeperAt160", set_back(100.0, 160.0), set_back_refusal("100")},
        RefusedCase{"StraightSlotsAsDeepAsThePlate", slotted(flange_creation::relief_rectangular, 2.0, 56.0),
                    "The new flange's relief slots, reaching 60 into the plate (the set-back 4 and the relief's "
                    "depth 56), would cut the plate into 3 pieces."},
        RefusedCase{"RoundSlotsDeeperThanThePlate", slotted(flange_creation::relief_circular, 2.0, 56.0),
                    "The new flange's relief slots, reaching 61 into the plate (the set-back 4 and the relief's "
                    "depth 56, and half the gap for their round ends), would cut the plate into 3 pieces."},
        RefusedCase{"GapOfNothing", slotted(flange_creation::relief_rectangular, 0.0, 2.0),
                    "The relief's gap 0 is not above 0."},
        RefusedCase{"GapBelowNothing", slotted(flange_creation::relief_circular, -1.5, 2.0),
                    "The relief's gap -1.5 is not above 0."},
        RefusedCase{"SetBackOfNothing", set_back(0.0, 90.0), "The set-back 0 is not above 0."},
        RefusedCase{"SetBackBelowNothing", set_back(-2.0, 90.0), "The set-back -2 is not above 0."},
        RefusedCase{"ReliefDepthBelowNothing", slotted(flange_creation::relief_rectangular, 2.0, -3.0),
                    "The relief's depth -3 is below 0."},
        RefusedCase{"GapNotANumber", slotted(flange_creation::relief_rectangular, std::nan(""), 2.0),
                    "The flange's values are not numbers."},
        RefusedCase{"FoldedFlat", [](flange_creation::Request& r) { r.angle_degrees = 180.0; },
                    flange_half_turn_refusal()},
        RefusedCase{"StoppingShortByMoreThanTheEdge",
                    [](flange_creation::Request& r) {
                        r.position_mode = 3;
                        r.first = 120.0;
                        r.second = 0.0;
                    },
                    "The flange does not fit on the edge of length 100: it would start 120 from one end, stop 0 "
                    "from the other and be -20 wide."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The words of a flange at a half turn, as the user reads them.
TEST(FlangeHalfTurn, SaysAFlangeCannotBeBentTo180DegreesAndWhatItTakes)
{
    EXPECT_EQ(flange_half_turn_refusal(),
              "A flange cannot be bent to 180 degrees: folded flat onto its plate, it would leave its sketch no side "
              "of the bend line to stand on. A flange takes any angle below 180 degrees, and beyond 180 as far as "
              "its wall clears its bend and the plate (359.999 degrees at most).");
}

struct BuiltCase {
    const char* name;
    double set_back;
    double degrees;
};

void PrintTo(const BuiltCase& c, std::ostream* out) { *out << c.name; }

class FlangeSetBackBuilt : public FlangeRefusal, public ::testing::WithParamInterface<BuiltCase> {};

// Just short of the plate's depth the set-back builds: the plate keeps the
// strip the set-back leaves.
TEST_P(FlangeSetBackBuilt, LeavesThePlateTheStripBeyondTheSetBack)
{
    set_back(GetParam().set_back, GetParam().degrees)(request);
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), volume).ok());
    EXPECT_NEAR(volume, plate_length * (plate_width - GetParam().set_back) * flange_tray::sheet, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(ShortOfThePlate, FlangeSetBackBuilt,
                         ::testing::Values(BuiltCase{"HalfThePlate", 30.0, 90.0},
                                           BuiltCase{"JustShortOfThePlate", 59.9, 90.0},
                                           BuiltCase{"JustShortOfThePlateAt160", 59.9, 160.0}),
                         [](const ::testing::TestParamInfo<BuiltCase>& info) { return std::string(info.param.name); });

// A notch 2 wide cut in from the plate's left side (y 50 to 52, x 0 to 10)
// under the top edge's left end, as a cut-out or another flange's relief
// slot leaves it. The plate goes on beyond it to its far side 60 deep.
class FlangeBesideANotch : public FlangeRefusal {
protected:
    FlangeBesideANotch()
    {
        flat_feature* notch = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &notch).ok());
        EXPECT_TRUE(notch->create_FlatObject({}, {}, 0, false, nullptr).ok());
        EXPECT_TRUE(notch->get_FlatObject()->build_Body1D(objects_test::rectangle(-5.0, 50.0, 10.0, 52.0)).ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
    }
};

// A set-back past the notch takes the notch away with the strip above it:
// the plate keeps 100 x (60 - set-back).
TEST_F(FlangeBesideANotch, ASetBackPastItBuildsAndLeavesThePlateBeyond)
{
    set_back(12.0, 90.0)(request);
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), volume).ok());
    EXPECT_NEAR(volume, plate_length * (plate_width - 12.0) * flange_tray::sheet, 1e-6);
}

}  // namespace flange_refusals
