#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class AcisOptions;
class BODY;

// Bends a flat plate (planar faces at two heights along bend_direction,
// every other face standing across them), in the body's own coordinates.
//
// What it takes:
// - neutral_root: a point on the neutral surface (the surface inside the
//   plate whose lengths the bend keeps), on the line the bend starts at.
// - axis: the direction of that line (the bend line).
// - bend_direction: the plate's normal on the side the plate bends
//   towards; the bend cylinders' axis lies on that side.
// - radius: the radius of the neutral surface in the bend (not of the
//   inside or outside face); angle: the bend angle in radians, more than 0
//   and less than a full turn.
//
// Direction rule: with d = axis x bend_direction and s the distance from
// neutral_root along d, material at s < 0 stays where it is; material with
// 0 <= s <= radius * angle is wrapped onto cylinders whose axis lies at
// neutral_root + radius * bend_direction, a point at height h above the
// root (along bend_direction) landing at radius (radius - h); material
// further on is turned rigidly by angle about that axis, towards
// bend_direction. So swapping axis for -axis bends the other end of the
// plate, and swapping bend_direction bends it the other way up.
//
// The body keeps its identity and attributes (split faces announce their
// new pieces). A limited width, centred bends and bend regions are not
// built ("not available"). On failure the body is left unchanged.
outcome api_bend_entity(BODY* body, const SPAposition& neutral_root, const SPAunit_vector& axis,
                        const SPAunit_vector& bend_direction, double radius, double angle, double width = -1.0,
                        bool f_center_bend = false, int num_points = 0, SPAposition* bend_regions = nullptr,
                        AcisOptions* ao = nullptr);
