/*
 * Gives the plate and corner test entities their kernel definitions, without fields.
 */
#include "driven_plate.h"

namespace dimensions_test {

KERNEL_ENTITY_DEF_NO_FIELDS(test_plate_feature, "dimensions_test_plate_feature")
KERNEL_ENTITY_DEF_NO_FIELDS(test_plate_corner, "dimensions_test_plate_corner")

}  // namespace dimensions_test
