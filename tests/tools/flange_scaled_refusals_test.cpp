// What the flange tool's build refuses, at 1/100, 1 and 100 times a
// plate's size (sheet, radius, gap, depths and distances scaled with it):
// on the top edge of a 100 x 60 plate, a relief gap of nothing or less, a
// relief depth below nothing, a set-back of nothing or less or as deep as
// the plate, a flange past the edge's end and slots through the plate.
// Each is refused in one sentence naming the value as typed, before
// anything changes: the saved text as it was, no undo step, nothing to
// redo.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "drawn_plate.h"
#include "model/history/history_manager.h"
#include "platform/services/number_text.h"
#include "tool_harness.h"

namespace flange_scaled_refusals {

using flange_creation::align_distance;
using flange_creation::relief_rectangular;

struct BadInput {
    const char* name;
    // The flange as asked (lengths at size 1), scaled before it is built.
    std::function<void(drawn_plate::Flange&, std::optional<double>& set_back)> ask;
    // The refusal at the scale, with the typed value.
    std::function<std::string(double scale)> reason;
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

drawn_plate::Side corner(double x, double y) { return {{x, y, 0.0}, std::nullopt}; }

std::string shown(double value) { return services::ddx_double_to_text(value); }

class FlangeRefusedAtScale : public ::testing::TestWithParam<BadInput> {};

TEST_P(FlangeRefusedAtScale, InTheWordsOfWhatWasTypedAndChangesNothing)
{
    for (const double scale : {0.01, 1.0, 100.0}) {
        SCOPED_TRACE(scale);
        tool_harness::ToolHarness harness;
        smpart* part = nullptr;
        flat_feature* plate = drawn_plate::make(
            harness.root(), part, {corner(0, 0), corner(100, 0), corner(100, 60), corner(0, 60)}, scale, 2.0, 2.0);
        drawn_plate::Flange flange{{100, 60, 0}, {0, 60, 0}, 20.0, 20.0, relief_rectangular};
        std::optional<double> set_back;  // typed with align "Distance"
        GetParam().ask(flange, set_back);
        flange_creation::Request request = drawn_plate::request_for(plate->get_FlatObject(), flange, scale);
        if (set_back) {
            request.align_method = align_distance;
            request.align_offset = *set_back * scale;
        }
        const std::string before = harness.model_text();
        const int markers = harness.undo_markers();
        const event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
        const flange_creation::Result made = flange_creation::apply(request);
        EXPECT_FALSE(made.ok);
        EXPECT_EQ(made.why, GetParam().reason(scale));
        EXPECT_EQ(harness.undo_markers(), markers);
        EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
        EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
        EXPECT_TRUE(harness.model_text() == before) << "the refusal changed the model";
    }
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, FlangeRefusedAtScale,
    ::testing::Values(
        BadInput{"GapOfNothing", [](drawn_plate::Flange& f, std::optional<double>&) { f.gap = 0.0; },
                 [](double) { return std::string("The relief's gap 0 is not above 0."); }},
        BadInput{"GapBelowNothing", [](drawn_plate::Flange& f, std::optional<double>&) { f.gap = -2.0; },
                 [](double s) { return "The relief's gap " + shown(-2.0 * s) + " is not above 0."; }},
        BadInput{"ReliefDepthBelowNothing", [](drawn_plate::Flange& f, std::optional<double>&) { f.relief_depth = -3.0; },
                 [](double s) { return "The relief's depth " + shown(-3.0 * s) + " is below 0."; }},
        BadInput{"SetBackOfNothing", [](drawn_plate::Flange&, std::optional<double>& d) { d = 0.0; },
                 [](double) { return std::string("The set-back 0 is not above 0."); }},
        BadInput{"SetBackBelowNothing", [](drawn_plate::Flange&, std::optional<double>& d) { d = -2.0; },
                 [](double s) { return "The set-back " + shown(-2.0 * s) + " is not above 0."; }},
        BadInput{"SetBackAsDeepAsThePlate",
                 [](drawn_plate::Flange& f, std::optional<double>& d) {
                     f.relief = flange_creation::relief_none;
                     f.short_of_from = f.short_of_to = 0.0;
                     d = 60.0;
                 },
                 [](double s) {
                     return "The new flange's set-back " + shown(60.0 * s) +
                            " would cut the plate away: nothing of it would be left for the flange to stand on.";
                 }},
        BadInput{"PastTheEdgesEnd",
                 [](drawn_plate::Flange& f, std::optional<double>&) {
                     f.short_of_from = 120.0;
                     f.short_of_to = 0.0;
                 },
                 [](double s) {
                     return "The flange does not fit on the edge of length " + shown(100.0 * s) +
                            ": it would start " + shown(120.0 * s) + " from one end, stop 0 from the other and be " +
                            shown(-20.0 * s) + " wide.";
                 }},
        BadInput{"SlotsThroughThePlate", [](drawn_plate::Flange& f, std::optional<double>&) { f.relief_depth = 56.0; },
                 [](double s) {
                     return "The new flange's relief slots, reaching " + shown(60.0 * s) +
                            " into the plate (the set-back " + shown(4.0 * s) + " and the relief's depth " +
                            shown(56.0 * s) + "), would cut the plate into 3 pieces.";
                 }}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace flange_scaled_refusals
