#pragma once

#include <string>

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/math/vec3.h"

class ENTITY;
class context_menu;
struct IVMInputPosition;
struct IVMView;

// What the owning model entity, the tool manager and the document ask of the
// system's own display objects (everything but the gradient background).
// Clicks, drags, hover texts, menus and cursors are forwarded to the owner.
struct EntityDisplayObject : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{84113FC0-CB73-11D4-A028-00D0B715E1E2}");

    virtual bool OnClick(IVMInputPosition* position) = 0;
    virtual bool OnDoubleClick(IVMInputPosition* position) = 0;
    // True starts a drag; OnDrag follows every move, OnEndDrag the release.
    virtual bool OnBeginDrag(IVMInputPosition* position) = 0;
    virtual bool OnDrag(IVMInputPosition* position) = 0;
    virtual bool OnEndDrag(IVMInputPosition* position) = 0;
    virtual bool GetDisplayText(IVMInputPosition* position, std::string& text) = 0;
    // view_kind is the kind of the view (2, 3 or 5), tolerance in pixels;
    // distance receives the pointer's distance in pixels.
    virtual bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int view_kind, double tolerance,
                         double& distance) = 0;
    // Whether the position lies within tolerance pixels of the text the
    // object drew last (a dimension's value), where HitTest's gates let it
    // be hit. The text is part of the object, so that a pick over it takes
    // the object and not the model behind; but it yields to every object
    // that HitTest hits, so that a handle under a text stays within reach.
    virtual bool HitTestText(IVMInputPosition* position, int view_kind, double tolerance) = 0;
    virtual bool GetDragFrame(int unused, vm_vec3& origin, vm_vec3& direction, double& scale, int& parameter_id,
                              int& drag_kind) = 0;
    virtual vm_vec3 get_DragOrigin() = 0;
    virtual vm_vec3 get_DragDirection() = 0;
    virtual double get_DragScale() = 0;
    virtual int get_ParameterId() = 0;
    virtual int get_DragKind() = 0;

    virtual void set_Entity(ENTITY* owner) = 0;
    virtual ENTITY* get_Entity() = 0;
    virtual void set_Highlighted(bool on) = 0;
    virtual bool get_Highlighted() = 0;
    // Files the object in (or takes it out of) its owner's document's display list.
    virtual void set_Visible(bool on) = 0;
    virtual bool get_Visible() = 0;
    virtual void set_HiddenByUser(bool on) = 0;
    virtual bool get_HiddenByUser() = 0;
    virtual void set_Locked(bool on) = 0;
    virtual bool get_Locked() = 0;
    virtual void set_DisplayKind(int kind) = 0;
    virtual int get_DisplayKind() = 0;
    // Recomputes what depends on the view's scale.
    virtual void Refresh() = 0;
    virtual bool AppendContextMenu(IVMInputPosition* context, context_menu* menu) = 0;
    virtual bool OnContextMenuCommand(IVMInputPosition* context, int command) = 0;
    // A cursor resource id; 0 for none.
    virtual int GetCursor() = 0;
};

// The owner value of objects that a tool owns: drawn in every view, with no
// entity to forward to.
inline ENTITY* const tool_owned_marker = reinterpret_cast<ENTITY*>(1);
