#pragma once
// A static text that answers a click, for labels that open a small editor
// of the value beside them (the spin steps).

#include <functional>

#include <QLabel>
#include <QMouseEvent>

namespace dialogs {

class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> on_click;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && on_click)
            on_click();
    }
};

}  // namespace dialogs
