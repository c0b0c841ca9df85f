#pragma once
// The seam mechanism lives with the services so that every layer can use it.
#include "platform/services/neighbour_slot.h"
