#pragma once

// The engine's mesher keeps its deflection along the edges and at its grid
// points but not everywhere between them: on a sphere a triangle's middle
// sinks about a fifth further into the surface than asked. This refines a
// face's triangulation where it does.

#include <array>
#include <vector>

// The engine's types stay in the faceter's .cpp files, which include their
// headers before using the mesh.
class Geom_Surface;
class gp_Pnt;
class gp_Pnt2d;

// One face's triangulation in the surface's own coordinates: points with
// their surface parameters, triangles as three indices into both.
struct refinable_mesh {
    std::vector<gp_Pnt> points;
    std::vector<gp_Pnt2d> uvs;
    std::vector<std::array<int, 3>> triangles;
};

// Splits the sides of the triangles whose centre or side middles lie
// further than chord from the surface (measured against the surface point
// at the interpolated parameters, which is never nearer than the true
// distance), at the surface point of the side's middle, until none does.
// Sides on the face's boundary are left as they are: they follow an edge
// curve the engine already brought within the chord, and the neighbouring
// face shares their points. A corner at a pole or an apex, where one
// parameter names no place, takes that parameter from the triangle's other
// corners, so that the points put in round it stay between its sides.
void refine_to_chord(const Geom_Surface& surface, double chord, refinable_mesh& mesh);
