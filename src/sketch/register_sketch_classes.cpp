/*
 * Makes the sketch entity classes known to the kernel by asking each one for its id. The model's
 * classes go first, then the planes and lines, snap points, constraint marks and sketch features
 * in one list. The ids are only asked for, not kept, so a new sketch class needs its own entry
 * here.
 */
#include "sketch/register_sketch_classes.h"

#include "model/root/register_model_classes.h"
#include "sketch/constraint_marks.h"
#include "sketch/construction_bend_line.h"
#include "sketch/construction_line.h"
#include "sketch/derived_lines.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline_event.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point_kinds.h"

void register_sketch_classes()
{
    register_model_classes();
    // The array exists only so that each id() call runs; a braced list is evaluated from first to
    // last, so sketch_plane comes first. The cast to void below keeps the unused array from
    // raising a warning.
    const int ids[] = {
        sketch_plane::id(),
        construction_entity::id(),
        construction_line::id(),
        angular_line::id(),
        construction_line_2points::id(),
        offset_line::id(),
        perpendicular_line::id(),
        construction_bend_line::id(),
        projected_line::id(),
        projected_edge::id(),
        projected_construction_line::id(),
        projected_positions::id(),
        snap_point::id(),
        snap_point_bend_line_2d::id(),
        snap_point_construction_line::id(),
        snap_point_edge::id(),
        snap_point_intersection::id(),
        snap_point_intersection_line_between_planes_3d::id(),
        snap_point_position::id(),
        snap_point_vertex::id(),
        snap_point_join_corner::id(),
        snap_point_punch_center::id(),
        constraint_dimension2d::id(),
        const2d::id(),
        horizontal::id(),
        vertical::id(),
        sketch_feature::id(),
        sketch_vertex_dimensions::id(),
        offset_line_bend_xy::id(),
        sketch_outline_event::id(),
    };
    (void)ids;
}
