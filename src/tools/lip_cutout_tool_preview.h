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

// side_start and side_end in the sketch's coordinates, in profile order;
// corners as lip_cutout::corners_for gives them for that side and its
// neighbours: the preview is valid exactly when they are, so that it shows
// the refusing colour whenever OK is refused.
Preview compute(const SPAposition& side_start, const SPAposition& side_end, const lip_cutout::Corners& corners,
                const Frame& frame);

// Where one of the preview's dimensions lies in a kind of view. A
// flat-pattern view shows the sketch itself, so the dimension is measured
// there in the sketch's coordinates and plane; every other view shows the
// part, so it is measured in the model, in the plane of the sheet.
struct DimensionPlacement {
    SPAposition from;
    SPAposition to;
    SPAvector offset_direction{0.0, 0.0, 0.0};  // from the side towards the dimension line
    SPAvector normal{0.0, 0.0, 1.0};            // of the plane the dimension lies in
    int view_kind = 3;                          // 2 flat-pattern views, 3 model views
};

DimensionPlacement place(const Dimension& dimension, const Preview& preview, const Frame& frame, bool flat_pattern);

}  // namespace lip_cutout_preview
