/*
 * Checks the quick look at a file that decides, before any model is built, whether it may be
 * opened. prescan_model_text works on text and returns an outcome together with the version found;
 * CheckDocumentVersion adds the path checks, shows refusals as message boxes and sets the
 * process-wide file model version. The texts are made by hand from a header, optional filler
 * records and a root record. Message boxes are counted through a recorder that has to be in place
 * before the call.
 */
#include "unique_temp_folder.h"
#include "model/root/model_prescan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/framework/model_version.h"
#include "model/root/model_root_version.h"
#include "platform/services/messages.h"

namespace {

std::string prescan_file_header()
{
    return "700 0 1 0\n@7 Korvane 14 @9 ACIS 14.0 @24 Thu Jan 01 00:00:00 2026\n1 9.9999999999999995e-07 1e-10\n";
}

// filler_lines puts point records in front of the root, to test how far down the scan looks for
// it.
std::string model_text(int version, int filler_lines = 0)
{
    std::string text = prescan_file_header();
    for (int i = 0; i < filler_lines; ++i)
        text += "-" + std::to_string(i) + " point $-1 -1 0 0 0 #\n";
    text += "smpart_manager-entity_qvl-kvp $-1 -1 0 0 " + std::to_string(version) + " $-1 @14 smpart_manager #\n";
    return text + "End-of-ACIS-data\n";
}

TEST(Prescan, VersionsDecideTheOpen)
{
    struct Case {
        int version;
        bool may_open;
        std::string message_start;
    };
    // 104 and 159 are the ends of the accepted range, and 160 and 103 lie just outside it. The
    // refused files still report their version.
    const Case cases[] = {
        {159, true, ""},
        {104, true, ""},
        {160, false, "The file is saved with a newer version\nand can not be opened with this version."},
        {103, false, "The file is from an older version of Korvane for Windows\nand can not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const PrescanResult result = prescan_model_text(model_text(c.version), true);
        EXPECT_EQ(result.result.ok(), c.may_open);
        EXPECT_EQ(result.model_version, c.version);
        EXPECT_TRUE(result.result.message().starts_with(c.message_start)) << result.result.message();
        // Every string starts with an empty one, so the line above proves nothing for accepted
        // files; this one requires their message to be empty.
        EXPECT_EQ(result.result.message().empty(), c.may_open);
    }
}

TEST(Prescan, ModelFileWithoutRootIsRefusedSayingWhy)
{
    // The same rootless text is refused when it is scanned as a model file and accepted as plain
    // SAT, where it simply has no model version.
    const std::string plain = prescan_file_header() + "body $-1 -1 $-1 $-1 $-1 #\nEnd-of-ACIS-data\n";
    const PrescanResult model = prescan_model_text(plain, true);
    EXPECT_FALSE(model.result.ok());
    EXPECT_NE(model.result.message().find("no model root"), std::string::npos);
    const PrescanResult sat = prescan_model_text(plain, false);
    EXPECT_TRUE(sat.result.ok());
    EXPECT_FALSE(sat.model_version);
}

// A root below the 21st line still states its version: an old SAT-named model
// must be refused, not read as the current version.
TEST(Prescan, RootBelowTheFirstLinesIsFound)
{
    const PrescanResult result = prescan_model_text(model_text(103, 40), false);
    EXPECT_FALSE(result.result.ok());
    EXPECT_EQ(result.model_version, 103);
}

TEST(Prescan, OnlyTheRootRecordStatesTheVersion)
{
    // The leading record number is optional. The second record has pointers where the version
    // should be, and the third holds smpart_manager as string content, so its 150 is not a
    // version.
    EXPECT_EQ(model_root_record_version("-12 smpart_manager-entity_qvl-kvp $-1 -1 0 0 159 $5 #"), 159);
    EXPECT_EQ(model_root_record_version("smpart_manager-entity_qvl-kvp $-1 $3 $4 #"), std::nullopt);
    EXPECT_EQ(model_root_record_version("string-attrib $-1 @14 smpart_manager 150 #"), std::nullopt);
}

class PrescanFiles : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_prescan_test");
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return folder_ / name;
    }
};

TEST_F(PrescanFiles, BadPathsAreRefusedWithAMessage)
{
    services::ScopedMessageRecorder messages;
    const std::filesystem::path paths[] = {write("part.step", model_text(159)), folder_ / "missing.krv", folder_};
    std::filesystem::create_directories(folder_ / "folder.krv");
    // part.step holds a valid version 159 text, so its extension is what gets it refused;
    // folder.krv has a fitting extension but is a directory.
    for (const auto& path : {paths[0], paths[1], folder_ / "folder.krv"}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(CheckDocumentVersion(path));
    }
    EXPECT_EQ(messages->message_box_count(), 3u);
}

TEST_F(PrescanFiles, CheckSetsTheFileModelVersion)
{
    services::ScopedMessageRecorder messages;
    set_file_model_version(0);
    // The extension is accepted in upper case.
    EXPECT_TRUE(CheckDocumentVersion(write("old.KRV", model_text(117))));
    EXPECT_EQ(get_file_model_version(), 117);
    // Without a root there is no version to read, so the current one is set, replacing the 117
    // left by the previous check.
    EXPECT_TRUE(CheckDocumentVersion(write("plain.sat", prescan_file_header() + "End-of-ACIS-data\n")));
    EXPECT_EQ(get_file_model_version(), get_current_model_version());
    EXPECT_FALSE(CheckDocumentVersion(write("new.krv", model_text(160))));
    // The two accepted files show no message; the single box comes from the 160 file.
    EXPECT_EQ(messages->message_box_count(), 1u);
}

}  // namespace
