#pragma once
// The two arrows beside a number edit: each click steps the edit's value by
// the field's own step. The arrows hold no value; on_step receives +1 for the
// up arrow and -1 for the down arrow.

#include <functional>

#include <QWidget>

class QToolButton;

namespace dialogs {

class SpinArrows : public QWidget {
public:
    explicit SpinArrows(QWidget* parent = nullptr);

    std::function<void(int direction)> on_step;

    void StepUp();
    void StepDown();
    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace dialogs
