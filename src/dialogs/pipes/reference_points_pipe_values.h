#pragma once
// The values of the pipe through reference points: the wall, the measure,
// the number of points and each point's reference and offset, with their
// load from and save to the profile section "DialogCreatePipe", and the
// grid's length precision from the General options. Plain C++: no Qt.

#include "dialogs/pipes/pipe_values.h"
#include "pipes/reference_points_pipe_builder.h"

#include <string>

namespace pipe_dialogs {

struct ReferencePointsPipeValues {
    double thickness = 0.0;
    double diameter = 0.0;
    int measure = 0;
    // The points in `points.count`; a count outside 0..50 never comes from
    // the profile, only from what was typed.
    pipes::ReferencePointRows points;
    int length_precision = 3;  // decimals the grid shows, 0..8
};

// Defaults for units (the three-point polyline (0,0,0), (200,200,0),
// (400,700,0)), then, unless defaults_only, what the profile holds. A stored
// number of points outside 0..50 or a measure outside 0..2 gives the
// default; a stored double that is no number reads as atof reads it.
ReferencePointsPipeValues load_reference_points_pipe_values(PipeUnits units, bool defaults_only = false);
// Writes the two doubles ("%.16f"), the measure and the number of points,
// the references of the points, then the coordinates ("%.3f"), X of every
// point first.
void save_reference_points_pipe_values(const ReferencePointsPipeValues& values);

// A length precision outside 0..8 has no format: it is clamped.
int clamped_length_precision(int precision);
// A coordinate as the grid shows it: "%.Nf" with N the clamped precision.
std::string grid_coordinate_text(double value, int precision);

}  // namespace pipe_dialogs
