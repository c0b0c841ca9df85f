#pragma once
// The unfold pick tool's picture in the views: the construction aids of the
// unfold sheet (snap points, bend lines, start line, reference edge) drawn
// over the model in 3D windows, never in flat-pattern windows. The snap
// point under the cursor is drawn in the highlight colour.

#include "platform/vm/display/display_object.h"

class CUnfoldPickTool;

class UnfoldPickToolDrawing : public vm_display_object {
public:
    explicit UnfoldPickToolDrawing(const CUnfoldPickTool* tool) : tool_(tool) {}

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // Aids are never picked: a click goes through to the model.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    // The tool is gone: nothing more is drawn.
    void Detach() { tool_ = nullptr; }

private:
    const CUnfoldPickTool* tool_;
};
