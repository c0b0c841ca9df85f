#pragma once

// The option values the model takes over when it makes a part or a model
// root. They come from the loaded options; before the options are loaded
// (tools, tests) from the options' own millimetre defaults.

#include <cstdint>
#include <string>

// A new part's display values (General options).
struct PartDisplayOptions {
    std::uint32_t model_colour = 0;
    std::uint32_t pattern_colour = 0;
    std::uint32_t pattern_specular_colour = 0;
    int transparency_percent = 0;
    std::string texture_file_name;  // empty when the model texture is off
};
PartDisplayOptions current_part_display_options();

// A new model root's snap-type mask (Designer options).
int current_snap_points_type();

// The Unfolder values the model's edge helpers work with: when a spline
// edge counts as straight, and how far apart edges may lie and still meet.
struct EdgeToleranceOptions {
    double spline_curve_tolerance = 0.0;
    double connection_tolerance = 0.0;
    bool check_splines = false;
};
EdgeToleranceOptions current_edge_tolerance_options();
