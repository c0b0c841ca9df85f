#pragma once

#include "platform/vm/com/com_object.h"
#include "platform/vm/input/input_event.h"

// Receives the mouse events of the views it is registered with.
struct IVMInputEventHandler : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B08E-7BF7-11D1-BFB8-0060089483BD}");
    // kind: 0 move, 1 press, 2 release, 3 double click. True when handled: the
    // event then goes to no handler registered before this one.
    virtual bool ProcessMouseEvent(int kind, IVMInputPosition* position) = 0;
    // The id under which views find and remove the handler.
    virtual long get_Tag() = 0;
    virtual void set_Tag(long id) = 0;
    // Cursor id shown while the handler is the newest one with a cursor (0: none).
    virtual int get_Cursor() = 0;
    virtual void set_Cursor(int cursor) = 0;
    virtual int get_ContextMenu() = 0;
    virtual void set_ContextMenu(int resource) = 0;
};

// Base of handlers: id, cursor and context-menu resource; ignores events.
class vm_input_event_handler : public vm_com_object<IVMInputEventHandler> {
public:
    bool ProcessMouseEvent(int, IVMInputPosition*) override { return false; }
    long get_Tag() override { return tag_; }
    void set_Tag(long id) override { tag_ = id; }
    int get_Cursor() override { return cursor_; }
    void set_Cursor(int cursor) override { cursor_ = cursor; }
    int get_ContextMenu() override { return menu_; }
    void set_ContextMenu(int resource) override { menu_ = resource; }

private:
    long tag_ = 0;
    int cursor_ = 0, menu_ = 0;
};
