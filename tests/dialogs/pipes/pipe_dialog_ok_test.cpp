// OK of a pipe dialog: the profile changes only after a built pipe, and then
// holds exactly the kind's values and its position.

#include "dialogs/pipes/pipe_dialog_ok.h"
#include "profile_file_bytes.h"
#include "recording_pipe_builders.h"

#include "platform/services/messages.h"

#include <gtest/gtest.h>


namespace pipe_dialogs {
namespace {

using testing::profile_bytes;

// Passes sets of values straight to accept_pipe_values, with no dialog involved, and compares the
// outcome, the recorded messages, the builder calls and the profile. SetUp stores a diameter and a
// position and then takes a copy of the profile's bytes. The tests that end without a pipe require
// the same bytes afterwards, while the successful one reads the new values back.
class PipeDialogOk : public ::testing::Test {
protected:
    void SetUp() override {
        // Something already stored, so "unchanged" means more than "empty".
        PipeValues earlier = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres);
        earlier.set("m_dblPipeNo07Diameter", 250.0);
        save_pipe_values(earlier);
        services::save_dialog_position("PipeObject07", {10, 20});
        // Taken last, after both saves, so that the copy holds the stored diameter and the
        // position.
        before_ = profile_bytes(profile_);
    }
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    testing::RecordingPipeBuilders builders_;
    std::string before_;
};

TEST_F(PipeDialogOk, ARefusedCheckShowsItsMessageCallsNoBuilderAndLeavesTheProfileAlone) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres);
    // Two is the largest refused count, since the rule asks for more than 2. The change exists
    // only in this object until a pipe is built.
    values.set("m_intPipeNo07NumOfBits", 2);
    EXPECT_EQ(accept_pipe_values(values, builders_, {300, 200}), PipeOkOutcome::refused);
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "Number of segments must be more than 2");
    EXPECT_TRUE(builders_.calls.empty());
    // Comparing the bytes covers the position too: (10, 20) must not have become (300, 200).
    EXPECT_EQ(profile_bytes(profile_), before_);
}

TEST_F(PipeDialogOk, AFailedBuildShowsCantCreateAfterTheWaitCursorAndLeavesTheProfileAlone) {
    // The recorder still notes the call but reports failure, so the values pass the check and the
    // build itself fails.
    builders_.answer = false;
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres);
    values.set("m_dblPipeNo07Diameter", 180.0);
    EXPECT_EQ(accept_pipe_values(values, builders_, {300, 200}), PipeOkOutcome::build_failed);
    EXPECT_EQ(builders_.calls.size(), 1u);
    const auto calls = messages_->calls();
    // Cursor changes and message boxes share one ordered list. The wait cursor has to end before
    // the box appears, or the user would answer it under a busy cursor.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, services::RecordedMessage::Kind::begin_wait_cursor);
    EXPECT_EQ(calls[1].kind, services::RecordedMessage::Kind::end_wait_cursor);
    EXPECT_EQ(calls[2].text, "Can't create pipe with these values");
    EXPECT_EQ(profile_bytes(profile_), before_);
}

TEST_F(PipeDialogOk, ASlantCutRatioOfZeroIsRefusedBeforeAnythingDividesByIt) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No05), PipeUnits::millimetres);
    // The other values keep their loaded state, so the zero ratio is the changed input that leads
    // to the refusal.
    values.set("m_dblPipeNo05MajorMinor", 0.0);
    EXPECT_EQ(accept_pipe_values(values, builders_, {0, 0}), PipeOkOutcome::refused);
    EXPECT_EQ(messages_->message_boxes().at(0).text, "Can't create pipe with these values");
    // An empty call list shows that the refusal came from the check and not from a failed build,
    // which shows the same text.
    EXPECT_TRUE(builders_.calls.empty());
    EXPECT_EQ(profile_bytes(profile_), before_);
}

TEST_F(PipeDialogOk, ABuiltPipeStoresExactlyTheKindsValuesAndItsPosition) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres);
    values.set("m_dblPipeNo07Diameter", 180.0);
    values.set("m_intPipeNo07Split_90", 1);
    EXPECT_EQ(accept_pipe_values(values, builders_, {300, 200}), PipeOkOutcome::built);
    EXPECT_EQ(messages_->message_box_count(), 0u);

    auto& stored = services::SettingsProfile::current();
    // The fallback 0.0 differs from 180, so a value that was never written cannot pass. The same
    // holds for the split flag with its fallback 0.
    EXPECT_EQ(stored.get_double(pipe_profile_section, "m_dblPipeNo07Diameter", 0.0), 180.0);
    EXPECT_EQ(stored.get_int(pipe_profile_section, "m_intPipeNo07Split_90", 0), 1);
    EXPECT_EQ(services::load_dialog_position("PipeObject07").x, 300);
    EXPECT_EQ(services::load_dialog_position("PipeObject07").y, 200);
    // No value of another kind was written.
    const std::string text = profile_bytes(profile_);
    for (const PipeKind& kind : pipe_kinds()) {
        if (kind.id == PipeKindId::No07) continue;
        for (const PipeValueSpec& spec : kind.values) {
            // The link form is stored under one name shared by several kinds, so finding it would
            // not point to another kind.
            if (spec.name == "m_intLinkForm") continue;
            // The equals sign closes the name, so a name that is only the beginning of a longer
            // one does not match.
            EXPECT_EQ(text.find(std::string(spec.name) + "="), std::string::npos) << spec.name;
        }
    }
    // Opened with inches, the stored 180 comes back as it is: a stored value takes precedence over
    // the unit's default and is not converted.
    const PipeValues next_opening = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::inches);
    EXPECT_EQ(next_opening.real("m_dblPipeNo07Diameter"), 180.0);
}

}  // namespace
}  // namespace pipe_dialogs
