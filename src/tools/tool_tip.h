#pragma once
// The tip window of the view that has the focus: the tool manager writes the
// active tool's prompt and the text of the display object under the cursor
// into it while the cursor hovers; the view decides when it shows.

#include <string>

class ToolTipControl {
public:
    virtual ~ToolTipControl() = default;
    // Replaces the text; an empty text shows no tip.
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};
