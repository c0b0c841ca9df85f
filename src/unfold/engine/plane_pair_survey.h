#pragma once
// The plane half of the thickness survey, the distances of the plane pairs
// that face each other across the sheet, and what the survey reads of any
// such distances: their distinct values and the most frequent one. A long staircase pairs each of its flats with hundreds of
// others, so the pairs are found through the planes' normals and, where only
// the distinct values are wanted, measured exactly only where it matters.

#include <vector>

#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace thickness_survey {

// Two distances closer than this are one thickness.
inline constexpr double same_value = 1e-7;

// What the pair test reads of a plane, read once per survey (the first
// boundary point walks the loops).
struct PlaneFacts {
    const GePlaneSurface* plane = nullptr;
    GeVector3 normal;
    GeVector3 reversed_normal;
    bool has_point = false;
    GePoint4 point;
    double point_reach = 0.0;  // the point's distance from the origin
    double area = 0.0;

    const GePoint4* first_point() const { return has_point ? &point : nullptr; }
};

// The planes of the database, in its order.
std::vector<PlaneFacts> plane_facts_of(const GeDatabase& db);

// The distance of every ordered pair of distinct planes facing each other
// (opposite normals, each behind the other, of a like area), in database
// order, leaving out those no farther apart than coincident faces.
std::vector<double> facing_plane_distances(const std::vector<PlaneFacts>& planes);

// The values in order, each dropped when one kept before lies within
// same_value of it, then sorted.
std::vector<double> distinct_values(const std::vector<double>& values);

// The most frequent value within 1e-6 (coincident_face_distance); the
// later one on equal counts. values must not be empty.
double most_frequent(const std::vector<double>& values);

// distinct_values(facing_plane_distances(planes)), the same numbers to the
// bit, measuring a pair exactly only when its estimate may give a value to
// keep or lies too near a limit to tell.
std::vector<double> distinct_facing_plane_distances(const std::vector<PlaneFacts>& planes);

}  // namespace thickness_survey
