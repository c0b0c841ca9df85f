#pragma once
// The rotate tool (tool 10): a click selects the part or loose body under
// the cursor, a press sets the centre (snapped to edge ends and middles)
// and the drag turns the object about the vertical through it, so that its
// angle is the cursor direction's angle from +x in whole degrees. Each drag
// is one undo step.

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "tools/move_tool_drawing.h"
#include "tools/moved_object.h"
#include "tools/tool.h"

class IVMView;

class vm_qvl_rotate_tool : public vm_qvl_tool {
public:
    static constexpr int cursor_id = 189;

    vm_qvl_rotate_tool();
    void Activate() override;
    void Deactivate() override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnClick(ToolPoint point) override;
    bool OnBeginDrag(ToolPoint point) override;
    bool OnDrag(ToolPoint point) override;
    bool OnEndDrag(ToolPoint point) override;
    bool GetPrompt(ToolPoint, std::string& text) override;
    int GetCursor() override { return cursor_id; }

    bool selected() const { return selected_; }
    const MovedObject& object() const { return object_; }
    const std::string& readout() const { return readout_; }
    const SPAposition& centre() const { return centre_; }
    const MoveToolDrawing& drawing() const { return *drawing_; }

    // The first-use tip; it promises only what the tool does.
    static const char* tip_text();

private:
    int display_type() const;
    IVMView* view() const;
    SnappedPoint snapped(ToolPoint point) const;
    // Hands the drawing what to show now and redraws the view.
    void redraw();
    // Where the button went down: the manager begins a drag at the first
    // move past it, so the last position hovered without a button stands
    // for the press.
    ToolPoint press_point(ToolPoint fallback) const { return hovered_ ? last_hover_ : fallback; }

    InterfacePtr<MoveToolDrawing> drawing_;
    MovedObject object_;
    SPAtransf base_;
    SPAtransf working_;
    SPAtransf drag_start_;
    SPAposition centre_;
    SPAposition current_;
    std::string readout_;
    bool selected_ = false;
    bool dragging_ = false;
    bool centre_snapped_ = false;
    bool active_ = false;
    ToolPoint last_hover_;
    bool hovered_ = false;
};
