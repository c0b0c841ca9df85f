#pragma once
// The plane overlay tool (ToolId 19): while the Export DXF dialog is open
// it is the active tool and draws the dialog's placement aids in the XY
// plane of the flat pattern (the origin marker, the outline of the
// exported area and the lines that connect it to the parts), and takes
// every click so that the views pick nothing meanwhile.

#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/vm/display/display_object.h"
#include "tools/tool.h"

struct IVMView;
class vm_qvl_plane_overlay_tool;

// What the tool reads of the export dialog at every drawing.
class PlaneOverlaySource {
public:
    virtual ~PlaneOverlaySource() = default;
    // Whether the aids are shown at all.
    virtual bool show_aids() const = 0;
    virtual bool show_origin_marker() const = 0;
    virtual double origin_marker_size() const = 0;
    // The chosen origin; false when the dialog has none (the origin is then
    // the model's).
    virtual bool origin(SPAposition& at) const = 0;
    virtual bool show_outline() const = 0;
    // The outline's four corners, in order.
    virtual std::vector<SPAposition> outline() const = 0;
    virtual bool show_connection_lines() const = 0;
    // Point i of the first list is joined to point i of the second.
    virtual std::vector<SPAposition> connection_starts() const = 0;
    virtual std::vector<SPAposition> connection_ends() const = 0;
};

class PlaneOverlayDrawing : public vm_display_object {
public:
    explicit PlaneOverlayDrawing(const vm_qvl_plane_overlay_tool* tool) : tool_(tool) {}
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    void Detach() { tool_ = nullptr; }

private:
    const vm_qvl_plane_overlay_tool* tool_;
};

class vm_qvl_plane_overlay_tool : public vm_qvl_tool {
public:
    vm_qvl_plane_overlay_tool();
    ~vm_qvl_plane_overlay_tool() override;
    vm_qvl_plane_overlay_tool(const vm_qvl_plane_overlay_tool&) = delete;
    vm_qvl_plane_overlay_tool& operator=(const vm_qvl_plane_overlay_tool&) = delete;

    void Activate() override;
    void Deactivate() override;
    // Every click is taken: nothing is picked while the dialog is open.
    bool OnClick(ToolPoint) override { return true; }
    bool GetPrompt(ToolPoint, std::string& text) override
    {
        text.clear();
        return true;
    }

    // The dialog whose aids are drawn (not owned); null none.
    void set_ExportDialog(const PlaneOverlaySource* dialog);
    const PlaneOverlaySource* get_ExportDialog() const { return dialog_; }
    IVMDisplayObject* Drawing() const { return drawing_.get(); }

private:
    IVMView* view() const;

    const PlaneOverlaySource* dialog_ = nullptr;
    InterfacePtr<PlaneOverlayDrawing> drawing_;
    IVMView* shown_in_ = nullptr;
};
