#pragma once
// The world an unfold service test runs in: a temporary settings profile,
// recorded messages, default options with a constant K-factor, and a model
// root that is the active document's, so the build's undo step has a
// history to go to.

#include <gtest/gtest.h>

#include "active_test_model.h"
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
        root = active_test_model::make_active_root();
    }
    ~UnfoldWorkflowTest() override
    {
        active_test_model::clear_active_root();
        COptionsHolder::Destroy();
    }

    static void use_constant_k_factor(int percent) { active_test_model::use_constant_k_factor(percent); }
    static event_qvl* last_event() { return active_test_model::last_event(); }
    int part_count() const { return active_test_model::part_count(root); }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    smpart_manager* root = nullptr;
};
