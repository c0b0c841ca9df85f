#pragma once
// What the tests that start the whole application share: the shipped data
// in the test's program folder with the first-start question answered, and a
// block saved as a SAT file to open.

#include <filesystem>
#include <string>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace shell_test {

// Saves through the application go on without asking Document Properties
// ("Display on Save" off), for tests whose saves are not about the comment.
inline void save_without_document_properties()
{
    services::SettingsProfile::current().set_int("DocumentProperties", "AutoDisplay", 0);
}

// The files the start-up reads from the program folder, the units question
// of a first start already answered and saves not stopped by Document
// Properties.
inline void use_program_data(const services::ScopedTestFolders& folders)
{
    for (const char* file :
         {"Standard.kkf", "materials_metric.txt", "materials_inch.txt", "options_mm.txt", "options_in.txt"})
        std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / file,
                                   folders.program_folder() / file);
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    save_without_document_properties();
}

// A block from the origin to far, saved as name + ".sat" in the user folder;
// an empty path when the kernel could not make or save it.
inline std::filesystem::path save_block(const services::ScopedTestFolders& folders, const std::string& name,
                                        const SPAposition& far)
{
    BODY* block = nullptr;
    if (!api_solid_block(SPAposition(0, 0, 0), far, block).ok())
        return {};
    ENTITY_LIST list;
    list.add(block);
    const std::filesystem::path file = folders.user_folder() / (name + ".sat");
    const bool saved = api_save_entity_list(file.string(), list).ok();
    block->lose();
    return saved ? file : std::filesystem::path();
}

}  // namespace shell_test
