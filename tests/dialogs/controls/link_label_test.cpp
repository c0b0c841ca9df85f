// The hyperlink control: which targets it opens, what a click does, how it
// fits its text.

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/controls/link_label.h"
#include "platform/services/messages.h"
#include "qt_test_application.h"

namespace {

using dialogs::CLinkStatic;
using dialogs::LinkOpen;

// Records the links handed to the desktop and answers with `works`.
struct RecordingOpener : dialogs::LinkOpener {
    // Holds each URL as QUrl::toString gives it, in the order the calls came.
    std::vector<QString> opened;
    bool works = true;
    // Declared last on purpose of order: members are built top down and destroyed bottom up, so
    // opened and works exist for as long as this opener is installed.
    ScopedNeighbour<dialogs::LinkOpener> installed{this};
    bool open(const QUrl& url) override
    {
        // The URL is recorded before the answer is given, so an open that fails still counts as
        // one handed over.
        opened.push_back(url.toString());
        return works;
    }
};

TEST(LinkLabel, OnlyWebAndMailLinksReachTheDesktop)
{
    struct Case {
        const char* target;
        LinkOpen expected;
    };
    const Case cases[] = {
        {"http://www.example.com/korvane", LinkOpen::opened},
        {"https://example.com", LinkOpen::opened},
        {"HTTPS://EXAMPLE.COM/a?b=c", LinkOpen::opened},
        {"mailto:support@example.com", LinkOpen::opened},
        {"file:///bin/sh", LinkOpen::refused},
        {"C:\\Windows\\notepad.exe", LinkOpen::refused},
        {"/usr/bin/xterm", LinkOpen::refused},
        {"javascript:alert(1)", LinkOpen::refused},
        {"ftp://example.com/file", LinkOpen::refused},
        {"www.example.com\" & rm -rf ~ & \"", LinkOpen::refused},
        {"http://", LinkOpen::refused},
        {"mailto:", LinkOpen::refused},
        {"", LinkOpen::refused},
    };
    RecordingOpener opener;
    // Counts the expected opens from the table itself, so a new case needs no second number
    // changed.
    int handed_over = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(dialogs::open_link(c.target), c.expected) << c.target;
        if (c.expected == LinkOpen::opened)
            ++handed_over;
    }
    // A refused target is never handed to anything.
    EXPECT_EQ(static_cast<int>(opener.opened.size()), handed_over);
}

// Three clicks run in sequence against one recorder and one opener, so the message and link counts
// below add up from click to click.
TEST(LinkLabel, AClickMarksAnOpenedLinkVisitedAndSaysWhyOtherwise)
{
    ensure_test_application();
    services::ScopedMessageRecorder messages;
    RecordingOpener opener;
    CLinkStatic link("Korvane on the web");
    link.SetLink("https://example.com/korvane");
    EXPECT_EQ(link.TextColour(), CLinkStatic::link_colour());
    link.OnClick();
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(link.TextColour(), CLinkStatic::visited_colour());
    EXPECT_EQ(messages->message_box_count(), 0u);

    // From here on the opener takes links but reports failure, which leads to the warning box and
    // leaves the link unvisited.
    opener.works = false;
    // No SetLink call: the constructor's text also serves as the target.
    CLinkStatic failing("https://example.com/other");
    failing.OnClick();
    EXPECT_FALSE(failing.IsVisited());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text,
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
    EXPECT_EQ(messages->message_boxes()[0].icon, services::MessageIcon::warning);

    // This target is refused before the opener is asked. The user still gets a second message box,
    // although nothing was tried.
    CLinkStatic program("/usr/bin/xterm");
    program.OnClick();
    EXPECT_FALSE(program.IsVisited());
    EXPECT_EQ(messages->message_box_count(), 2u);
    // Two beeps for three clicks, as many as there are message boxes: the link that opened adds
    // none.
    int beeps = 0;
    for (const services::RecordedMessage& call : messages->calls())
        beeps += call.kind == services::RecordedMessage::Kind::beep ? 1 : 0;
    EXPECT_EQ(beeps, 2);
    // The first link and the failing one; the program path never arrived here.
    EXPECT_EQ(opener.opened.size(), 2u);
}

// A text given without a target becomes the target and the tool tip, and a target given without a
// text becomes the text.
TEST(LinkLabel, TextAndTargetStandInForEachOther)
{
    ensure_test_application();
    CLinkStatic no_target("https://example.com");
    EXPECT_EQ(no_target.Link(), "https://example.com");
    EXPECT_EQ(no_target.toolTip(), "https://example.com");
    CLinkStatic no_text;
    no_text.SetLink("mailto:support@example.com");
    EXPECT_EQ(no_text.text(), "mailto:support@example.com");
    EXPECT_TRUE(no_text.font().underline());
}

TEST(LinkLabel, FittingKeepsTheEdgeTheTextIsAlignedTo)
{
    ensure_test_application();
    QWidget dialog;
    dialog.resize(400, 200);
    auto* right = new CLinkStatic("", &dialog);
    right->setAlignment(Qt::AlignRight | Qt::AlignTop);
    right->setGeometry(50, 20, 300, 40);
    right->SetLink("https://example.com");
    // QRect::right() is left + width - 1, so 50 + 300 - 1 = 349. The width shrinks to the text, so
    // x has to move right for this edge to stay.
    EXPECT_EQ(right->geometry().right(), 349);
    EXPECT_LT(right->width(), 300);
    EXPECT_EQ(right->geometry().top(), 20);

    auto* left = new CLinkStatic("", &dialog);
    left->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->setGeometry(50, 80, 300, 40);
    left->SetLink("https://example.com");
    EXPECT_EQ(left->x(), 50);
    // Both show the same text, so the fitted width must not depend on the alignment.
    EXPECT_EQ(left->width(), right->width());
}

TEST(LinkLabel, ErrorTexts)
{
    struct Case {
        int code;
        const char* reason;
    };
    // The blank that ends the text for 26 is part of the expected string. Code 99 has no text of
    // its own and is reported by its number.
    const Case cases[] = {
        {31, "There is no application associated\nwith the given filename extension."},
        {26, "A sharing violation occurred. "},
        {2, "The specified file was not found."},
        {99, "Unknown Error (99) occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogs::link_error_text(c.code), std::string("Unable to open hyperlink:\n\n") + c.reason);
}

}  // namespace
