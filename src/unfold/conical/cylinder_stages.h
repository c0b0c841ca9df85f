#pragma once
// The curve stages of a circular cylinder: a point of the face develops to
// (R d, z) with R the neutral radius, d its angle about the axis from the
// generator of the cut and z its position along the axis. The segment stage
// develops lines and chords (splitting those that cross the cut), the
// cross-section arc stage arcs about the axis, the full-circle stage
// circles; in pass 2 they also record the flat images of the caller's points.

#include "unfold/conical/conical_develop_state.h"

class GeArc;
class GeCircle;

// Where a face point lies in the development.
struct CylinderPosition {
    double angle = 0.0;  // developed angle from the cut, in [0, 2pi]
    double axial = 0.0;  // signed distance along the axis from the centre's cross-section
    GeVector3 radial;    // unit radial direction in the cross-section
};

CylinderPosition develop_cylinder_position(const GePoint4& p, const ConicalDevelopState& state);
// (R angle, axial, 0); an x within 1e-8 of the developed length is set to it.
GePoint4 cylinder_flat_point(double angle, double axial, const ConicalDevelopState& state);
bool is_on_cut(double angle);
// The flat point seen from the other side of the sheet (x negated), as the
// inner skin develops.
GePoint4 mirrored_in_x(const GePoint4& p);

void develop_cylinder_segment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& state, bool chord,
                              int curve_number);
// An arc across the axis, its centre on the axis.
void develop_cylinder_cross_section_arc(const GeArc& arc, ConicalDevelopState& state);
void develop_cylinder_circle(const GeCircle& circle, ConicalDevelopState& state);

// Pass 2: the images qa, qb of pa, pb go to the caller's list where the
// points are asked for and have no image yet.
void map_cylinder_points(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb,
                         ConicalDevelopState& state);
