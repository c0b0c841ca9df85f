#pragma once
// The message service of the running program: real message boxes, the main
// window's status bar and the wait cursor.

#include <functional>

#include "platform/services/messages.h"

class QWidget;

namespace shell {

class MessageBoxService : public services::MessageService {
public:
    // parent() gives the window the boxes belong to (null: none yet); status
    // shows a text in the status bar.
    MessageBoxService(std::function<QWidget*()> parent, std::function<void(std::string_view)> status);

    services::MessageResult message_box(std::string_view text, std::string_view caption,
                                        services::MessageButtons buttons, services::MessageIcon icon) override;
    void beep() override;
    void set_status_text(std::string_view text) override;
    void begin_wait_cursor() override;
    void end_wait_cursor() override;

private:
    std::function<QWidget*()> parent_;
    std::function<void(std::string_view)> status_;
    int wait_depth_ = 0;
};

}  // namespace shell
