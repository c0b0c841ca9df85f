// A STEP import or export in the running application: the event loop keeps
// running while the translator works, a progress window with Cancel shows,
// and Cancel stops the translator before it ends, leaving the documents and
// files as they were. The translator beside this program is a stand-in
// (slow_translator.sh) that works until the test releases it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "event_loop_watch.h"
#include "dialogs/export_exchange/dialog_export_step.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "event_waits.h"
#include "program_start.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/output/view_export_source.h"
#include "qt_test_application.h"
#include "unique_temp_folder.h"

namespace {

using shell_test::EventLoopWatch;
using shell_test::press_cancel;
using shell_test::progress_window;
using shell_test::release;

class ImportProgressTest : public ::testing::Test {
protected:
    ImportProgressTest()
    {
        ensure_test_application();
        shell_test::use_program_data(folders_);
        // The translator's temporary files go where the test sees them.
        temporary_ = unique_temp_folder("import-progress");
        const char* old = std::getenv("TMPDIR");
        had_tmpdir_ = old != nullptr;
        old_tmpdir_ = had_tmpdir_ ? old : "";
        setenv("TMPDIR", temporary_.c_str(), 1);
    }
    ~ImportProgressTest() override
    {
        if (had_tmpdir_)
            setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::filesystem::remove_all(temporary_);
    }

    // A STEP file the stand-in translates into a block once released_by
    // exists.
    std::filesystem::path step_file(const std::filesystem::path& released_by)
    {
        const std::filesystem::path block = shell_test::save_block(folders_, "block", SPAposition(10, 20, 2));
        const std::filesystem::path step = folders_.user_folder() / "bracket.step";
        std::ofstream(step) << released_by.string() << "\n" << block.string() << "\n";
        return step;
    }

    // The file that lets the stand-in finish, and the mark it leaves when it
    // gave up waiting for it: a Cancel that works never lets it get that far.
    std::filesystem::path release_file() const { return folders_.user_folder() / "release"; }
    bool stand_in_gave_up() const { return std::filesystem::exists(folders_.user_folder() / "release.gave-up"); }

    void start_application()
    {
        ASSERT_TRUE(app_.InitInstance({}));
        test_support::settle_events();
    }

    std::size_t window_count() const { return app_.main_frame()->views().size(); }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    std::filesystem::path temporary_;
    std::string old_tmpdir_;
    bool had_tmpdir_ = false;
    CPlakenorApp app_;
};

TEST_F(ImportProgressTest, ALongImportShowsProgressAndKeepsTheEventLoopRunning)
{
    ASSERT_NO_FATAL_FAILURE(start_application());
    services::ScopedMessageRecorder messages;
    const std::size_t windows_before = window_count();
    const std::filesystem::path step = step_file(release_file());
    CPlakenorView* view = nullptr;
    {
        // The stand-in ends only once the watch, ticking on the event loop
        // under the progress window, releases it.
        EventLoopWatch watch(release(release_file()));
        view = app_.OpenDocumentFile(step);
        EXPECT_TRUE(watch.acted());
    }
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document().imported_bodies().size(), 1u);
    EXPECT_EQ(window_count(), windows_before + 1);
    EXPECT_EQ(progress_window(), nullptr);
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(temporary_));
}

TEST_F(ImportProgressTest, CancelStopsTheImportBeforeItEndsAndOpensNothing)
{
    ASSERT_NO_FATAL_FAILURE(start_application());
    services::ScopedMessageRecorder messages;
    const std::size_t windows_before = window_count();
    const std::filesystem::path step = step_file(release_file());
    {
        EventLoopWatch watch(press_cancel());
        EXPECT_EQ(app_.OpenDocumentFile(step), nullptr);
        EXPECT_TRUE(watch.acted());
    }
    // Stopped while it still waited to be released.
    EXPECT_FALSE(stand_in_gave_up());
    EXPECT_EQ(window_count(), windows_before);
    EXPECT_EQ(progress_window(), nullptr);
    // The user chose to stop: no error is reported, no half-written file stays.
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(temporary_));
}

TEST_F(ImportProgressTest, ACancelledImportWithNoWindowOpenLeavesNoEmptyWindow)
{
    ASSERT_NO_FATAL_FAILURE(start_application());
    services::ScopedMessageRecorder messages;
    app_.main_frame()->mdi_area()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window_count(), 0u);
    const std::filesystem::path step = step_file(release_file());
    app_.ask_import_choice = [&](const shell::OpenChoice&) { return shell::OpenChoice{step, 3}; };
    {
        EventLoopWatch watch(press_cancel());
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_IMPORT));
        EXPECT_TRUE(watch.acted());
    }
    EXPECT_FALSE(stand_in_gave_up());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_count(), 0u);
    EXPECT_EQ(messages->message_box_count(), 0u);
}

// The Export STEP dialog over a window showing a block, its file chosen,
// through the same stand-in (a SAT input makes it export).
class ExportProgressTest : public ImportProgressTest {
protected:
    ~ExportProgressTest() override
    {
        unsetenv("KVX_EXPORT_RELEASE");
        unsetenv("KVX_EXPORT_FAILS");
    }

    void open_block()
    {
        ASSERT_NO_FATAL_FAILURE(start_application());
        view_ = app_.OpenDocumentFile(shell_test::save_block(folders_, "block", SPAposition(10, 20, 2)));
        ASSERT_NE(view_, nullptr);
        std::filesystem::create_directories(target_.parent_path());
    }

    // Exports through the stand-in, which ends once released_by exists
    // (at once for an empty path).
    outcome export_step(const std::filesystem::path& released_by, bool fails)
    {
        setenv("KVX_EXPORT_RELEASE", released_by.c_str(), 1);
        setenv("KVX_EXPORT_FAILS", fails ? "1" : "0", 1);
        shell::ViewExportSource source(*view_);
        dialogs::CDialogExportStep dialog(app_.main_frame());
        dialog.m_pView = &source;
        dialog.m_blnModelView = true;
        dialog.set_file_chooser([this](QWidget*, const dialogs::ExportFileRequest&) {
            return std::optional<dialogs::ExportFileAnswer>(dialogs::ExportFileAnswer{target_.string(), 1});
        });
        dialog.accept();
        exported_ = dialog.m_strExportedFile;
        return dialog.m_ExportOutcome;
    }

    std::string target_bytes() const
    {
        std::ifstream in(target_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Nothing but the target in its folder, nothing in the temporary folder.
    void expect_no_stray_files() const
    {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target_.parent_path()),
                                std::filesystem::directory_iterator()),
                  1);
        EXPECT_TRUE(std::filesystem::is_empty(temporary_));
    }

    CPlakenorView* view_ = nullptr;
    std::filesystem::path target_ = folders_.user_folder() / "exports" / "block.stp";
    std::string exported_;
    const std::string old_bytes_ = "an older file\r\nof this name\n";
};

TEST_F(ExportProgressTest, ALongExportShowsProgressAndKeepsTheEventLoopRunning)
{
    ASSERT_NO_FATAL_FAILURE(open_block());
    services::ScopedMessageRecorder messages;
    std::ofstream(target_, std::ios::binary) << old_bytes_;
    {
        EventLoopWatch watch(release(release_file()));
        const outcome result = export_step(release_file(), false);
        EXPECT_TRUE(result.ok()) << result.message();
        EXPECT_TRUE(watch.acted());
    }
    EXPECT_EQ(target_bytes(), "ISO-10303-21;\n");
    EXPECT_EQ(exported_, target_.string());
    EXPECT_EQ(progress_window(), nullptr);
    EXPECT_EQ(messages->message_box_count(), 0u);
    expect_no_stray_files();
}

TEST_F(ExportProgressTest, CancelStopsTheExportBeforeItEndsAndKeepsTheOlderFile)
{
    ASSERT_NO_FATAL_FAILURE(open_block());
    services::ScopedMessageRecorder messages;
    std::ofstream(target_, std::ios::binary) << old_bytes_;
    {
        EventLoopWatch watch(press_cancel());
        EXPECT_EQ(export_step(release_file(), false).error_number(), KERN_INTERRUPTED);
        EXPECT_TRUE(watch.acted());
    }
    EXPECT_FALSE(stand_in_gave_up());
    EXPECT_EQ(target_bytes(), old_bytes_);
    EXPECT_EQ(exported_, "");
    EXPECT_EQ(progress_window(), nullptr);
    // The user chose to stop: no error is reported.
    EXPECT_EQ(messages->message_box_count(), 0u);
    expect_no_stray_files();
}

TEST_F(ExportProgressTest, AFailedExportSaysWhyAndKeepsTheOlderFile)
{
    ASSERT_NO_FATAL_FAILURE(open_block());
    services::ScopedMessageRecorder messages;
    std::ofstream(target_, std::ios::binary) << old_bytes_;
    EXPECT_FALSE(export_step({}, true).ok());
    EXPECT_EQ(target_bytes(), old_bytes_);
    EXPECT_EQ(exported_, "");
    ASSERT_GE(messages->message_box_count(), 1u);
    EXPECT_NE(messages->message_boxes()[0].text.find("ERROR: the bodies could not be written"), std::string::npos)
        << messages->message_boxes()[0].text;
    expect_no_stray_files();
}

}  // namespace
