#pragma once
// The tip window of a document window: one tool (id 9999) over the whole
// client area, shown a short while after the cursor rests and hidden by a
// button, with the text the tool manager writes into it (the active tool's
// prompt, the text of the display object under the cursor). The window
// relays its mouse events to it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <string>

#include "tools/tool_tip.h"

#include <QLabel>

class QWidget;

namespace shell {

class CViewToolTip : public QObject, public ToolTipControl {
public:
    // Not created yet: until Create it keeps its text but never shows.
    explicit CViewToolTip(QWidget* owner);
    ~CViewToolTip() override;

    // The tip of tool id over area (owner pixels), shown delay_ms after the
    // cursor rests.
    void Create(const std::string& text, int tool_id, QRect area, int delay_ms);
    bool IsCreated() const { return !label_.isNull(); }
    void Activate(bool on);
    bool IsActive() const { return active_; }
    int GetToolId() const { return tool_id_; }
    QRect GetArea() const { return area_; }
    int GetDelay() const { return timer_.interval(); }

    // Replaces the text; a tip on show follows it, an empty text hides it.
    void SetText(const std::string& text) override;
    std::string GetText() const override { return text_; }

    // A mouse event of the owner (kind as the visualization manager counts
    // them): a move waits to show the tip at the point, a press or release
    // hides it.
    void RelayEvent(int kind, QPoint point);
    // Shows the tip at point now (what the wait ends in); nothing when not
    // active, the text is empty or point lies outside the area.
    void ShowAt(QPoint point);
    void Hide();
    bool IsShown() const;
    // The shown text's window, for the tests; null before Create.
    const QLabel* label() const { return label_; }

private:
    QWidget* owner_;
    QPointer<QLabel> label_;  // a window of the owner's, gone with it
    QTimer timer_;
    QPoint waiting_at_;
    QRect area_;
    std::string text_;
    int tool_id_ = 0;
    bool active_ = false;
};

}  // namespace shell
