/*
 * Implements the behaviour display objects share: who owns them, whether they are listed for
 * drawing, and how user input reaches the owner. Input callbacks resolve the owner to an
 * entity_qvl on each call and pass the event on together with this object; without such an owner
 * they mostly report the event as not handled. set_Entity keeps the owner registry in step with
 * owner_, and set_Visible does the same for the display list of the owner's document. owner_lost
 * cuts both ties at once when the owner goes away.
 */
#include "display/qvl_display_object.h"

#include "display/context_pick_of_event.h"
#include "model/framework/context_menu.h"
#include "display/display_geometry.h"
#include "display/display_seams.h"
#include "display/owner_registry.h"
#include "model/framework/entity_qvl.h"
#include "platform/services/string_table.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/view/view_interface.h"

vm_qvl_display_object::vm_qvl_display_object() = default;

// Pairs with the remember_owner call in set_Entity, so the registry does not keep a pointer to a
// destroyed object.
vm_qvl_display_object::~vm_qvl_display_object() { display::forget_owner(owner_, this); }

HRESULT vm_qvl_display_object::QueryInterface(const vm_guid& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The two interfaces are separate bases at different addresses, so each id needs its own cast
    // before the pointer is stored as void*.
    if (iid == IUnknown::iid || iid == EntityDisplayObject::iid)
        *out = static_cast<EntityDisplayObject*>(this);
    else if (iid == IVMDisplayObject::iid)
        *out = static_cast<IVMDisplayObject*>(this);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

entity_qvl* vm_qvl_display_object::owner_entity() const
{
    // The marker for tool-owned objects is ruled out first, because dynamic_cast would read
    // through the pointer as if it were an entity.
    return has_owner() && !is_tool_owned() ? dynamic_cast<entity_qvl*>(owner_) : nullptr;
}

attrib_qvl* vm_qvl_display_object::owner_attrib() const
{
    return has_owner() && !is_tool_owned() ? dynamic_cast<attrib_qvl*>(owner_) : nullptr;
}

entity_qvl* vm_qvl_display_object::value_owner() const
{
    if (entity_qvl* e = owner_entity())
        return e;
    // An attribute has no values of its own to edit here, so the step goes on to the entity it is
    // attached to; the result is null if that is no entity_qvl.
    if (attrib_qvl* a = owner_attrib())
        return dynamic_cast<entity_qvl*>(a->entity());
    return nullptr;
}

bool vm_qvl_display_object::OnClick(IVMInputPosition* position)
{
    entity_qvl* e = owner_entity();
    return e && e->on_display_object_select(position, self());
}

bool vm_qvl_display_object::OnDoubleClick(IVMInputPosition* position)
{
    // Cleared before the owner is asked, so the highlight goes away even when nobody handles the
    // double click.
    highlighted_ = false;
    entity_qvl* e = owner_entity();
    return e && e->on_display_object_activate(position, self());
}

bool vm_qvl_display_object::OnBeginDrag(IVMInputPosition* position)
{
    entity_qvl* e = owner_entity();
    return e && e->on_widget_press(position, self());
}

bool vm_qvl_display_object::OnDrag(IVMInputPosition* position)
{
    entity_qvl* e = owner_entity();
    return e && e->on_widget_release(position, self());
}

bool vm_qvl_display_object::OnEndDrag(IVMInputPosition* position)
{
    highlighted_ = false;
    entity_qvl* e = owner_entity();
    return e && e->on_widget_drag(position, self());
}

bool vm_qvl_display_object::GetDisplayText(IVMInputPosition*, std::string& text)
{
    if (entity_qvl* e = owner_entity())
        return e->get_DisplayText(self(), text, 0);
    if (attrib_qvl* a = owner_attrib())
        return a->get_DisplayText(self(), text, 0);
    return false;
}

bool vm_qvl_display_object::HitTest(IVMInputPosition*, InterfacePtr<IVMView>, int, double, double&) { return false; }

bool vm_qvl_display_object::GetDragFrame(int, vm_vec3&, vm_vec3&, double&, int&, int&) { return false; }

void vm_qvl_display_object::set_Entity(ENTITY* owner)
{
    // Setting the same owner again leaves the existing registration alone.
    if (owner == owner_)
        return;
    // Has to run while owner_ still holds the old owner, since the registration is looked up by
    // it.
    display::forget_owner(owner_, this);
    owner_ = owner;
    display::remember_owner(owner_, this);
}

void vm_qvl_display_object::set_Visible(bool on)
{
    // The owner's document, not whichever document happens to be active.
    IVMDisplayObjectHost* list = display::document_lists().display_list_of(is_tool_owned() ? nullptr : owner_);
    // The list is touched only on a change, so showing an object twice does not add it twice.
    if (list && on != visible_) {
        if (on)
            list->AddDisplayObject(this);
        else
            list->RemoveDisplayObject(this);
    }
    visible_ = on;
}

void vm_qvl_display_object::owner_lost()
{
    // Keep the object alive while the lists let go of it.
    InterfacePtr<IVMDisplayObject> keep(static_cast<IVMDisplayObject*>(this));
    // Owner and flag are cleared before the removal, so anything that looks at the object
    // meanwhile finds it ownerless and passes_hit_gates rejects it.
    owner_ = nullptr;
    visible_ = false;
    vm_remove_from_all_lists(this);
}

bool vm_qvl_display_object::AppendContextMenu(IVMInputPosition*, context_menu* menu)
{
    if (!menu)
        return true;
    entity_qvl* e = owner_entity();
    const std::string type = e ? e->type_name() : "";
    // The names are compared exactly as spelled here. Objects of these two types get no Visible
    // entry; one without an entity owner does.
    if (type != "reference_dimension_coordinat_system" && type != "reference_dimension_point")
        menu->append(command_visible, services::find_string(command_visible).value_or("Visible"), !hidden_by_user_);
    if (e)
        e->append_context_menu(self(), menu, 0);
    return true;
}

bool vm_qvl_display_object::OnContextMenuCommand(IVMInputPosition* context, int command)
{
    // Handled before the owner is looked up, so it also works for attribute-owned and tool-owned
    // objects, and the owner is not told of it.
    if (command == command_visible) {
        hidden_by_user_ = true;
        return true;
    }
    entity_qvl* e = owner_entity();
    // The owner learns where the menu was opened: some commands place
    // something at the pick.
    return e && e->on_context_menu_command_at(display::context_pick_of(context), self(), command);
}

int vm_qvl_display_object::GetCursor()
{
    entity_qvl* e = owner_entity();
    return e ? static_cast<int>(e->get_Cursor()) : 0;
}

bool vm_qvl_display_object::passes_hit_gates(int view_kind) const
{
    // Hiding by the user is kept apart from visible_: such an object can remain in its display
    // list and still not be picked.
    return visible_ && has_owner() && !hidden_by_user_ && display_types_match(view_kind, display_kind_);
}

bool vm_qvl_display_object::owner_shows_display_objects() const
{
    // The entity is asked first and the attribute only when the owner is no entity; tool-owned and
    // ownerless objects fall through to true.
    if (entity_qvl* e = owner_entity())
        return e->get_ShowDisplayObjects();
    if (attrib_qvl* a = owner_attrib())
        return a->get_ShowDisplayObjects();
    return true;
}
