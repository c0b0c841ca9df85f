#pragma once
// A click and a key as the window system hands them to the program: to the
// top-level window, at a point of it. Qt then finds the widget under the
// pointer, gives the focus by the widgets' focus policies and activates the
// document window the click lands in, all as for a user's mouse; an event
// sent straight to one widget (widget_clicks.h) skips those steps. Two
// clicks in a row are never taken for a double click.

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "event_waits.h"

namespace test_support {

// At a point of the widget, in its own coordinates; then the events the
// click causes settled.
inline void click_through_window(QWidget& widget, QPoint at)
{
    QWidget* top = widget.window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget.mapTo(top, at));
    settle_events();
}

// A right click at a point of the widget: the press brings up its context
// menu, which a MenuChoice answers; then the events it causes settled.
inline void right_click_through_window(QWidget& widget, QPoint at)
{
    QWidget* top = widget.window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, widget.mapTo(top, at));
    settle_events();
}

// A key with its modifiers pressed and let go in the widget's top-level
// window, where the focus widget or a shortcut takes it.
inline void press_key_through_window(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget.window()->windowHandle(), key, modifiers);
    settle_events();
}

}  // namespace test_support
