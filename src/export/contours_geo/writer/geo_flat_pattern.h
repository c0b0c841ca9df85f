#pragma once
// A part's flat pattern as the GEO writer reads it: the one planar face of
// the part's united flat body, its loops (the outer loop first) with their
// edges converted to lines, circular arcs and full circles, and the box,
// centroid and area of the face and of the region of each loop. Positions are
// in the model's plane coordinates until the writer moves them into the
// export frame.

#include "geometry/loop_shape/ge_loop_shape.h"
#include "platform/kernel/math/spa_position.h"

#include <optional>
#include <vector>

class SPAtransf;

namespace export_geo {

enum class GeoEdgeKind { line, arc, circle, other };

// One converted edge. An arc runs from start through middle to end about
// centre, turning clockwise about +Z when clockwise is set; a full circle
// starts and ends at centre + radius_vector.
struct GeoEdge {
    GeoEdgeKind kind = GeoEdgeKind::line;
    SPAposition start;
    SPAposition end;
    SPAposition middle;
    SPAposition centre;
    SPAvector radius_vector;
    bool clockwise = false;
};

struct GeoRegion {
    SPAposition box_low;
    SPAposition box_high;
    SPAposition centroid;
    double area = 0.0;
};

struct GeoLoop {
    std::vector<GeoEdge> edges;
    GeoRegion region;
    // An inner loop recognised as a round hole, rectangle, slot or regular
    // polygon: written with the punches instead of as a free contour.
    std::optional<GeLoopShape> shape;
};

struct GeoFlatPattern {
    GeoRegion face;
    std::vector<GeoLoop> loops;  // the outer loop first

    void transform(const SPAtransf& t);
};

}  // namespace export_geo
