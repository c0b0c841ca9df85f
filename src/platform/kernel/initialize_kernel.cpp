/*
 * Registers the kernel's entity classes for restore, once per process. The reference to each class
 * in the list also makes the linker bring in the code that its registration needs.
 */
#include "platform/kernel/initialize_kernel.h"

#include "platform/kernel/attribs/attrib_gen.h"
#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/entity/restore_def.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/pcurve.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"

namespace {

// The fold over the comma operator calls register_for_restore once per class, from left to right.
template <class... C>
void register_classes()
{
    (register_for_restore<C>(), ...);
}

}  // namespace

void initialize_kernel()
{
    // A local static is initialised on the first call, and the language makes concurrent first
    // callers wait until it is done. Later calls find it set and skip the lambda.
    static const bool done = [] {
        // Every class with a record of its own, a new class goes here too.
        register_classes<ATTRIB, APOINT, TRANSFORM, BODY, LUMP, SHELL, SUBSHELL, WIRE, FACE, LOOP, COEDGE, EDGE, VERTEX,
                         PCURVE, CURVE, STRAIGHT, ELLIPSE, INTCURVE, SURFACE, PLANE, CONE, SPHERE, TORUS, SPLINE,
                         IHL_SEGMENT, ATTRIB_ST, ATTRIB_RGB, ATTRIB_TSL, ATTRIB_COL, ATTRIB_GENERIC, ATTRIB_GEN_NAME,
                         ATTRIB_GEN_STRING, ATTRIB_GEN_INTEGER, ATTRIB_GEN_REAL>();
        return true;
    }();
    (void)done;
}
