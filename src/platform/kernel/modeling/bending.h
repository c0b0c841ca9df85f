#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class AcisOptions;
class BODY;

// Bends a flat plate (planar faces at two heights along bend_direction,
// every other face standing across them) about a line through
// neutral_root along axis, in the body's own coordinates. With
// d = axis x bend_direction and s the distance from the root along d:
// material at s < 0 stays; material with 0 <= s <= radius * angle is
// wrapped onto a cylinder whose axis lies at neutral_root + radius *
// bend_direction, a point at height h above the root (along
// bend_direction) landing at radius (radius - h); material further on is
// turned rigidly by angle, so lengths along the neutral surface are kept.
// The body keeps its identity and attributes (split faces announce their
// new pieces). A limited width, centred bends and bend regions are not
// built ("not available"). On failure the body is left unchanged.
outcome api_bend_entity(BODY* body, const SPAposition& neutral_root, const SPAunit_vector& axis,
                        const SPAunit_vector& bend_direction, double radius, double angle, double width = -1.0,
                        bool f_center_bend = false, int num_points = 0, SPAposition* bend_regions = nullptr,
                        AcisOptions* ao = nullptr);
