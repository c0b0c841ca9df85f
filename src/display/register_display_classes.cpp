#include "display/register_display_classes.h"

#include "display/construction_line_display_object.h"
#include "display/dimension_display_object.h"
#include "display/gradient_background.h"
#include "display/sketch_plane_display_object.h"
#include "platform/vm/com/class_factory.h"

namespace {
template <class T>
void add(const vm_guid& clsid, const char* name)
{
    theClassFactory().Register(clsid, name, []() -> IUnknown* { return static_cast<IVMDisplayObject*>(new T); });
}
}  // namespace

void register_display_object_classes()
{
    add<vm_qvl_dimension_display_object>(CLSID_qvl_dimension, "vm_qvl_dimension_display_object");
    add<vm_qvl_construction_line_display_object>(CLSID_qvl_construction_line,
                                                 "vm_qvl_construction_line_display_object");
    add<vm_qvl_sketch_plane_display_object>(CLSID_qvl_sketch_plane, "vm_qvl_sketch_plane_display_object");
    add<vm_qvl_gradient_background>(CLSID_qvl_gradient_background, "vm_qvl_gradient_background");
}
