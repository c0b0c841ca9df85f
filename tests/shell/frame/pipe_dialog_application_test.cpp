// The pipe dialogs in the running application: the segmented elbow's OK with
// the defaults of a fresh profile puts five pipe pieces into the active
// document, the dialog shows those values again, and after a confirmed switch
// to inches the inch defaults; Tools > Create pipe opens the chooser, whose
// slant-cut picture leads to one pipe.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <numbers>

#include "dialogs/pipes/pipe_chooser_dialog.h"
#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "options/option_values.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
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

namespace {

// Runs step on the next modal window of type Window, once it is shown.
template <class Window, class Step>
void when_shown(QObject& context, Step step)
{
    QTimer::singleShot(0, &context, [&context, step] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            when_shown<Window>(context, step);
            return;
        }
        step(*window);
    });
}

TEST(PipeChooserInApplication, CreatePipeOpensTheChooserWhoseSlantCutPictureBuildsOnePipe)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Pipe", folders.program_folder() / "Pipe");
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(app.command_state(services::ids::ID_CREATE_PIPE).has_value());

    QObject context;
    bool chooser_shown = false;
    when_shown<pipe_dialogs::PipeChooserDialog>(
        context, [&context, &chooser_shown](pipe_dialogs::PipeChooserDialog& chooser) {
            chooser_shown = true;
            if (chooser.panel().buttons().empty()) {
                ADD_FAILURE() << "the chooser shows no pictures";
                chooser.reject();
                return;
            }
            // The first picture is the slant cut; its dialog is answered with OK.
            when_shown<pipe_dialogs::PipeParameterDialog>(context, [](pipe_dialogs::PipeParameterDialog& dialog) {
                EXPECT_EQ(dialog.objectName(), "IDD_503");
                dialog.accept();
            });
            chooser.picture_clicked(chooser.panel().buttons().front()->path());
        });
    ASSERT_TRUE(app.on_command(services::ids::ID_CREATE_PIPE));
    EXPECT_TRUE(chooser_shown);

    CPlakenorDoc* document = app.active_document();
    ASSERT_NE(document, nullptr);
    const std::vector<BODY*> bodies = document->GetPipeBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(document->is_modified());
    // Outer diameter 400, wall 2, cut by two parallel planes 400 apart.
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(bodies[0], volume).ok());
    const double expected = std::numbers::pi * (200.0 * 200.0 - 198.0 * 198.0) * 400.0;
    EXPECT_NEAR(volume, expected, 1e-4 * expected);
    app.ExitInstance();
}

}  // namespace
