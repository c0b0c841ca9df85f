// Under a real display (xvfb-run), as a new user goes, with the mouse and
// the keys: File > New, a 100 x 60 x 2 plate through the Sketch button and
// its Create New Sketch dialog, OK. The title shows "*" from then on, and
// File > Close asks "Save changes to <title>?": Cancel keeps the document
// and its plate, No closes it. A plate and a flange, then File > Exit asks
// the same; Cancel keeps the program running with the document, Yes saves
// it and the program ends. Of two windows closed one by one, only the last
// asks: Cancel keeps it, Yes saves and closes it. Save As
// takes the "*" away in every window of the document, the next flange
// brings it back, and the saved file opens as a clean document. A comment
// typed in File > Document Properties and cancelled leaves a saved document
// clean; typed and OK'd, it marks the document and Close asks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "back_edge_flange_gl.h"
#include "document_properties_answer.h"
#include "box_answers.h"
#include "event_waits.h"
#include "plate_window_gl.h"
#include "shell/frame/child_frame.h"
#include "widget_clicks.h"

namespace {

using shell_test::BoxAnswers;

class CloseQuestionGl : public shell_test::PlateWindowGl {
protected:
    CloseQuestionGl() : PlateWindowGl(60.0) {}

    // The program as it starts, nothing made yet.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_program()); }

    // File > New with the mouse; view_ on the new document's window.
    void file_new()
    {
        const std::size_t windows = app_.main_frame()->views().size();
        choose_from_the_menu_bar("File", "New");
        ASSERT_TRUE(test_support::run_events_until([&] { return app_.main_frame()->views().size() == windows + 1; }))
            << "File > New opened no window";
        view_ = app_.active_view();
        ASSERT_NE(view_, nullptr);
        root_ = view_->document().root();
    }

    // The Sketch button, then in Create New Sketch: Rectangle clicked, the
    // length, width and thickness typed key by key, OK clicked.
    void sketch_plate()
    {
        bool answered = false;
        const auto answering = std::make_unique<QTimer>();
        QObject::connect(answering.get(), &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            auto* rectangle = dialog->findChild<QRadioButton*>("rectangle");
            auto* length = dialog->findChild<QLineEdit*>("length");
            auto* width = dialog->findChild<QLineEdit*>("width");
            auto* thickness = dialog->findChild<QLineEdit*>("thickness");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (rectangle == nullptr || length == nullptr || width == nullptr || thickness == nullptr ||
                buttons == nullptr || buttons->button(QDialogButtonBox::Ok) == nullptr)
                return;
            answering->stop();
            test_support::click_widget(*rectangle);
            type_into(length, "100");
            type_into(width, "60");
            type_into(thickness, "2");
            answered = true;
            test_support::click_widget(*buttons->button(QDialogButtonBox::Ok));
        });
        answering->start(20);
        click_toolbar_button(services::ids::ID_SKETCH);
        ASSERT_TRUE(test_support::run_events_until([&] { return answered; })) << "Create New Sketch did not come";
        test_support::settle_events();
        ASSERT_NE(root_->get_FirstSMPart(), nullptr) << "no plate was made";
    }

    // A 90 degree flange 30 long on the plate's back edge, as the flange
    // tool builds it.
    void flange()
    {
        const flange_creation::Result made = shell_test::back_edge_flange(root_->get_FirstSMPart(), 60.0);
        ASSERT_TRUE(made.ok) << made.why;
        test_support::settle_events();
    }

    // File > Save As with the mouse, the file dialog answered with the path
    // (in this process a second window drawn beside the 3D one cannot be
    // relied on to paint, so the dialog's answer is given for it).
    void save_as(const std::filesystem::path& path)
    {
        std::size_t asked = 0;
        app_.main_frame()->ask_save_path = [&asked, path](const CPlakenorDoc&) {
            ++asked;
            return path;
        };
        choose_from_the_menu_bar("File", "Save As...");
        test_support::settle_events();
        EXPECT_EQ(asked, 1u) << "Save As asked for no file";
    }

    // File > Document Properties with the mouse, the text typed key by key
    // into the comment, and the button ("ok" or "cancel") clicked.
    void type_comment(const QString& text, const char* button)
    {
        ASSERT_TRUE(shell_test::answer_document_properties(
            text, button, [&] { choose_from_the_menu_bar("File", "Document Properties..."); }))
            << "Document Properties did not come";
    }

    // Every window of the document shows "*" exactly while it is modified.
    void expect_marked(const CPlakenorDoc& document, bool modified)
    {
        EXPECT_EQ(document.is_modified(), modified);
        for (CPlakenorView* window : app_.main_frame()->views())
            if (&window->document() == &document) {
                EXPECT_EQ(window->windowTitle().endsWith("*"), modified) << window->windowTitle().toStdString();
            }
        const QString frame_title = app_.main_frame()->windowTitle();
        if (app_.active_view() != nullptr && &app_.active_view()->document() == &document) {
            EXPECT_EQ(frame_title.endsWith("*"), modified) << frame_title.toStdString();
        }
    }

    bool is_open(const CPlakenorDoc* document) const
    {
        for (CPlakenorView* window : app_.main_frame()->views())
            if (&window->document() == document)
                return true;
        return false;
    }
};

TEST_F(CloseQuestionGl, APlateInANewDocumentIsAskedForAtCloseCancelKeepsItAndNoClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(file_new());
    CPlakenorDoc* document = &view_->document();
    const std::string title = document->title();
    expect_marked(*document, false);
    ASSERT_NO_FATAL_FAILURE(sketch_plate());
    expect_marked(*document, true);
    EXPECT_EQ(view_->windowTitle().toStdString(), title + "*");

    {
        const BoxAnswers answers({QMessageBox::Cancel});
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_EQ(answers.texts().size(), 1u) << "Close did not ask";
        EXPECT_EQ(answers.texts().front(), "Save changes to " + title + "?");
    }
    ASSERT_TRUE(is_open(document)) << "Cancel keeps the document";
    expect_marked(*document, true);
    EXPECT_NE(document->root()->get_FirstSMPart(), nullptr) << "and its plate";

    {
        const BoxAnswers answers({QMessageBox::No});
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(answers.texts().front(), "Save changes to " + title + "?");
    }
    EXPECT_FALSE(is_open(document)) << "No closes it";
    app_.ExitInstance();
}

TEST_F(CloseQuestionGl, ExitAfterAFlangeAsksAndCancelKeepsTheProgramRunning)
{
    ASSERT_NO_FATAL_FAILURE(file_new());
    CPlakenorDoc* document = &view_->document();
    ASSERT_NO_FATAL_FAILURE(sketch_plate());
    ASSERT_NO_FATAL_FAILURE(flange());
    expect_marked(*document, true);
    const std::size_t windows = app_.main_frame()->views().size();

    const BoxAnswers answers({QMessageBox::Cancel});
    choose_from_the_menu_bar("File", "Exit");
    test_support::settle_events();
    ASSERT_EQ(answers.texts().size(), 1u) << "Exit did not ask";
    EXPECT_EQ(answers.texts().front(), "Save changes to " + document->title() + "?");
    EXPECT_TRUE(app_.main_frame()->isVisible()) << "Cancel keeps the program running";
    EXPECT_EQ(app_.main_frame()->views().size(), windows);
    ASSERT_TRUE(is_open(document));
    expect_marked(*document, true);

    // Yes: the document is saved (through Save As, it has no file yet),
    // then the program ends.
    const std::filesystem::path file = folders().user_folder() / "flanged.krv";
    app_.main_frame()->ask_save_path = [file](const CPlakenorDoc&) { return file; };
    {
        const BoxAnswers saving({QMessageBox::Yes});
        choose_from_the_menu_bar("File", "Exit");
        test_support::settle_events();
        ASSERT_EQ(saving.texts().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::exists(file)) << "Yes saved nothing";
    EXPECT_FALSE(app_.main_frame()->isVisible()) << "the program did not end";
    app_.ExitInstance();
}

// The document's windows closed with their close button one by one: only
// the last asks. Cancel keeps it; Yes saves, then the window closes.
TEST_F(CloseQuestionGl, ClosingTheLastWindowOfAModifiedDocumentAsksAndYesSavesIt)
{
    ASSERT_NO_FATAL_FAILURE(file_new());
    CPlakenorDoc* document = &view_->document();
    const std::string title = document->title();
    ASSERT_NO_FATAL_FAILURE(sketch_plate());
    CPlakenorView* first = view_;
    CPlakenorView* second = open_new_window();
    ASSERT_NE(second, nullptr);
    {
        // Cancel, were it asked, would keep the window.
        const BoxAnswers none({QMessageBox::Cancel});
        ASSERT_TRUE(child_frame_of(second)->close());
        test_support::settle_events();
        EXPECT_TRUE(none.texts().empty()) << "a window with another beside it asked";
    }
    ASSERT_TRUE(is_open(document));
    {
        const BoxAnswers cancelling({QMessageBox::Cancel});
        EXPECT_FALSE(child_frame_of(first)->close());
        test_support::settle_events();
        ASSERT_EQ(cancelling.texts().size(), 1u) << "the last window did not ask";
        EXPECT_EQ(cancelling.texts().front(), "Save changes to " + title + "?");
    }
    ASSERT_TRUE(is_open(document)) << "Cancel keeps the window";
    expect_marked(*document, true);

    const std::filesystem::path file = folders().user_folder() / "last window.krv";
    app_.main_frame()->ask_save_path = [file](const CPlakenorDoc&) { return file; };
    {
        const BoxAnswers saving({QMessageBox::Yes});
        child_frame_of(first)->close();
        test_support::settle_events();
        ASSERT_EQ(saving.texts().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::exists(file)) << "Yes saved nothing";
    EXPECT_FALSE(is_open(document)) << "the window stayed";
    app_.ExitInstance();
}

TEST_F(CloseQuestionGl, SaveAsTakesTheMarkAwayTheNextFlangeBringsItBackAndTheFileOpensClean)
{
    ASSERT_NO_FATAL_FAILURE(file_new());
    CPlakenorDoc* document = &view_->document();
    ASSERT_NO_FATAL_FAILURE(sketch_plate());
    // A second window on the document shows the mark as the first does.
    ASSERT_NE(open_new_window(), nullptr);
    expect_marked(*document, true);

    const std::filesystem::path file = folders().user_folder() / "plate.krv";
    ASSERT_NO_FATAL_FAILURE(save_as(file));
    ASSERT_TRUE(std::filesystem::exists(file));
    expect_marked(*document, false);

    ASSERT_NO_FATAL_FAILURE(flange());
    expect_marked(*document, true);

    // The file as saved, opened beside: a clean document.
    CPlakenorView* opened = app_.OpenDocumentFile(file);
    ASSERT_NE(opened, nullptr);
    test_support::settle_events();
    EXPECT_NE(&opened->document(), document);
    expect_marked(opened->document(), false);
    expect_marked(*document, true);
    document->set_modified(false);
    app_.ExitInstance();
}

// The comment is the document's (a save writes it) though its history
// records no step of it.
TEST_F(CloseQuestionGl, ACommentTypedInDocumentPropertiesMarksTheDocumentAndCloseAsks)
{
    ASSERT_NO_FATAL_FAILURE(file_new());
    CPlakenorDoc* document = &view_->document();
    ASSERT_NO_FATAL_FAILURE(sketch_plate());
    const std::filesystem::path file = folders().user_folder() / "commented.krv";
    ASSERT_NO_FATAL_FAILURE(save_as(file));
    expect_marked(*document, false);

    ASSERT_NO_FATAL_FAILURE(type_comment("left bracket", "cancel"));
    EXPECT_EQ(root_->get_Comment(), "");
    expect_marked(*document, false);

    ASSERT_NO_FATAL_FAILURE(type_comment("left bracket", "ok"));
    EXPECT_EQ(root_->get_Comment(), "left bracket");
    expect_marked(*document, true);
    {
        const BoxAnswers answers({QMessageBox::Cancel});
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_EQ(answers.texts().size(), 1u) << "Close did not ask";
        EXPECT_EQ(answers.texts().front(), "Save changes to " + document->title() + "?");
    }
    ASSERT_TRUE(is_open(document)) << "Cancel keeps the document";
    EXPECT_EQ(root_->get_Comment(), "left bracket");

    // Yes saves the comment with the file and closes it.
    {
        const BoxAnswers answers({QMessageBox::Yes});
        choose_from_the_menu_bar("File", "Close");
        test_support::settle_events();
        ASSERT_EQ(answers.texts().size(), 1u);
    }
    EXPECT_FALSE(is_open(document));
    CPlakenorView* reopened = app_.OpenDocumentFile(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document().root()->get_Comment(), "left bracket");
    expect_marked(reopened->document(), false);
    app_.ExitInstance();
}

}  // namespace
