/*
 * Keeps MDI windows in a layout computed from the size of the viewport. arrange() stores the
 * windows and the layout function and calls place(), which applies the rectangles and records
 * where each window ended up. A later resize of the viewport reaches eventFilter(), and refit()
 * then either places the windows again or forgets the layout, depending on whether holds() still
 * finds the recorded geometry.
 */
#include "shell/frame/window_arrangement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {

WindowArrangement& WindowArrangement::of(QMdiArea& area)
{
    // Told apart by its class (it carries no meta-object of its own).
    for (QObject* child : area.children())
        if (auto* kept = dynamic_cast<WindowArrangement*>(child))
            return *kept;
    return *new WindowArrangement(area);
}

WindowArrangement::WindowArrangement(QMdiArea& area) : QObject(&area), area_(area)
{
    area_.viewport()->installEventFilter(this);
}

void WindowArrangement::arrange(const QList<QMdiSubWindow*>& windows, Places places)
{
    windows_.clear();
    for (QMdiSubWindow* window : windows)
        windows_.push_back(window);
    places_ = std::move(places);
    place();
}

void WindowArrangement::place()
{
    // Moving windows can itself resize the viewport, for instance when scroll bars come or go.
    // Without the flag eventFilter() would call refit() in mid-loop, where placed_ is only part
    // filled, and could drop the arrangement.
    placing_ = true;
    const std::vector<QRect> places = places_ ? places_(area_.viewport()->size()) : std::vector<QRect>{};
    placed_.clear();
    // With fewer rectangles than windows the rest stay put; placed_ is then shorter than windows_,
    // so holds() answers false.
    for (qsizetype i = 0; i < windows_.size() && static_cast<std::size_t>(i) < places.size(); ++i) {
        QMdiSubWindow* window = windows_[i];
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(places[static_cast<std::size_t>(i)]);
        window->raise();
        // Where the window really went: a window keeps its least size.
        placed_.push_back(window->geometry());
    }
    placing_ = false;
}

bool WindowArrangement::holds() const
{
    if (!places_ || windows_.isEmpty() || static_cast<std::size_t>(windows_.size()) != placed_.size())
        return false;
    // Every window of the area, minimized ones aside, is one arranged.
    qsizetype shown = 0;
    for (const QMdiSubWindow* window : area_.subWindowList())
        if (!window->isMinimized())
            ++shown;
    if (shown != windows_.size())
        return false;
    for (qsizetype i = 0; i < windows_.size(); ++i) {
        const QMdiSubWindow* window = windows_[i];
        if (window == nullptr || window->isMinimized() || window->isMaximized() ||
            window->geometry() != placed_[static_cast<std::size_t>(i)])
            return false;
    }
    return true;
}

void WindowArrangement::refit()
{
    if (!holds()) {
        // An empty function keeps holds() false until the next arrange().
        places_ = nullptr;
        windows_.clear();
        placed_.clear();
        return;
    }
    place();
}

bool WindowArrangement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_.viewport() && event->type() == QEvent::Resize && !placing_)
        refit();
    return QObject::eventFilter(watched, event);
}

}  // namespace shell
