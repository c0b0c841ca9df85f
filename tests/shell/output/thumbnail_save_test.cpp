/*
 * Saves one document under several paths and records the calls of the installed picture writer, to
 * show that a picture is asked for after a successful save and not after a failed one. The fixture
 * puts its recorder into a shared slot in SetUp and puts the former one back in TearDown.
 */
#include "unique_temp_folder.h"
#include "shell/document/document.h"
#include "shell/output/thumbnail_hook.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

namespace {

class PictureAfterSave : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_picture_after_save_test");
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    std::vector<std::filesystem::path> pictures_;
    bool model_was_written_first_ = true;
    shell::SavedDocumentPictureFunction writer_{[this](const CPlakenorDoc&, const std::filesystem::path& path) {
        // Once a call finds no file at its path the flag stays false, so a later good save cannot
        // hide the failure.
        model_was_written_first_ = model_was_written_first_ && std::filesystem::exists(path);
        pictures_.push_back(path);
    }};
    shell::SavedDocumentPictureWriter* previous_ = nullptr;

    void SetUp() override
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = NeighbourSlot<shell::SavedDocumentPictureWriter>::install(&writer_);
    }
    void TearDown() override
    {
        // The slot holds a pointer to a member of this fixture, so it has to be reset before the
        // fixture is destroyed.
        NeighbourSlot<shell::SavedDocumentPictureWriter>::install(previous_);
        std::filesystem::remove_all(folder_);
    }
};

TEST_F(PictureAfterSave, OnlyASuccessfulSaveDrawsThePicture)
{
    CPlakenorDoc document;
    ASSERT_TRUE(document.OnNewDocument("Korvane1"));
    const struct {
        std::filesystem::path path;
        bool saved;
    } cases[] = {
        {folder_ / "part.dxf", false},              // a kind that cannot be saved
        {folder_ / "missing" / "part.krv", false},  // a folder that does not exist
        {folder_ / "part.krv", true},
        {folder_ / "part.sat", true},
    };
    std::size_t expected_pictures = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(document.OnSaveDocument(c.path), c.saved) << c.path;
        expected_pictures += c.saved ? 1 : 0;
        // The expected count runs 0, 0, 1, 2 over the four cases. Stopping here on a mismatch also
        // keeps back() below from reading an empty vector.
        ASSERT_EQ(pictures_.size(), expected_pictures) << c.path;
        if (c.saved) {
            EXPECT_EQ(pictures_.back(), c.path);
        }
    }
    EXPECT_TRUE(model_was_written_first_);
}

}  // namespace
