// No work is lost by closing: a modified document asks "Save changes to
// <title>?" before File > Close, before its last window closes and before the
// program exits, and each answer does what it says. The question boxes are
// the real ones, answered by the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/command_ids.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "box_answers.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

namespace {

using shell_test::BoxAnswers;

class DocumentClose : public ::testing::Test {
protected:
    DocumentClose()
    {
        ensure_test_application();
        shell_test::use_program_data(folders_);
    }

    // A new document of its own window, changed by the user.
    CPlakenorView* modified_document()
    {
        CPlakenorView* view = app_.new_document();
        view->document().set_modified(true);
        view->update_title();
        return view;
    }
    QMdiSubWindow* a_window_of(const CPlakenorDoc* document) const
    {
        for (CPlakenorView* view : app_.main_frame()->views())
            if (&view->document() == document)
                return qobject_cast<QMdiSubWindow*>(view->parentWidget());
        return nullptr;
    }
    std::size_t windows_of(const CPlakenorDoc* document) const
    {
        std::size_t count = 0;
        for (CPlakenorView* view : app_.main_frame()->views())
            count += &view->document() == document ? 1 : 0;
        return count;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    CPlakenorApp app_;
};

TEST_F(DocumentClose, FileCloseAsksAndEachAnswerDoesWhatItSays)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    struct Case {
        const char* name;
        std::vector<QMessageBox::StandardButton> answers;
        const char* save_as;  // what Save As answers; empty: cancelled
        bool closed;
        bool written;
    };
    const Case cases[] = {
        {"cancel", {QMessageBox::Cancel}, "", false, false},
        {"no", {QMessageBox::No}, "", true, false},
        {"yes", {QMessageBox::Yes}, "saved.krv", true, true},
        {"yes, Save As cancelled", {QMessageBox::Yes}, "", false, false},
        // A file of a kind the save cannot write: "File Save Failed.", and the
        // question comes back; Cancel then keeps the document.
        {"yes, save failed", {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Cancel}, "saved.dxf", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlakenorView* view = modified_document();
        CPlakenorDoc* document = &view->document();
        const std::string title = document->title();
        const std::filesystem::path save_as =
            std::string(c.save_as).empty() ? std::filesystem::path() : folders_.user_folder() / c.save_as;
        std::filesystem::remove(save_as.empty() ? folders_.user_folder() / "none" : save_as);
        frame.ask_save_path = [&save_as](const CPlakenorDoc&) { return save_as; };
        const std::size_t windows_before = frame.views().size();

        const BoxAnswers answers(c.answers);
        ASSERT_TRUE(frame.run_command(shell::ID_FILE_CLOSE));
        ASSERT_EQ(answers.texts().size(), c.answers.size());
        EXPECT_EQ(answers.texts().front(), "Save changes to " + title + "?");
        if (c.answers.size() > 1) {
            EXPECT_EQ(answers.texts()[1], "File Save Failed.");
            EXPECT_EQ(answers.texts()[2], answers.texts()[0]);
        }
        if (c.closed) {
            EXPECT_EQ(frame.views().size(), windows_before - 1);
        } else {
            EXPECT_EQ(frame.views().size(), windows_before);
            EXPECT_EQ(windows_of(document), 1u);
            EXPECT_TRUE(document->is_modified());
            EXPECT_EQ(view->windowTitle().toStdString(), title + "*");
        }
        EXPECT_EQ(!save_as.empty() && std::filesystem::exists(save_as), c.written);
        // What stayed open is let go without a question for the next case.
        if (!c.closed) {
            document->set_modified(false);
            frame.run_command(shell::ID_FILE_CLOSE);
        }
    }
    app_.ExitInstance();
}

// A Save As to a place the system cannot write: a folder inside a file
// (which no one can write in, whatever rights they hold) or a name longer
// than a folder takes. "File Save Failed." tells why, and the question of
// Close comes back with the document still open, modified and named as it
// was; Cancel keeps it so. A good place chosen after that saves it, and the
// document closes.
TEST_F(DocumentClose, ASaveAsThatCannotBeWrittenAsksAgainWithNothingLost)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    const std::filesystem::path file_in_the_way = folders_.user_folder() / "a file";
    std::ofstream(file_in_the_way) << "not a folder";
    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"a folder inside a file", file_in_the_way / "plate.krv"},
        {"a name longer than a folder takes", folders_.user_folder() / (std::string(300, 'n') + ".krv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlakenorView* view = modified_document();
        CPlakenorDoc* document = &view->document();
        const std::string title = document->title();
        const std::filesystem::path named = document->path_name();
        std::filesystem::path chosen = c.path;
        frame.ask_save_path = [&chosen](const CPlakenorDoc&) { return chosen; };
        {
            const BoxAnswers answers({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Cancel});
            ASSERT_TRUE(frame.run_command(shell::ID_FILE_CLOSE));
            ASSERT_EQ(answers.texts().size(), 3u);
            EXPECT_EQ(answers.texts()[0], "Save changes to " + title + "?");
            EXPECT_EQ(answers.texts()[1].rfind("File Save Failed.\n", 0), 0u) << answers.texts()[1];
            EXPECT_GT(answers.texts()[1].size(), std::string("File Save Failed.\n").size()) << "and why";
            EXPECT_EQ(answers.texts()[2], answers.texts()[0]) << "the question comes back";
        }
        EXPECT_EQ(windows_of(document), 1u);
        EXPECT_TRUE(document->is_modified());
        EXPECT_EQ(view->windowTitle().toStdString(), title + "*");
        EXPECT_EQ(document->path_name(), named);
        std::error_code error;
        EXPECT_FALSE(std::filesystem::exists(c.path, error));

        chosen = folders_.user_folder() / (std::string(c.name) + ".krv");
        {
            const BoxAnswers answers({QMessageBox::Yes});
            ASSERT_TRUE(frame.run_command(shell::ID_FILE_CLOSE));
            ASSERT_EQ(answers.texts().size(), 1u);
        }
        EXPECT_TRUE(std::filesystem::exists(chosen));
        EXPECT_EQ(windows_of(document), 0u);
    }
    app_.ExitInstance();
}

TEST_F(DocumentClose, OnlyTheLastWindowOfADocumentAsks)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    CPlakenorView* view = modified_document();
    CPlakenorDoc* document = &view->document();
    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    ASSERT_EQ(windows_of(document), 2u);
    // Both windows show the modified mark.
    for (CPlakenorView* shown : frame.views()) {
        if (&shown->document() == document) {
            EXPECT_TRUE(shown->windowTitle().endsWith("*"));
        }
    }

    // The first of two windows closes without a question.
    a_window_of(document)->close();
    EXPECT_EQ(windows_of(document), 1u);

    {
        const BoxAnswers answers({QMessageBox::Cancel});
        EXPECT_FALSE(a_window_of(document)->close());
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(windows_of(document), 1u);
    }
    {
        const BoxAnswers answers({QMessageBox::No});
        EXPECT_TRUE(a_window_of(document)->close());
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(windows_of(document), 0u);
    }
    app_.ExitInstance();
}

TEST_F(DocumentClose, ExitAsksForEveryModifiedDocumentAndCancelKeepsAll)
{
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    CPlakenorView* first = modified_document();
    CPlakenorView* second = modified_document();
    const std::string second_title = second->document().title();
    const std::size_t windows = frame.views().size();
    const std::filesystem::path first_file = folders_.user_folder() / "first.krv";
    const std::filesystem::path second_file = folders_.user_folder() / "second.krv";
    frame.ask_save_path = [&](const CPlakenorDoc& document) {
        return &document == &first->document() ? first_file : second_file;
    };
    {
        // Yes saves the first; Cancel on the second stops the exit: nothing closes.
        const BoxAnswers answers({QMessageBox::Yes, QMessageBox::Cancel});
        ASSERT_TRUE(frame.run_command(shell::ID_APP_EXIT));
        ASSERT_EQ(answers.texts().size(), 2u);
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(frame.views().size(), windows);
        EXPECT_TRUE(std::filesystem::exists(first_file));
        EXPECT_FALSE(first->document().is_modified());
        EXPECT_FALSE(first->windowTitle().endsWith("*"));
        EXPECT_TRUE(second->document().is_modified());
    }
    {
        const BoxAnswers answers({QMessageBox::Yes});
        ASSERT_TRUE(frame.run_command(shell::ID_APP_EXIT));
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(answers.texts().front(), "Save changes to " + second_title + "?");
        EXPECT_TRUE(std::filesystem::exists(second_file));
        EXPECT_FALSE(frame.isVisible());
    }
    app_.ExitInstance();
}

}  // namespace
