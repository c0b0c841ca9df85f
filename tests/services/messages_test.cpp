/*
 * Checks that message boxes, beeps, status texts, wait cursors and tips reach whichever message
 * service is installed at the time of the call. A scoped recorder stands in for the user
 * interface, hands out answers queued beforehand and is then asked what it received. Boxes return
 * at once, so an answer has to be queued before the call that uses it. The tip test also takes a
 * scoped settings profile, because a declined tip is remembered there.
 */
#include "platform/services/messages.h"

#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(MessagesTest, TheRecorderCapturesABoxAndGivesTheQueuedAnswer)
{
    ScopedMessageRecorder messages;
    messages->queue_answer(MessageResult::no);

    EXPECT_EQ(message_box("Save changes?", "Korvane", MessageButtons::yes_no_cancel, MessageIcon::question),
              MessageResult::no);
    const std::vector<RecordedMessage> boxes = messages->message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Save changes?");
    EXPECT_EQ(boxes[0].caption, "Korvane");
    EXPECT_EQ(boxes[0].buttons, MessageButtons::yes_no_cancel);
    EXPECT_EQ(boxes[0].icon, MessageIcon::question);
    EXPECT_EQ(boxes[0].result, MessageResult::no);
    // One box uses up the queued answer, so nothing is left to answer a later box by mistake.
    EXPECT_EQ(messages->pending_answers(), 0u);
}

TEST(MessagesTest, WithoutAQueuedAnswerTheFirstButtonIsPressed)
{
    const struct {
        MessageButtons buttons;
        MessageResult answer;
    } cases[] = {
        {MessageButtons::ok, MessageResult::ok},
        {MessageButtons::ok_cancel, MessageResult::ok},
        {MessageButtons::yes_no, MessageResult::yes},
        {MessageButtons::yes_no_cancel, MessageResult::yes},
        {MessageButtons::retry_cancel, MessageResult::retry},
        {MessageButtons::abort_retry_ignore, MessageResult::abort},
    };
    ScopedMessageRecorder messages;
    for (const auto& test_case : cases)
        EXPECT_EQ(message_box("text", "caption", test_case.buttons), test_case.answer);
    EXPECT_EQ(message_box("defaults"), MessageResult::ok);
    EXPECT_EQ(messages->message_boxes().back().caption, "Korvane");
    // Six boxes from the table and the one with default arguments make seven.
    EXPECT_EQ(messages->message_box_count(), 7u);
}

TEST(MessagesTest, BeepStatusTextAndNestedWaitCursorsAreRecorded)
{
    ScopedMessageRecorder messages;
    beep();
    set_status_text("Ready");
    {
        const WaitCursor outer;
        {
            const WaitCursor inner;
            EXPECT_EQ(messages->wait_cursor_depth(), 2);
        }
        EXPECT_EQ(messages->wait_cursor_depth(), 1);
    }
    EXPECT_EQ(messages->wait_cursor_depth(), 0);
    EXPECT_EQ(messages->beep_count(), 1u);
    EXPECT_EQ(messages->status_text(), "Ready");
    // Six calls: the beep, the status text, two cursor begins and two cursor ends.
    EXPECT_EQ(messages->calls().size(), 6u);
}

// A service that counts the calls it receives, standing in for the user interface's.
class CountingService : public MessageService {
public:
    MessageResult message_box(std::string_view, std::string_view, MessageButtons, MessageIcon) override
    {
        ++boxes;
        // The recorder answers ok to an unprompted box with default buttons, so a cancel shows
        // that this service was the one asked.
        return MessageResult::cancel;
    }
    void beep() override {}
    void set_status_text(std::string_view) override {}
    void begin_wait_cursor() override { ++waits; }
    void end_wait_cursor() override { --waits; }
    int boxes = 0;
    int waits = 0;
};

TEST(MessagesTest, AnInstalledServiceReceivesTheCallsUntilRemoved)
{
    ScopedMessageRecorder messages;
    CountingService service;
    // The slot hands back the service it held before, here the recorder. That pointer has to be
    // installed again before the local service goes out of scope, or the slot would keep a
    // dangling pointer.
    MessageService* previous = NeighbourSlot<services::MessageService>::install(&service);
    EXPECT_EQ(previous, &messages.recorder());
    EXPECT_EQ(message_box("to the service"), MessageResult::cancel);
    {
        const WaitCursor wait;
        // Restoring the recorder while waiting must still end the wait on the service that began it.
        NeighbourSlot<services::MessageService>::install(previous);
    }
    EXPECT_EQ(service.boxes, 1);
    // One begin and one end balance to 0. Had the end gone to the recorder, this count would have
    // stayed at 1.
    EXPECT_EQ(service.waits, 0);
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_EQ(messages->wait_cursor_depth(), 0);
}

TEST(MessagesTest, ATipShowsUntilAnsweredNo)
{
    const ScopedTestProfile profile;
    ScopedMessageRecorder messages;

    EXPECT_TRUE(show_tip_once("move_enable", "You have activated the Move tool."));
    ASSERT_EQ(messages->message_box_count(), 1u);
    const RecordedMessage shown = messages->message_boxes()[0];
    EXPECT_EQ(shown.text, "You have activated the Move tool.\n\nShow this tip next time?");
    EXPECT_EQ(shown.buttons, MessageButtons::yes_no);
    EXPECT_EQ(shown.icon, MessageIcon::information);
    EXPECT_FALSE(SettingsProfile::current().contains("Tips", "move_enable")) << "Yes changes nothing";

    messages->queue_answer(MessageResult::no);
    // True means that the tip was shown, whatever the answer; the no takes effect from the next
    // call on.
    EXPECT_TRUE(show_tip_once("move_enable", "You have activated the Move tool."));
    EXPECT_EQ(SettingsProfile::current().raw_text("Tips", "move_enable"), "0");

    EXPECT_FALSE(show_tip_once("move_enable", "You have activated the Move tool."));
    // Still 2, because the suppressed third call opens no box.
    EXPECT_EQ(messages->message_box_count(), 2u);

    // "Reset Tooltips" writes 1, and the tip comes again.
    SettingsProfile::current().set_int("Tips", "move_enable", 1);
    EXPECT_TRUE(show_tip_once("move_enable", "You have activated the Move tool."));
}

}  // namespace
}  // namespace services
