#pragma once
// The move and rotate tool (tool 9): a click selects the part or loose body
// under the cursor, a drag moves it in the plane z = 0, or turns it about
// the pressed point in rotate mode (Tab or the Move/Rotate commands
// switch). Drags snap to edge ends and middles; in move mode Shift keeps
// the move polar (15 degree steps), Ctrl ortho, and lengths step by the
// Move object dialog's Resolution; in rotate mode Shift snaps the angle to
// 15 degrees and Ctrl sets the zero direction. Typed moves come from the
// dialog. A drag, a typed move and each transform command is one undo step.

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "tools/move_object_target.h"
#include "tools/move_tool_drawing.h"
#include "tools/moved_object.h"
#include "tools/tool.h"
#include "tools/tool_modes.h"

class IVMView;

class vm_qvl_transform_tool : public vm_qvl_tool, public MoveRotateToolModes, public MoveObjectTarget {
public:
    static constexpr int cursor_id = 188;

    vm_qvl_transform_tool();
    void Activate() override;
    void Deactivate() override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnClick(ToolPoint point) override;
    bool OnBeginDrag(ToolPoint point) override;
    bool OnDrag(ToolPoint point) override;
    bool OnEndDrag(ToolPoint point) override;
    bool GetPrompt(ToolPoint, std::string& text) override;
    int GetCursor() override { return cursor_id; }
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;
    // 32874 removes the transform, 32875 gives a part's solid its flat
    // placement, 33052 to 33055 put the picked polar angle (plus 0, 90, 180
    // or 270) in the dialog; answered whether the tool is active or not.
    bool OnCommand(int id) override;

    // MoveRotateToolModes: the dialog shows while moving only.
    bool rotates() const override { return rotate_; }
    void set_rotates(bool rotate) override;

    // MoveObjectTarget: the dialog's Exit and Apply.
    void Exit() override;
    void ApplyMove(double dx, double dy) override;
    void ApplyPolarMove(double length, double angle_degrees) override;

    bool selected() const { return selected_; }
    bool dragging() const { return dragging_; }
    const MovedObject& object() const { return object_; }
    const std::string& readout() const { return readout_; }
    const SPAposition& reference_point() const { return reference_; }
    double polar_base_angle() const { return polar_base_; }
    const MoveToolDrawing& drawing() const { return *drawing_; }

private:
    int display_type() const;
    IVMView* view() const;
    SnappedPoint snapped(ToolPoint point, bool exclude_own) const;
    void release();
    // Where the button went down: the manager begins a drag at the first
    // move past it, so the last position hovered without a button stands
    // for the press.
    ToolPoint press_point(ToolPoint fallback) const { return hovered_ ? last_hover_ : fallback; }
    void drag_rotation(ToolPoint point);
    void drag_move(ToolPoint point);
    // Hands the drawing what to show now and redraws the view.
    void redraw();
    bool remove_transform();
    bool set_transform_to_2d();

    InterfacePtr<MoveToolDrawing> drawing_;
    MovedObject object_;
    SPAtransf base_;
    SPAtransf working_;
    SPAtransf drag_start_;
    SPAposition reference_;
    SPAposition current_;
    SPAposition axis_point_;
    std::string readout_;
    bool selected_ = false;
    bool dragging_ = false;
    bool rotate_ = false;
    bool reference_snapped_ = false;
    bool current_snapped_ = false;
    bool axis_set_ = false;
    bool active_ = false;
    double polar_base_ = 0.0;
    ToolPoint last_hover_;
    bool hovered_ = false;
};
