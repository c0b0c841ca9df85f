/*
 * Walks the parts of a model and the features of each part, and overwrites the grid and snap
 * settings of those features that are sketch planes, each spacing going to both x and y.
 */
#include "sketch/sketch_plane_grids.h"

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "sketch/sketch_plane.h"

int apply_grid_settings_to_sketch_planes(smpart_manager* root, bool grid, double grid_spacing, bool snap,
                                         double snap_spacing)
{
    if (root == nullptr)
        return 0;
    int set = 0;
    for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart()) {
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            // This test has to come first, since the static_cast below checks nothing at run time.
            if (!is_sketch_plane(f))
                continue;
            auto* plane = static_cast<sketch_plane*>(f);
            plane->set_GridOn(grid);
            plane->set_GridSpacingX(grid_spacing);
            plane->set_GridSpacingY(grid_spacing);
            plane->set_SnapOn(snap);
            plane->set_SnapSpacingX(snap_spacing);
            plane->set_SnapSpacingY(snap_spacing);
            ++set;
        }
    }
    return set;
}
