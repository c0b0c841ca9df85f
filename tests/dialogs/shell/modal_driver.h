#pragma once
// Drives modal dialogs in offscreen tests: the given steps run on the dialog
// once the dialog's own event loop has started.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

// Runs steps on the modal widget that opens next.
inline void when_modal(std::function<void(QWidget&)> steps)
{
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        steps(*modal);
    });
}

inline void press(QWidget& target, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &up);
}

inline QLineEdit& line_edit(QWidget& dialog, const char* name)
{
    auto* edit = dialog.findChild<QLineEdit*>(name);
    if (edit == nullptr)
        throw std::runtime_error(name);
    return *edit;
}

// Every dialog test runs with a fresh profile, data folders and recorded
// message boxes.
class ShellDialogTest : public ::testing::Test {
protected:
    ShellDialogTest() { ensure_test_application(); }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
};
