/*
 * Shows two small tool buttons, one above the other, and turns their clicks into calls of on_step
 * by way of StepUp() and StepDown(). The owner assigns on_step after construction; until then a
 * click does nothing.
 */
#include "dialogs/export_common/spin_arrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace dialogs {

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { StepDown(); });
}

void SpinArrows::StepUp()
{
    // A direct call does not pass through the buttons, so the enabled state is asked here; calling
    // an empty std::function would throw.
    if (isEnabled() && on_step)
        on_step(+1);
}

void SpinArrows::StepDown()
{
    if (isEnabled() && on_step)
        on_step(-1);
}

}  // namespace dialogs
