#pragma once
// The shape arithmetic of the older punch feature (punch_feature.h): its
// parameter limits, outline corners, extent for patterns and the preview
// rows it draws, all without the kernel's entities so that the feature and
// the patterns that copy it share one computation.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>

namespace older_punch {

enum class PunchFeatureKind : int { circular = 0, rectangular = 1, obround = 2 };

// Sizes below this are clamped up to it, not refused.
inline constexpr double minimum_size = 0.0001;
inline constexpr double maximum_rotation_degrees = 359.9999999999;
inline constexpr int preview_capacity = 25;
using PreviewRow = std::array<SPAposition, preview_capacity>;

// max(value, minimum_size); NaN keeps `current`.
double checked_size(double value, double current);
// Held to 0 .. maximum_rotation_degrees; NaN keeps `current`.
double checked_rotation(double value, double current);
// The remainder modulo 9 taken non-negative (−1 is 8, 13 is 4): a plain
// remainder would give −1..−8 for negative values, a row and column off the
// grid.
int checked_insertion(int value);
// Rectangular and obround: the kinds with two sizes, a rotation and an
// insertion point. A kind outside the three known ones (a newer file's) has
// no outline: it draws and cuts nothing and spans its two sizes.
bool is_stretched(PunchFeatureKind kind);

struct OutlineFrame {
    SPAposition insertion;  // C, the insertion point
    SPAvector x{1.0, 0.0, 0.0};
    SPAvector y{0.0, 1.0, 0.0};
    SPAvector z{0.0, 0.0, 1.0};
};

struct Shape {
    PunchFeatureKind kind = PunchFeatureKind::circular;
    double diameter = 10.0;
    double size_x = 20.0;
    double size_y = 10.0;
    double rotation_degrees = 0.0;
    int insertion = 4;
};

// Circular: C and the rim point C + x·D/2 (count 2). Rectangular and
// obround: the four corners, turned with the rotation about C (count 4).
// Another kind: none (0).
int outline_points(const Shape& shape, const OutlineFrame& frame, std::array<SPAposition, 4>& out);

// The rectangle's centre offset from the insertion point before the
// rotation: x·(1 − c)·SX/2 + y·(r − 1)·SY/2, with r = i / 3, c = i % 3.
SPAvector insertion_offset(const Shape& shape, const SPAvector& x, const SPAvector& y);

// How far the punch reaches along x and y when turned by `angle_degrees`
// more: never negative, so that the pattern spacing it guards holds at
// every rotation (a rectangle at 180 degrees reaches SX by SY).
void extent(const Shape& shape, double angle_degrees, double& along_x, double& along_y);

// The outline for drawing: the row on the plane, the same row moved by the
// thickness along z (against z when `against_normal`), and the count (24
// circular, 5 rectangular, 25 obround).
int preview_outline(const Shape& shape, const OutlineFrame& frame, double thickness, bool against_normal,
                    PreviewRow& on_plane, PreviewRow& offset);

// The area the outline encloses (for checks of the cut).
double enclosed_area(const Shape& shape);

// The measure-origin marker: two rings of 25 points (every 15 degrees, the
// last on the first) about the centre in the plane of x and y, radius half
// the arrow size and a quarter of that, lifted by 5% of the outer radius
// along z so that the marker stays above the sheet face it lies on.
void marker_rings(const OutlineFrame& frame, double arrow_size, PreviewRow& outer, PreviewRow& inner);

}  // namespace older_punch
