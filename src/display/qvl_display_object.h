#pragma once

#include "display/entity_display_interface.h"
#include "platform/kernel/entity/entity.h"
#include "platform/vm/display/display_object.h"

class entity_qvl;
class attrib_qvl;

// The base of the system's display objects: a vm_display_object that a view
// draws and picks, plus EntityDisplayObject with the defaults every class
// keeps unless it overrides them (no hit, no drag frame, zero values, and
// clicks, drags, texts, menus and cursors forwarded to the owner).
//
// The owner is not counted. When it is lost for good the object leaves every
// display list and forgets it (a lose that is rolled back changes nothing),
// so nothing is ever drawn through a dead owner.
class vm_qvl_display_object : public vm_display_object, public EntityDisplayObject {
public:
    vm_qvl_display_object();

    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override { return vm_display_object::AddRef(); }
    unsigned long Release() override { return vm_display_object::Release(); }

    bool OnClick(IVMInputPosition* position) override;
    bool OnDoubleClick(IVMInputPosition* position) override;
    bool OnBeginDrag(IVMInputPosition* position) override;
    bool OnDrag(IVMInputPosition* position) override;
    bool OnEndDrag(IVMInputPosition* position) override;
    bool GetDisplayText(IVMInputPosition* position, std::string& text) override;
    bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int view_kind, double tolerance,
                 double& distance) override;
    bool HitTestText(IVMInputPosition*, int, double) override { return false; }
    bool GetDragFrame(int unused, vm_vec3& origin, vm_vec3& direction, double& scale, int& parameter_id,
                      int& drag_kind) override;
    vm_vec3 get_DragOrigin() override { return {}; }
    vm_vec3 get_DragDirection() override { return {}; }
    double get_DragScale() override { return 0.0; }
    int get_ParameterId() override { return 0; }
    int get_DragKind() override { return 0; }

    void set_Entity(ENTITY* owner) override;
    ENTITY* get_Entity() override { return owner_; }
    void set_Highlighted(bool on) override { highlighted_ = on; }
    bool get_Highlighted() override { return highlighted_; }
    void set_Visible(bool on) override;
    bool get_Visible() override { return visible_; }
    void set_HiddenByUser(bool on) override { hidden_by_user_ = on; }
    bool get_HiddenByUser() override { return hidden_by_user_; }
    void set_Locked(bool on) override { locked_ = on; }
    bool get_Locked() override { return locked_; }
    void set_DisplayKind(int kind) override { display_kind_ = kind; }
    int get_DisplayKind() override { return display_kind_; }
    void Refresh() override {}
    bool AppendContextMenu(IVMInputPosition* context, context_menu* menu) override;
    bool OnContextMenuCommand(IVMInputPosition* context, int command) override;
    int GetCursor() override;

    // Called when the owner is lost for good: the object leaves every list,
    // is no longer visible and has no owner.
    void owner_lost();

protected:
    ~vm_qvl_display_object() override;

    // The owner as a model entity or attribute; null for none, for the
    // tool-owned marker and for owners of other kinds.
    entity_qvl* owner_entity() const;
    attrib_qvl* owner_attrib() const;
    // The entity whose values a drag edits: the owner, or an attribute
    // owner's owning entity; null when neither is a model entity.
    entity_qvl* value_owner() const;
    bool is_tool_owned() const { return owner_ == tool_owned_marker; }
    bool has_owner() const { return owner_ != nullptr; }
    // The owner's read-only data of one owner kind, null when the owner does
    // not offer it.
    template <class Source>
    const Source* owner_as() const
    {
        return has_owner() && !is_tool_owned() ? dynamic_cast<const Source*>(owner_) : nullptr;
    }
    // This object as the owners' callbacks receive it.
    IVMDisplayObject* self() { return this; }

    // The base gates of a hit test: visible, owned, not hidden by the user and
    // of the view's kind.
    bool passes_hit_gates(int view_kind) const;
    // The owner's "Display objects" switch (true for owners without one).
    bool owner_shows_display_objects() const;

private:
    ENTITY* owner_ = nullptr;
    bool highlighted_ = false;
    bool visible_ = false;
    bool locked_ = false;
    bool hidden_by_user_ = false;
    int display_kind_ = 4;
};

// A concrete class: the base plus its class interface, whose QueryInterface
// answers IUnknown and the class interface id with that interface.
template <class ClassInterface>
class QvlClassObject : public vm_qvl_display_object, public ClassInterface {
public:
    HRESULT QueryInterface(const vm_guid& iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IUnknown::iid || iid == ClassInterface::iid) {
            *out = static_cast<ClassInterface*>(this);
            AddRef();
            return S_OK;
        }
        return vm_qvl_display_object::QueryInterface(iid, out);
    }
    unsigned long AddRef() override { return vm_display_object::AddRef(); }
    unsigned long Release() override { return vm_display_object::Release(); }
};

// Menu and command ids of the base.
inline constexpr int command_visible = 33014;
