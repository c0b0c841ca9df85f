#pragma once

// Kind codes of faces and edges and the small geometric tests the unfold
// code, the exports and the corner operations share with the model. None
// opens a transaction; a missing entity or geometry gives the "none" answer.

#include "platform/kernel/math/spa_position.h"

#include <vector>

class BODY;
class EDGE;
class ENTITY;
class FACE;
class smpart;

// Surface kinds.
namespace surface_kind {
constexpr int none = -1;
constexpr int plane = 0;
constexpr int circular_cylinder = 1;
constexpr int elliptical_cylinder = 2;
constexpr int circular_cone = 3;
constexpr int elliptical_cone = 4;
constexpr int spline = 5;
}  // namespace surface_kind

// Curve kinds (3 is not used).
namespace curve_kind {
constexpr int none = -1;
constexpr int line = 0;  // also a spline edge that runs straight
constexpr int arc = 1;
constexpr int circle = 2;
constexpr int ellipse = 4;
constexpr int spline = 5;
}  // namespace curve_kind

int get_face_surface_kind(const FACE* face);
// A spline edge counts as a line when check_splines is set and its samples
// lie on one line within spline_tolerance.
int get_edge_curve_kind(EDGE* edge, bool check_splines, double spline_tolerance);

// Every point between the first and the last lies within the tolerance (at
// least 1e-8) of the line through them; false for fewer than two points or
// when the first and last coincide.
bool are_points_collinear(const std::vector<SPAposition>& points, double tolerance);

// True when the position lies within 1e-8 of a point of the list.
bool is_point_in_list(const SPAposition& position, const std::vector<SPAposition>& points);

// A plane face's root point; the origin for other faces and none.
SPAposition get_plane_face_root(const FACE* face);

// The body's box in model space (under its owner transform); false for none.
bool get_body_model_box(BODY* body, SPAposition& low, SPAposition& high);

// The number of bend lines over the part's flat objects; 0 without a part.
int count_part_bend_lines(const smpart* part);
