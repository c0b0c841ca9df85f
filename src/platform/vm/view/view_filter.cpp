/*
 * Answers whether a display type is drawn by asking the current filter pack and the edges setting
 * at each call, so a change to either counts from the next query on. Objects and names are reduced
 * to type numbers first.
 */
#include "platform/vm/view/view_filter.h"

#include "platform/vm/display/display_object.h"
#include "platform/vm/display/display_types.h"

vm_view_filter::vm_view_filter(vm_filter_pack_manager* packs, const vm_rendering_settings* settings)
    : packs_(packs), settings_(settings), held_(vm_make<vm_display_list>()),
      edges_type_(vm_register_display_type(vm_type_edges))
{}

bool vm_view_filter::Passes(int display_type)
{
    if (display_type == edges_type_ && !settings_->edges)
        return false;
    auto pack = packs_->get_CurrentPack();
    return pack && pack->Passes(display_type);
}

bool vm_view_filter::Excludes(int display_type)
{
    if (display_type == edges_type_ && !settings_->edges)
        return true;
    // Without a current pack, Passes and Excludes both answer false here; switched-off edges have
    // already been excluded above.
    auto pack = packs_->get_CurrentPack();
    return pack && pack->Excludes(display_type);
}

bool vm_view_filter::PassesName(const std::string& name) { return Passes(vm_find_display_type(name)); }

bool vm_view_filter::PassesObject(IVMDisplayObject* object)
{
    return object && vm_filter_passes_types(this, object->get_DisplayTypes());
}
