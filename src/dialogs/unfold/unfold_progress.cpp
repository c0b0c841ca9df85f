/*
 * Shows the progress of a run that reports its steps through a callback. Each step updates the
 * dialog, processes events and answers whether the run may go on. A click and Cancel() both end in
 * one flag that nothing here clears, so a cancelled window stays cancelled.
 */
#include "dialogs/unfold/unfold_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace dialogs {

namespace {

// Runs quicker than this never show the window.
constexpr int show_after_milliseconds = 400;

}  // namespace

UnfoldProgressWindow::UnfoldProgressWindow(QWidget* parent)
    : window_(std::make_unique<QProgressDialog>("Please wait: Unfold calculation.", "Cancel", 0, 0, parent))
{
    window_->setObjectName("unfold_progress");
    window_->setWindowTitle("Unfolder");
    window_->setWindowModality(Qt::WindowModal);
    window_->setMinimumDuration(show_after_milliseconds);
    // Reaching one stage's maximum must not close or reset the window, as another stage may
    // follow.
    window_->setAutoClose(false);
    window_->setAutoReset(false);
    QObject::connect(window_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
}

UnfoldProgressWindow::~UnfoldProgressWindow() = default;

services::ProgressCallback UnfoldProgressWindow::Callback()
{
    // The callback holds this object's address and must not outlive it.
    return [this](const services::ProgressStep& progress) { return Step(progress); };
}

bool UnfoldProgressWindow::Step(const services::ProgressStep& progress)
{
    if (cancelled_)
        return false;
    window_->setLabelText(QString::fromStdString(progress.stage));
    // A range of 0 to 0 makes Qt show a busy bar.
    window_->setMaximum(progress.total > 0 ? progress.total : 0);
    window_->setValue(progress.total > 0 ? progress.done : 0);
    // The Cancel click and repaints arrive only while events are processed.
    QApplication::processEvents();
    cancelled_ = cancelled_ || window_->wasCanceled();
    return !cancelled_;
}

void UnfoldProgressWindow::Cancel()
{
    cancelled_ = true;
    window_->cancel();
}

}  // namespace dialogs
