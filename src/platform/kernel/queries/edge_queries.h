#pragma once

// Queries on single edges that the model, the unfold geometry and the
// exports share: points along an edge, whether it is straight (a spline
// edge that runs straight within a tolerance counts when asked), and
// whether it can be swept into a sheet.

#include "platform/kernel/math/spa_position.h"

#include <vector>

class EDGE;
class ENTITY;

// Exactly count positions spread along the edge from its start to its end,
// in its curve's coordinates (no owner transform): by length on a straight,
// by angle on an ellipse, by parameter otherwise; a closed edge's last one
// is its first again. Empty for null, non-edges, count < 2 or no geometry.
// (sample_edge_divisions gives the model's division samples.)
void sample_edge_points(const ENTITY* entity, int count, std::vector<SPAposition>& points);

// A straight edge, or a spline edge whose 25 samples (24 divisions) lie on
// one line within tol (at least 1e-8) when check_splines is set.
bool is_edge_straight(EDGE* edge, double tol, bool check_splines);

// Whether a copy of the edge sweeps along 0.01 z into a sheet.
bool can_sweep_edge(ENTITY* entity);
