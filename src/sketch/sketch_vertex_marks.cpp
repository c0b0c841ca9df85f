/*
 * Fits a dragged position to what limits it: the constraint marks on a vertex, or a circle. Both
 * functions write the caller's position only on success, so after a failure it can still be used
 * as it came.
 */
#include "sketch/sketch_vertex_marks.h"

#include "geometry/vector/vector_geometry.h"
#include "model/framework/find_attrib.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/constraint_marks.h"

#include <cmath>
#include <optional>

vertex_marks_result apply_vertex_marks(VERTEX* vertex, SPAposition& position)
{
    // The coordinates the marks fix, x first (type 0), then y (type 1).
    std::optional<double> fixed[2];
    constraint_dimension2d* first = find_first_attrib<constraint_dimension2d>(vertex);
    for (constraint_dimension2d* m = first; m != nullptr; m = find_following_attrib(m)) {
        const int type = m->get_Type();
        // Marks of other types skip this comparison but still take part in the second pass, where
        // a refusal also gives contradicting.
        if (type != 0 && type != 1)
            continue;
        auto& coordinate = fixed[type];
        if (coordinate.has_value() && std::fabs(*coordinate - m->get_Value()) > SPAresabs)
            return vertex_marks_result::contradicting;
        coordinate = m->get_Value();
    }
    if (first == nullptr)
        return vertex_marks_result::none;
    // The marks act on a copy, so one that refuses after others were applied leaves nothing half
    // done.
    SPAposition p = position;
    for (constraint_dimension2d* m = first; m != nullptr; m = find_following_attrib(m))
        if (!m->constrain_Position(p))
            return vertex_marks_result::contradicting;
    position = p;
    return vertex_marks_result::applied;
}

bool place_on_circle_along_line(SPAposition& position, const SPAposition& from, const SPAposition& centre,
                                double radius)
{
    const SPAvector along = position - from;
    if (along.len() <= SPAresabs || radius <= 0.0)
        return false;
    SPAposition meets[2];
    const int count =
        intersect_line_circle(from, SPAunit_vector(along), centre, SPAunit_vector(0.0, 0.0, 1.0), radius, meets);
    if (count <= 0)
        return false;
    SPAposition nearer = meets[0];
    // With from and centre at (0, 0), radius 5 and position (3, 0), the meetings (5, 0) and (-5,
    // 0) lie 2 and 8 away, so (5, 0) is taken; a tie goes to the second.
    if (count > 1 && distance_to_point(meets[1], position) <= distance_to_point(meets[0], position))
        nearer = meets[1];
    position = nearer;
    return true;
}
