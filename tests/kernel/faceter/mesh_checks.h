#pragma once

// Checks of a body's facets shared by the faceter's tests: closed meshes,
// triangle quality against the engine's default triangulator, covered area.

#include "platform/kernel/faceter/body_facets.h"

#include <tuple>

using key = std::tuple<long long, long long, long long>;

// A position welded to a grid of 1e-7.
key key_of(const SPAposition& p);

// Each triangle side, by its welded end points, counted in both directions:
// a closed, consistently oriented mesh uses each side once each way.
void expect_closed(const body_facets& facets);

// The smallest angle of any triangle, in degrees.
double smallest_angle(const body_facets& facets);

// The smallest triangle angle of the engine's default triangulator on the
// same body, in degrees.
double smallest_angle_of_default_mesher(const BODY* body, double chord);

// Every triangle has an area and lies within the promised angle (0.5 rad)
// of the surface normal at each of its corners: nothing folded or flipped.
void expect_normals_within_the_angle(const body_facets& facets);

// The sum of the areas of a face's triangles.
double mesh_area(const face_facets& face);
