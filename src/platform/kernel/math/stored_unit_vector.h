#pragma once
// A direction read back from a file: kept digit for digit when it is of unit
// length to within rounding (normalising again could move its last bit, and
// a file read and written unchanged must give the same numbers); otherwise
// normalised as geometry needs, a zero vector giving the zero unit vector.

#include "platform/kernel/math/spa_vector.h"

SPAunit_vector stored_unit_vector(const SPAvector& v);
