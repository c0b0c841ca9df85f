#pragma once
// Where a lip or cutout's corners lie on a straight side of a sketch, and
// whether the side alone lets them be built: the values as the Create
// Lip/Cutout dialog gives them (the distance or width the mode leaves out
// filled in) and the four new corners in the sketch's coordinates.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

namespace lip_cutout {

// 3 two distances (the width follows), 0 distance from the start and width
// (distance 2 follows), 2 width and distance from the end (distance 1
// follows).
enum Mode : int { distance_and_width = 0, width_and_distance = 2, two_distances = 3 };

struct Values {
    double length = 10.0;  // negative: a cutout
    double distance1 = 0.0;
    double distance2 = 0.0;
    double width = 0.0;
    int mode = two_distances;
    // False while a field of the dialog holds a text that is no number: the
    // other values are then the last numbers it held, and nothing builds.
    bool numbers = true;
};

// The new corners in the sketch's coordinates, for a side from start to
// end: the distances the mode derives filled in. A distance within the
// kernel's tolerance of zero is zero (33.3 and a width of 66.7 on a side of
// 100 leave a round-off for distance 2; -0.000001 puts the lip's end a
// micrometre past the corner, where the kernel sees the corner itself): the
// lip is then flush with that end of the side and is built as a flush one,
// its corner exactly on the side's end, and the width is what the side
// leaves between the distances. A negative distance puts the lip past that
// end of the side (it overhangs it); the side alone allows it, the whole
// outline decides.
struct Corners {
    SPAposition lip_start, outer_start, outer_end, lip_end;
    Values values;
    // Both distances shorter than the side, the width and the length longer
    // than the tolerance: a lip a micrometre wide or deep would leave two
    // corners the kernel takes for one, or the plate as it was.
    bool valid = false;
};
Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values);

// How the profile runs on either side of the side: the direction it arrives
// in at the side's start (along the side before, or its tangent there when
// it is an arc) and the direction it leaves in at the side's end.
struct Neighbours {
    SPAvector arriving;
    SPAvector leaving;
};
// The same, and a cutout flush with an end of the side is not valid where
// the profile turns at that corner by more than pi + 0.02 (measured about z
// from the profile's direction arriving at the corner to the cutout's
// flank): the notch's flank would leave the outline there instead of
// running along its edge.
Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values,
                    const Neighbours& neighbours);

// Lengths below this count as none.
inline constexpr double zero_length = 1e-8;

// Within this, a point is the corner it stands at: the kernel's tolerance
// (1e-6), and the round-off of values typed to a micrometre.
inline constexpr double corner_tolerance = 1e-6 + zero_length;

}  // namespace lip_cutout
