#pragma once
// The pieces of a closed unfold that lie outside the engine: where the
// direction arrow of the picked tube face stands and which side it names,
// the face record whose rulings become the closed face's bend lines, and
// handing those bend lines to the start surface before the run.

#include <memory>

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_vector3.h"
#include "unfold_workflow/ge_unfold_face.h"

class FACE;
class GeSurface;

namespace unfold_workflow {

// The snap and bend-line settings of the closed unfold (working copies of
// the Unfolder options that the Snap Points dialog changes).
struct ClosedUnfoldSettings {
    int snap_types = snap_end | snap_quadrant | snap_on_face;
    int quadrant_points = 4;
    int curve_points = 2;
    int face_points = 24;  // bend lines round the face, two snap points each
    bool show_bend_lines = true;
    double bend_line_tolerance = 0.01;

    // The Unfolder options' values (the defaults without options).
    static ClosedUnfoldSettings FromOptions();
};

// The arrow of a closed start and the side it names: 1 when it points into
// the material (against the face's outward normal), 2 when out of it.
struct ClosedDirection {
    int direction = 1;
    GePoint4 origin;
    GeVector3 arrow;
};
ClosedDirection find_closed_direction(FACE* face, GeSurface& start, const GePoint4& start_point);

// The record of the closed face: the start point as its connection point,
// the axis limits a cone surface knows, the side, the tolerance and snap
// settings, and the snap points (with the bend lines) they give.
std::unique_ptr<GeUnfoldFace> make_closed_face_record(GeSurface& start, const GePoint4& start_point, int direction,
                                                      const ClosedUnfoldSettings& settings);

// Gives the start surface the record's bend lines when the settings ask for
// them and the record holds a complete set; answers whether it did.
bool give_closed_bend_lines(GeUnfoldFace& record, GeSurface& start, const ClosedUnfoldSettings& settings);

}  // namespace unfold_workflow
