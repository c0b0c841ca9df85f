#pragma once
// The arithmetic of moving and rotating an object in the plane z = 0 by
// dragging or by typed offsets: Shift snaps angles to 15 degrees, Ctrl keeps
// a move ortho, moves step by the Resolution, and offsets turn between
// rectangular (delta X, delta Y) and polar (length, angle) form. No model,
// no window: the move tool and the Move object dialog share it.

#include <string>

namespace move_constraints {

// The multiple of 15 degrees within 7.5 (strictly) of the angle; 360 is 0.
// An angle exactly halfway between two multiples stays as it is.
double snap_to_15_degrees(double degrees);

// The Resolution text as a step: 0, a negative value or a text that is not
// a number step by 1.
double resolution_step(const std::string& text);

// The value cut towards zero to a whole number of steps.
double truncate_to_step(double value, double step);

struct PlaneOffset {
    double dx = 0.0;
    double dy = 0.0;
};

// A rectangular drag offset: each part cut to the step; with ortho the
// smaller part is dropped (dx when |dy| >= |dx|, so equal parts move
// vertically).
PlaneOffset rectangular_offset(double dx, double dy, double step, bool ortho);

struct PolarOffset {
    double length = 0.0;
    double angle_degrees = 0.0;
};

// A polar drag offset (Shift): the angle of the drag snapped to 15 degrees,
// its length cut to the step.
PolarOffset polar_offset(double dx, double dy, double step);

// Between the two forms. The angle is in degrees in (-180, 180]; a zero
// offset has length exactly 0.
PolarOffset to_polar(PlaneOffset offset);
PlaneOffset to_rectangular(PolarOffset offset);

}  // namespace move_constraints
