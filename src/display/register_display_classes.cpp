/*
 * Teaches the class factory how to build each display object class, so that code holding only a
 * class id can get an object without knowing its concrete type. A template turns a class into a
 * creator function, and one function runs through the list of classes. What is handed over are
 * functions, not objects, so registration has to come before the first request for an id;
 * SketchDisplayObjectMaker's constructor sees to that for itself.
 */
#include "display/register_display_classes.h"

#include "display/chamfer_display_object.h"
#include "display/construction_line_display_object.h"
#include "display/coordinate_system_display_object.h"
#include "display/dimension_display_object.h"
#include "display/flange_display_objects.h"
#include "display/gradient_background.h"
#include "display/plane_display_object.h"
#include "display/punch_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "display/sketch_display_objects.h"
#include "display/sketch_plane_display_object.h"
#include "platform/vm/com/class_factory.h"

namespace {
template <class T>
void add(const vm_guid& clsid, const char* name)
{
    // The lambda captures nothing, since T is fixed when the template is instantiated. The cast
    // names IVMDisplayObject because a class that reaches IUnknown through several interfaces has
    // no unambiguous direct conversion to it.
    theClassFactory().Register(clsid, name, []() -> IUnknown* { return static_cast<IVMDisplayObject*>(new T); });
}
}  // namespace

void register_display_object_classes()
{
    // Type, class id and name are paired by hand in these calls. The compiler accepts a swapped
    // id, and a request for it would then build an object of the wrong class.
    add<vm_qvl_dimension_display_object>(CLSID_qvl_dimension, "vm_qvl_dimension_display_object");
    add<vm_qvl_construction_line_display_object>(CLSID_qvl_construction_line,
                                                 "vm_qvl_construction_line_display_object");
    add<vm_qvl_sketch_plane_display_object>(CLSID_qvl_sketch_plane, "vm_qvl_sketch_plane_display_object");
    add<vm_qvl_reference_dimension_display_object>(CLSID_qvl_reference_dimension,
                                                   "vm_qvl_reference_dimension_display_object");
    add<vm_qvl_chamfer_display_object>(CLSID_qvl_chamfer, "vm_qvl_chamfer_display_object");
    add<vm_qvl_coordinate_system_display_object>(CLSID_qvl_coordinate_system,
                                                 "vm_qvl_coordinate_system_display_object");
    add<vm_qvl_flange_display_object>(CLSID_qvl_flange, "vm_qvl_flange_display_object");
    add<vm_qvl_fillet_display_object>(CLSID_qvl_fillet, "vm_qvl_fillet_display_object");
    add<vm_qvl_punch_display_object>(CLSID_qvl_punch, "vm_qvl_punch_display_object");
    add<vm_qvl_sketch_display_object>(CLSID_qvl_sketch, "vm_qvl_sketch_display_object");
    add<vm_qvl_sketch_vertex_dimensions_display_object>(CLSID_qvl_sketch_vertex_dimensions,
                                                        "vm_qvl_sketch_vertex_dimensions_display_object");
    add<vm_qvl_plane_display_object>(CLSID_qvl_plane, "vm_qvl_plane_display_object");
    add<vm_qvl_gradient_background>(CLSID_qvl_gradient_background, "vm_qvl_gradient_background");
}
