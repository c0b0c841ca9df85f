#include "model/operations/feature_attribute_finders.h"

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"

// The classes of these attributes belong to the sketch library above the
// model, which the model cannot see: each finder answers none.
const2d* find_const2d(const ENTITY*) { return nullptr; }
constraint_dimension2d* find_constraint_dimension2d(const ENTITY*) { return nullptr; }
constraint_dimension2d* find_next_constraint_dimension2d(const constraint_dimension2d*) { return nullptr; }
snap_point* find_snap_point(const ENTITY*) { return nullptr; }
snap_point* find_next_snap_point(const snap_point*) { return nullptr; }
snap_point_join_corner* find_snap_point_join_corner(const ENTITY*) { return nullptr; }

ENTITY_LIST collect_snap_points(const ENTITY*) { return {}; }

void remove_snap_points(ENTITY* entity)
{
    // Nothing to detach while find_snap_point finds none.
    (void)collect_snap_points(entity);
}

bool clear_sketch_plane_snap_points()
{
    const smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return false;
    bool all_cleared = true;
    for (const smpart* part = root->get_SMPart(); part != nullptr; part = part->get_NextSMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (feature_kinds_neighbour().is_sketch_plane(f) && !sketches_neighbour().clear_SnapPoints(f))
                all_cleared = false;
    return all_cleared;
}
