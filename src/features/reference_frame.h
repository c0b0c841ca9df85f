#pragma once

#include "platform/kernel/math/spa_transf.h"

class VERTEX_REFERENCE;

// The frame two vertex references give a flat: origin at the first, x axis
// (or y axis when axis_to_align is not 0) towards the second, z up. False,
// frame untouched, when either is not set or the two points coincide.
bool reference_frame(const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction, int axis_to_align,
                     SPAtransf& frame);
