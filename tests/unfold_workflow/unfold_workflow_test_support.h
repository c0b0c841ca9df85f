#pragma once
// The world an unfold service test runs in: a temporary settings profile,
// recorded messages, default options with a constant K-factor, and a model
// root that is the active document's, so the build's undo step has a
// history to go to.

#include <gtest/gtest.h>

#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

class UnfoldWorkflowTest : public ::testing::Test {
protected:
    UnfoldWorkflowTest()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        use_constant_k_factor(100);
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active() = root;
        set_active_model_root_lookup([]() -> entity_qvl* { return active(); });
    }
    ~UnfoldWorkflowTest() override
    {
        set_active_model_root_lookup(nullptr);
        active() = nullptr;
        COptionsHolder::Destroy();
    }

    static void use_constant_k_factor(int percent)
    {
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = percent;
    }
    static smpart_manager*& active()
    {
        static smpart_manager* current = nullptr;
        return current;
    }
    // The newest event of the undo list; none for an empty history.
    static event_qvl* last_event()
    {
        history_manager* history = get_active_history_manager();
        return history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
    }
    int part_count() const
    {
        int n = 0;
        for (smpart* p = root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
            ++n;
        return n;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    smpart_manager* root = nullptr;
};
