#pragma once
// The punch placement tool (ToolId 2): three clicks place a punch — a
// planar face gives the sketch plane, a snap point on it the measuring
// origin, and the third click the punch position, while a preview of the
// punch follows the cursor. The previews (one per kind) stay outside the
// model and its history; only the third click records anything, as one
// undo step. It also moves the insertion point of an existing punch.

#include <array>
#include <string>
#include <vector>

#include "model/neighbours/tool_manager_interface.h"
#include "platform/kernel/math/spa_position.h"
#include "tools/tool.h"

class BODY;
class punch_feature_ver2;
class sketch_plane;
class snap_point;

class vm_qvl_punch_tool : public vm_qvl_tool, public IQVLPunchTool {
public:
    static constexpr int cursor_id = 186;
    static constexpr int insert_punch_command = 32947;
    // How far from a snap marker's centre, in pixels, a click still takes
    // it: the highlighted markers are drawn about ten pixels across.
    static constexpr double marker_reach_pixels = 6.0;

    vm_qvl_punch_tool() = default;
    ~vm_qvl_punch_tool() override;
    vm_qvl_punch_tool(const vm_qvl_punch_tool&) = delete;
    vm_qvl_punch_tool& operator=(const vm_qvl_punch_tool&) = delete;

    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override { return cursor_id; }
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;

    // IQVLPunchTool
    void ResetContextFace() override { context_face_ = nullptr; }
    void SetCircular(double diameter) override;
    void SetRectangular(double size_x, double size_y, double rotation, int insertion) override;
    void SetObround(double size_x, double size_y, double rotation, int insertion) override;
    void SetPolygon(double diameter, int edges, double rotation, bool inside) override;

    void set_PunchKind(int kind);
    int get_PunchKind() const { return kind_; }
    // The preview of the current kind, made on first use; null when it
    // cannot be made.
    punch_feature_ver2* get_PreviewFeature();
    void EndSketchPlane();
    void ResetPlacing() { placing_ = false; }
    // Moves the insertion point of a placed punch: the next clicks pick a
    // new origin and a new position, recorded as one undo step.
    bool BeginEditOrigin(punch_feature_ver2* punch);

    // The panel's toggles as the tool keeps them.
    bool sketch_checked() const { return sketch_checked_; }
    bool origin_checked() const { return origin_checked_; }
    void set_CheckSketch(bool on);
    void set_CheckOrigin(bool on);
    sketch_plane* get_SketchPlane() const { return plane_; }
    bool is_Placing() const { return placing_; }
    // The last punch the third click made.
    punch_feature_ver2* get_LastPunch() const { return last_punch_; }

private:
    punch_feature_ver2* current() { return editing_ ? edited_ : get_PreviewFeature(); }
    void forget_previews();
    void tell_panel_toggles();
    bool position_in_sketch(ToolPoint point, SPAposition& in_sketch) const;
    sketch_plane* plane_under_cursor() const;
    bool pick_plane();
    void hover_origin(ToolPoint point);
    // The snap marker drawn under the cursor. The plane's own snapping
    // reaches two grid steps in model units, which in a foreshortened or
    // zoomed-out view is less than the marker's drawn size: a click on the
    // marker must still take it.
    snap_point* marker_under_cursor(ToolPoint point) const;
    bool pick_origin(ToolPoint point);
    void follow_cursor(ToolPoint point);
    bool place(ToolPoint point);
    bool finish_edit();
    void reset_state();

    int kind_ = 0;
    std::array<punch_feature_ver2*, 11> previews_{};
    FACE* context_face_ = nullptr;
    sketch_plane* plane_ = nullptr;
    bool placing_ = false;
    punch_feature_ver2* edited_ = nullptr;
    snap_point* saved_origin_ = nullptr;
    SPAposition saved_position_{0, 0, 0};
    bool editing_ = false;
    SPAposition hover_in_plane_{0, 0, 0};
    bool hover_valid_ = false;
    bool sketch_enabled_ = false;
    bool sketch_checked_ = false;
    bool origin_enabled_ = false;
    bool origin_checked_ = false;
    punch_feature_ver2* last_punch_ = nullptr;
};
