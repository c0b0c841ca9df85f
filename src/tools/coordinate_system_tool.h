#pragma once
// The coordinate system tool (ToolId 18): places the frame of a new sketch
// plane on model geometry. Its client, the sketch tool, hands it the way the
// plane stands (parallel or angular to a picked face with an edge as its x
// axis, or through three picked vertices), the gap and angle, and the
// coordinate system to define. The user picks; the tool previews the plane,
// offers "Flip Offset" and "Flip Angle", and on the last pick snaps the
// coordinate system to the picked points, hands gap, angle and flips back
// and sends "Finish Sketch" through the tool manager. For the DXF export it
// also picks an origin on an edge (an end, the midpoint or an arc's centre).

#include <array>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/com/interface_ptr.h"
#include "tools/tool.h"

class ENTITY;
class EDGE;
class IQVLSketchTool;
class CoordinateSystemToolDrawing;
struct IVMView;
namespace dimensions {
class coordinate_system3d;
}

// The tool's own operations, as its clients reach them through the tool
// manager's tool of kind 18. Setters take effect after the activation, which
// resets everything.
class IQVLCoordinateSystemTool {
public:
    virtual ~IQVLCoordinateSystemTool() = default;
    virtual SPAposition get_Origin() const = 0;
    virtual SPAposition get_SecondPoint() const = 0;
    virtual SPAposition get_ThirdPoint() const = 0;
    virtual bool get_FlipNormal() const = 0;
    // 0 planar parallel, 1 planar angular, 2 on three vertices.
    virtual void set_Mode(int mode) = 0;
    virtual void set_Gap(double gap) = 0;
    virtual void set_Angle(double degrees) = 0;
    virtual void set_CoordinateSystem(dimensions::coordinate_system3d* system) = 0;
    virtual void set_Client(IQVLSketchTool* client) = 0;
    // 1 to 4 while the DXF export picks its origin, 0 off.
    virtual void set_OriginPickMode(int mode) = 0;
    virtual int get_OriginPickMode() const = 0;
};

// What the origin pick resumes: the DXF export of the active view, which
// reads the pending mode and the picked origin from the tool. Where none is
// installed the click says so and nothing is exported.
class DxfOriginPickClient {
public:
    virtual ~DxfOriginPickClient() = default;
    // False when nothing was exported (no view, or the dialog closed
    // without writing).
    virtual bool resume_export() { return false; }
};
inline DxfOriginPickClient& dxf_origin_pick_client() { return NeighbourSlot<DxfOriginPickClient>::get(); }

class vm_qvl_coordinate_system_tool : public vm_qvl_tool, public IQVLCoordinateSystemTool {
public:
    static constexpr int mode_planar_parallel = 0;
    static constexpr int mode_planar_angular = 1;
    static constexpr int mode_three_vertices = 2;
    static constexpr int cursor_id = 248;

    // Which point of a hovered edge the candidate is.
    enum class SnapKind { none, start, end, midpoint, centre };

    vm_qvl_coordinate_system_tool();
    ~vm_qvl_coordinate_system_tool() override;

    // ---- vm_qvl_tool ---------------------------------------------------------
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnCommand(int id) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override { return cursor_id; }
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;

    // ---- IQVLCoordinateSystemTool -------------------------------------------
    SPAposition get_Origin() const override { return picked_[0]; }
    SPAposition get_SecondPoint() const override { return picked_[1]; }
    SPAposition get_ThirdPoint() const override { return picked_[2]; }
    bool get_FlipNormal() const override { return normal_reversed_; }
    void set_Mode(int mode) override { mode_ = mode; }
    void set_Gap(double gap) override { gap_ = gap; }
    void set_Angle(double degrees) override { angle_ = degrees; }
    void set_CoordinateSystem(dimensions::coordinate_system3d* system) override { system_ = system; }
    void set_Client(IQVLSketchTool* client) override { client_ = client; }
    void set_OriginPickMode(int mode) override { origin_pick_mode_ = mode; }
    int get_OriginPickMode() const override { return origin_pick_mode_; }

    // ---- the preview, as it is drawn ----------------------------------------
    bool preview_valid() const { return preview_valid_; }
    // The corners of the previewed plane (4, or 6 around three vertices).
    const std::vector<SPAposition>& preview_outline() const { return outline_; }
    // The frame of the plane: origin and x, y, z.
    SPAposition frame_origin() const { return frame_origin_; }
    const std::array<SPAunit_vector, 3>& frame_axes() const { return frame_axes_; }
    SnapKind snap_kind() const { return snap_kind_; }
    // The display object that shows the picks and the preview in the view
    // while the tool is active.
    const CoordinateSystemToolDrawing& drawing() const { return *drawing_; }

private:
    struct EdgePoint {
        SPAposition position;
        ENTITY* source = nullptr;
        SnapKind kind = SnapKind::none;
    };

    void reset();
    void show_drawing(bool on);
    // Hands the drawing what to show now and redraws the view.
    void refresh_drawing();
    // The point of a hovered edge nearest the cursor on screen: an arc's
    // centre, or a straight edge's start, end or midpoint; false for other
    // edges.
    bool edge_point_near(EDGE* edge, ToolPoint cursor, bool centres, EdgePoint& found) const;
    bool screen_of(const SPAposition& p, double& x, double& y) const;
    void hover_origin_pick(ToolPoint point);
    void hover_face_axis(ToolPoint point);
    void hover_vertices(ToolPoint point);
    // The candidate third point farthest from the x axis line on the side
    // of normal (or the other side).
    bool third_point_by_height(const SPAunit_vector& normal, bool other_side);
    bool click_face(ToolPoint point);
    void recompute_preview(bool apply_angle, bool apply_gap);
    bool complete(ToolPoint point);

    int mode_ = mode_planar_parallel;
    double gap_ = 0.0;
    double angle_ = 90.0;
    dimensions::coordinate_system3d* system_ = nullptr;
    IQVLSketchTool* client_ = nullptr;
    int origin_pick_mode_ = 0;
    std::array<bool, 3> done_{};
    std::array<SPAposition, 3> picked_{};
    std::array<SPAposition, 3> candidate_{};
    std::array<ENTITY*, 3> source_{};
    bool minor_reversed_ = false;
    bool normal_reversed_ = false;
    bool gap_flipped_ = false;
    bool angle_flipped_ = false;
    bool flip_offset_checked_ = false;
    bool flip_angle_checked_ = false;
    SPAunit_vector x_{1, 0, 0}, y_{0, 1, 0}, z_{0, 0, 1};
    SPAposition frame_origin_{};
    std::array<SPAunit_vector, 3> frame_axes_{SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0),
                                              SPAunit_vector(0, 0, 1)};
    std::vector<SPAposition> outline_;
    std::vector<EdgePoint> face_points_;
    std::vector<ENTITY*> face_edges_;
    double height_ = 0.0;
    bool preview_valid_ = false;
    SnapKind snap_kind_ = SnapKind::none;
    bool saved_highlight_ = true;
    bool saved_suspension_ = false;
    // Set once the placement was handed to the client; a deactivation
    // before that gives the coordinate system back.
    bool completed_ = false;
    InterfacePtr<CoordinateSystemToolDrawing> drawing_;
    IVMView* drawn_in_ = nullptr;
};
