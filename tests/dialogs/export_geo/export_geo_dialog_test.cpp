/*
 * Runs the GEO export dialog on a fixed square pattern and checks what each way of ending it
 * leaves behind: the file, the stored settings, the result and the messages. The fixture installs
 * a pattern source that gives the same plate for any part, and a file chooser that returns a
 * prepared answer. A test calls OnInitDialog first, then changes check boxes or the answer, and
 * ends with accept or reject. Stored values are read from the current settings profile, which the
 * fixture replaces for the test.
 */
#include "dialogs/export_geo/dialog_export_geo.h"
#include "export/contours_geo/writer/flat_pattern_source.h"
#include "export/contours_geo/writer/geo_flat_pattern.h"
#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <filesystem>

namespace {

using namespace dialogs;

// A 100 x 100 plate for every part.
class square_plates : public export_geo::FlatPatternSource {
public:
    // Ignores the part and the settings and always succeeds, so a failure in these tests comes
    // from the dialog or the writing, not from the pattern.
    bool read_flat_pattern(const smpart&, const export_geo::GeoExportSettings&, export_geo::GeoFlatPattern& pattern,
                           std::string&) override
    {
        pattern = {};
        export_geo::GeoLoop loop;
        const SPAposition c[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        for (int i = 0; i < 4; ++i) {
            export_geo::GeoEdge e;
            e.start = c[i];
            // The modulo closes the loop: edge 3 runs from (0, 100) back to corner 0.
            e.end = c[(i + 1) % 4];
            // On a straight edge both points are the midpoint, (50, 0, 0) for the first one.
            e.middle = e.centre = interpolate(0.5, e.start, e.end);
            loop.edges.push_back(e);
        }
        // Two opposite corners, the middle of the plate and its area, 100 * 100 = 10000.
        loop.region = {c[0], c[2], SPAposition(50, 50, 0), 10000};
        // With no holes, the one loop bounds the whole face, so both share a region.
        pattern.face = loop.region;
        pattern.loops.push_back(loop);
        return true;
    }
};

class ExportGeoDialog : public ::testing::Test, private TestApplication {
protected:
    // installed_ keeps the address of plates_, which is declared before it and so outlives it.
    ExportGeoDialog() : installed_(&plates_)
    {
        part_ = new smpart(nullptr, 2.0, 1.0, "Part1");
        new feature(part_, "Plate");
        ENTITY_LIST parts;
        parts.add(part_);
        dialog_.SetParts(parts);
        dialog_.SetContext({true, "Part1", "model.krv"});
        // Records every request, so the size of proposals_ tells how often the dialog asked; an
        // unset chosen_ is a cancelled Save As.
        dialog_.set_file_chooser([this](QWidget*, const std::string& proposal) -> std::optional<std::string> {
            proposals_.push_back(proposal);
            return chosen_;
        });
    }
    ~ExportGeoDialog() override { std::filesystem::remove_all(folder_); }

    // Gives 0 or 1 once the setting is stored, and -1 while the profile has no entry.
    int stored_bend_lines() const
    {
        return services::SettingsProfile::current().get_int("Export GEO", "m_blnIncludeBendLines", -1);
    }

    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    square_plates plates_;
    ScopedNeighbour<export_geo::FlatPatternSource> installed_;
    std::filesystem::path folder_ = unique_temp_folder("geo-dialog");
    smpart* part_ = nullptr;
    CDialogExportGeo dialog_;
    std::optional<std::string> chosen_;
    std::vector<std::string> proposals_;
};

TEST_F(ExportGeoDialog, CloseStoresNothing)
{
    dialog_.OnInitDialog();
    EXPECT_TRUE(dialog_.bend_lines_check()->isChecked());
    dialog_.bend_lines_check()->setChecked(false);
    // The check box reaches m_settings at once, but the profile must stay untouched after reject.
    EXPECT_FALSE(dialog_.m_settings.m_blnIncludeBendLines);
    dialog_.reject();
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    EXPECT_EQ(stored_bend_lines(), -1);
    EXPECT_FALSE(services::SettingsProfile::current().contains("Open And SaveAs Settings", "LastExportGeoFile"));
    EXPECT_FALSE(services::SettingsProfile::current().contains("Export GEO", "m_blnExportGeoIsActive"));
}

TEST_F(ExportGeoDialog, ExportWritesTheFileAndStoresTheSettings)
{
    services::SettingsProfile::current().set_string("Open And SaveAs Settings", "LastExportGeoFile",
                                                    (folder_ / "old.geo").string());
    dialog_.OnInitDialog();
    dialog_.bend_lines_check()->setChecked(false);
    chosen_ = (folder_ / "Part1.geo").string();
    dialog_.accept();
    ASSERT_EQ(proposals_.size(), 1u);
    // The folder comes from the last exported file and the name from the part, not from old.geo.
    EXPECT_EQ(proposals_[0], (folder_ / "Part1.geo").string());
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Part1.geo"));
    EXPECT_EQ(stored_bend_lines(), 0);
    EXPECT_EQ(services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastExportGeoFile", ""),
              *chosen_);
    EXPECT_EQ(dialog_.m_strFileName, *chosen_);
}

TEST_F(ExportGeoDialog, CancelledSaveAsOrNoViewKeepsTheDialogOpen)
{
    dialog_.OnInitDialog();
    // A value that is neither Accepted nor Rejected, so either way of closing the dialog would
    // show.
    dialog_.setResult(-7);
    dialog_.accept();  // Save As cancelled
    EXPECT_EQ(proposals_.size(), 1u);
    EXPECT_EQ(dialog_.result(), -7);
    EXPECT_TRUE(dialog_.m_strFileName.empty());
    EXPECT_EQ(stored_bend_lines(), -1);
    dialog_.SetContext({false, "", ""});
    chosen_ = (folder_ / "a.geo").string();
    dialog_.accept();  // no document or view: nothing happens
    // Still one proposal, from the first accept: without a view the chooser is not even asked.
    EXPECT_EQ(proposals_.size(), 1u);
    EXPECT_EQ(dialog_.result(), -7);
}

TEST_F(ExportGeoDialog, AFailedWriteStoresTheSettingsButEndsWithoutSuccess)
{
    dialog_.OnInitDialog();
    // The folder "no folder" is never created, so the file cannot be opened for writing.
    chosen_ = (folder_ / "no folder" / "a.geo").string();
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    // Stored as 1, the box's initial state, although no file was written.
    EXPECT_EQ(stored_bend_lines(), 1);
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes()[0].text.find("is currently in use or is read only."), std::string::npos);
}

}  // namespace
