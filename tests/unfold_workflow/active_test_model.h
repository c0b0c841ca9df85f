#pragma once
// A model root of the test's own made the active document's, so that what
// the test drives records its undo steps in a history, and the constant
// K-factor compensation the unfold tests measure against. Shared by the
// unfold workflow's tests and the dialog tests that build parts.

#include <gtest/gtest.h>

#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_compensation.h"
#include "options/options_holder.h"

namespace active_test_model {

inline smpart_manager*& current()
{
    static smpart_manager* root = nullptr;
    return root;
}

// A new model root, now the active document's.
inline smpart_manager* make_active_root()
{
    smpart_manager* root = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    current() = root;
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return current(); });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    return root;
}

inline void clear_active_root()
{
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    current() = nullptr;
}

inline int part_count(const smpart_manager* root)
{
    int n = 0;
    for (smpart* p = root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
        ++n;
    return n;
}

// The newest event of the active history's undo list; none for an empty one.
inline event_qvl* last_event()
{
    history_manager* history = get_active_history_manager();
    return history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
}

// Options loaded: compensation by a constant K-factor of percent.
inline void use_constant_k_factor(int percent)
{
    COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
    COptionsHolder::GetCompensation().m_intConstantKFactor = percent;
}

}  // namespace active_test_model
