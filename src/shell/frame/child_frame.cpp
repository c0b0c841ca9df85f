#include "shell/frame/child_frame.h"

#include <QEvent>
#include <QMdiArea>

#include <algorithm>

#include "platform/services/command_ids.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/window_arrangement.h"

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) { setAttribute(Qt::WA_DeleteOnClose); }

void CChildFrame::SetCustomTitle(const QString& title)
{
    custom_title_ = title;
    has_custom_title_ = true;
    UpdateTitle();
}

void CChildFrame::UpdateTitle()
{
    // Without a title of its own the frame follows its view, which shows
    // the document's title.
    if (has_custom_title_)
        setWindowTitle(custom_title_);
    else if (widget() != nullptr)
        setWindowTitle(widget()->windowTitle());
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The view retitles itself as its document's windows come and go; a
    // title of this window's own stands.
    if (has_custom_title_ && watched == widget() && event->type() == QEvent::WindowTitleChange)
        return false;
    return QMdiSubWindow::eventFilter(watched, event);
}

int CChildFrame::CountSiblingWindows() const
{
    const QMdiArea* area = mdiArea();
    return area != nullptr ? static_cast<int>(area->subWindowList().size()) : 1;
}

void CChildFrame::OnTileLeft() { tile(shell::TileSide::left); }

void CChildFrame::OnTileTop() { tile(shell::TileSide::top); }

void CChildFrame::TileLeftInstant(bool instant)
{
    instant_zoom_ = instant;
    OnTileLeft();
    instant_zoom_ = false;
}

void CChildFrame::tile(shell::TileSide side)
{
    QMdiArea* area = mdiArea();
    if (area == nullptr)
        return;
    // This window first, then the others from the top of the stack down.
    QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    std::reverse(order.begin(), order.end());
    order.removeOne(this);
    order.prepend(this);
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : order)
        if (!window->isMinimized())
            shown.push_back(window);
    const int all = CountSiblingWindows();
    const int count = static_cast<int>(shown.size());
    shell::WindowArrangement::of(*area).arrange(shown, [side, all, count](QSize size) {
        return shell::tile_rectangles(side, size.width(), size.height(), all, count);
    });
    ZoomAllViews(instant_zoom_);
}

void CChildFrame::ZoomAllViews(bool /*instant*/)
{
    QMdiArea* area = mdiArea();
    if (area == nullptr)
        return;
    // The views zoom through their own command; they choose how to animate.
    for (QMdiSubWindow* window : area->subWindowList())
        if (auto* view = dynamic_cast<shell::CommandTarget*>(window->widget()))
            view->on_command(services::ids::ID_ZOOM_EXTENTS);
}

CChildFrame* child_frame_of(QWidget* widget)
{
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget())
        if (auto* frame = dynamic_cast<CChildFrame*>(at))
            return frame;
    return nullptr;
}
