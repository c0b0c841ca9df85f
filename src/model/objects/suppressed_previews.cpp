/*
 * Keeps one list of hooks, tried in registration order until one accepts.
 */
#include "model/objects/suppressed_previews.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<SuppressedPreviewHook>& hooks()
{
    // Built on first call, so even static initialisers may register.
    static std::vector<SuppressedPreviewHook> registered;
    return registered;
}

}  // namespace

void register_suppressed_preview(SuppressedPreviewHook hook)
{
    // Refreshing calls hooks unchecked, so null must stop here.
    if (hook != nullptr && std::find(hooks().begin(), hooks().end(), hook) == hooks().end())
        hooks().push_back(hook);
}

void refresh_suppressed_preview(ENTITY* suppressed)
{
    for (SuppressedPreviewHook hook : hooks())
        if (hook(suppressed))
            return;
}
