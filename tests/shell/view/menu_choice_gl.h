#pragma once
// Choosing an item of a context menu as a user does with the keyboard, for
// window tests: the menu a right click brings up is found, its item made the
// active one and Return pressed on it.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <string>
#include <utility>

namespace shell_test {

// While it lives, the next context menu that comes up gets Return on the
// item of that text (its shortcut mark left out); a text not found closes
// the menu. It looks for the menu until one is up, so the events settled
// before a click opens it leave it waiting.
class MenuChoice {
public:
    explicit MenuChoice(std::string item) : item_(std::move(item))
    {
        looking_.setInterval(5);
        QObject::connect(&looking_, &QTimer::timeout, [this] { look(); });
        looking_.start();
    }
    bool found() const { return found_; }
    // Every item of the menu, each in brackets; empty before one came up.
    const std::string& items() const { return items_; }

private:
    void look()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        looking_.stop();
        for (QAction* action : menu->actions())
            items_ += "[" + action->text().toStdString() + "]";
        for (QAction* action : menu->actions())
            if (action->text().remove('&').toStdString() == item_) {
                found_ = true;
                menu->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &enter);
                return;
            }
        menu->close();
    }

    std::string item_;
    QTimer looking_;
    bool found_ = false;
    std::string items_;
};

}  // namespace shell_test
