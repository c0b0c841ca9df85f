#pragma once
// What the benchmarks of the running application share: the one
// QApplication, and the shipped data in the program folder with the
// first-start question answered.

#include <QApplication>

#include <filesystem>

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

inline void install_program_data(const services::ScopedTestFolders& folders)
{
    for (const char* name :
         {"Standard.kkf", "materials_metric.txt", "materials_inch.txt", "options_mm.txt", "options_in.txt"})
        std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / name,
                                   folders.program_folder() / name);
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
}

}  // namespace bench_shell
