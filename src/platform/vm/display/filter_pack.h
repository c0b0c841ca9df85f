#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/vm/com/com_object.h"
#include "platform/vm/display/display_list.h"

// How a view renders while a pack is current.
enum class vm_render_mode {
    shaded = 0,            // opaque faces and edges
    transparency = 1,      // materials' transparency blended
    fake_hidden_line = 2,  // faces in the background colour, edges on top
};

// A named set of display types that are included or excluded; types never
// named are neither, so an object needs one included type and no excluded one.
class vm_filter_pack : public vm_com_object<IVMDisplayObjectFilter> {
public:
    explicit vm_filter_pack(std::string name, vm_render_mode mode = vm_render_mode::shaded);

    const std::string& name() const { return name_; }
    vm_render_mode render_mode() const { return mode_; }
    void set_render_mode(vm_render_mode mode) { mode_ = mode; }

    void Include(int display_type);
    void Exclude(int display_type);
    void IncludeName(const std::string& name);
    void ExcludeName(const std::string& name);
    void Forget(int display_type) { states_.erase(display_type); }

    bool Passes(int display_type) override;
    bool Excludes(int display_type) override;
    bool PassesName(const std::string& display_type_name) override;
    bool PassesObject(IVMDisplayObject* object) override;
    void AddDisplayObject(IVMDisplayObject* object) override { held_->AddDisplayObject(object); }
    void RemoveDisplayObject(IVMDisplayObject* object) override { held_->RemoveDisplayObject(object); }
    bool HasDisplayObject(IVMDisplayObject* object) override { return held_->HasDisplayObject(object); }
    std::vector<InterfacePtr<IVMDisplayObject>> get_DisplayObjects() override { return held_->objects(); }

private:
    std::string name_;
    vm_render_mode mode_;
    std::map<int, bool> states_;
    InterfacePtr<vm_display_list> held_;
};

// The named packs of one view and which of them is current.
struct IVMFilterPackManager : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B099-7BF7-11D1-BFB8-0060089483BD}");
    virtual std::size_t get_Count() = 0;
    virtual InterfacePtr<vm_filter_pack> get_Pack(std::size_t index) = 0;
    virtual InterfacePtr<vm_filter_pack> FindPack(const std::string& name) = 0;
    // The pack of that name, made (including the base types) when missing.
    virtual InterfacePtr<vm_filter_pack> AddPack(const std::string& name, vm_render_mode mode) = 0;
    // False (current pack unchanged) when no pack has that name.
    virtual bool set_CurrentPack(const std::string& name) = 0;
    virtual InterfacePtr<vm_filter_pack> get_CurrentPack() = 0;
};

inline constexpr const char* vm_pack_basic = "Basic Filter";
inline constexpr const char* vm_pack_transparency = "Transparency";
inline constexpr const char* vm_pack_fake_hidden_line = "Fake Hidden Line";

class vm_filter_pack_manager : public vm_com_object<IVMFilterPackManager> {
public:
    // Starts with "Basic Filter" (current), "Transparency" and "Fake Hidden Line",
    // each including the base object type and the faces, edges and vertices.
    vm_filter_pack_manager();

    std::size_t get_Count() override { return packs_.size(); }
    InterfacePtr<vm_filter_pack> get_Pack(std::size_t index) override;
    InterfacePtr<vm_filter_pack> FindPack(const std::string& name) override;
    InterfacePtr<vm_filter_pack> AddPack(const std::string& name, vm_render_mode mode) override;
    bool set_CurrentPack(const std::string& name) override;
    InterfacePtr<vm_filter_pack> get_CurrentPack() override { return current_; }

private:
    std::vector<InterfacePtr<vm_filter_pack>> packs_;
    InterfacePtr<vm_filter_pack> current_;
};
