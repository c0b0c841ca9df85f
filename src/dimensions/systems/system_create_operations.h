#pragma once

// Journalled creation of the coordinate and dimension systems: each runs in
// its own transaction and hands the new entity back. They record no undo
// events; the callers do.

#include "platform/kernel/bb/outcome.h"

class ENTITY;
class smpart;

namespace dimensions {

class coordinate_system3d;
class dimension_system3d;
class dimension_system3d_ver2;

// The system that places `owner` (a part); its owner link is set.
outcome api_qvl_create_coordinate_system3d(ENTITY* owner, coordinate_system3d** out);
// Named "Dimension System" with the lowest number free in the part (the
// plain name without a part). The system joins no feature list.
outcome api_qvl_create_dimension_system3d(smpart* part, dimension_system3d** out);
outcome api_qvl_create_dimension_system3d_ver2(smpart* part, dimension_system3d_ver2** out);

}  // namespace dimensions
