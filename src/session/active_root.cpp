/*
 * Installs a fixed root as the program's active model root and puts the previous one back at the
 * end.
 */
#include "session/active_root.h"

#include "model/framework/active_model_root.h"
#include "model/root/smpart_manager.h"

namespace session {
namespace {

class FixedRoot final : public ::ActiveModelRoot {
public:
    explicit FixedRoot(smpart_manager* root) : root_(root) {}
    entity_qvl* find() override { return root_; }

private:
    smpart_manager* root_;
};

}  // namespace

// previous_ is initialised after root_, whose object it installs, so the members' declaration
// order matters.
ActiveModelRoot::ActiveModelRoot(smpart_manager* root)
    : root_(std::make_unique<FixedRoot>(root)), previous_(NeighbourSlot<::ActiveModelRoot>::install(root_.get()))
{
}

// Runs before root_ is destroyed, so the slot does not keep a dead object.
ActiveModelRoot::~ActiveModelRoot() { NeighbourSlot<::ActiveModelRoot>::install(previous_); }

}  // namespace session
