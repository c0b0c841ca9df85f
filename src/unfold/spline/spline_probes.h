#pragma once
// Probes that classify a spline face before it is developed: whether a
// boundary of its parameter box shrinks to a point (an apex the ruling strip
// cannot be built round), and whether its normals all agree (a face that is
// really flat). Whether the face is ruled in u or in v is asked of the face
// itself (GeSplineSurface::IsStraightInU / IsStraightInV). None changes the
// surface; a surface without a spline or without control points answers
// false to both.

class GeSplineSurface;

// A boundary iso-curve of the parameter box shrinks to a point: a sample
// within 1e-8 of its walk's first sample before the walk's end. The end
// sample is exempt, so a boundary that closes on itself does not count.
bool has_collapsed_boundary(const GeSplineSurface& surface);

// Every normal of a grid (steps of range / control-point count) within
// angle_tolerance (radians) of the normal at (u start, v start).
bool is_planar(const GeSplineSurface& surface, double angle_tolerance);
