#pragma once
// What the parametric build measures before it asks for a feature: the last
// recognised cut-out, the sides of the flange bend a developed bend would
// become, the bend's own values and the last loop profile. One state per
// build. The bend-side analysis and the cut-out recognition write it only
// when they succeed; the profile analysis empties its part when it fails.

#include <vector>

#include "platform/kernel/math/spa_position.h"

namespace unfold_workflow {

// A recognised opening as a punch would take it: kind 0 round, 1
// rectangular, 2 obround.
struct CutoutShape {
    int kind = 0;
    double diameter = 0.0;
    double size_x = 0.0;
    double size_y = 0.0;
    double rotation = 0.0;  // degrees
    int insertion = 4;
    double distance_1 = 0.0;  // the centre from the reference, along its direction
    double distance_2 = 0.0;  // and across it
    SPAposition centre;
    SPAposition reference;  // where the distances are measured from
};

struct PartBuildState {
    CutoutShape cutout;

    // The current bend and the flange bend it would become.
    int flange_width_mode = 3;
    double bend_angle = 0.0;  // degrees
    double bend_radius = 0.0;
    double bend_k_factor = 1.0;
    bool bend_reversed = false;
    double flange_start_offset = 0.0;
    double flange_end_offset = 0.0;
    double flange_width = 0.0;
    double flange_start_side = 0.0;
    double flange_end_side = 0.0;

    // The last profile, in the frame of its reference: segment starts, the
    // segments' mid points (on the arc for an arc) and centres (the mid
    // point again for a line).
    int profile_count = 0;
    std::vector<SPAposition> profile_vertices;
    std::vector<SPAposition> profile_mid_points;
    std::vector<SPAposition> profile_centres;
    bool profile_rectangle = false;  // a rectangle standing on the reference edge
    double profile_height = 0.0;     // that rectangle's height
    bool profile_on_reference = false;
};

// The tolerances the analyses read from the Unfolder options, each floored
// to 1e-8, and whether the bend ends may be simplified (only for a
// parametric part).
struct AnalysisSettings {
    double connection = 1e-8;
    double spline = 1e-8;
    bool simplify_bend_ends = false;

    static AnalysisSettings FromOptions();
};

}  // namespace unfold_workflow
