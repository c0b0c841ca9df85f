// The segmented elbow's dialog in the running application: OK with the
// defaults of a fresh profile puts five pipe pieces into the active
// document; the dialog shows those values again, and after a confirmed switch
// to inches, the inch defaults.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "options/option_values.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "box_answers.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"

namespace {

QString elbow_diameter_text(pipe_dialogs::PipeBuilders& builders)
{
    pipe_dialogs::PipeParameterDialog dialog(pipe_dialogs::pipe_kind(pipe_dialogs::PipeKindId::No07),
                                             pipe_dialogs::pipe_units_in_force(), builders);
    return qobject_cast<QLineEdit*>(dialog.field("m_dblPipeNo07Diameter"))->text();
}

TEST(PipeDialogInApplication, ElbowDefaultsGiveFivePiecesInTheActiveDocumentUntilASwitchToInches)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CPlakenorDoc* document = app.active_document();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->GetPipeBodies().empty());

    pipe_dialogs::KernelPipeBuilders builders;
    pipe_dialogs::PipeParameterDialog dialog(pipe_dialogs::pipe_kind(pipe_dialogs::PipeKindId::No07),
                                             pipe_dialogs::pipe_units_in_force(), builders);
    // A refused check or build would show a real box and leave the dialog open.
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<BODY*> bodies = document->GetPipeBodies();
    ASSERT_EQ(bodies.size(), 5u);
    EXPECT_TRUE(document->is_modified());
    // Wall of outer diameter 200 and thickness 2 along 4 × 300 × tan(11.25°)
    // of axis: 593906.51 cubic millimetres.
    double volume = 0.0;
    for (BODY* body : bodies) {
        double piece = 0.0;
        ASSERT_TRUE(api_body_volume(body, piece).ok());
        volume += piece;
    }
    EXPECT_NEAR(volume, 593906.51, 1e-6 * 593906.51);

    EXPECT_EQ(elbow_diameter_text(builders), "200");
    EXPECT_TRUE(services::load_dialog_position("PipeObject07").stored());

    // The application put the classic dialogs behind the Options' switch.
    shell_test::BoxAnswers confirm({QMessageBox::Yes});
    ASSERT_TRUE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));
    EXPECT_EQ(confirm.texts().size(), 1u);
    EXPECT_EQ(elbow_diameter_text(builders), "20");
    EXPECT_FALSE(services::load_dialog_position("PipeObject07").stored());
    app.ExitInstance();
}

}  // namespace
