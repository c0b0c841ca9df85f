#pragma once
// Building a flange on a straight edge of a flat: the group, the relief
// beside it, the flange bend with its new flat, the sketch plane on the new
// flat, the construction geometry that measures it and the rectangular
// sketch of the flange, all in one undo step. Either everything is made and
// recorded, or the model and its history stay as they were and the caller
// is told why.

#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"

#include <string>
#include <vector>

class EDGE;
class ENTITY;
class flat_object;
class group;
class relief_feature;
class flange_bend_feature;
class sketch_plane;
class projected_edge;
class offset_line_bend_xy;
class sketch_feature;
class smpart;

namespace flange_creation {

// Where the flange lies along an edge of length L, from the position mode
// and the two distances the settings give: S from the edge start, E from
// the edge end, W the width.
struct Offsets {
    double start = 0.0;
    double end = 0.0;
    double width = 0.0;
};
// Modes: 0 distance from the start and width, 1 width centred, 2 width and
// distance from the end, 3 two distances. Any other mode gives zeros.
Offsets offsets_for_mode(int mode, double edge_length, double first, double second);

// What the relief beside the flange becomes: the method the settings chose,
// turned to "None" for a flange over the whole edge, which leaves no room
// for a slot.
enum ReliefMethod : int { relief_circular = 0, relief_rectangular = 1, relief_none = 2 };
enum AlignMethod : int { align_outside = 0, align_inside = 1, align_distance = 2, align_zero = 3 };
enum SketchType : int { sketch_rectangle = 0, sketch_freeform = 1 };
// The length line measures from the bend's own reference point unless the
// user picked an origin.
inline constexpr int default_origin_kind = 1;
inline constexpr int user_origin_kind = 3;

// The smallest gap or depth a relief is given; a setting below 1e-8 in
// magnitude becomes it.
inline constexpr double min_relief_size = 0.0001;
double checked_relief_size(double value);

// The edge and every setting the build reads.
struct Request {
    flat_object* flat = nullptr;  // the flat whose outline edge is picked
    VERTEX_REFERENCE start;       // the edge's start and end on that flat
    VERTEX_REFERENCE end;
    int relief_method = relief_none;
    int align_method = align_outside;
    double align_offset = 0.0;  // the set-back of the align method
    int position_mode = 3;
    double first = 0.0;
    double second = 0.0;
    double relief_gap = 0.0;
    double relief_depth = 0.0;
    double angle_degrees = 90.0;
    bool flipped = false;
    int length_method = 2;    // 0 horizontal, 1 vertical, 2 along the flange
    int base_reference = 1;   // where the flange length is measured from
    int end_reference = 1;    // where it is measured to
    double flat_length = 10.0;
    int sketch_type = sketch_rectangle;
    int sketch_origin = 0;  // the rectangle's origin on the picked edge: 0 its end, 1 its middle, 2 its start
    bool create_offset_line = false;
    int origin_kind = default_origin_kind;
    ENTITY* origin = nullptr;  // the vertex or edge picked as origin
    SPAposition origin_position{0.0, 0.0, 0.0};
};

// The picked edge as a request's flat and references: false for an edge
// that is not straight or lies on no flat of a part.
bool request_edge(EDGE* edge, Request& request);

// The edge's length on its flat (0 for references that find no vertex).
double edge_length(const Request& request);

struct Result {
    bool ok = false;
    std::string why;  // what failed, for the user
    group* flange_group = nullptr;
    relief_feature* relief = nullptr;
    flange_bend_feature* bend = nullptr;
    sketch_plane* plane = nullptr;
    projected_edge* base_edge_line = nullptr;    // the new flat's base edge
    projected_edge* picked_edge_line = nullptr;  // the picked edge, when on a plain flat
    offset_line_bend_xy* length_line = nullptr;
    sketch_feature* sketch = nullptr;  // none for a freeform flange: the sketch tool draws it
    EDGE* base_edge = nullptr;         // the new flat's base edge, where a freeform sketch starts
    Offsets offsets;
    bool relief_turned_to_none = false;
    double flat_side = 0.0;  // the rectangle's side up the flange
    bool anchored = false;   // the rectangle has its origin snap point on the picked edge's projection
    std::vector<std::string> messages;  // what the build's regeneration of the part reported
};

// Builds the flange as one undo step and regenerates the part. On failure
// nothing of it stays, not even an empty undo step. Settings that can make
// no flange are refused in their own words before anything is made: a
// bend of exactly 180 degrees, a relief gap of nothing or less or a relief
// depth below nothing where the relief has slots, a typed set-back of
// nothing or less, a set-back or slots that would cut the plate away, part
// it or leave the bend over an opening (relief_reach.h). A flange stopping
// short of a corner by less than the gap keeps its distance, its slot cut
// where it falls on the plate. A freeform flange stops
// before its sketch (and before the regeneration): the caller hands the
// base edge to the sketch tool, which draws the sketch in the same step.
Result apply(const Request& request);

}  // namespace flange_creation
