#pragma once

#include "display/display_ids.h"
#include "display/qvl_display_object.h"

struct IQVLChamferDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLChamferDisplayObject;
};

// A chamfer's outline: its face in the model view, its cut line elsewhere.
// Never hit; the base menu.
class vm_qvl_chamfer_display_object : public QvlClassObject<IQVLChamferDisplayObject> {
public:
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
};
