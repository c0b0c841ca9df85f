#pragma once
// Whether the opposite skin of a curved ruled sheet can be built: each side
// of the ruling strip, moved across the sheet along the face normals, must
// not fold back on itself when seen on the plane of that side. A bend too
// tight for the thickness would otherwise develop into an outline that
// overlaps itself.

#include <string>

class GePointArray;
class GeSplineSurface;
struct SplineMeasure;
struct SplineRulingStrip;

// True when there is nothing to check (no thickness, a flat face) or the
// moved sides do not fold. False with the message otherwise.
bool is_opposite_skin_fold_free(GeSplineSurface& face, const SplineRulingStrip& strip, const SplineMeasure& measure,
                                std::string& error);

// A polyline straight within 1.0, or within a tolerance grown by 0.05 up to
// 2.0 (the straightness the ruling sweep accepts for rulings).
bool is_straight_within_ladder(const GePointArray& points);
