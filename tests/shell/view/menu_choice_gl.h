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
#include <vector>

namespace shell_test {

// While it lives, the next context menu that comes up gets Return on the
// item of that text (its shortcut mark left out); a text not found closes
// the menu. It looks for the menu until one is up, so the events settled
// before a click opens it leave it waiting. Given a path of texts, each but
// the last names a submenu, opened with the Right arrow as a keyboard user
// opens it.
class MenuChoice {
public:
    explicit MenuChoice(std::string item) : MenuChoice(std::vector<std::string>{std::move(item)}) {}
    explicit MenuChoice(std::vector<std::string> path) : path_(std::move(path))
    {
        looking_.setInterval(5);
        QObject::connect(&looking_, &QTimer::timeout, [this] { look(); });
        looking_.start();
    }
    bool found() const { return found_; }
    // Every item of each menu looked in, each in brackets; empty before one
    // came up.
    const std::string& items() const { return items_; }

private:
    void look()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible() || menu == opened_)
            return;
        opened_ = menu;
        const std::string& wanted = path_[step_];
        const bool last = step_ + 1 == path_.size();
        for (QAction* action : menu->actions())
            items_ += "[" + action->text().toStdString() + "]";
        for (QAction* action : menu->actions())
            if (action->text().remove('&').toStdString() == wanted && (last || action->menu() != nullptr)) {
                menu->setActiveAction(action);
                QKeyEvent key(QEvent::KeyPress, last ? Qt::Key_Return : Qt::Key_Right, Qt::NoModifier);
                if (last) {
                    found_ = true;
                    looking_.stop();
                } else {
                    ++step_;
                }
                QCoreApplication::sendEvent(menu, &key);
                return;
            }
        looking_.stop();
        menu->close();
    }

    std::vector<std::string> path_;
    std::size_t step_ = 0;
    QMenu* opened_ = nullptr;
    QTimer looking_;
    bool found_ = false;
    std::string items_;
};

}  // namespace shell_test
