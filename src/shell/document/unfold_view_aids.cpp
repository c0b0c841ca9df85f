#include "shell/document/unfold_view_aids.h"

#include "display/display_ids.h"
#include "display/qvl_display_object.h"
#include "platform/vm/com/com_object.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/math/box.h"
#include "tools/unfold_pick_tool.h"

namespace shell {

namespace {

// A system object of no owner, so that the windows draw it among the
// document's extra objects; it draws what the tool's picture draws, in the
// model windows only.
class UnfoldViewAids : public vm_qvl_display_object {
public:
    explicit UnfoldViewAids(IVMDisplayObject* drawing) : drawing_(drawing)
    {
        set_DisplayType(vm_register_display_type(display_type_model));
    }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override
    {
        if (drawing_)
            drawing_->Draw(draw3d, draw2d, context, filter, host);
    }
    // The aids are never picked and never widen Zoom Extents.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    vm_box get_Box() override { return {}; }

private:
    InterfacePtr<IVMDisplayObject> drawing_;
};

}  // namespace

InterfacePtr<IVMDisplayObject> make_unfold_view_aids(const CUnfoldPickTool& tool)
{
    return InterfacePtr<IVMDisplayObject>(vm_make<UnfoldViewAids>(tool.Drawing()).get());
}

}  // namespace shell
