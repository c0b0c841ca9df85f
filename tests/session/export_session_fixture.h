#pragma once
// A program without windows with one part in its active model, and a
// temporary folder for the files a test exports: the layers started on a
// settings profile of their own, stopped and the folder removed at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "model/operations/create_operations.h"
#include "session/active_root.h"
#include "session/start_layers.h"

class ExportSessionTest : public ::testing::Test {
protected:
    // The folder is named by the tag; the part, 2 thick with inner radius
    // 3, takes the material.
    ExportSessionTest(const std::string& folder_tag, std::string material)
        : material_(std::move(material)),
          folder(std::filesystem::temp_directory_path() /
                 ("korvane_" + folder_tag + "_" + std::to_string(::getpid())))
    {}

    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Batch.ini")
            << "[Setup]\nUnitsTypeFirstRun=0\n\n[Open And SaveAs Settings]\nWriteImportLogFile=0\n";
        session::StartOptions start;
        start.settings_profile = folder / "Batch.ini";
        ASSERT_TRUE(session::start_layers(start).ok());
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<session::ActiveModelRoot>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, material_).ok());
    }
    void TearDown() override
    {
        active.reset();
        session::stop_layers();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string file_text_of(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string material_;

protected:
    const std::filesystem::path folder;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<session::ActiveModelRoot> active;
};
