#pragma once

// The set-up shared by the staircase benchmarks and the staircase SAT dump:
// the options an unfold reads (a constant K-factor of 100), the model root
// a built part goes to, and a kernel-made staircase (n bends of 90 degrees,
// legs 20, width 30, t 2, inner radius 3, one hole per leg) with its first
// leg, the face the unfold is picked on.

#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sheet_metal_parts.h"

// The options and the active model root of unfold runs; one at a time.
class StaircaseWorld {
public:
    StaircaseWorld()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 100;
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return current_root; });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    }
    ~StaircaseWorld()
    {
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        COptionsHolder::Destroy();
    }
    StaircaseWorld(const StaircaseWorld&) = delete;
    StaircaseWorld& operator=(const StaircaseWorld&) = delete;

    // A new model root, the one the next built part goes to.
    static smpart_manager* open_root()
    {
        smpart_manager* root = nullptr;
        (void)api_qvl_create_smpart_manager(&root);
        current_root = root;
        return root;
    }
    // Closes the root as a document does: the root goes with everything
    // built into it, so that a run does not inherit the parts of earlier ones.
    static void close_root()
    {
        if (current_root != nullptr)
            current_root->lose();
        current_root = nullptr;
    }

private:
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    inline static smpart_manager* current_root = nullptr;
};

// A staircase of the given number of bends; no body when the kernel could
// not make it.
struct Staircase {
    explicit Staircase(int bends)
        : part(make_sheet_part(staircase_shape(bends))),
          first_leg(part.body != nullptr ? face_at(part.body, part.left_skin_probes.front()) : nullptr)
    {}
    ~Staircase()
    {
        if (part.body != nullptr)
            api_delent(part.body);
    }
    Staircase(const Staircase&) = delete;
    Staircase& operator=(const Staircase&) = delete;

    SheetPart part;
    FACE* first_leg;
};
