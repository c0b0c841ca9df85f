/*
 * Turns a caller's numbers into a pattern or duplicate feature. The two pattern calls check the
 * numbers and the instance count first, pack the values into the feature's own layout struct, and
 * pass that with the sources to the shared creation template. A refused request returns before the
 * template is reached, so no feature exists and the out-parameter is untouched. The duplicate call
 * has no numbers to check and goes straight to its template.
 */
#include "features/pattern_create_operations.h"

#include "features/duplicate_feature.h"
#include "features/instance_copies.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/feature_create_frame.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/command_ids.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Both refusal messages take the limit from the same constant the checks compare with, so text and
// check cannot drift apart.
std::string largest_count_text() { return std::to_string(instance_copies::largest_instance_count); }

}  // namespace

outcome api_qvl_create_rectangular_array_feature(smpart* part, ENTITY_LIST sources, int number_x, int number_y,
                                                 double distance_x, double distance_y, double start_angle,
                                                 double fill_angle, bool hex_symmetry, bool fit_distance,
                                                 rectangular_array_feature** out)
{
    // A NaN compares false with every bound, so a plain range check can let it through; isfinite
    // turns away NaN and both infinities.
    const bool numbers = std::isfinite(distance_x) && std::isfinite(distance_y) && std::isfinite(start_angle) &&
                         std::isfinite(fill_angle);
    if (!numbers)
        return make_failure(KERN_BAD_ARGUMENT, "The rectangular pattern's distances and angles must be numbers.");
    // A count below 1 is reckoned as 1, so 0 x 5 gives 5 instances and a negative count cannot
    // hide a large one. The cast comes before the multiplication to make it 64 bits wide: 100000 x
    // 100000 is 10000000000, which would overflow an int.
    const long long instances = static_cast<long long>(std::max(number_x, 1)) * std::max(number_y, 1);
    if (instances > instance_copies::largest_instance_count)
        return make_failure(KERN_BAD_ARGUMENT, "A rectangular pattern of " + std::to_string(number_x) + " x " +
                                                   std::to_string(number_y) + " = " + std::to_string(instances) +
                                                   " instances is more than the " + largest_count_text() +
                                                   " a pattern can hold.");
    rectangular_array_feature::Grid grid;
    // The counts go in as the caller gave them; the raising to 1 above served the limit check, and
    // the feature's setters do their own.
    grid.number_x = number_x;
    grid.number_y = number_y;
    grid.distance_x = distance_x;
    grid.distance_y = distance_y;
    grid.start_angle = start_angle;
    grid.fill_angle = fill_angle;
    grid.hex_symmetry = hex_symmetry;
    grid.fit_distance = fit_distance;
    return features_detail::create_feature(part, services::ids::ID_RECTANGULAR_PATTERN, out, sources, grid);
}

outcome api_qvl_create_polar_array_feature(smpart* part, ENTITY_LIST sources, bool grid, int number_of_rings,
                                           int elements_per_ring, double ring_distance, bool rotate,
                                           double start_angle, double fill_angle, bool full_circle,
                                           bool hex_symmetry, polar_array_feature** out)
{
    polar_array_feature::Rings rings;
    rings.grid = grid;
    // Unlike the grid's counts, these are raised before they are stored, because the instance
    // count below is taken from this struct. -2 rings become 1 ring and -5 elements become 0,
    // which is a permitted value.
    rings.rings = std::max(number_of_rings, 1);
    rings.elements = std::max(elements_per_ring, 0);
    rings.ring_distance = ring_distance;
    rings.rotate = rotate;
    rings.start_angle = start_angle;
    rings.fill_angle = fill_angle;
    rings.full_circle = full_circle;
    rings.hex_symmetry = hex_symmetry;
    const bool numbers = std::isfinite(ring_distance) && std::isfinite(start_angle) && std::isfinite(fill_angle);
    // This check stands before the counting, so count_Instances is not handed a layout with a NaN
    // or infinite angle.
    if (!numbers)
        return make_failure(KERN_BAD_ARGUMENT, "The circular pattern's distance and angles must be numbers.");
    // The feature class counts the instances from the whole layout instead of a product being
    // formed here, so the limit is held against the feature's own count.
    const long long instances = polar_array_feature::count_Instances(rings);
    if (instances > instance_copies::largest_instance_count)
        return make_failure(KERN_BAD_ARGUMENT, "A circular pattern of " + std::to_string(rings.rings) + " rings of " +
                                                   std::to_string(rings.elements) + " = " + std::to_string(instances) +
                                                   " instances is more than the " + largest_count_text() +
                                                   " a pattern can hold.");
    return features_detail::create_feature(part, services::ids::ID_CIRCULAR_PATTERN, out, sources, rings);
}

outcome api_qvl_create_duplicate_feature(smpart* part, ENTITY_LIST sources, const VERTEX_REFERENCE& origin,
                                         const VERTEX_REFERENCE& direction, bool mirror, bool swap,
                                         duplicate_feature** out)
{
    // The name's stem is given as text here, where the patterns pass a command id. The two vertex
    // references go on unchecked.
    return features_detail::create_named_feature(part, "Duplicate Feature", out, sources, origin, direction, mirror,
                                                 swap);
}
