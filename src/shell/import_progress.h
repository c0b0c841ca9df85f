#pragma once
// The window a long import shows. The translator runs as a separate program;
// while it works the shell asks this object, about every 50 ms, whether to go
// on. It keeps the windows painting, shows a progress window with a Cancel
// button once the import has taken longer than a moment, and answers "stop"
// after Cancel.

#include <chrono>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace shell {

class ImportProgress {
public:
    // Imports shorter than show_after never show the window: a flash would only distract.
    ImportProgress(QWidget* parent, std::string label,
                   std::chrono::milliseconds show_after = std::chrono::milliseconds(300));
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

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

}  // namespace shell
