/*
 * Shows a label as a hyperlink and opens its target on a left click. A click goes through
 * open_link, which parses the target, checks it with is_openable_link and only then hands it to
 * the installed LinkOpener; the outcome decides between the visited colour and a message. Hover
 * and visited are two flags that TextColour turns into one colour, so a change to either has to be
 * followed by apply_colour.
 */
#include "dialogs/controls/link_label.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>

#include <map>

#include "platform/services/messages.h"

namespace dialogs {
namespace {

// The error shown when the desktop has no handler for an allowed link.
constexpr int no_association = 31;

}  // namespace

bool LinkOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

// A web link needs a host, while a mailto link has none and carries its addressee in the path, so
// each kind is tested for the part it cannot do without.
bool is_openable_link(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "mailto")
        return !url.path().isEmpty();
    return (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

LinkOpen open_link(const QString& target)
{
    // Strict parsing makes a malformed target invalid instead of having it repaired, so it ends as
    // refused. Blanks around the target are dropped first.
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!is_openable_link(url))
        return LinkOpen::refused;
    return NeighbourSlot<LinkOpener>::get().open(url) ? LinkOpen::opened : LinkOpen::failed;
}

std::string link_error_text(int code)
{
    static const std::map<int, const char*> reasons{
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
    };
    // A code without an entry is not an error; its number goes into the text instead.
    const auto found = reasons.find(code);
    const std::string reason =
        found != reasons.end() ? found->second : "Unknown Error (" + std::to_string(code) + ") occurred.";
    return "Unable to open hyperlink:\n\n" + reason;
}

CLinkStatic::CLinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // The hover colour is taken from the palette once, here, before apply_colour starts changing
    // that palette.
    hover_colour_ = palette().color(QPalette::Highlight);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // Plain text keeps markup in the text from being interpreted, so the width FitToText measures
    // is that of the characters shown.
    setTextFormat(Qt::PlainText);
    prepare();
}

void CLinkStatic::prepare()
{
    // The target is filled from the text before the text is filled from the target, so one given
    // value serves for both. A target once set is kept by later calls.
    if (target_.isEmpty())
        target_ = text();
    if (text().isEmpty())
        setText(target_);
    setToolTip(target_);
    apply_colour();
    FitToText();
}

void CLinkStatic::SetLink(const QString& target)
{
    target_ = target;
    prepare();
}

QColor CLinkStatic::TextColour() const
{
    if (over_)
        return hover_colour_;
    return visited_ ? visited_colour() : link_colour();
}

void CLinkStatic::apply_colour()
{
    // WindowText is the palette role a label draws its text with; the other roles stay as they
    // are.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, TextColour());
    setPalette(colours);
}

void CLinkStatic::SetVisitedState(bool visited)
{
    visited_ = visited;
    apply_colour();
    update();
}

void CLinkStatic::FitToText()
{
    if (!fit_to_text_ || parentWidget() == nullptr)
        return;
    // The size comes from the current font, so the underlined font must be set before this runs,
    // as the constructor does.
    const QFontMetrics metrics(font());
    const QSize wanted(metrics.horizontalAdvance(text()), metrics.height());
    QRect place = geometry();
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignVCenter)
        place.setTop(place.center().y() - wanted.height() / 2);
    // setTop and setLeft move one edge and so change the size as well; height and width are
    // therefore set after them. Right-aligned, with left 10 and width 100, right() is 109; a text
    // 40 wide gets left 109 + 1 - 40 = 70 and ends at 109 again.
    place.setHeight(wanted.height());
    if (align & Qt::AlignHCenter)
        place.setLeft(place.center().x() - wanted.width() / 2);
    else if (align & Qt::AlignRight)
        place.setLeft(place.right() + 1 - wanted.width());
    place.setWidth(wanted.width());
    setGeometry(place);
}

void CLinkStatic::OnClick()
{
    switch (open_link(target_)) {
    case LinkOpen::opened:
        SetVisitedState(true);
        return;
    case LinkOpen::refused:
        services::beep();
        services::message_box(
            "Unable to open hyperlink:\n\nOnly web (http, https) and mail (mailto) links can be opened.", "Korvane",
            services::MessageButtons::ok, services::MessageIcon::warning);
        return;
    case LinkOpen::failed:
        services::beep();
        services::message_box(link_error_text(no_association), "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::warning);
        return;
    }
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label before the release opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClick();
}

void CLinkStatic::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    over_ = true;
    apply_colour();
}

void CLinkStatic::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    over_ = false;
    apply_colour();
}

}  // namespace dialogs
