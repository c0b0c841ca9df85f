#pragma once
// A text that behaves as a hyperlink: underlined, coloured, a hand cursor and
// its target as tooltip; a click opens the target. Only web and mail links
// (http, https, mailto) are opened, by the desktop's own handler: a target
// never reaches a shell or a command line.

#include <QLabel>
#include <QUrl>

#include <functional>
#include <string>

#include "platform/services/neighbour_slot.h"

namespace dialogs {

class CLinkStatic : public QLabel {
public:
    // An empty target opens the text; an empty text shows the target.
    explicit CLinkStatic(const QString& text = {}, QWidget* parent = nullptr);

    void SetLink(const QString& target);
    const QString& Link() const { return target_; }
    void SetVisitedState(bool visited);
    bool IsVisited() const { return visited_; }
    bool IsHovered() const { return over_; }
    // Shrinks the control to its text, keeping its right edge when the text
    // is right-aligned and its middle when centred.
    void FitToText();
    void SetFitToText(bool fit) { fit_to_text_ = fit; }

    // The text colour in force: hover, else visited, else link colour.
    QColor TextColour() const;
    static QColor link_colour() { return {0, 0, 238}; }
    static QColor visited_colour() { return {85, 26, 139}; }

    // What a click does: opens the link, marks it visited, or beeps and says
    // why it could not be opened.
    void OnClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void prepare();
    void apply_colour();

    QString target_;
    QColor hover_colour_;
    bool over_ = false;
    bool visited_ = false;
    bool fit_to_text_ = true;
};

enum class LinkOpen { opened, refused, failed };

// Opens a web or mail link through the desktop; any other target (a file, a
// program, a scheme of its own) is refused without being looked at further.
LinkOpen open_link(const QString& target);
bool is_openable_link(const QUrl& url);

// The opener of links: the desktop's unless another is installed through
// NeighbourSlot (tests put their own in).
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool open(const QUrl& url);
};

// "Unable to open hyperlink:\n\n" and the reason for a platform error code
// ("Unknown Error (%d) occurred." for codes without a text of their own).
std::string link_error_text(int code);

}  // namespace dialogs
