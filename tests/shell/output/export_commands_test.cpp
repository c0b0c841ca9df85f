// The export commands: Export..., Export STEP... and Export Views... in the
// File menu, enabled with a document window; the Inventor and SolidWorks
// commands only say that those programs are not installed.

#include "shell/output/export_commands.h"
#include "shell/frame/main_frame.h"

#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

namespace ids = services::ids;

// Each id goes through the same two calls with null pointers, so the table alone decides which
// text is expected; a new link command needs one more row.
TEST(ExportCommands, TheLinksToOtherProgramsAreNotInstalled)
{
    services::ScopedMessageRecorder messages;
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {ids::ID_RETRIEVE_FROM_INVENTOR, "This requires Autodesk Inventor to be installed"},
        {ids::ID_SEND_FLAT_PATTERN_TO_INVENTOR, "Requires Autodesk Inventor"},
        {ids::ID_SEND_MODEL_TO_INVENTOR, "Requires Autodesk Inventor"},
        {ids::ID_RETRIEVE_FROM_SOLIDWORKS, "This requires SolidWorks to be installed"},
        {ids::ID_SEND_FLAT_PATTERN_TO_SOLIDWORKS, "Requires SolidWorks"},
        {ids::ID_SEND_MODEL_TO_SOLIDWORKS, "Requires SolidWorks"},
    };
    for (const Case& c : cases) {
        // Without this the count would grow with each round, and the check for exactly one box
        // would fail from the second case on.
        messages->clear();
        EXPECT_TRUE(shell::run_export_command(c.id, nullptr, nullptr));
        ASSERT_EQ(messages->message_box_count(), 1u) << c.id;
        EXPECT_EQ(messages->message_boxes()[0].text, c.text);
        // The entry stays enabled even with a null window, since its message can be reached only
        // by choosing it.
        EXPECT_TRUE(shell::export_command_state(c.id, nullptr)->enabled);
    }
}

TEST(ExportCommands, ExportsNeedADocumentWindow)
{
    services::ScopedMessageRecorder messages;
    // A braced list in a range for needs one element type, so the ids taken from the other
    // enumeration are cast to int.
    for (int id : {int(ids::ID_EXPORT), shell::ID_EXPORT_STEP, int(ids::ID_EXPORT_VIEWS)}) {
        // True says that the id belongs to the export commands, not that something was exported.
        EXPECT_TRUE(shell::run_export_command(id, nullptr, nullptr));  // nothing to export from
        EXPECT_FALSE(shell::export_command_state(id, nullptr)->enabled);
    }
    EXPECT_EQ(messages->message_box_count(), 0u);
    // A foreign id gives false and an empty state, which a caller can tell apart from a command
    // that is known but disabled.
    EXPECT_FALSE(shell::run_export_command(ids::ID_ZOOM_EXTENTS, nullptr, nullptr));
    EXPECT_FALSE(shell::export_command_state(ids::ID_ZOOM_EXTENTS, nullptr).has_value());
}

TEST(ExportCommands, TheFileMenuListsThem)
{
    // Qt needs its application object before the first widget, so this comes before the frame is
    // made.
    ensure_test_application();
    services::ScopedTestProfile profile;
    CMainFrame frame(nullptr);
    ASSERT_NE(frame.action(shell::ID_EXPORT_STEP), nullptr);
    // The ampersand marks the menu's access key and is part of the text that the action returns.
    EXPECT_EQ(frame.action(shell::ID_EXPORT_STEP)->text(), "Export &STEP...");
    EXPECT_NE(frame.action(ids::ID_EXPORT), nullptr);
    EXPECT_NE(frame.action(ids::ID_EXPORT_VIEWS), nullptr);
}

}  // namespace
