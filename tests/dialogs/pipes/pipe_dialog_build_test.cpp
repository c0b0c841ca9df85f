// The segmented elbow's dialog end to end with the real builders: OK with the
// defaults puts the elbow's five pieces into the active document, the next
// opening shows those values, and after a unit switch the inch defaults.

#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "pipe_test_document.h"
#include "qt_test_application.h"

#include "platform/kernel/modeling/mass_props.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>
#include <numbers>

namespace pipe_dialogs {
namespace {

TEST(PipeDialogBuild, SegmentedElbowDefaultsBuildFivePiecesAndAreShownAgainUntilAUnitSwitch) {
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    pipes_test::RecordingPipeDocument document;
    KernelPipeBuilders builders;

    PipeParameterDialog dialog(pipe_kind(PipeKindId::No07), PipeUnits::millimetres, builders);
    dialog.accept();
    EXPECT_EQ(messages->message_box_count(), 0u);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(document.pipes().size(), 5u);
    // Wall of outer diameter 200 and thickness 2 along 4 × 300 × tan(11.25°)
    // of axis: 593906.51 cubic millimetres.
    double volume = 0.0;
    for (const pipes::pipe* p : document.pipes()) {
        double piece = 0.0;
        ASSERT_TRUE(api_body_volume(p->get_Body(), piece).ok());
        volume += piece;
    }
    EXPECT_NEAR(volume, 593906.51, 1e-6 * 593906.51);

    const auto diameter_text = [&builders](PipeUnits units) {
        PipeParameterDialog reopened(pipe_kind(PipeKindId::No07), units, builders);
        return qobject_cast<QLineEdit*>(reopened.field("m_dblPipeNo07Diameter"))->text();
    };
    EXPECT_EQ(diameter_text(PipeUnits::millimetres), "200");
    EXPECT_TRUE(services::SettingsProfile::current().contains(pipe_profile_section, "m_dblPipeNo07Diameter"));

    reset_pipe_dialogs_for_units(PipeUnits::inches);
    EXPECT_EQ(diameter_text(PipeUnits::inches), "20");
    EXPECT_FALSE(services::load_dialog_position("PipeObject07").stored());
}

}  // namespace
}  // namespace pipe_dialogs
