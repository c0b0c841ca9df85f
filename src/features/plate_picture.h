#pragma once
// The plate every flange bend and relief on it is read from: the plate as
// it stands (its face, arcs exact, with the cuts the running pass has made
// so far) less the cut of every relief on it still to come in the pass,
// each worked out afresh from its sizes and the corners its edge ends at.
// A bend's extent is the run of its line with plate beside it, so a bend
// is trimmed by whatever cut reaches its line, whichever relief made it
// and in whatever order the flanges were made; what lies between the
// run's ends is kept (an opening there is no trimming's to clear, and is
// refused where the flange is made or edited). Tolerances follow the
// plate's size (region_pieces.h).

#include "geometry/vector/region_pieces.h"
#include "platform/kernel/math/spa_position.h"

#include <optional>
#include <vector>

class feature;
class flat_object;

namespace plate_picture {

// The plate as `reader` (a feature of the part, placed now in the pass)
// would see it with every relief on it cut: its face as it stands, less
// the cuts of the reliefs after `reader` that reach the segment a -> b.
region_pieces::Region of(const flat_object* plate, const feature* reader, const SPAposition& a,
                         const SPAposition& b);

// The cuts of the plate's reliefs but `except` (wherever they stand in the
// part), each as its sizes and the plate make it now, that reach the box
// from `lo` to `hi`: what cuts again the plate an edit of `except` gives
// back.
std::vector<region_pieces::Loop> cuts_besides(const flat_object* plate, const feature* except,
                                              const SPAposition& lo, const SPAposition& hi);

// The stretch of the segment a -> b (as distances from a) from where the
// plate beside its left begins to where it last ends; none where no plate
// lies beside it. An end within a millionth of the plate's size of the
// segment's own end is the segment's end.
std::optional<region_pieces::Run> under_line(const region_pieces::Region& plate, const SPAposition& a,
                                             const SPAposition& b);

}  // namespace plate_picture
