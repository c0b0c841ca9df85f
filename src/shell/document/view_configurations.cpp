/*
 * Turns a document's windows into configurations in the model root and back into plain states.
 */
#include "shell/document/view_configurations.h"

#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "shell/view/document_view.h"

namespace shell {

void store_view_configurations(smpart_manager& root, const std::vector<CPlakenorView*>& views)
{
    // Old configurations go first, so that repeated saves do not pile them up.
    root.erase_ViewConfigs();
    for (CPlakenorView* view : views) {
        view_config* config = nullptr;
        // A window whose configuration cannot be made is left out, and the rest are still stored.
        if (!api_qvl_create_view_config(&config).ok() || config == nullptr)
            continue;
        config->set_View(view);
        root.add_ViewConfig(config);
    }
}

std::vector<view_state> take_view_configurations(smpart_manager& root)
{
    std::vector<view_state> states;
    for (view_config* config = root.get_ViewConfig(); config != nullptr; config = config->get_Older())
        states.push_back(config->get_State());
    // Erased only after the walk, which still needs the chain; the vector holds the states by
    // value.
    root.erase_ViewConfigs();
    return states;
}

}  // namespace shell
