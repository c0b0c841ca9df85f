#pragma once
// The construction line tool's picture in the view: while a point-to-point
// line waits for its second point, the line from the first point to the
// cursor on the plane (a rubber band), in the highlight colour.

#include "platform/kernel/math/spa_position.h"
#include "platform/vm/display/display_object.h"

class ConstructionLineToolDrawing : public vm_display_object {
public:
    // The pending line in model coordinates; none while nothing waits.
    void set_PendingLine(const SPAposition& from, const SPAposition& to);
    void clear_PendingLine()
    {
        pending_ = false;
        Redisplay();
    }
    bool has_PendingLine() const { return pending_; }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    // The band is never picked: clicks go through to the plane.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }

private:
    bool pending_ = false;
    SPAposition from_{};
    SPAposition to_{};
};
