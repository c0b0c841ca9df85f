#pragma once

#include "display/display_ids.h"
#include "display/qvl_display_object.h"

struct IQVLPunchDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLPunchDisplayObject;
};

// A punch's outlines and centre wheel, with the copies its suppressed
// pattern features make. Every owner count is bounded by the arrays given.
class vm_qvl_punch_display_object : public QvlClassObject<IQVLPunchDisplayObject> {
public:
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
};
