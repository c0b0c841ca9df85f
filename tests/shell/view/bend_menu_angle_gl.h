#pragma once
// A bend's angle typed as the user types it in a window: the flat pattern
// (key 2) seen from the top, close over a point a quarter along the bend's
// line, so that the bend zone is many pixels wide; a right click there opens
// the bend's menu, "Edit Dimension" is chosen with the keyboard, and once
// the Edit Angle dialog is up the angle is typed over its selected value and
// Return pressed. The window's events are settled after it.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>

#include "close_look_gl.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/view/document_view.h"

namespace shell_test {

// What the user met on the way: the menu with "Edit Dimension", the dialog.
struct BendMenuAngleEdit {
    bool menu_seen = false;
    bool dialog_seen = false;
};

namespace bend_menu_angle {

// The pixel of a point a quarter along the bend's line, the flat pattern
// brought close over it; (-1, -1) when the bend has no line.
inline QPoint bend_zone_pixel(CPlakenorView& view, flange_bend_feature& bend)
{
    (void)view.OnViewKey(Qt::Key_2, Qt::NoModifier);
    view.ApplyPreset(1);
    view.ZoomExtentsImmediate(true);
    bend_line* line = nullptr;
    for (ENTITY* e : bend.get_BendObject()->get_BendLines())
        if (auto* found = dynamic_cast<bend_line*>(e))
            line = found;
    SPAposition first, second;
    if (line == nullptr || !line->get_EdgeEndPositions(first, second))
        return {-1, -1};
    const SPAposition quarter = first + (second - first) / 4.0;
    look_down_closely_at(view, quarter);
    const vm_view_point at = view.vis_view().project_to_view({quarter.x(), quarter.y(), quarter.z()});
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
}

inline void send(CPlakenorView& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QWidget* gl = view.gl_widget();
    QMouseEvent event(type, QPointF(at), gl->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(gl, &event);
}

// Each character as the keyboard sends it, then Return.
inline void type_keys(QWidget* to, const std::string& text)
{
    for (char c : text) {
        const int key = c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : Qt::Key_Period;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(to, &release);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &enter);
}

}  // namespace bend_menu_angle

// The bend's menu, "Edit Dimension", and the dialog answered by `answer`,
// handed the dialog and the widget that holds the keys.
inline BendMenuAngleEdit answer_bend_menu_dialog(CPlakenorView& view, flange_bend_feature& bend,
                                                 const std::function<void(QDialog&, QWidget&)>& answer)
{
    using namespace bend_menu_angle;
    BendMenuAngleEdit seen;
    // The window is brought to the bend before anything waits for the
    // menu: settling its events would run the waits too early.
    const QPoint at = bend_zone_pixel(view, bend);
    // The menu is looked for until it shows: a window system slow to map
    // it would otherwise leave it open, waiting for a choice forever.
    auto* choosing = new QTimer(view.gl_widget());
    QObject::connect(choosing, &QTimer::timeout, [&seen, choosing] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        choosing->stop();
        choosing->deleteLater();
        for (QAction* action : menu->actions())
            if (action->text() == "Edit Dimension") {
                seen.menu_seen = true;
                menu->setActiveAction(action);
            }
        QKeyEvent enter(QEvent::KeyPress, seen.menu_seen ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
    choosing->start(0);
    const QPointer<QTimer> choosing_left(choosing);
    auto* typing = new QTimer(view.gl_widget());
    QObject::connect(typing, &QTimer::timeout, [&seen, typing, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        QWidget* into = QApplication::focusWidget();
        if (into == nullptr || !dialog->isAncestorOf(into)) {
            // The dialog does not hold the keyboard (a save's picture was
            // drawn meanwhile, or another window kept it): a click into the
            // angle's field gives it the keys, its value selected to be
            // typed over.
            auto* field = dialog->findChild<QLineEdit*>();
            if (field == nullptr)
                return;
            field->setFocus();
            field->selectAll();
            into = field;
        }
        typing->stop();
        typing->deleteLater();
        seen.dialog_seen = true;
        answer(*dialog, *into);
    });
    typing->start(20);

    send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    send(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    test_support::settle_events();
    if (choosing_left) {
        choosing_left->stop();
        choosing_left->deleteLater();
    }
    if (!seen.dialog_seen) {
        typing->stop();
        typing->deleteLater();
    }
    return seen;
}

// The angle typed over the dialog's value, then Return.
inline BendMenuAngleEdit edit_bend_angle_by_menu(CPlakenorView& view, flange_bend_feature& bend,
                                                 const std::string& degrees)
{
    return answer_bend_menu_dialog(view, bend,
                                   [degrees](QDialog&, QWidget& into) { bend_menu_angle::type_keys(&into, degrees); });
}

}  // namespace shell_test
