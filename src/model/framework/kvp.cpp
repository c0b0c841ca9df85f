/*
 * Defines the kernel entity entry for kvp and its type test.
 */
#include "model/framework/kvp.h"

KERNEL_ENTITY_DEF_NO_FIELDS(kvp, "kvp")

bool is_kvp(const ENTITY* e) { return is_type<kvp>(e); }
