#pragma once
// The working record of one development of a cone or cylinder face: the
// surface frame, the pass being run, what pass 1 found out about the cut
// (seam flags, sweep, K-factor, points moved across the cut) and the lists
// being filled. The driver prepares it; every curve stage and loop
// completion of a case reads and updates it. Nothing outlives the call.

#include <memory>
#include <string>
#include <vector>

#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_point_array.h"

namespace compensation {
class CompensationTable;
}
class GeSurface;

// The flat image of a point that no developed curve reached.
inline const GePoint4 no_point_marker(9.99e-30, 9.99e-30, 9.99e-30);

// The bend's wanted K-factor and inner radius, when the face carries them.
struct WantedBend {
    double k_factor = 1.0;
    double radius = 0.0;
};

// The surface's bend lines as the face gave them (parallel lists).
struct SurfaceBendLines {
    bool present = false;  // read, and at least one mark is set
    GePointArray starts;
    GePointArray ends;
    std::vector<double> values;
    std::vector<unsigned char> first_flags;
    std::vector<unsigned char> second_flags;
    std::vector<unsigned char> marks;
};

struct ConicalDevelopState {
    // The surface frame.
    GePoint4 centre;
    GeVector3 axis;
    GeVector3 major_axis;  // its length is the major radius
    double radius_ratio = 1.0;
    double sine = 0.0;
    double cosine = 1.0;

    // The sheet.
    double thickness = 0.0;
    int measure_side = 3;
    double k_factor = 1.0;  // 1.0 through pass 1
    const compensation::CompensationTable* compensation = nullptr;
    bool has_wanted_bend = false;
    WantedBend wanted;

    // The development.
    const GeSurface* surface = nullptr;
    GePoint4 reference_point;
    double start_angle = 0.0;       // angle of reference_point about the axis
    double developed_length = 0.0;  // width of a full turn on the neutral fibre
    double pass1_length = 0.0;      // the same at K-factor 1.0, for rescaling
    int pass = 1;
    bool query_only = false;
    int refine_steps = 10;
    bool full_turn = false;
    bool touches_start = false;
    bool touches_end = false;
    bool wrap_shifted = false;
    double sweep = 6.283185307179586;  // developed angle of the face
    double inner_radius = 0.0;         // of the bend, found at the end of pass 1
    bool full_turn_out = false;

    std::unique_ptr<GeBoundedCurve> developed_loop;

    // Flat images of the caller's points (filled in pass 2).
    GePointArray points_to_map;
    GePointArray mapped_points;
    GePointArray pair_to_map;
    GePointArray mapped_pair;
    GeVector3 pair_direction;

    // Found in pass 1 for pass 2.
    GePointArray shifted_end_points;
    GePointArray shifted_arc_points;
    GePointArray start_seam_points;
    GePointArray end_seam_points;
    double sector_angle = 0.0;  // cones only

    SurfaceBendLines bend_lines;  // pass 2 only
    std::unique_ptr<GeBendingInformation> bending;

    double tolerance = 1e-8;
    // Why the development stopped, for the run's error text.
    std::string error;
};
