#pragma once
// The pieces of the contour conversion shared by its files: output edges
// made in the XY plane from transformed positions, and the spline
// conversion.

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

class EDGE;

namespace export_contour {

// The direction of v in degrees counter-clockwise from +X about +Z, [0, 360).
double xy_angle(const SPAvector& v);
// Whether a (transformed) normal points down -Z, so the arc must be
// turned round to run counter-clockwise about +Z.
bool points_down(const SPAunit_vector& normal, const SPAtransf& T);
// A line from a x T to b x T, added when it can be made.
void add_line(ENTITY_LIST& out, const SPAposition& a, const SPAposition& b, const SPAtransf& T);
// The arc about c from a to b with normal n (untransformed), made
// counter-clockwise about +Z after T; added when it can be made.
void add_arc(ENTITY_LIST& out, const SPAposition& c, const SPAposition& a, const SPAposition& b,
             const SPAunit_vector& n, const SPAtransf& T);

struct SplineSettings {
    int mode;
    int steps;
    double tolerance;
    double maxRadius;
};
// Appends the conversion of a spline edge.
void convert_spline(EDGE* edge, const SPAtransf& T, const SplineSettings& settings, ENTITY_LIST& out);

}  // namespace export_contour
