#pragma once
// Parallel point lists of the spline development: a list of source points
// and a result list of the same length whose entry k is the flat image of
// source point k. A result slot holding the unassigned marker has no image
// yet; the first image found for a point wins. Points compare equal when
// every coordinate differs by less than 1e-7.

#include "unfold/geometry/ge_matrix4.h"
#include "unfold/geometry/ge_point_array.h"

// (9.9e40, 9.9e40, 9.9e40), w = 0: a slot not yet assigned; it also closes
// the polygons of the ruling sweep's piece list.
GePoint4 unassigned_point_marker();
bool is_unassigned_point_marker(const GePoint4& p);

// The index of the first point equal to p; false (index untouched) when none.
bool locate_point_in_list(const GePointArray& list, const GePoint4& p, int& index);

// The slot at index holds something other than the marker.
bool is_point_assigned(const GePointArray& list, int index);

// Slot k of result, where k is the place of source_point in sources, takes
// result_point unless it already holds an image.
void assign_point_if_unassigned(const GePointArray& sources, GePointArray& result, const GePoint4& source_point,
                                const GePoint4& result_point);

// The points to move and the two transforms applied one after the other
// (row points: p x first x second).
struct PointSetTransform {
    GePointArray points;
    GeMatrix4 first;
    GeMatrix4 second;
};

// Every point of list that equals a point of the set is transformed; the
// others stay.
void transform_points_in_set(GePointArray& list, const PointSetTransform& set);

// True only when a and b each occur exactly once; then both indices are
// written (nothing otherwise).
bool find_point_pair_indices(const GePointArray& list, const GePoint4& a, int& index_a, const GePoint4& b,
                             int& index_b);

// Places the ends of a developed seam piece that runs from distance c to
// distance d along one of two lines: line P along dP when exactly one pair
// of pairs_a (segments 2j, 2j + 1, measured from P) covers [c, d] and none
// of pairs_b does, or line Q along dQ the other way round. Result slots k1
// and k2 receive the two ends; when the choice is not unique nothing is
// written. Distances within 1e-8 of a pair's ends snap onto them.
void set_segment_ends_on_line(double c, double d, int k1, int k2, const GePoint4& P, const GeVector3& dP,
                              const GePoint4& Q, const GeVector3& dQ, const GePointArray& pairs_a,
                              const GePointArray& pairs_b, GePointArray& result);

// The points ordered by their distance from base (for points along a line
// through base). Each point goes to its rank: the number of points nearer to
// base by more than 1e-8. A point with exactly one tie also fills the place
// after its rank; one with more ties is not written, and those places keep
// the copy's point.
GePointArray order_points_from_base(const GePointArray& points, const GePoint4& base);
