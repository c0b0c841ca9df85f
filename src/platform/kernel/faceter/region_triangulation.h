#pragma once

#include <array>
#include <vector>

// A point in the plane of a planar face.
struct plane_point {
    double x = 0, y = 0;
};

// The area of a closed polygon, positive when it runs counter-clockwise.
double signed_area(const std::vector<plane_point>& polygon);

// Triangulates a plane region bounded by closed polygons without adding
// points: the constrained Delaunay triangulation, where no triangle's
// circle holds a point seen from inside the triangle. That maximises the
// smallest angle among the triangulations of the same points, so a region
// cut out of a Delaunay mesh and filled again is as good as the whole mesh
// made afresh.
//
// sides are the boundary's sides as pairs of point indices, directed with
// the region on their left (outer polygons counter-clockwise, holes
// clockwise). Points inside the region that no side uses are used too.
// triangles gets three point indices per triangle, counter-clockwise.
// Returns false when the sides do not bound a region it can fill.
bool triangulate_region(const std::vector<plane_point>& points, const std::vector<std::array<int, 2>>& sides,
                        std::vector<int>& triangles);
