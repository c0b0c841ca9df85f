#pragma once

#include <array>

#include "display/display_ids.h"
#include "display/owner_sources.h"
#include "display/qvl_display_object.h"

struct IQVLFlangeDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLFlangeDisplayObject;
};
struct IQVLFilletDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLFilletDisplayObject;
};

// A flange feature's preview: shaded first flat edge, bend zone and plate
// in the model view, outlines in the flat pattern.
class vm_qvl_flange_display_object : public QvlClassObject<IQVLFlangeDisplayObject> {
public:
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
};

// The rounded corner a fillet computed, as arcs: both faces of the sheet in
// the model views (the tangent points' markers are objects of their own),
// the arc with its two tangent points marked in the flat pattern.
class vm_qvl_fillet_display_object : public QvlClassObject<IQVLFilletDisplayObject> {
public:
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
};

// The four arcs of a flange's bend zone, 24 points each: inner and outer at
// the first end, inner and outer at the second.
struct FlangeBendArcs {
    std::array<vm_vec3, 24> inner1, outer1, inner2, outer2;
};
FlangeBendArcs compute_flange_bend_arcs(const display::FlangeSource& flange);
