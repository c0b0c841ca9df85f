// The progress window of a long import or export: a run that ends before
// the window's moment comes never shows it, a longer one shows it with its
// label and a Cancel that stops the run, and the window goes with the run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <chrono>

#include "dialogs/controls/translator_progress.h"
#include "progress_window.h"
#include "qt_test_application.h"

namespace {

using dialogs::TranslatorProgress;
using test_support::shown_progress_window;

class TranslatorProgressWindow : public ::testing::Test, private TestApplication {
protected:
    QWidget parent_;
};

TEST_F(TranslatorProgressWindow, ARunEndingBeforeTheWindowsMomentShowsNothing)
{
    {
        // The run asks many times, all before its moment to show comes.
        TranslatorProgress progress(&parent_, "Importing part.step ...", std::chrono::hours(1));
        for (int ask = 0; ask < 50; ++ask)
            ASSERT_TRUE(progress.keep_going());
        EXPECT_FALSE(progress.shown());
        EXPECT_EQ(shown_progress_window(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TranslatorProgressWindow, ALongerRunShowsItsLabelAndStopsOnCancel)
{
    {
        TranslatorProgress progress(&parent_, "Importing part.step ...", std::chrono::milliseconds(0));
        ASSERT_TRUE(progress.keep_going());
        ASSERT_TRUE(progress.shown());
        QProgressDialog* window = shown_progress_window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->labelText(), "Importing part.step ...");
        // Cancel can be pressed: the cursor says so, not a wait cursor.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        EXPECT_TRUE(progress.keep_going());
        window->findChild<QPushButton*>()->click();
        EXPECT_FALSE(progress.keep_going());
    }
    EXPECT_EQ(shown_progress_window(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
