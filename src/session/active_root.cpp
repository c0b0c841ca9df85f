#include "session/active_root.h"

#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"

namespace session {
namespace {

smpart_manager*& active_root()
{
    static smpart_manager* root = nullptr;
    return root;
}

entity_qvl* find_root() { return active_root(); }

}  // namespace

ActiveModelRoot::ActiveModelRoot(smpart_manager* root)
{
    active_root() = root;
    set_active_model_root_lookup(&find_root);
}

ActiveModelRoot::~ActiveModelRoot()
{
    set_active_model_root_lookup(nullptr);
    active_root() = nullptr;
}

}  // namespace session
