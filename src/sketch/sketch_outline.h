#pragma once
// A sketch's outline as it stands, every stored number of it: the profile
// (corners, arc centres and middles, radii), the outline body's geometry
// (each corner's point, each side's curve and parameter range), the corner
// the outline's listing starts at, and each corner's dimensions (what they
// measure from and how, the distances they store, the value a typed one
// locked, whether the panel has the corner selected).
//
// An edit of the outline is recorded as the outline before it and the
// outline after it (sketch_outline_event.h). Putting one back
// (sketch_feature::set_Outline) sets every number as it was taken, without
// fitting, snapping or judging anything: undo and redo then give back the
// saved text to the last digit, and they cannot fail on the way as a replay
// of the edit could.

#include <vector>

#include "model/operations/sketch_profile_checks.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class VERTEX;
class sketch_vertex_dimensions;

// One side's curve: a straight side's root point, direction and parameter
// scale, or an arc's centre, normal, major axis and radius ratio; and the
// side's parameter range along it.
struct SketchOutlineCurve {
    bool arc = false;
    SPAposition origin;        // root point | centre
    SPAunit_vector direction;  // direction | normal
    SPAvector major_axis;      // arcs only
    double factor = 1.0;       // parameter scale | radius ratio
    double start_param = 0.0;
    double end_param = 0.0;
};

// One corner's dimensions as stored, and the entity that stores them.
struct SketchOutlineDimensions {
    sketch_vertex_dimensions* entity = nullptr;
    int vertex = 0;
    int reference = -1;
    bool relative = false;
    int mode = 0;
    bool selected = false;
    double distance_x = 0.0;
    double distance_y = 0.0;
    int locked = 0;
};

struct SketchOutline {
    std::vector<SPAposition> positions;
    std::vector<SPAposition> centres;
    std::vector<SPAposition> middles;
    std::vector<double> radii;
    // One per side while the sketch has an outline body, else none.
    std::vector<SketchOutlineCurve> curves;
    // The outline's corner 0 (its listing starts there); none without a body.
    VERTEX* first_vertex = nullptr;
    bool dimensions_owned = false;
    std::vector<SketchOutlineDimensions> dimensions;

    int count() const { return static_cast<int>(positions.size()); }
    // The corners and arcs as the outline checks read them.
    SketchProfile profile() const { return SketchProfile{positions, centres, middles, radii}; }
};
