#pragma once
// The construction lines that keep a lip's or cutout's placement editable:
// up to three point-to-point lines along the side (A from the side's start
// over distance 1, B from its end over distance 2, C along the lip's
// width) and a line offset from C by the length, through the lip's outer
// edge. They hang on the sketch's plane and start from the snap points the
// side and the side after it carry, so a side without such snap points gets
// none of them.

class snap_point;
class sketch_feature;
class sketch_plane;
class construction_line_2points;
class offset_line;

namespace lip_cutout {

struct Values;

// The first snap point on the side from `start_vertex` and the first on
// the side after it that stand for no vertex (vertex snap points follow
// the outline and would move with the lip).
struct SideAnchors {
    const snap_point* at_start = nullptr;
    const snap_point* at_end = nullptr;
    bool anchored() const { return at_start != nullptr && at_end != nullptr; }
};
SideAnchors side_anchors(const sketch_feature* sketch, int start_vertex);

struct DimensionLines {
    construction_line_2points* a = nullptr;  // side start to lip start, distance 1
    construction_line_2points* b = nullptr;  // side end to lip end, distance 2
    construction_line_2points* c = nullptr;  // along the lip's foot
    offset_line* outer = nullptr;            // C moved out by the length
};

// Makes the lines on the plane for values whose derived distance is filled
// in, each line and anchor recorded for undo; where the lip lies (flush with
// the side's start, its end, both or neither) and the mode choose which
// lines carry which lengths. Inside a kernel block: a refusal raises its
// error.
DimensionLines make_dimension_lines(sketch_plane* plane, const SideAnchors& anchors, const Values& values,
                                    bool flush_start, bool flush_end);

}  // namespace lip_cutout
