/*
 * Looks up sketch attributes on entities through a replaceable finder interface, and gathers or
 * removes the snap points among them. The single lookups turn a null argument into a null result
 * before the interface is asked. Removal detaches each attribute and records it at once, while the
 * clearing of whole sketch planes is passed on to the sketches for each plane it meets.
 */
#include "model/operations/feature_attribute_finders.h"

#include "model/design/feature.h"
#include "model/framework/attrib_qvl.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/sketch_attribute_finders.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"

const2d* find_const2d(const ENTITY* entity)
{
    return entity == nullptr ? nullptr : sketch_attribute_finders().first_const2d(entity);
}

constraint_dimension2d* find_constraint_dimension2d(const ENTITY* entity)
{
    return entity == nullptr ? nullptr : sketch_attribute_finders().first_constraint_dimension2d(entity);
}

constraint_dimension2d* find_next_constraint_dimension2d(const constraint_dimension2d* after)
{
    return after == nullptr ? nullptr : sketch_attribute_finders().next_constraint_dimension2d(after);
}

snap_point* find_snap_point(const ENTITY* entity)
{
    return entity == nullptr ? nullptr : sketch_attribute_finders().first_snap_point(entity);
}

snap_point* find_next_snap_point(const snap_point* after)
{
    return after == nullptr ? nullptr : sketch_attribute_finders().next_snap_point(after);
}

snap_point_join_corner* find_snap_point_join_corner(const ENTITY* entity)
{
    return entity == nullptr ? nullptr : sketch_attribute_finders().first_snap_point_join_corner(entity);
}

// Two passes over the same result put the join corners last and keep the order within each group:
// kinds 1, 8192, 2 come out as 1, 2, 8192. A null entity gives an empty list.
ENTITY_LIST collect_snap_points(const ENTITY* entity)
{
    ENTITY_LIST list;
    if (entity == nullptr)
        return list;
    const auto snap_points = sketch_attribute_finders().snap_points_of(entity);
    for (const auto& s : snap_points)
        if (s.snap_type != snap_type_join_corner)
            list.add(s.attrib);
    for (const auto& s : snap_points)
        if (s.snap_type == snap_type_join_corner)
            list.add(s.attrib);
    return list;
}

void remove_snap_points(ENTITY* entity)
{
    if (entity == nullptr)
        return;
    for (const auto& s : sketch_attribute_finders().snap_points_of(entity)) {
        // The type test has to come before the cast below, and an attribute that fails it is left
        // in place with no event recorded.
        if (!is_attrib_qvl(s.attrib) || s.snap_type == snap_type_join_corner)
            continue;
        static_cast<attrib_qvl*>(s.attrib)->detach();
        record_delete_attrib_event(s.attrib, entity);
    }
}

bool clear_sketch_plane_snap_points()
{
    const smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return false;
    // One plane that fails does not stop the walk: the planes after it are still cleared, and the
    // failure shows only in the result. A model without sketch planes answers true.
    bool all_cleared = true;
    for (const smpart* part = root->get_SMPart(); part != nullptr; part = part->get_NextSMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (feature_kinds_neighbour().is_sketch_plane(f) && !sketches_neighbour().clear_SnapPoints(f))
                all_cleared = false;
    return all_cleared;
}
