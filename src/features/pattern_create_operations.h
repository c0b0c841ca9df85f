#pragma once

// Journalled creation of the features that repeat other features: each runs
// in its own transaction, names the feature after its kind with the lowest
// free number in the part ("Rectangular Pattern 1" ...), puts it at the end
// of the part's feature list and into the root group, and hands it back
// through the out-parameter (left as the caller set it on failure). They
// record no undo event and regenerate nothing.

#include "platform/kernel/bb/outcome.h"

class ENTITY_LIST;
class smpart;
class rectangular_array_feature;
class polar_array_feature;

// The first source is the feature whose objects give the grid its frame.
// The values go through the feature's setters (counts at least 1, angles
// clamped); a value that is not a number, or a grid of more than the largest
// instance count, makes nothing and fails.
outcome api_qvl_create_rectangular_array_feature(smpart* part, ENTITY_LIST sources, int number_x, int number_y,
                                                 double distance_x, double distance_y, double start_angle,
                                                 double fill_angle, bool hex_symmetry, bool fit_distance,
                                                 rectangular_array_feature** out);

// The rings turn about the first source's frame. The values go through the
// feature's setters (at least one ring, elements at least 0, angles clamped
// to 0 ... 360); a value that is not a number, or a layout of more than the
// largest instance count, makes nothing and fails.
outcome api_qvl_create_polar_array_feature(smpart* part, ENTITY_LIST sources, bool grid, int number_of_rings,
                                           int elements_per_ring, double ring_distance, bool rotate,
                                           double start_angle, double fill_angle, bool full_circle,
                                           bool hex_symmetry, polar_array_feature** out);

class duplicate_feature;
class VERTEX_REFERENCE;

// One copy of the sources on the edge from the origin vertex to the
// direction vertex, named "Duplicate Feature N".
outcome api_qvl_create_duplicate_feature(smpart* part, ENTITY_LIST sources, const VERTEX_REFERENCE& origin,
                                         const VERTEX_REFERENCE& direction, bool mirror, bool swap,
                                         duplicate_feature** out);
