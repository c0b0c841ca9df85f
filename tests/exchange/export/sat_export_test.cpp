// SAT export: the file's version and header, the save version put back
// afterwards, and failures that leave no file.

#include "exchange/export/sat_export.h"

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

#include "unique_temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Gives each test one block of 10 x 20 x 2, so a volume of 400, in a list ready for export, and a
// folder of its own. Message boxes are recorded so that a test can count and read them.
class SatExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = unique_temp_folder("sat-export");
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), block_).ok());
        list_.add(block_);
    }
    void TearDown() override
    {
        api_delent(block_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    BODY* block_ = nullptr;
    ENTITY_LIST list_;
    services::ScopedMessageRecorder messages_;
};

TEST_F(SatExport, WritesTheAskedVersionAndRestoresTheSaveVersion)
{
    // Empty text and "4.0" both end up at 700, the lowest version written here; "10.0" becomes 10
    // * 100 + 0 = 1000.
    const std::pair<const char*, int> cases[] = {{"", 700}, {"4.0", 700}, {"10.0", 1000}, {"14.0", 1400}};
    for (const auto& [text, version] : cases) {
        SCOPED_TRACE(text);
        const int before = configured_save_version();
        const std::filesystem::path file = folder_ / "out.sat";
        ASSERT_TRUE(exchange::api_qvl_export_sat(list_, file, text, {true}).ok());
        EXPECT_EQ(configured_save_version(), before);
        // The product id, like the save version, is set for the export alone and must not stay
        // behind in the current file info.
        EXPECT_NE(current_file_info().product_id(), exchange::exported_product_id());

        ENTITY_LIST back;
        sat_restore_report report;
        ASSERT_TRUE(api_restore_entity_list(file.string(), back, &report).ok());
        EXPECT_EQ(report.header.version, version);
        EXPECT_EQ(report.header.product_id, exchange::exported_product_id());
        EXPECT_DOUBLE_EQ(report.header.units, 25.4);
        ASSERT_EQ(back.iteration_count(), 1);
        double volume = 0;
        ASSERT_TRUE(api_body_volume(static_cast<BODY*>(back[0]), volume).ok());
        EXPECT_NEAR(volume, 400.0, 1e-6);
        // Restoring made new entities apart from block_, so this test has to delete them itself.
        for (ENTITY* e : back)
            api_delent(e);
    }
}

TEST_F(SatExport, FailuresWriteNoFile)
{
    const std::filesystem::path file = folder_ / "out.sat";
    EXPECT_FALSE(exchange::api_qvl_export_sat(list_, file, "15.0").ok());
    EXPECT_FALSE(std::filesystem::exists(file));

    const ENTITY_LIST empty;
    EXPECT_FALSE(exchange::api_qvl_export_sat(empty, file, "").ok());
    EXPECT_FALSE(std::filesystem::exists(file));
    // The count runs from the start of the test, so it also shows that the refused version raised
    // no box.
    ASSERT_EQ(messages_.recorder().message_box_count(), 1u);
    EXPECT_EQ(messages_.recorder().message_boxes()[0].text, "No part to export");

    // The folder is missing and the export must fail rather than create it.
    const std::filesystem::path unwritable = folder_ / "no such folder" / "out.sat";
    EXPECT_FALSE(exchange::api_qvl_export_sat(list_, unwritable, "").ok());
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

}  // namespace
