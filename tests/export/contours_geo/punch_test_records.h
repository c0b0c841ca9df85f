/*
 * Builds punch records by value for the tests, with the fields a case does not name left at their
 * defaults.
 */
#pragma once
// Punch records for the outline tests, made the way the punch collection
// fills them.

#include "geometry/loop_shape/ge_loop_shape.h"

inline GeLoopShape make_punch(int shape, double x, double y, double length = 0.0, double width = 0.0,
                              double angle = 0.0)
{
    // The shape number also goes into kind, so a test that needs another kind has to set it
    // afterwards.
    GeLoopShape record;
    record.shape = shape;
    record.kind = shape;
    record.recognised = true;
    record.centre = SPAposition(x, y, 0.0);
    record.length = length;
    record.width = width;
    record.angle = angle;
    return record;
}

// Length and width stay 0, as a round punch is described by its diameter alone.
inline GeLoopShape make_round(int shape, double x, double y, double diameter)
{
    GeLoopShape record = make_punch(shape, x, y);
    record.diameter = diameter;
    return record;
}

inline GeLoopShape make_polygon(int sides, double diameter, bool acrossCorners)
{
    GeLoopShape record = make_punch(ge_shape_polygon, 0.0, 0.0);
    record.sideCount = sides;
    record.diameter = diameter;
    record.acrossCorners = acrossCorners;
    return record;
}
