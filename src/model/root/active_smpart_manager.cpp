/*
 * Narrows the active model root to a smpart_manager, or gives nullptr when its type differs.
 */
#include "model/root/active_smpart_manager.h"

#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"

smpart_manager* get_active_smpart_manager()
{
    entity_qvl* root = find_active_model_root();
    return is_smpart_manager(root) ? static_cast<smpart_manager*>(root) : nullptr;
}
