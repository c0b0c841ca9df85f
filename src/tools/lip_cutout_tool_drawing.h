#pragma once
// The lip and cutout tool's preview in the views while its dialog is open:
// the side's new outline on both faces of the sheet with the segments that
// join them, or, in a flat-pattern view, the outline in the sketch's plane.
// Widget colour while OK may build, highlight colour while it may not. One
// object for every window of the document: it is one of the document's
// extra objects (no entity of its own), and each window that shows the
// sketch's part draws it in its own kind.

#include "display/qvl_display_object.h"

class vm_qvl_lip_cutout_tool;

class LipCutoutToolDrawing : public vm_qvl_display_object {
public:
    explicit LipCutoutToolDrawing(vm_qvl_lip_cutout_tool* tool) : tool_(tool) {}

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // The preview is never picked.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    void Detach() { tool_ = nullptr; }

private:
    vm_qvl_lip_cutout_tool* tool_;
};
