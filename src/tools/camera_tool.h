#pragma once
// The camera tool (ToolId 25): while it is active the manager's widgets
// stay still, so every drag moves the camera; it puts a display object of
// its own into the active view for as long as it is active.

#include "platform/vm/com/interface_ptr.h"
#include "tools/tool.h"

#include <cstdint>

struct IVMDisplayObject;
struct IVMView;

inline constexpr vm_guid IID_IQVLCameraTool = vm_guid_of("{852F8878-F6E5-4A98-AEE5-12E19EA170F8}");

class vm_qvl_camera_tool : public vm_qvl_tool {
public:
    vm_qvl_camera_tool();
    ~vm_qvl_camera_tool() override;

    void Activate() override;
    void Deactivate() override;

    // Two values callers may keep with the tool; nothing here reads them.
    void set_FirstValue(std::intptr_t value) { first_ = value; }
    std::intptr_t get_FirstValue() const { return first_; }
    void set_SecondValue(std::intptr_t value) { second_ = value; }
    std::intptr_t get_SecondValue() const { return second_; }

    IVMDisplayObject* display_object() const { return object_.get(); }

private:
    InterfacePtr<IVMDisplayObject> object_;
    IVMView* shown_in_ = nullptr;  // not counted: the active view while the tool is active
    std::intptr_t first_ = 0, second_ = 0;
};
