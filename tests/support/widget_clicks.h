#pragma once
// A real left click on a widget of a window under test: a press and a
// release sent to the widget as the mouse gives them, then the events they
// cause settled, so that what the click brings about is there to read. A
// key pressed on a widget the same way, and a text typed into a field.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QPoint>
#include <QWidget>

#include "event_waits.h"

namespace test_support {

// At a point of the widget, in its own coordinates.
inline void click_widget(QWidget& widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global = widget.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    settle_events();
}

// In the middle of the widget.
inline void click_widget(QWidget& widget) { click_widget(widget, widget.rect().center()); }

// A key pressed and let go on the widget, given the focus first, as the
// keyboard gives it.
inline void press_key(QWidget& widget, Qt::Key key)
{
    widget.setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    settle_events();
}

// Ctrl+A and the text key by key into the field, as a user types it; no
// text is typed as Backspace, which empties the field.
inline void type_text(QLineEdit& field, const QString& text)
{
    field.setFocus();
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&field, &all);
    if (text.isEmpty()) {
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&field, &erase);
    }
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &key);
    }
    settle_events();
}

}  // namespace test_support
