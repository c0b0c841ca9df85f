#pragma once
// Offscreen dialogs over a model root that is the active one, so that what
// they change is recorded in its history; recorded message boxes; the
// options of a first start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "compensation/materials_holder.h"
#include "features/register_feature_classes.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

class FlangeDialogTest : public ::testing::Test {
protected:
    FlangeDialogTest()
    {
        ensure_test_application();
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        register_feature_classes();
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        // Undo and redo regenerate the part they change, as in the program.
        NeighbourSlot<RegenerationNeighbour>::install(&regeneration_);
    }
    ~FlangeDialogTest() override
    {
        if (compensation::CMaterialsHolder::Instance() != nullptr)
            compensation::CMaterialsHolder::Destroy();
        NeighbourSlot<RegenerationNeighbour>::install(nullptr);
        active.reset();
        COptionsHolder::Destroy();
    }

    // The metric material library as shipped, with its current material.
    void load_shipped_materials()
    {
        std::ifstream shipped(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "materials_metric.txt",
                              std::ios::binary);
        std::ofstream copy(folders_.program_folder() / "materials_metric.txt", std::ios::binary);
        copy << shipped.rdbuf();
        copy.close();
        compensation::CMaterialsHolder::Create().LoadSettings(false);
    }
    history_manager& history() { return *get_active_history_manager(); }
    std::string model_text() { return model_test::save_text_undated(root); }
    // Compensation by a constant K-factor of percent / 100.
    static void use_constant_k_factor(int percent)
    {
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = percent;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    PartRegeneration regeneration_;
    smpart_manager* root = nullptr;
    std::unique_ptr<model_test::active_root> active;
};
