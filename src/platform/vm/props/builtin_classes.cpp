/*
 * Ties each class id of the layer's property and input objects to a name and a function that
 * creates the object.
 */
#include "platform/vm/com/class_factory.h"
#include "platform/vm/input/camera_manipulator.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/props/props.h"

// The layer's own classes, registered when theClassFactory() is first used.
void vm_register_builtin_classes(vm_class_factory& factory)
{
    // Each creator runs new on every call, so two created objects share no state. The cast fixes
    // the interface type of the returned pointer, which for classes behind several interfaces also
    // settles which one the caller starts from.
    factory.Register(CLSID_vm_material_props, "vm_material_props",
                     [] { return static_cast<IVMMaterialProps*>(new vm_material_props); });
    factory.Register(CLSID_vm_drawing_props, "vm_drawing_props",
                     [] { return static_cast<IVMDrawingProps*>(new vm_drawing_props); });
    factory.Register(CLSID_vm_texture_props, "vm_texture_props",
                     [] { return static_cast<IVMTextureProps*>(new vm_texture_props); });
    factory.Register(CLSID_vm_tag, "vm_tag", [] { return static_cast<IVMTag*>(new vm_tag); });
    factory.Register(CLSID_vm_input_event, "vm_input_event",
                     [] { return static_cast<IVMInputPosition*>(new vm_input_event); });
    factory.Register(CLSID_vm_camera_manipulator, "vm_camera_manipulator",
                     [] { return static_cast<IVMInputEventHandler*>(new vm_camera_manipulator); });
}
