#pragma once
// Messages to the user: message boxes, beep, status-bar text, wait cursor and
// one-time tips. Model code calls these free functions; the user interface
// installs a MessageService that shows real windows. Without one (tests, batch
// runs) every call goes to a MessageRecorder that records it and answers from
// a queue, so nothing ever blocks on a window that cannot appear.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/neighbour_slot.h"

namespace services {

enum class MessageButtons { ok, ok_cancel, yes_no, yes_no_cancel, retry_cancel, abort_retry_ignore };
enum class MessageIcon { none, information, warning, error, question };
enum class MessageResult { ok, cancel, yes, no, retry, abort, ignore };

// The answer a box gives when the user just presses Enter: its first button.
MessageResult default_result(MessageButtons buttons);

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageResult message_box(std::string_view text, std::string_view caption, MessageButtons buttons,
                                      MessageIcon icon) = 0;
    virtual void beep() = 0;
    virtual void set_status_text(std::string_view text) = 0;
    // Calls nest: the cursor is restored when the outermost wait ends.
    virtual void begin_wait_cursor() = 0;
    virtual void end_wait_cursor() = 0;
};

struct RecordedMessage {
    enum class Kind { message_box, beep, status_text, begin_wait_cursor, end_wait_cursor };
    Kind kind = Kind::message_box;
    std::string text;     // message text or status text
    std::string caption;  // message boxes only
    MessageButtons buttons = MessageButtons::ok;
    MessageIcon icon = MessageIcon::none;
    MessageResult result = MessageResult::ok;  // the answer given to a message box
};

// Records every call. Message boxes are answered from the queue of answers;
// with the queue empty, with the box's first button.
class MessageRecorder : public MessageService {
public:
    MessageResult message_box(std::string_view text, std::string_view caption, MessageButtons buttons,
                              MessageIcon icon) override;
    void beep() override;
    void set_status_text(std::string_view text) override;
    void begin_wait_cursor() override;
    void end_wait_cursor() override;

    void queue_answer(MessageResult answer);
    std::vector<RecordedMessage> calls() const;
    std::vector<RecordedMessage> message_boxes() const;
    std::size_t message_box_count() const;
    std::size_t beep_count() const;
    std::string status_text() const;  // the last status text set
    int wait_cursor_depth() const;
    std::size_t pending_answers() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> calls_;
    std::deque<MessageResult> answers_;
    std::string status_text_;
    int wait_depth_ = 0;
};

// The service every call goes to: the one installed through
// NeighbourSlot<MessageService>, or the process's default recorder.
MessageService& message_service();
// The recorder that serves when no service is installed.
MessageRecorder& default_message_recorder();

// For tests: installs a fresh recorder until destroyed.
class ScopedMessageRecorder {
public:
    ScopedMessageRecorder();
    ~ScopedMessageRecorder();
    ScopedMessageRecorder(const ScopedMessageRecorder&) = delete;
    ScopedMessageRecorder& operator=(const ScopedMessageRecorder&) = delete;

    MessageRecorder& recorder() { return recorder_; }
    MessageRecorder* operator->() { return &recorder_; }

private:
    MessageRecorder recorder_;
    MessageService* previous_ = nullptr;
};

MessageResult message_box(std::string_view text, std::string_view caption = "Korvane",
                          MessageButtons buttons = MessageButtons::ok, MessageIcon icon = MessageIcon::none);
// The same, with the text loaded from the string table.
MessageResult message_box(int string_id, MessageButtons buttons = MessageButtons::ok,
                          MessageIcon icon = MessageIcon::none);
void beep();
void set_status_text(std::string_view text);

// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    MessageService* service_;
};

inline constexpr std::string_view tips_section = "Tips";

// One-time tip: unless the integer tip_name of section "Tips" (default 1) is 0,
// shows text + "\n\n" + "Show this tip next time?" with Yes and No; No stores 0
// so the tip never comes again. Returns whether the tip was shown.
bool show_tip_once(std::string_view tip_name, std::string_view text);

}  // namespace services
