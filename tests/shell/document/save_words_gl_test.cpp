// Under a real display (xvfb-run), through the program's menus and keys:
// what a save tells and asks.
//
// A plate made through Create Sketch, File > Save As into a folder that
// does not exist, or into a "folder" that is a file: "File Save Failed."
// names the file and why it cannot be saved, in plain words; the document
// stays modified, under its old name, and no file appears.
//
// With "Display on Save" on, the Document Properties box that Save As shows
// is answered from the keyboard alone: the comment typed with Shift+Return
// and Ctrl+Return starting new lines, Tab moving on to "Display on Save",
// Return accepting (the save goes on and the file keeps the comment), and
// in the next save Return inside the comment accepting too; Escape cancels
// the save of a third, writing nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "box_answers.h"
#include "shell/frame/panel_owners.h"
#include "view/plate_window_gl.h"
#include "window_system_input.h"

namespace {

using shell_test::BoxAnswers;

class SaveWordsGl : public shell_test::PlateWindowGl {
protected:
    CMainFrame& frame() const { return *app_.main_frame(); }

    // File > Save As with the mouse, the file dialog answered with path.
    void save_as(const std::filesystem::path& path)
    {
        frame().ask_save_path = [path](const CPlakenorDoc&) { return path; };
        choose_from_the_menu_bar("File", "Save As...");
        test_support::settle_events();
    }

    // The Document Properties box, once it shows, answered by `keys`.
    bool answer_properties(const std::function<void(QWidget& box, QPlainTextEdit& comment)>& keys,
                           const std::filesystem::path& path)
    {
        bool answered = false;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            auto* comment = box != nullptr ? box->findChild<QPlainTextEdit*>("comment") : nullptr;
            if (comment == nullptr || answered || !box->isVisible())
                return;
            answered = true;
            answering.stop();
            keys(*box, *comment);
        });
        answering.start(20);
        save_as(path);
        return answered;
    }

    // Characters typed key by key where the keyboard is.
    static void type_keys(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        }
        test_support::settle_events();
    }
};

TEST_F(SaveWordsGl, ASaveThatCannotBeWrittenNamesTheFileAndWhyInPlainWords)
{
    const std::filesystem::path user = folders().user_folder();
    std::ofstream(user / "a file") << "not a folder";
    struct Row {
        const char* name;
        std::filesystem::path target;
        std::string why;
    };
    const Row rows[] = {
        {"a folder that does not exist", user / "no such folder" / "plate.krv",
         "the folder " + (user / "no such folder").string() + " does not exist."},
        {"a folder that is a file", user / "a file" / "plate.krv",
         "a part of " + (user / "a file").string() + " is a file, not a folder."},
    };
    CPlakenorDoc& document = view_->document();
    const std::filesystem::path named = document.path_name();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            const BoxAnswers answers({QMessageBox::Ok});
            save_as(row.target);
            ASSERT_EQ(answers.texts().size(), 1u);
            EXPECT_EQ(answers.texts().front(),
                      "File Save Failed.\n" + row.target.string() + " cannot be saved: " + row.why);
        }
        EXPECT_TRUE(document.is_modified());
        EXPECT_EQ(document.path_name(), named);
        std::error_code error;
        EXPECT_FALSE(std::filesystem::exists(row.target, error));
    }
    app_.ExitInstance();
}

TEST_F(SaveWordsGl, DocumentPropertiesOnSaveIsAnsweredFromTheKeyboard)
{
    services::SettingsProfile::current().set_int("DocumentProperties", "AutoDisplay", 1);
    const std::filesystem::path first = folders().user_folder() / "first.krv";
    ASSERT_TRUE(answer_properties(
        [](QWidget& box, QPlainTextEdit& comment) {
            test_support::click_through_window(comment, comment.rect().center());
            ASSERT_EQ(QApplication::focusWidget(), &comment);
            type_keys("Bracket");
            test_support::press_key_through_window(box, Qt::Key_Return, Qt::ShiftModifier);
            type_keys("rev B");
            test_support::press_key_through_window(box, Qt::Key_Return, Qt::ControlModifier);
            type_keys("steel");
            EXPECT_TRUE(box.isVisible()) << "a new line is no answer";
            EXPECT_EQ(comment.toPlainText().toStdString(), "Bracket\nrev B\nsteel");
            test_support::press_key_through_window(box, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), box.findChild<QCheckBox*>("display_on_save"))
                << "Tab moves on from the comment";
            EXPECT_EQ(comment.toPlainText().toStdString(), "Bracket\nrev B\nsteel") << "and types no tab";
            test_support::press_key_through_window(box, Qt::Key_Return);
        },
        first))
        << "Document Properties did not show";
    EXPECT_TRUE(std::filesystem::exists(first)) << "Return accepted and the save went on";
    EXPECT_EQ(root_->get_Comment(), "Bracket\nrev B\nsteel");
    EXPECT_FALSE(view_->document().is_modified());

    // Return with the keyboard in the comment answers as well.
    const std::filesystem::path second = folders().user_folder() / "second.krv";
    ASSERT_TRUE(answer_properties(
        [](QWidget& box, QPlainTextEdit& comment) {
            test_support::click_through_window(comment, comment.rect().center());
            comment.moveCursor(QTextCursor::End);
            type_keys(", painted");
            test_support::press_key_through_window(box, Qt::Key_Return);
        },
        second));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(root_->get_Comment(), "Bracket\nrev B\nsteel, painted");

    // Escape: the save is cancelled, nothing written or recorded, the
    // comment kept.
    const shell::HistoryStamp history = shell::history_stamp_of(root_);
    const std::filesystem::path third = folders().user_folder() / "third.krv";
    ASSERT_TRUE(answer_properties(
        [](QWidget& box, QPlainTextEdit& comment) {
            test_support::click_through_window(comment, comment.rect().center());
            type_keys(" and more");
            test_support::press_key_through_window(box, Qt::Key_Escape);
        },
        third));
    EXPECT_FALSE(std::filesystem::exists(third));
    EXPECT_TRUE(shell::history_stamp_of(root_) == history) << "the cancelled save recorded something";
    EXPECT_EQ(root_->get_Comment(), "Bracket\nrev B\nsteel, painted");
    EXPECT_EQ(view_->document().path_name(), second);
    app_.ExitInstance();
}

}  // namespace
