#pragma once
// The Measure tool (ToolId 13): hovering describes the edge under the
// cursor in the Measure Tool panel; while a measurement is taken the origin
// and then the measure point follow the snapped points of the edges under
// the cursor (a circle's centre; a straight edge's start, middle or end),
// the first click fixing the origin and the second the measure point. In
// its select-origin mode a click runs the active view's DXF export instead.

#include <memory>
#include <string>

#include "platform/kernel/math/spa_position.h"
#include "platform/vm/display/display_object.h"
#include "tools/tool.h"

class ENTITY;
class EDGE;
class IQVLToolManager;
struct IVMView;
class vm_qvl_measure_tool;

// The tool's own operations, as the Measure Tool panel reaches them.
class IQVLMeasureTool {
public:
    virtual ~IQVLMeasureTool() = default;
    virtual SPAposition get_Origin() const = 0;
    virtual SPAposition get_MeasurePoint() const = 0;
    virtual void set_SelectOriginMode(int mode) = 0;
    virtual int get_SelectOriginMode() const = 0;
    // The panel's "New measurement": the origin follows the cursor again.
    virtual void set_NewMeasurement(bool on) = 0;
    // The manager that owns the tool; null before it is given one.
    virtual IQVLToolManager* get_ToolManager() const = 0;
};

// The tool's picture: the measuring line (red from the origin, blue from
// the measure point, meeting half way) and the axes at the origin.
class MeasureToolDrawing : public vm_display_object {
public:
    explicit MeasureToolDrawing(const vm_qvl_measure_tool* tool) : tool_(tool) {}
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // Never picked: clicks go through to the model's edges.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    void Detach() { tool_ = nullptr; }

private:
    const vm_qvl_measure_tool* tool_;
};

class vm_qvl_measure_tool : public vm_qvl_tool, public IQVLMeasureTool {
public:
    // Arrow with a ruler.
    static constexpr int cursor_id = 248;
    // The single pick's filter (edges first) and aperture while hovering.
    static constexpr unsigned hover_filter = 1;
    static constexpr int hover_aperture = 8;

    vm_qvl_measure_tool();
    ~vm_qvl_measure_tool() override;
    vm_qvl_measure_tool(const vm_qvl_measure_tool&) = delete;
    vm_qvl_measure_tool& operator=(const vm_qvl_measure_tool&) = delete;

    // ---- vm_qvl_tool -------------------------------------------------------
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override { return cursor_id; }

    // ---- IQVLMeasureTool ----------------------------------------------------
    SPAposition get_Origin() const override { return origin_; }
    SPAposition get_MeasurePoint() const override { return measure_point_; }
    void set_SelectOriginMode(int mode) override { select_origin_ = mode; }
    int get_SelectOriginMode() const override { return select_origin_; }
    void set_NewMeasurement(bool on) override { new_measurement_ = on; }
    IQVLToolManager* get_ToolManager() const override;

    bool is_NewMeasurement() const { return new_measurement_; }
    // Whether the first click has fixed the origin.
    bool is_OriginFixed() const { return origin_fixed_; }
    ENTITY* get_EntityUnderCursor() const { return entity_; }
    IVMDisplayObject* Drawing() const { return drawing_.get(); }

private:
    // The edge point a move means, false when the cursor is too far from it
    // in the plane of the edge's flat.
    bool snapped_point(EDGE* edge, ToolPoint point, SPAposition& chosen) const;
    IVMView* view() const;
    // The drawing is (again) the last object of the current view.
    void show_drawing();
    void hide_drawing();

    ENTITY* entity_ = nullptr;
    SPAposition origin_{0, 0, 0};
    SPAposition measure_point_{0, 0, 0};
    bool new_measurement_ = false;
    bool origin_fixed_ = false;
    int select_origin_ = 0;
    bool saved_highlight_ = true;
    bool saved_picking_suspended_ = false;
    InterfacePtr<MeasureToolDrawing> drawing_;
    IVMView* shown_in_ = nullptr;
};
