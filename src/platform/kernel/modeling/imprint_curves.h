#pragma once

#include "platform/kernel/modeling/body_rebuild.h"

class BODY;

// Splits the faces of body along the given curves (an engine shape of
// edges in the body's own coordinates) in place, carrying attributes to
// the pieces. Returns the number of faces and edges the body gained
// (0: the curves missed every face). Call inside an
// API block.
int imprint_curves(BODY* body, const engine_shape& curves, const char* operation);
