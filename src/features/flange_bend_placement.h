#pragma once
// Where a flange bend lies along its edge, as plain numbers: the five
// dimensions, the rules that keep the bend's ends and reliefs in order when
// one of them is set, and the four-cornered outline of the bend zone. The
// feature keeps the dimensions; these functions know nothing of the model,
// so the rules are tested on their own.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>

namespace flange_placement {

// The dimension modes the user picks from.
enum Mode : int { distance_and_width = 0, width_only = 1, width_and_distance = 2, two_distances = 3 };

// The parameter ids of the five dimensions.
inline constexpr int distance1_id = 45;
inline constexpr int distance2_id = 46;
inline constexpr int width_id = 47;
inline constexpr int relief1_id = 48;
inline constexpr int relief2_id = 49;

// How close a driven end may come to the point it would pass.
inline constexpr double min_gap = 0.001;

struct Dimensions {
    int mode = two_distances;
    double distance1 = 10.0;
    double distance2 = 10.0;
    double width = 10.0;
    double relief1 = 0.0;
    double relief2 = 0.0;
};

// A mode read from a file or set by a caller outside 0..3 is the default.
int checked_mode(int mode);

// Sets one dimension (parameter id 45..49) on an edge of length L: places
// the points with the new value, repairs their order and stores the value
// measured back. NaN or an unknown id changes nothing; false then.
bool set_dimension(Dimensions& dims, int id, double value, double edge_length);

// The edge frame: direction v from S to E, the plane normal z and the
// across direction n = v x z (out of the material for an outline that runs
// counter-clockwise).
struct EdgeFrame {
    SPAposition start;
    SPAposition end;
    SPAvector along;   // unit
    SPAvector across;  // unit
    double length = 0.0;
};
EdgeFrame edge_frame(const SPAposition& start, const SPAposition& end);

// The dimensions with the distances the mode drives derived for an edge of
// the given length (two distances: as they are).
Dimensions with_mode_applied(Dimensions dims, double length);

// Whether the dimensions place the bend on an edge of this length as they
// stand: the bend's ends in order and its reliefs apart. Where they do not,
// outline() falls back to the whole edge or drops the reliefs.
bool fits_edge(const Dimensions& dims, double edge_length);

// The bend zone's outline c0..c3 (c0 and c3 on the edge, c1 and c2 the far
// corners bend_allowance across). With apply_mode the distances the mode
// does not drive are derived first; distances that overlap fall back to the
// whole edge, reliefs that overlap to none (both written back to dims).
std::array<SPAposition, 4> outline(const EdgeFrame& edge, double bend_allowance, Dimensions& dims, bool apply_mode);

// How far a relief of the given depth pulls the edge end in, when the two
// edges at that end meet at the angle (radians, folded into 0..pi): the
// depth divided by the sine of the angle, 0 when the edges are (nearly)
// collinear, since no relief can shorten a straight run.
double end_inset(double depth, double angle_between_edges);

}  // namespace flange_placement
