#pragma once
// The window a long import or export shows. The translator runs as a
// separate program; while it works the caller asks this object, about every
// 50 ms, whether to go on. It keeps the windows painting, shows a progress
// window with a Cancel button once the run has taken longer than a moment,
// and answers "stop" after Cancel.

#include <chrono>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace dialogs {

class TranslatorProgress {
public:
    // Runs shorter than show_after never show the window: a flash would only distract.
    TranslatorProgress(QWidget* parent, std::string label,
                       std::chrono::milliseconds show_after = std::chrono::milliseconds(300));
    ~TranslatorProgress();
    TranslatorProgress(const TranslatorProgress&) = delete;
    TranslatorProgress& operator=(const TranslatorProgress&) = delete;

    // Processes pending events and answers false once the user pressed Cancel.
    bool keep_going();
    bool shown() const { return dialog_ != nullptr; }

private:
    void show_window();

    QWidget* parent_;
    std::string label_;
    std::chrono::milliseconds show_after_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace dialogs
