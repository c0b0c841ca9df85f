/*
 * Sets up the class factory first, then the kernel mesh provider.
 */
#include "platform/vm/start/vm_start_up.h"

#include "platform/vm/com/class_factory.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"

void vm_start_up()
{
    theClassFactory();
    vm_provide_kernel_mesh();
}
