#pragma once

#include "platform/kernel/faceter/region_triangulation.h"

#include <array>
#include <vector>

// The mesh of a planar face in the plane's coordinates, with the triangles
// round each point, so that neighbours are found without a pass over the
// whole mesh.
class plane_mesh {
public:
    // triangles: three point indices each, counter-clockwise.
    plane_mesh(std::vector<plane_point> points, const std::vector<int>& triangles);

    const std::vector<plane_point>& points() const { return points_; }
    int triangle_count() const { return static_cast<int>(triangles_.size() / 3); }
    std::array<int, 3> triangle(int t) const
    {
        const auto i = static_cast<std::size_t>(3 * t);
        return {triangles_[i], triangles_[i + 1], triangles_[i + 2]};
    }
    // The triangle on the other side of side a-b of a triangle (the one
    // holding b-a), or -1 where a-b is on the face's boundary.
    int beside(int a, int b) const;
    // Whether the boundary loop holding the boundary side a-b runs
    // counter-clockwise, that is, is the face's outer loop.
    bool on_outer_loop(int a, int b) const;

private:
    std::vector<plane_point> points_;
    const std::vector<int>& triangles_;
    std::vector<int> first_;  // triangles round point p: round_[first_[p] .. first_[p + 1])
    std::vector<int> round_;
};

// The triangles to take out of a mesh to put holes into it, and the sides
// round them (the region on their left).
struct mesh_cavity {
    std::vector<int> triangles;
    std::vector<std::array<int, 2>> sides;
    double area = 0;
};

// The cavity that holes (closed polygons, either way round) open in a
// Delaunay mesh: the triangles the holes overlap and those whose circle
// holds a hole point, grown across the mesh's inner sides. Filling it
// with the constrained Delaunay triangulation of its sides and the holes
// leaves every kept triangle Delaunay. Fails where the change would not
// stay local or clear: a cavity that reaches the outer loop, touches
// itself at a point, or grows beyond a few thousand triangles, and holes
// that are not strictly inside it or meet one another.
bool find_cavity(const plane_mesh& mesh, const std::vector<std::vector<plane_point>>& holes, mesh_cavity& cavity);
