#pragma once

#include "display/display_ids.h"
#include "display/qvl_display_object.h"

struct IQVLConstructionLine : IUnknown {
    static constexpr vm_guid iid = IID_IQVLConstructionLine;
};

// One construction line of a sketch plane: the model segment in the model
// view, the flat segment elsewhere; picked in the model and flat views.
class vm_qvl_construction_line_display_object : public QvlClassObject<IQVLConstructionLine> {
public:
    bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int view_kind, double tolerance,
                 double& distance) override;
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
};
