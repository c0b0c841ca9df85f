#pragma once
// The flange tool's preview in the views: the new flat's two outlines as
// closed polygons, in the widget colour while Apply may build and in the
// highlight colour while it may not; never in a flat-pattern view. One
// object for every window of the document: it is one of the document's
// extra objects (no entity of its own), and each model window that shows
// the picked edge's part draws it.

#include "display/qvl_display_object.h"

class vm_qvl_flange_tool;

class FlangeToolDrawing : public vm_qvl_display_object {
public:
    explicit FlangeToolDrawing(vm_qvl_flange_tool* tool) : tool_(tool) {}

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // The preview is never picked: a click goes through to the model.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    void Detach() { tool_ = nullptr; }

private:
    vm_qvl_flange_tool* tool_;
};
