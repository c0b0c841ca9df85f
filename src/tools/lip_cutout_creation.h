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

#include "tools/lip_cutout_corners.h"
#include "tools/lip_cutout_dimension_lines.h"
#include "tools/lip_cutout_outline.h"

class sketch_feature;

namespace lip_cutout {

struct Result {
    bool ok = false;
    std::string why;
    DimensionLines lines;  // none where the side carries no snap points
};

// Changes the side from profile vertex `start_vertex` to the next one, as
// the values judged on the sketch's outline (corners_for with an Outline)
// say, and refuses with one reason what that judgement refuses. Where the
// side and the side after it carry snap points, the lip's dimension lines
// go on the sketch's plane in the same undo step.
Result apply(sketch_feature* sketch, int start_vertex, const Values& values);

}  // namespace lip_cutout
