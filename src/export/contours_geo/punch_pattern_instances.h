#pragma once
// Where the copies of a patterned punch lie, worked out from the pattern's
// values alone, so the exports give every copy its own punch record without
// asking the pattern's bodies. Positions are in the frame of the punch's
// plane axes (any frame in which those axes are given); rotations in
// degrees. The punch's own place is never repeated.

#include <optional>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

struct PunchInstance {
    SPAposition centre;
    double rotation = 0.0;  // degrees, 0 <= r <= 360
};

// A rectangular pattern: counts along its two directions, the distances
// (steps, or the whole extents with `span`), the first direction's angle
// from the plane's x axis and the second direction's angle from the first.
// With `staggered` odd columns sit half a step further along the second
// direction and lose their last row.
struct RectangularPunchPattern {
    int count_x = 1;
    int count_y = 1;
    double distance_x = 0.0;
    double distance_y = 0.0;
    double start_angle = 0.0;  // degrees
    double fill_angle = 90.0;  // degrees
    bool span = false;
    bool staggered = false;
};

// Rows first, each row from its first column on. A span over a count of 1
// has nothing to divide: that direction keeps its single place.
std::vector<PunchInstance> rectangular_punch_instances(const RectangularPunchPattern& pattern,
                                                       const SPAposition& centre, const SPAvector& x_axis,
                                                       const SPAvector& y_axis, double rotation);

// A circular pattern, laid out as the model cuts its copies. Rings mode
// (`rings`): rings round the punch itself, starting along the x axis turned
// by the start angle, ring k at (k + 1) times the ring distance holding
// 6(k + 1) copies with `six_more`, else 4, 12, 16, 24, 28 ... Row mode:
// `rows` rows of `per_row` copies round the centre of revolution, spread over
// the fill angle or the full turn; row k is the punch moved k ring distances
// along the x axis turned by the start angle, then turned about the centre.
struct CircularPunchPattern {
    bool rings = false;
    int rows = 1;
    int per_row = 0;
    double ring_distance = 0.0;
    double start_angle = 0.0;   // degrees
    double fill_angle = 360.0;  // degrees
    bool rotate = false;        // copies turn with their place
    bool six_more = false;
    bool full_circle = false;
};

// The copies in ring or row order. Row mode needs the centre of
// revolution; without one (nullopt) there are no copies and the caller
// reports the pattern.
std::vector<PunchInstance> circular_punch_instances(const CircularPunchPattern& pattern, const SPAposition& centre,
                                                    const std::optional<SPAposition>& revolution_centre,
                                                    const SPAvector& x_axis, const SPAvector& y_axis,
                                                    double rotation);

// Copies in ring k of rings mode (k from 0).
int punch_ring_count(int ring, bool six_more);
