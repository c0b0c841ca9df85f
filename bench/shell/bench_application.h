#pragma once
// What the benchmarks of the running application share: the one
// QApplication, and a profile and folders of their own with the shipped data
// in the program folder and the first-start question answered.

#include <QApplication>

#include <filesystem>

#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace bench_shell {

inline void ensure_application()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "korvane_bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // never destroyed: Qt must outlive the statics
    }
}

inline void use_program_data(const services::ScopedTestFolders& folders)
{
    for (const char* name :
         {"Standard.kkf", "materials_metric.txt", "materials_inch.txt", "options_mm.txt", "options_in.txt"})
        std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / name,
                                   folders.program_folder() / name);
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
}

// Everything the application needs to start, for the benchmark's lifetime;
// message boxes are recorded, never shown.
struct ApplicationSetting {
    ApplicationSetting() { use_program_data(folders); }
    bool application = (ensure_application(), true);  // before anything else
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
};

}  // namespace bench_shell
