#pragma once
// The split face tool (tool 20, Split Face): a click picks a plane or
// cylinder face of an imported body; then the snap points of the edge under
// the cursor are offered and the nearest one is taken. On a plane the first
// click fixes the start, the end follows the cursor and the second click
// splits; on a cylinder the hovered point defines the line along the ruling
// and one click splits. Each split is one undo step.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/neighbour_slot.h"
#include "tools/split_face_points.h"
#include "tools/split_face_tool_drawing.h"
#include "tools/tool.h"

// What the Split Face dialog calls back: Cancel starts the tool over, and
// a changed setting takes effect on the edge under the cursor at once.
class SplitFaceClient {
public:
    virtual ~SplitFaceClient() = default;
    virtual void Restart() = 0;
    virtual void SettingsChanged() = 0;
};

// The Split Face dialog as the tool reaches it: shown once a face is
// picked, it puts the user's stored settings into settings and edits them
// there while shown; centres and perpendicular feet are offered only when
// can_snap_centre. Without the dialog the settings stay as they are.
class SplitFacePanel {
public:
    virtual ~SplitFacePanel() = default;
    virtual void show(SplitFaceSettings& /*settings*/, bool /*can_snap_centre*/, SplitFaceClient* /*client*/) {}
    virtual void hide() {}
};

inline SplitFacePanel& split_face_panel() { return NeighbourSlot<SplitFacePanel>::get(); }

class vm_qvl_split_face_tool : public vm_qvl_tool, public SplitFaceClient {
public:
    static constexpr int cursor_id = 248;

    vm_qvl_split_face_tool();
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint, std::string& text) override;
    int GetCursor() override { return cursor_id; }

    // Back to picking a face (the dialog's Cancel).
    void Restart() override;
    // The candidates of the hovered edge again, by the new settings.
    void SettingsChanged() override;

    SplitFacePoints& points() { return points_; }
    bool face_picked() const { return face_picked_; }
    bool start_set() const { return start_set_; }
    bool end_set() const { return end_set_; }
    const SPAposition& start_point() const { return start_; }
    const SPAposition& end_point() const { return end_; }
    const std::vector<SplitCandidate>& candidates() const { return candidates_; }
    const SplitFaceToolDrawing& drawing() const { return *drawing_; }

private:
    void clear();
    bool pick_face(ToolPoint point);
    // Hands the drawing what to show now and redraws the view.
    void redraw();

    InterfacePtr<SplitFaceToolDrawing> drawing_;
    bool active_ = false;
    SplitFacePoints points_;
    std::vector<SplitCandidate> candidates_;
    SPAposition start_, end_, hovered_at_;
    bool face_picked_ = false;
    bool start_set_ = false;
    bool end_set_ = false;
    bool hovered_ = false;
    ToolPoint last_move_;
    bool moved_ = false;
    bool saved_highlighting_ = false;
    bool saved_picking_suspended_ = false;
};
