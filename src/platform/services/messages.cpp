/*
 * Routes message boxes, beeps, status text and wait cursors from free functions to the installed
 * service, or to a process-wide recorder when there is none. The recorder appends each request to
 * one list and answers boxes from a queue, so answers must be queued before the code that asks
 * runs. One mutex guards its list, queue, status text and wait depth. Tips take the same path and
 * remember a No in the settings profile.
 */
#include "platform/services/messages.h"

#include "platform/services/settings_profile.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

#include <algorithm>
#include <atomic>

namespace services {
namespace {

// Caption, buttons, icon and result keep their defaults, which carry no meaning for these kinds of
// call.
RecordedMessage call_of(RecordedMessage::Kind kind, std::string_view text = {})
{
    RecordedMessage call;
    call.kind = kind;
    call.text = text;
    return call;
}

}  // namespace

MessageResult default_result(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok:
    case MessageButtons::ok_cancel:
        return MessageResult::ok;
    case MessageButtons::yes_no:
    case MessageButtons::yes_no_cancel:
        return MessageResult::yes;
    case MessageButtons::retry_cancel:
        return MessageResult::retry;
    case MessageButtons::abort_retry_ignore:
        return MessageResult::abort;
    }
    // Reached only with a value outside the enumerators, such as one made by a cast.
    return MessageResult::ok;
}

MessageResult MessageRecorder::message_box(std::string_view text, std::string_view caption, MessageButtons buttons,
                                           MessageIcon icon)
{
    // The mutex is not recursive, so a method holding it must not call another one that locks it.
    const std::lock_guard lock(mutex_);
    RecordedMessage call;
    call.kind = RecordedMessage::Kind::message_box;
    call.text = text;
    call.caption = caption;
    call.buttons = buttons;
    call.icon = icon;
    call.result = default_result(buttons);
    // A queued answer is used up by one box and is not checked against its buttons: with retry
    // queued, a yes_no box returns retry, and the next one, finding the queue empty, returns yes.
    if (!answers_.empty()) {
        call.result = answers_.front();
        answers_.pop_front();
    }
    calls_.push_back(call);
    return call.result;
}

void MessageRecorder::beep()
{
    const std::lock_guard lock(mutex_);
    calls_.push_back(call_of(RecordedMessage::Kind::beep));
}

void MessageRecorder::set_status_text(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    status_text_ = text;
    calls_.push_back(call_of(RecordedMessage::Kind::status_text, text));
}

void MessageRecorder::begin_wait_cursor()
{
    const std::lock_guard lock(mutex_);
    ++wait_depth_;
    calls_.push_back(call_of(RecordedMessage::Kind::begin_wait_cursor));
}

void MessageRecorder::end_wait_cursor()
{
    const std::lock_guard lock(mutex_);
    // An end without a begin leaves the depth at 0 but is still recorded.
    if (wait_depth_ > 0)
        --wait_depth_;
    calls_.push_back(call_of(RecordedMessage::Kind::end_wait_cursor));
}

void MessageRecorder::queue_answer(MessageResult answer)
{
    const std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::vector<RecordedMessage> MessageRecorder::calls() const
{
    const std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can walk through it while other threads go on
    // recording.
    return calls_;
}

std::vector<RecordedMessage> MessageRecorder::message_boxes() const
{
    const std::lock_guard lock(mutex_);
    std::vector<RecordedMessage> boxes;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(boxes),
                 [](const RecordedMessage& call) { return call.kind == RecordedMessage::Kind::message_box; });
    return boxes;
}

std::size_t MessageRecorder::message_box_count() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const RecordedMessage& call) {
        return call.kind == RecordedMessage::Kind::message_box;
    }));
}

std::size_t MessageRecorder::beep_count() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const RecordedMessage& call) {
        return call.kind == RecordedMessage::Kind::beep;
    }));
}

std::string MessageRecorder::status_text() const
{
    const std::lock_guard lock(mutex_);
    return status_text_;
}

int MessageRecorder::wait_cursor_depth() const
{
    const std::lock_guard lock(mutex_);
    return wait_depth_;
}

std::size_t MessageRecorder::pending_answers() const
{
    const std::lock_guard lock(mutex_);
    return answers_.size();
}

// Unused answers are dropped too, so later boxes get their default result until new ones are
// queued.
void MessageRecorder::clear()
{
    const std::lock_guard lock(mutex_);
    calls_.clear();
    answers_.clear();
    status_text_.clear();
    wait_depth_ = 0;
}

MessageRecorder& default_message_recorder()
{
    static MessageRecorder recorder;
    return recorder;
}

MessageService& message_service()
{
    // Uses installed() because get() would need an instance of the interface as its default, and
    // MessageService is abstract.
    MessageService* service = NeighbourSlot<MessageService>::installed();
    return service != nullptr ? *service : default_message_recorder();
}

ScopedMessageRecorder::ScopedMessageRecorder() : previous_(NeighbourSlot<MessageService>::install(&recorder_)) {}

// Nested scopes must end in reverse order, as each puts back the service it found. This body runs
// before recorder_ is destroyed, so the slot is switched back while the recorder still exists.
ScopedMessageRecorder::~ScopedMessageRecorder() { NeighbourSlot<MessageService>::install(previous_); }

MessageResult message_box(std::string_view text, std::string_view caption, MessageButtons buttons, MessageIcon icon)
{
    return message_service().message_box(text, caption, buttons, icon);
}

MessageResult message_box(int string_id, MessageButtons buttons, MessageIcon icon)
{
    return message_box(load_string(string_id), "Korvane", buttons, icon);
}

void beep() { message_service().beep(); }

void set_status_text(std::string_view text) { message_service().set_status_text(text); }

// Keeps the service's address, so that service must outlive this object.
WaitCursor::WaitCursor() : service_(&message_service()) { service_->begin_wait_cursor(); }

WaitCursor::~WaitCursor()
{
    // The same service that showed the cursor restores it, even if another
    // was installed meanwhile.
    service_->end_wait_cursor();
}

bool show_tip_once(std::string_view tip_name, std::string_view text)
{
    SettingsProfile& profile = SettingsProfile::current();
    if (profile.get_int(tips_section, tip_name, 1) == 0)
        return false;
    const std::string question = load_string(ids::IDS_SHOW_TIP_NEXT_TIME);
    const std::string shown = std::string(text) + "\n\n" + question;
    // Only No is stored. The default recorder with an empty queue answers yes, so a run without
    // windows leaves the tip enabled.
    if (message_box(shown, "Korvane", MessageButtons::yes_no, MessageIcon::information) == MessageResult::no)
        profile.set_int(tips_section, tip_name, 0);
    return true;
}

}  // namespace services
