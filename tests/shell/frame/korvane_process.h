#pragma once
// The real program started as a process of its own under a real display
// (xvfb-run), driven by a step file (src/shell/frame/ui_step_script.h), in a
// home, settings and data folders of its own: what the program-as-a-process
// tests share.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "qt_test_application.h"
#include "unique_temp_folder.h"

namespace shell_test {

inline std::string whole_file_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramEnd {
    bool finished = false;
    int exit_code = -1;
    std::string errors;
};

class KorvaneProcess : public ::testing::Test, private TestApplication {
protected:
    std::filesystem::path root_ = unique_temp_folder("korvane_process_gl_test");

    void SetUp() override
    {
        for (const char* folder : {"home", "config/Qvelmark", "data", "cache", "tmp", "out"})
            std::filesystem::create_directories(root_ / folder);
        // Qt wants its runtime folder private to the user.
        std::filesystem::create_directories(root_ / "runtime");
        std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
        // The units question of a first start already answered.
        std::ofstream(root_ / "config" / "Qvelmark" / "Korvane.ini") << "[Setup]\nUnitsTypeFirstRun=0\n";
    }
    void TearDown() override
    {
        if (!HasFailure())
            std::filesystem::remove_all(root_);
    }

    // Runs korvane on the steps with a home, settings and data of its own.
    ProgramEnd run_korvane(const std::string& steps)
    {
        const std::filesystem::path step_file = root_ / "steps.txt";
        std::ofstream(step_file) << steps;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const std::pair<const char*, const char*> own_folders[] = {
            {"HOME", "home"},  {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
            {"TMPDIR", "tmp"}, {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto& [variable, folder] : own_folders)
            environment.insert(variable, QString::fromStdString((root_ / folder).string()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // Qt's own file dialog, whatever desktop the machine runs.
        environment.remove("QT_QPA_PLATFORMTHEME");
        QProcess korvane;
        korvane.setProcessEnvironment(environment);
        korvane.setWorkingDirectory(QString::fromStdString(root_.string()));
        korvane.start(KORVANE_PROGRAM, {"--ui-steps", QString::fromStdString(step_file.string())});
        ProgramEnd end;
        if (!korvane.waitForStarted(30000))
            return end;
        end.finished = korvane.waitForFinished(300000);
        if (!end.finished) {
            korvane.kill();
            korvane.waitForFinished(10000);
        }
        end.exit_code = korvane.exitStatus() == QProcess::NormalExit ? korvane.exitCode() : -1;
        end.errors = korvane.readAllStandardError().toStdString();
        return end;
    }

    // Runs korvane on the steps and expects every step done and the program
    // ended normally; what it said on standard error otherwise.
    void expect_every_step_done(const std::string& steps)
    {
        const ProgramEnd end = run_korvane(steps);
        ASSERT_TRUE(end.finished) << end.errors;
        EXPECT_EQ(end.exit_code, 0) << end.errors;
    }
};

}  // namespace shell_test
