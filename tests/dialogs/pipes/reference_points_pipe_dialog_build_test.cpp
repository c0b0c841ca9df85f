// The dialog of the pipe through reference points with the real builder:
// OK with the defaults puts one pipe along the default polyline into the
// active document; in a view that is not the 3D model the build fails and
// the dialog says so.

#include "dialogs/pipes/reference_points_pipe_dialog.h"
#include "pipe_test_document.h"
#include "qt_test_application.h"

#include "platform/kernel/modeling/mass_props.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pipe_dialogs {
namespace {

TEST(ReferencePointsPipeDialogBuild, TheDefaultsBuildOneTubeAlongTheDefaultPolyline)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    pipes_test::RecordingPipeDocument document;
    KernelReferencePointsPipeBuilder builder;

    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder);
    dialog.accept();
    EXPECT_EQ(messages->message_box_count(), 0u);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(document.pipes().size(), 1u);
    // Outer diameter 100, wall 2, along |(200,200,0)| + |(200,500,0)| of axis.
    const double expected =
        std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * (std::hypot(200.0, 200.0) + std::hypot(200.0, 500.0));
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(document.pipes()[0]->get_Body(), volume).ok());
    EXPECT_NEAR(volume, expected, 1e-6 * expected);

    document.display_type = 2;
    ReferencePointsPipeDialog flat(PipeUnits::millimetres, builder);
    flat.accept();
    EXPECT_NE(flat.result(), QDialog::Accepted);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Can't create pipe with these values");
    EXPECT_EQ(document.pipes().size(), 1u);
}

}  // namespace
}  // namespace pipe_dialogs
