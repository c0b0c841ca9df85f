// A STEP import in the running application: the windows keep painting while
// the translator works, a progress window with Cancel shows once it takes
// longer than a moment, and Cancel stops it at once, leaving the documents as
// they were. The translator beside this program is a slow stand-in whose
// input file says how long to work and which SAT file to give back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "program_start.h"
#include "shell/application.h"
#include "shell/document.h"
#include "shell/document_view.h"
#include "shell/main_frame.h"
#include "test_application.h"
#include "unique_temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

QProgressDialog* progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Ticks every 10 ms while it lives, noting the longest pause between ticks
// and whether the progress window was up; may press its Cancel button.
class EventLoopWatch {
public:
    explicit EventLoopWatch(bool press_cancel)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, press_cancel] {
            const Clock::time_point now = Clock::now();
            if (ticks_ > 0)
                longest_gap_ = std::max(longest_gap_, now - last_);
            last_ = now;
            ++ticks_;
            if (QProgressDialog* dialog = progress_window()) {
                saw_progress_ = true;
                if (press_cancel)
                    dialog->findChild<QPushButton*>()->click();
            }
        });
        timer_.start();
    }
    long longest_gap_ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(longest_gap_).count(); }
    int ticks() const { return ticks_; }
    bool saw_progress() const { return saw_progress_; }

private:
    QTimer timer_;
    int ticks_ = 0;
    Clock::time_point last_;
    Clock::duration longest_gap_{};
    bool saw_progress_ = false;
};

class ImportProgressTest : public ::testing::Test {
protected:
    ImportProgressTest()
    {
        ensure_application();
        shell_test::install_program_data(folders_);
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

    // A STEP file the stand-in translates into a block after seconds.
    std::filesystem::path step_file(const std::string& seconds)
    {
        const std::filesystem::path block = shell_test::save_block(folders_, "block", SPAposition(10, 20, 2));
        const std::filesystem::path step = folders_.user_folder() / "bracket.step";
        std::ofstream(step) << seconds << "\n" << block.string() << "\n";
        return step;
    }

    // The application up, its first paints done, so that only the import
    // can hold the event loop up.
    void start_application()
    {
        ASSERT_TRUE(app_.InitInstance({}));
        shell_test::run_events(300, [] { return false; });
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
    const std::filesystem::path step = step_file("1");
    CPlakenorView* view = nullptr;
    {
        EventLoopWatch watch(false);
        view = app_.OpenDocumentFile(step);
        EXPECT_TRUE(watch.saw_progress());
        // Ticks all through the second's work, never more than 100 ms apart.
        EXPECT_GE(watch.ticks(), 10);
        EXPECT_LT(watch.longest_gap_ms(), 100);
    }
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document().imported_bodies().size(), 1u);
    EXPECT_EQ(window_count(), windows_before + 1);
    EXPECT_EQ(progress_window(), nullptr);
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(temporary_));
}

TEST_F(ImportProgressTest, AQuickImportShowsNoProgressWindow)
{
    ASSERT_NO_FATAL_FAILURE(start_application());
    services::ScopedMessageRecorder messages;
    EventLoopWatch watch(false);
    ASSERT_NE(app_.OpenDocumentFile(step_file("0")), nullptr);
    EXPECT_FALSE(watch.saw_progress());
}

TEST_F(ImportProgressTest, CancelStopsTheImportAtOnceAndOpensNothing)
{
    ASSERT_NO_FATAL_FAILURE(start_application());
    services::ScopedMessageRecorder messages;
    const std::size_t windows_before = window_count();
    const std::filesystem::path step = step_file("20");
    const Clock::time_point start = Clock::now();
    {
        EventLoopWatch watch(true);
        EXPECT_EQ(app_.OpenDocumentFile(step), nullptr);
        EXPECT_TRUE(watch.saw_progress());
    }
    // Far below the stand-in's 20 s of work.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(), 5);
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
    const std::filesystem::path step = step_file("20");
    app_.ask_import_choice = [&](const shell::OpenChoice&) { return shell::OpenChoice{step, 3}; };
    {
        EventLoopWatch watch(true);
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_IMPORT));
        EXPECT_TRUE(watch.saw_progress());
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_count(), 0u);
    EXPECT_EQ(messages->message_box_count(), 0u);
}

}  // namespace
