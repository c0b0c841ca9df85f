/*
 * Decides which display types are shown: a pack stores an included or excluded state per type
 * number, and a type never mentioned has neither. Type names are turned into numbers first, and
 * whole objects are judged by vm_filter_passes_types with the pack as the filter. The manager
 * keeps packs under distinct names and has a current one from construction on.
 */
#include "platform/vm/display/filter_pack.h"

#include "platform/vm/display/display_object.h"
#include "platform/vm/display/display_types.h"

vm_filter_pack::vm_filter_pack(std::string name, vm_render_mode mode)
    : name_(std::move(name)), mode_(mode), held_(vm_make<vm_display_list>())
{}

void vm_filter_pack::Include(int display_type)
{
    // Zero and negative types are ignored, so they never get a state and neither pass nor count as
    // excluded.
    if (display_type > 0)
        states_[display_type] = true;
}
void vm_filter_pack::Exclude(int display_type)
{
    if (display_type > 0)
        states_[display_type] = false;
}
void vm_filter_pack::IncludeName(const std::string& name) { Include(vm_register_display_type(name)); }
void vm_filter_pack::ExcludeName(const std::string& name) { Exclude(vm_register_display_type(name)); }

bool vm_filter_pack::Passes(int display_type)
{
    const auto it = states_.find(display_type);
    return it != states_.end() && it->second;
}
// Not the opposite of Passes: after Include(3) and Exclude(4), type 5 gives false for both.
bool vm_filter_pack::Excludes(int display_type)
{
    const auto it = states_.find(display_type);
    return it != states_.end() && !it->second;
}
bool vm_filter_pack::PassesName(const std::string& name) { return Passes(vm_find_display_type(name)); }

bool vm_filter_pack::PassesObject(IVMDisplayObject* object)
{
    return object && vm_filter_passes_types(this, object->get_DisplayTypes());
}

vm_filter_pack_manager::vm_filter_pack_manager()
{
    AddPack(vm_pack_basic, vm_render_mode::shaded);
    AddPack(vm_pack_transparency, vm_render_mode::transparency);
    AddPack(vm_pack_fake_hidden_line, vm_render_mode::fake_hidden_line);
    // Needs the packs added above, as front() on an empty vector is undefined.
    current_ = packs_.front();
}

InterfacePtr<vm_filter_pack> vm_filter_pack_manager::get_Pack(std::size_t index)
{
    return index < packs_.size() ? packs_[index] : InterfacePtr<vm_filter_pack>();
}

InterfacePtr<vm_filter_pack> vm_filter_pack_manager::FindPack(const std::string& name)
{
    for (auto& p : packs_)
        if (p->name() == name)
            return p;
    return {};
}

InterfacePtr<vm_filter_pack> vm_filter_pack_manager::AddPack(const std::string& name, vm_render_mode mode)
{
    // A known name returns its pack unchanged, and the mode passed in is ignored.
    if (auto existing = FindPack(name))
        return existing;
    auto pack = vm_make<vm_filter_pack>(name, mode);
    // A new pack has no states and would pass nothing, so the basic types are included from the
    // start.
    for (auto type : {vm_type_display_object, vm_type_faces, vm_type_edges, vm_type_vertices})
        pack->IncludeName(std::string(type));
    packs_.push_back(pack);
    return pack;
}

bool vm_filter_pack_manager::set_CurrentPack(const std::string& name)
{
    auto pack = FindPack(name);
    // An unknown name leaves the current pack in place.
    if (!pack)
        return false;
    current_ = pack;
    return true;
}
