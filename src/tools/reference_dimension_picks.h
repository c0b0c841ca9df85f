#pragma once
// What the reference dimension tool finds under the cursor besides edge
// points: a planar face with three of its corners (the plane of an angle
// between faces, of an intersection mark, or of a defined dimension plane)
// and a straight edge with its ends (a leg of an angle between lines, or the
// horizontal axis of a defined plane). Everything is in model space.

#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "tools/tool.h"

class EDGE;
class ENTITY;
class FACE;
class vm_qvl_single_pick;
struct IVMView;

// One end the tool picked or would pick: the entity and where on it.
struct ReferenceDimensionPick {
    ENTITY* entity = nullptr;
    SPAposition position{0, 0, 0};
    // A line's end and middle; a face's two further corners.
    SPAposition second{0, 0, 0}, third{0, 0, 0};
    // A line's direction (start to end); a face's outward normal.
    SPAunit_vector direction{0, 0, 0};
    // The direction from the faces' common line into a face, and whether
    // the dimension's leg runs against it.
    SPAunit_vector into_face{0, 0, 0};
    bool reverse = false;
    // The circle of a radius or diameter pick.
    SPAposition centre{0, 0, 0};
    double radius = 0.0;
    SPAunit_vector major{1, 0, 0};
    SPAunit_vector normal{0, 0, 1};
    double start_angle = 0.0, end_angle = 0.0;
    bool taken() const { return entity != nullptr; }
};

// The planar face nearest under the cursor: its corner nearest the cursor's
// point on the face as the position and two more corners spanning the face,
// ordered so that unit((second - position) x (third - position)) is the
// face's outward normal (direction). False, pick untouched, for no face, a
// face that is not planar or one whose corners span no plane.
bool pick_planar_face(vm_qvl_single_pick& pick, IVMView* view, ToolPoint at, ReferenceDimensionPick& out);

// The straight edge nearest under the cursor: start as the position, end
// second, middle third, unit direction start to end. False, pick untouched,
// for no edge, a curved one or one whose ends coincide.
bool pick_straight_edge(vm_qvl_single_pick& pick, ToolPoint at, ReferenceDimensionPick& out);

// A straight edge of a face with its ends in model space.
struct FaceStraightEdge {
    EDGE* edge = nullptr;
    SPAposition start{0, 0, 0}, end{0, 0, 0};
};
// The face's edges that are straight within the unfold options' spline-curve
// tolerance, in the face's own order; edges whose ends coincide are left out.
std::vector<FaceStraightEdge> straight_edges_of(FACE* face);
