// The dialog's window-free rules: which type changes an existing dimension
// takes and which plane kind a dimension gets.

#include <gtest/gtest.h>

#include "dialogs/dimensions/reference_dimension_dialog_rules.h"
#include "dimensions/entities/reference_dimension_ids.h"

namespace {

using namespace dimensions;

// Unlinked horizontal, vertical and aligned dimensions form one family, radius and diameter
// another. The angle and intersection line rows show changes that are refused even between types
// that look related.
TEST(ReferenceDimensionDialogRules, TypeChangesStayWithinTheirFamily)
{
    struct Case {
        int from, to;
        // linked means that the dimension drives a dimension system. The same change from
        // horizontal to aligned is taken without a link and refused with one.
        bool linked, taken;
    };
    for (const Case& c : {
             Case{horizontal_dimension, vertical_dimension, false, true},
             Case{horizontal_dimension, aligned_dimension, false, true},
             Case{horizontal_dimension, aligned_dimension, true, false},
             Case{vertical_dimension, horizontal_dimension, true, true},
             Case{aligned_dimension, horizontal_dimension, false, true},
             Case{horizontal_dimension, radius_dimension, false, false},
             Case{radius_dimension, diameter_dimension, false, true},
             Case{diameter_dimension, aligned_dimension, false, false},
             Case{line_angle_dimension, face_angle_dimension, false, false},
             Case{intersection_line_dimension, horizontal_dimension, false, false},
         })
        EXPECT_EQ(dialogs::is_compatible_type_change(c.from, c.to, c.linked), c.taken)
            << c.from << " -> " << c.to << (c.linked ? " linked" : "");
}

// The type decides first: a diameter keeps the circle's plane even with the last argument true,
// and face angles and intersection lines ignore the chosen location. For the remaining types the
// location stands, unless the last argument is true: then the line angle with plane_xz gets
// plane_xy.
TEST(ReferenceDimensionDialogRules, PlaneKindsByTypeLocationAndView)
{
    EXPECT_EQ(dialogs::reference_plane_kind(radius_dimension, plane_xz, false), plane_of_circle);
    EXPECT_EQ(dialogs::reference_plane_kind(diameter_dimension, plane_xy, true), plane_of_circle);
    EXPECT_EQ(dialogs::reference_plane_kind(face_angle_dimension, plane_yz, false), plane_across_intersection);
    EXPECT_EQ(dialogs::reference_plane_kind(intersection_line_dimension, plane_xy, false), plane_across_intersection);
    EXPECT_EQ(dialogs::reference_plane_kind(aligned_dimension, plane_by_snap_points, false), plane_by_snap_points);
    EXPECT_EQ(dialogs::reference_plane_kind(line_angle_dimension, plane_xz, true), plane_xy);
}

}  // namespace
