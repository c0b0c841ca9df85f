/*
 * Keeps one pointer to the installed neighbours and falls back to a static default object, so
 * callers get a usable reference before the first install and after an install of nullptr.
 */
#include "model/root/model_neighbours.h"

#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"

namespace {

ModelNeighbours& builtin_neighbours()
{
    static ModelNeighbours none;
    return none;
}

ModelNeighbours* installed = nullptr;

}  // namespace

ModelNeighbours* install_model_neighbours(ModelNeighbours* neighbours)
{
    ModelNeighbours* previous = installed;
    installed = neighbours;
    return previous;
}

ModelNeighbours& model_neighbours() { return installed != nullptr ? *installed : builtin_neighbours(); }

smpart_manager* get_active_smpart_manager()
{
    // The type test guards the cast, so a root of another class gives nullptr.
    entity_qvl* root = find_active_model_root();
    return is_smpart_manager(root) ? static_cast<smpart_manager*>(root) : nullptr;
}

void refresh_part_manager_bar() { model_neighbours().refresh_part_manager_bar(); }
