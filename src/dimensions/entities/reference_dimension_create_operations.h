#pragma once

// Journalled creation of the reference dimensions' entities: each runs in
// its own transaction, makes the entity with its constructor and hands it
// back. They record no undo events; the callers do.

#include "platform/kernel/bb/outcome.h"

class smpart_manager;

namespace dimensions {

class reference_dimension_manager;
class reference_dimension;
class reference_dimension_point;
class reference_dimension_coordinat_system;

// The manager of the part manager's dimensions, stored in it.
outcome api_qvl_create_reference_dimension_manager(smpart_manager* part_manager, reference_dimension_manager** out);
// A dimension at the end of the manager's list.
outcome api_qvl_create_reference_dimension(reference_dimension_manager* manager, reference_dimension** out);
// An end point and a plane of the dimension; the caller stores them in it.
outcome api_qvl_create_reference_dimension_point(reference_dimension* dimension, reference_dimension_point** out);
outcome api_qvl_create_reference_dimension_coordinat_system(reference_dimension* dimension,
                                                             reference_dimension_coordinat_system** out);

// Makes the classes known to the reader and adds the check of a read
// model's dimension lists.
void register_dimension_classes();

}  // namespace dimensions
