/*
 * Passes the grid and snap settings to the sketch planes of the active model, looked up at each
 * call; without an smpart_manager root it changes nothing and returns false.
 */
#include "shell/frame/sketch_plane_grids_of_model.h"

#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"
#include "sketch/sketch_plane_grids.h"

namespace shell {

bool SketchPlaneGridsOfActiveModel::Apply(bool grid, double grid_spacing, bool snap, double snap_spacing)
{
    auto* root = dynamic_cast<smpart_manager*>(find_active_model_root());
    if (root == nullptr)
        return false;
    apply_grid_settings_to_sketch_planes(root, grid, grid_spacing, snap, snap_spacing);
    return true;
}

}  // namespace shell
