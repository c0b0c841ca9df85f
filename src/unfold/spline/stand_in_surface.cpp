/*
 * Adds clones of one surface's loops to another, then sets the second one's bend lines and flags
 * from the first.
 */
#include "unfold/spline/stand_in_surface.h"

#include <vector>

#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_surface.h"

void copy_face_content(const GeSurface& from, GeSurface& to)
{
    for (int i = 0; i < from.GetLoopCount(); ++i)
        to.AddLoop(from.GetLoop(i)->CloneLoop());
    GePointArray starts, ends;
    std::vector<double> values;
    std::vector<unsigned char> first_flags, second_flags, marks;
    // Without bend lines the target keeps what it had, and marks are set only after the lines they
    // belong to.
    if (from.GetBendLines(starts, ends, values, first_flags)) {
        from.GetBendLineFlags(second_flags);
        to.SetBendLines(starts, ends, values, first_flags, second_flags);
        if (from.GetBendLineMarks(marks))
            to.SetBendLineMarks(marks);
    }
    to.SetFlipped(from.IsFlipped());
    to.SetLooseMatch(from.IsLooseMatch());
}
