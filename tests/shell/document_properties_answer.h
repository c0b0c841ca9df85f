#pragma once
// File > Document Properties as a user answers it: once the box shows, a
// click in its comment, the text typed key by key, and a click on its OK or
// Cancel button.

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "event_waits.h"
#include "widget_clicks.h"

namespace shell_test {

// `open` brings the box up (the menu item chosen with the mouse); the
// button is "ok" or "cancel". Whether the box came and was answered.
template <class Open>
bool answer_document_properties(const QString& text, const char* button, Open open)
{
    bool answered = false;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* field = dialog != nullptr ? dialog->findChild<QPlainTextEdit*>("comment") : nullptr;
        auto* pressed = dialog != nullptr ? dialog->findChild<QPushButton*>(button) : nullptr;
        if (field == nullptr || pressed == nullptr || answered || !dialog->isVisible())
            return;
        answered = true;
        answering.stop();
        test_support::click_widget(*field);
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
        test_support::click_widget(*pressed);
    });
    answering.start(20);
    open();
    const bool came = test_support::run_events_until([&] { return answered; });
    test_support::settle_events();
    return came;
}

}  // namespace shell_test
