#pragma once
// The arrangement the Window menu last made of the document windows (Tile
// Left, Tile Top, Tile Horizontal, Tile Vertical, Cascade): the windows in
// their order and how their places follow from the size of the window area.
// While every window stays where the arrangement put it, a change of the
// area's size (a wider panel docked, a panel closed, the main window
// resized) places them anew for the new size, so a tiling never runs past
// the area's edge. A window moved or sized by hand, opened, closed,
// maximized or minimized ends the arrangement: the windows then stay where
// the user left them.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace shell {

class WindowArrangement : public QObject {
public:
    // The places of the windows, in order, for an area of the given size.
    using Places = std::function<std::vector<QRect>(QSize area)>;

    // The area's arrangement, made on the first call; it lives as long as
    // the area.
    static WindowArrangement& of(QMdiArea& area);

    // Places the windows (normal size first) and keeps the arrangement. The
    // last placed is on top, as a cascade wants its active one.
    void arrange(const QList<QMdiSubWindow*>& windows, Places places);
    // Whether the windows still stand as the last arrangement put them.
    bool holds() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowArrangement(QMdiArea& area);
    void place();
    void refit();

    QMdiArea& area_;
    QList<QPointer<QMdiSubWindow>> windows_;
    std::vector<QRect> placed_;
    Places places_;
    bool placing_ = false;
};

}  // namespace shell
