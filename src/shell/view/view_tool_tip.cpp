/*
 * Shows a tip label once the cursor rests. RelayEvent notes the point and restarts a single-shot
 * timer, whose timeout calls ShowAt. Nothing appears until Create has built the label and
 * Activate(true) has been called.
 */
#include "shell/view/view_tool_tip.h"

#include <QWidget>

#include "platform/vm/input/input_event.h"

namespace shell {
namespace {

// Below the cursor's arrow, as the system's tips stand.
constexpr QPoint offset_below_cursor{2, 20};

}  // namespace

CViewToolTip::CViewToolTip(QWidget* owner) : QObject(owner), owner_(owner)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { ShowAt(waiting_at_); });
}

// If the owner has already deleted the label, the QPointer is null and the delete does nothing.
CViewToolTip::~CViewToolTip() { delete label_; }

void CViewToolTip::Create(const std::string& text, int tool_id, QRect area, int delay_ms)
{
    // The label is built once; a later Create changes just the text, id, area and delay.
    if (label_ == nullptr) {
        label_ = new QLabel(owner_, Qt::ToolTip);
        label_->setForegroundRole(QPalette::ToolTipText);
        label_->setBackgroundRole(QPalette::ToolTipBase);
        label_->setAutoFillBackground(true);
        label_->setFrameStyle(QFrame::Box | QFrame::Plain);
        label_->setMargin(2);
    }
    tool_id_ = tool_id;
    area_ = area;
    timer_.setInterval(delay_ms);
    SetText(text);
}

void CViewToolTip::Activate(bool on)
{
    active_ = on;
    if (!on)
        Hide();
}

void CViewToolTip::SetText(const std::string& text)
{
    text_ = text;
    if (label_ == nullptr)
        return;
    label_->setText(QString::fromStdString(text));
    label_->adjustSize();
    if (text.empty())
        Hide();
}

void CViewToolTip::RelayEvent(int kind, QPoint point)
{
    if (kind == vm_mouse_move) {
        // Each move restarts the wait: with a 500 ms delay, moves at 0 and 300 ms show the tip at
        // 800 ms. A visible tip stays where it is.
        if (!IsShown()) {
            waiting_at_ = point;
            timer_.start();
        }
        return;
    }
    Hide();
}

void CViewToolTip::ShowAt(QPoint point)
{
    // Tested when the wait ends, so a change made during the wait counts.
    if (label_ == nullptr || !active_ || text_.empty() || !area_.contains(point))
        return;
    label_->move(owner_->mapToGlobal(point + offset_below_cursor));
    label_->show();
}

void CViewToolTip::Hide()
{
    timer_.stop();
    if (label_ != nullptr)
        label_->hide();
}

bool CViewToolTip::IsShown() const { return label_ != nullptr && label_->isVisible(); }

}  // namespace shell
