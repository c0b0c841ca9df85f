#pragma once
// A lip or cutout on a straight side of a sketched flat: the side's profile
// gets a rectangular tab sticking out by the length (a lip) or a notch cut
// in by it (a cutout, a negative length), placed along the side by two
// distances or a distance and a width. All of it is one undo step, or, when
// any step is refused, nothing: the model and its history stay as they were.
// The sketch plane's snap-to-grid switch is off while the lip is built and
// comes back as it was; dimension lines made on the plane are regenerated
// with it and shown. The new corners are measured from their neighbours
// (relative vertex dimensions), so the lip follows an end of its side
// that is moved.

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "tools/lip_cutout_dimension_lines.h"

class sketch_feature;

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
};

// The new corners in the sketch's coordinates, for a side from start to
// end: the distances the mode derives filled in.
struct Corners {
    SPAposition lip_start, outer_start, outer_end, lip_end;
    Values values;
    bool valid = false;  // both distances shorter than the side, width > 0
};
Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values);

// The profile's vertices on either side of the side: the one before its
// start and the one after its end.
struct Neighbours {
    SPAposition before;
    SPAposition after;
};
// The same, and a cutout flush with an end of the side is not valid where
// the profile turns at that corner by more than pi + 0.02 (measured about z
// from the edge before the corner to the cutout's flank): the notch's flank
// would leave the outline there instead of running along its edge.
Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values,
                    const Neighbours& neighbours);

// The neighbours of the side from profile vertex `start_vertex` to the next.
Neighbours neighbours_of(const sketch_feature* sketch, int start_vertex);

struct Result {
    bool ok = false;
    std::string why;
    DimensionLines lines;  // none where the side carries no snap points
};

// Changes the side from profile vertex `start_vertex` to the next one; where
// the side and the side after it carry snap points, the lip's dimension
// lines go on the sketch's plane in the same undo step.
Result apply(sketch_feature* sketch, int start_vertex, const Values& values);

}  // namespace lip_cutout
