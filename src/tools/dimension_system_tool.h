#pragma once
// The dimension system tool (ToolId 7), the companion of the Dimension
// System panel: while the panel's "Select >>" is on, a click on a feature's
// editable dimension makes it the parameter the panel's dimension system
// drives; dragging one of a system's balls or arrows shows a rubber line to
// the cursor and solves the system again on release; "Add Dimension System"
// places a new dimension system on the corners of the current part's first
// flat.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/vm/display/display_object.h"
#include "tools/tool.h"

class ENTITY;
class smpart;
class vm_qvl_dimension_system_tool;
struct IVMView;

namespace dimensions {
class dimension_system3d;
}

// Which of a blank's vertices (by listing order) give the new system's
// origin, measure point, X-axis end and Y-axis end; none when the blank
// has too few corners to frame a system.
struct DimensionSystemCorners {
    std::size_t origin = 0, measure_point = 2, x_axis_end = 1, y_axis_end = 3;
};
std::optional<DimensionSystemCorners> dimension_system_corners(std::size_t vertex_count);

// The rubber line of a widget drag, drawn in view coordinates.
class DimensionSystemToolDrawing : public vm_display_object {
public:
    explicit DimensionSystemToolDrawing(const vm_qvl_dimension_system_tool* tool) : tool_(tool) {}
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    void Detach() { tool_ = nullptr; }

private:
    const vm_qvl_dimension_system_tool* tool_;
};

// The ends of the rubber line, in view pixels.
struct RubberLine {
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    bool shown = false;
};

class vm_qvl_dimension_system_tool : public vm_qvl_tool {
public:
    // Arrow with a small axis cross.
    static constexpr int cursor_id = 187;
    static constexpr int add_dimension_system_command = 32999;

    vm_qvl_dimension_system_tool();
    ~vm_qvl_dimension_system_tool() override;
    vm_qvl_dimension_system_tool(const vm_qvl_dimension_system_tool&) = delete;
    vm_qvl_dimension_system_tool& operator=(const vm_qvl_dimension_system_tool&) = delete;

    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    // A press on a system's ball or arrow starts a drag of it; anything else
    // is left to the manager.
    bool OnBeginDrag(ToolPoint point) override;
    bool OnDrag(ToolPoint point) override;
    bool OnEndDrag(ToolPoint point) override;
    bool OnCommand(int id) override;
    int GetCursor() override { return cursor_id; }
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;

    // Places a dimension system on the corners of the part's first flat in
    // one undo step; null, saying why, when it cannot.
    dimensions::dimension_system3d* add_DimensionSystem(smpart* part);

    const RubberLine& rubber_line() const { return rubber_; }
    dimensions::dimension_system3d* dragged_system() const { return drag_system_; }
    int dragged_code() const { return drag_code_; }

private:
    void show_drawing(bool on);

    dimensions::dimension_system3d* drag_system_ = nullptr;
    ENTITY* drag_widget_ = nullptr;
    int drag_code_ = 0;
    RubberLine rubber_;
    InterfacePtr<DimensionSystemToolDrawing> drawing_;
    IVMView* shown_in_ = nullptr;
};
