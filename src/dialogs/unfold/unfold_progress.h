#pragma once
// Progress of a long unfold run or build, with a Cancel button. The engine
// runs on the user-interface thread, so each progress step also lets the
// window repaint and the Cancel click arrive. The window shows itself only
// when a run takes long enough to need it.

#include <memory>

#include "platform/services/result.h"

class QProgressDialog;
class QWidget;

namespace dialogs {

class UnfoldProgressWindow {
public:
    explicit UnfoldProgressWindow(QWidget* parent);
    ~UnfoldProgressWindow();
    UnfoldProgressWindow(const UnfoldProgressWindow&) = delete;
    UnfoldProgressWindow& operator=(const UnfoldProgressWindow&) = delete;

    // The callback the service calls; false once the user cancelled.
    services::ProgressCallback Callback();
    bool Step(const services::ProgressStep& progress);
    void Cancel();
    bool WasCancelled() const { return cancelled_; }
    QProgressDialog* Window() const { return window_.get(); }

private:
    std::unique_ptr<QProgressDialog> window_;
    bool cancelled_ = false;
};

}  // namespace dialogs
