#pragma once
// What the circular and elliptical cone stages share once a face point has
// its flat image in a sector about the developed apex: recording the images
// in pass 2, and laying out a chord that stays within the sector or crosses
// the cut.

#include "unfold/conical/conical_develop_state.h"

// Pass 2: the images qa, qb of the face points pa, pb. arc: the images lie
// on a flat arc (its turned-back ends are kept apart from lines').
void map_sector_points(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb,
                       ConicalDevelopState& state, bool arc);

// A chord pa-pb whose images qa-qb stay within the sector. A generator lying
// on the cut (generator_on_cut) is drawn only in pass 2 of an open face; on a
// face closing around the axis its images go onto the edge where pass 1
// found its seam interval.
void append_direct_chord(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb,
                         bool generator_on_cut, double sector, int tag, ConicalDevelopState& state);

// One end of a chord across the cut: the face point and its flat image as
// polar radius and angle.
struct CutChordEnd {
    GePoint4 source;
    double radius = 0.0;
    double angle = 0.0;
};

// A chord whose high end lies near the far edge of a sector of angle
// `sector` and whose low end lies near the start edge. With neither end on
// an edge it becomes two pieces that meet the edges where its straight line
// meets the cut; an end on an edge moves to the other edge instead. Pieces
// get the tag; their images are recorded in pass 2.
void append_cut_chord(const CutChordEnd& high, const CutChordEnd& low, bool high_on_far_edge, bool low_on_edge,
                      double sector, int tag, ConicalDevelopState& state);
