/*
 * Answers each question about an owner's attributes through the framework's typed searches, with
 * the class wanted as the template argument. No place is kept between calls: a caller walks
 * several attributes of one class by passing the last answer back in until null comes.
 */
#include "sketch/sketch_attribute_lookups.h"

#include "model/framework/find_attrib.h"
#include "sketch/constraint_marks.h"
#include "sketch/snap_point.h"
#include "sketch/snap_point_kinds.h"

const2d* SketchAttributeLookups::first_const2d(const ENTITY* owner) { return find_first_attrib<const2d>(owner); }

constraint_dimension2d* SketchAttributeLookups::first_constraint_dimension2d(const ENTITY* owner)
{
    return find_first_attrib<constraint_dimension2d>(owner);
}

constraint_dimension2d* SketchAttributeLookups::next_constraint_dimension2d(const constraint_dimension2d* after)
{
    return find_following_attrib(after);
}

snap_point* SketchAttributeLookups::first_snap_point(const ENTITY* owner)
{
    return find_first_attrib<snap_point>(owner);
}

snap_point* SketchAttributeLookups::next_snap_point(const snap_point* after) { return find_following_attrib(after); }

snap_point_join_corner* SketchAttributeLookups::first_snap_point_join_corner(const ENTITY* owner)
{
    return find_first_attrib<snap_point_join_corner>(owner);
}

std::vector<SketchAttributeFinders::kind_of_snap_point> SketchAttributeLookups::snap_points_of(const ENTITY* owner)
{
    std::vector<kind_of_snap_point> found;
    // Entries follow attribute order, and an owner without snap points gives an empty list. The
    // type is read once, as the entry is made.
    for (snap_point* s = first_snap_point(owner); s != nullptr; s = next_snap_point(s))
        found.push_back({s, s->get_SnapType()});
    return found;
}
