#pragma once
// Where the lip and cutout tool's preview lies: the side's new outline
// (side start, lip start, outer start, outer end, lip end, side end) in the
// sketch's coordinates and in the model, the same a sheet thickness away,
// and the two dimensions the mode shows. The corners are the ones OK builds.

#include <array>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "tools/lip_cutout_creation.h"

namespace lip_cutout_preview {

// The sketch's place in the model.
struct Frame {
    SPAtransf sketch_to_model;
    SPAvector thickness_offset{0.0, 0.0, 0.0};  // model space, towards the sheet's other face
};

struct Dimension {
    bool shown = false;
    SPAposition from;  // sketch coordinates
    SPAposition to;
};

struct Preview {
    bool valid = false;
    std::array<SPAposition, 6> sketch_points;
    std::array<SPAposition, 6> model_points;
    std::array<SPAposition, 6> offset_points;  // the model points a thickness away
    SPAvector outward{0.0, 0.0, 0.0};          // sketch coordinates, unit
    // 1: distance 1, or the width when the width is given from the end;
    // 2: distance 2, or the width when it is given from the start.
    Dimension first;
    Dimension second;
};

// side_start and side_end in the sketch's coordinates, in profile order.
Preview compute(const SPAposition& side_start, const SPAposition& side_end, const lip_cutout::Values& values,
                const Frame& frame);

}  // namespace lip_cutout_preview
