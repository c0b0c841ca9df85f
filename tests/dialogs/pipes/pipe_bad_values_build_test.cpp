// Every pipe kind's every length or angle set to 0, -1, NaN or infinity, the
// others at their defaults, through OK with the real builders: the value is
// refused before anything is built, with a message and the field it is
// about, and the document is as it was; or the pipe is built, where such a
// value is one the kind takes (a displacement or an angle of 0). OK never
// ends with the builder's own "Can't create pipe with these values".

#include "dialogs/pipes/pipe_dialog_ok.h"
#include "dialogs/pipes/pipe_kind_table.h"
#include "pipe_test_document.h"

#include "platform/kernel/entity/entity.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pipe_dialogs {
namespace {

TEST(PipeBadValues, EveryKindRefusesOrBuildsButNeverFailsInTheBuilder) {
    services::ScopedTestProfile profile;
    KernelPipeBuilders builders;
    const double bad_values[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()};
    std::vector<std::string> failed_in_builder;
    for (const PipeKind& kind : pipe_kinds()) {
        for (const PipeValueSpec& spec : kind.values) {
            if (spec.role != ValueRole::real) continue;
            for (const double bad : bad_values) {
                const std::string trace = std::string(spec.name) + " = " + services::ddx_double_to_text(bad);
                SCOPED_TRACE(trace);
                services::ScopedMessageRecorder messages;
                pipes_test::RecordingPipeDocument document;
                PipeValues values = load_pipe_values(kind, PipeUnits::millimetres, true);
                values.set(spec.name, bad);
                const int entities_before = live_entity_count();
                const auto failure = first_failed_check(values);
                const PipeOkOutcome outcome = accept_pipe_values(values, builders, {0, 0});
                if (outcome == PipeOkOutcome::build_failed) failed_in_builder.push_back(trace);
                if (outcome == PipeOkOutcome::built) {
                    EXPECT_FALSE(document.pipes().empty());
                    EXPECT_TRUE(std::isfinite(bad));
                    continue;
                }
                EXPECT_EQ(live_entity_count(), entities_before);
                EXPECT_TRUE(document.added.empty());
                if (outcome != PipeOkOutcome::refused) continue;
                ASSERT_TRUE(failure);
                EXPECT_FALSE(failure->message.empty());
                EXPECT_NE(find_value(kind, failure->value), nullptr) << failure->value;
                ASSERT_EQ(messages->message_box_count(), 1u);
                EXPECT_EQ(messages->message_boxes()[0].text, failure->message);
            }
        }
    }
    std::string list;
    for (const std::string& t : failed_in_builder) list += t + "\n";
    EXPECT_TRUE(failed_in_builder.empty()) << list;
}

}  // namespace
}  // namespace pipe_dialogs
