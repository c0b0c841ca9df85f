/*
 * Creates sketch entities, each function doing its checks and construction in a lambda under
 * api_run, which turns a sys_error into a failed outcome. The new pointer is held in a local that
 * the lambda captures by reference, and is handed to the caller only once the outcome is good. A
 * null out-parameter is accepted: the entity is still made.
 */
#include "sketch/sketch_create_operations.h"

#include "model/groups/group_manager.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/string_table.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <cmath>

namespace {

constexpr int ids_sketch_plane_name = 41679;  // "Sketch Plane"

}  // namespace

outcome api_qvl_create_sketch_plane(smpart* part, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis,
                                    int axis_type, sketch_plane** out)
{
    sketch_plane* made = nullptr;
    const outcome result = api_run([&] {
        if (part == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "a sketch plane needs a part");
        // Compares the two states, so both set or both empty pass; an origin without an axis, or
        // the reverse, is refused.
        if (origin.is_set() != axis.is_set())
            sys_error(KERN_BAD_ARGUMENT, "a sketch plane needs both references or none");
        // make_feature_name works on the string in place, so this must be finished before the name
        // is moved into the plane.
        std::string name = services::load_string(ids_sketch_plane_name);
        make_feature_name(part, name);
        made = new sketch_plane(part, std::move(name), origin, axis, axis_type);
        made->rebuild_CoordinateTransform();
        made->rebuild_PlacementTransform();
        // A part without a model root, or a root without a group manager, is no error: the plane
        // is made but joins no group.
        if (part->get_SMPartManager() != nullptr)
            if (group_manager* root_group = part->get_SMPartManager()->get_GroupManager())
                root_group->add_Feature(made);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}

outcome api_qvl_create_construction_line_2points(sketch_plane* plane, construction_line_2points** out)
{
    construction_line_2points* made = nullptr;
    const outcome result = api_run([&] {
        if (plane == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "a point-to-point line needs a sketch plane");
        made = new construction_line_2points(plane);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}

outcome api_qvl_create_offset_line(construction_line* source, double distance, offset_line** out)
{
    offset_line* made = nullptr;
    const outcome result = api_run([&] {
        // The null test must stand first, since the second half reads the source.
        if (source == nullptr || source->get_SketchPlane() == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "an offset line needs a source line on a sketch plane");
        // Refuses infinities as well as NaN; zero and negative distances pass.
        if (!std::isfinite(distance))
            sys_error(KERN_BAD_ARGUMENT, "the offset distance is not a number");
        made = new offset_line(source->get_SketchPlane(), source, distance);
        made->regenerate_end();
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}

outcome api_qvl_create_snap_point_vertex(ENTITY* owner, feature* in_feature, bool flag, const VERTEX_REFERENCE& vertex,
                                         snap_point_vertex** out)
{
    snap_point_vertex* made = nullptr;
    const outcome result = api_run([&] {
        // Only the owner is required here; in_feature may be null, and the vertex reference is
        // passed on unchecked.
        if (owner == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "a snap point needs an owner");
        made = new snap_point_vertex(owner, in_feature, flag, vertex);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}
