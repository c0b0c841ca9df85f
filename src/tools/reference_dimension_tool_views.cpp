// What the reference dimension tool changes in the views and in the model's
// display for as long as it is active, and puts back when it ends: the
// views' render state and transparent shading, the features' display
// objects, and the view its previews and marks are drawn in.

#include <algorithm>
#include <vector>

#include "display/entity_display_interface.h"
#include "features/display_switches.h"
#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/services/application_globals.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/view/view_interface.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"

namespace {

// The views' render state while they draw to the screen.
constexpr int render_state_screen = 3;

// Every feature whose display objects set_all_display_objects switches: the
// model root's own, then every part's.
template <typename Visit>
void for_each_switched_feature(smpart_manager* root, Visit visit)
{
    if (root == nullptr)
        return;
    for (feature* f = root->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        visit(f);
    for (smpart* part = root->get_SMPart(); part != nullptr; part = part->get_PreviousSMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            visit(f);
}

}  // namespace

void vm_qvl_reference_dimension_tool::take_over_views()
{
    if (views_taken_)
        return;
    views_taken_ = true;
    saved_render_state_ = services::get_print_mode();
    services::set_print_mode(render_state_screen);
    // The dimension widgets of the features would stand in the way of the
    // picks; the ones the user had on come back when the tool ends.
    features_showing_.clear();
    for_each_switched_feature(get_active_smpart_manager(), [this](feature* f) {
        if (f->get_ShowDisplayObjects())
            features_showing_.push_back(f);
    });
    (void)set_all_display_objects(false);
    // The plane and the candidates show through the model.
    views_switched_ = reference_dimension_views().set_shaded_as_transparency(true);
}

void vm_qvl_reference_dimension_tool::give_back_views()
{
    if (!views_taken_)
        return;
    views_taken_ = false;
    if (views_switched_)
        (void)reference_dimension_views().set_shaded_as_transparency(false);
    views_switched_ = false;
    // Only features still in the model are switched: undo may have taken
    // some of them away meanwhile, so the kept addresses are compared and
    // never followed.
    if (!features_showing_.empty())
        for_each_switched_feature(get_active_smpart_manager(), [this](feature* f) {
            if (std::find(features_showing_.begin(), features_showing_.end(), f) != features_showing_.end())
                (void)f->set_ShowDisplayObjects(true);
        });
    features_showing_.clear();
    services::set_print_mode(saved_render_state_);
}

void vm_qvl_reference_dimension_tool::show_previews_in_document(bool on)
{
    for (EntityDisplayObject* object : {preview_.query<EntityDisplayObject>().get(),
                                        plane_preview_.query<EntityDisplayObject>().get()}) {
        if (object == nullptr)
            continue;
        object->set_Entity(nullptr);
        object->set_Visible(on);
    }
}

void vm_qvl_reference_dimension_tool::attach_previews_to_active_view()
{
    IVMView* active = view();
    if (active == shown_in_) {
        refill_previews();
        return;
    }
    detach_previews();
    shown_in_ = active;
    refill_previews(true);
}

void vm_qvl_reference_dimension_tool::refill_previews(bool moved)
{
    if (shown_in_ == nullptr)
        return;
    // Held by the document's list they would draw in every view of it: the
    // dimension being placed belongs to the view the user works in. A view
    // that rebuilt its list since (after the document's list changed) has
    // lost them; they go back in.
    const InterfacePtr<IVMDisplayObjectHost> host = shown_in_->get_DisplayObjectHost();
    std::vector<IVMDisplayObject*> missing;
    for (IVMDisplayObject* object : {static_cast<IVMDisplayObject*>(drawing_.get()),
                                     static_cast<IVMDisplayObject*>(preview_.query<IVMDisplayObject>().get()),
                                     static_cast<IVMDisplayObject*>(plane_preview_.query<IVMDisplayObject>().get())})
        if (object != nullptr && (moved || !host->HasDisplayObject(object)))
            missing.push_back(object);
    if (missing.empty())
        return;
    // All out of the other lists first: leaving the document's list makes
    // its views rebuild theirs, which would drop what was added already.
    for (IVMDisplayObject* object : missing)
        (void)vm_remove_from_all_lists(object);
    for (IVMDisplayObject* object : missing)
        host->AddDisplayObject(object);
    shown_in_->Redraw();
}

void vm_qvl_reference_dimension_tool::detach_previews()
{
    if (shown_in_ == nullptr)
        return;
    const InterfacePtr<IVMDisplayObjectHost> host = shown_in_->get_DisplayObjectHost();
    host->RemoveDisplayObject(drawing_.get());
    if (InterfacePtr<IVMDisplayObject> object = preview_.query<IVMDisplayObject>())
        host->RemoveDisplayObject(object.get());
    if (InterfacePtr<IVMDisplayObject> object = plane_preview_.query<IVMDisplayObject>())
        host->RemoveDisplayObject(object.get());
    shown_in_->Redraw();
    shown_in_ = nullptr;
}
