// The Export File dialog end to end: the bent plate exported through the
// dialog's own path as SAT and as STEP (through kvx_trans) reads back with
// its volume; failing translators give their reason and no file; the
// hand-over mode offers SAT only and refuses other names.

#include "dialogs/export_exchange/dialog_export_file.h"
#include "exchange/run/translator_process.h"
#include "export_test_support.h"
#include "options/options_general.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

using namespace dialogs;
using namespace export_test;
namespace fs = std::filesystem;

// Runs the Export File dialog from its opening to the written file, with the file chooser replaced
// by a queue of prepared answers. Each test queues its answers and calls accept; the dialog asks
// the chooser, writes the file and reports through recorded messages. The tests then look at the
// file, the messages and the stored options. The bend radius is shared because the same value goes
// into the dialog and into the expected volume, and the two would disagree if only one changed.
constexpr double cylinder_radius = 0.5;

// The dialog holds a pointer to view_, and view_ points into model_, so the three are declared in
// that order and destroyed in reverse. Answers are used up front to back, while requests_ keeps
// what the dialog asked for.
class ExportFileDialog : public ExportDialogTest {
protected:
    ExportFileDialog()
    {
        view_.root = model_.root;
        view_.parts = {model_.part};
        dialog_.m_pView = &view_;
        ENTITY_LIST parts;
        parts.add(model_.part);
        dialog_.SetParts(parts);
        dialog_.set_file_chooser([this](QWidget*, const ExportFileRequest& request) -> std::optional<ExportFileAnswer> {
            // Recorded before the answer is looked up, so a cancelled request is counted as well.
            requests_.push_back(request);
            // An empty queue plays the user pressing Cancel. It also ends the asking again after a
            // refused name, so a test that queues too few answers fails instead of hanging.
            if (answers_.empty())
                return std::nullopt;
            ExportFileAnswer next = answers_.front();
            answers_.erase(answers_.begin());
            return next;
        });
    }

    // The dialog opened as the user finds it, set up for the plate: curve
    // conversion off, so the flat pattern keeps its own curves.
    void open()
    {
        // Comes first, so that the dialog's own start values cannot replace the two settings made
        // below.
        dialog_.OnInitDialog();
        dialog_.convert_curves_check()->setChecked(false);
        dialog_.m_dblExportSatBendLineCylinderRadius = cylinder_radius;
    }

    // Looks for the text anywhere in any recorded message, so part of a sentence is enough.
    bool has_message(const std::string& text)
    {
        for (const std::string& m : message_texts())
            if (m.find(text) != std::string::npos)
                return true;
        return false;
    }

    BentPlateModel model_;
    FakeView view_;
    CDialogExportFile dialog_;
    std::vector<ExportFileRequest> requests_;
    std::vector<ExportFileAnswer> answers_;
};

TEST_F(ExportFileDialog, BentPlateAsSatReadsBackAsOneSolid)
{
    open();
    dialog_.version_list()->setCurrentText("14.0");
    // The second value is the chosen filter, counted from 1: 1 is SAT and 2 is STEP.
    answers_ = {{(folder_ / "plate").string(), 1}};  // no extension: the SAT filter's
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    const fs::path written = folder_ / "plate.sat";
    EXPECT_EQ(dialog_.m_strExportedFile, written.string());
    double volume = 0.0;
    // Reads the written file back, so the test covers the geometry in it and not just that it
    // exists. ASSERT stops here because volume means nothing if the read failed.
    ASSERT_TRUE(one_body_volume(written, volume));
    EXPECT_NEAR(volume, bent_plate_volume(cylinder_radius), 1e-2);
    // The whole list is compared, so an additional warning would fail the test too.
    EXPECT_EQ(message_texts(), std::vector<std::string>{"SAT file exported successfully"});
    EXPECT_EQ(view_.regenerations, 1);

    // The choices are remembered: the options, the version, the file.
    auto& profile = services::SettingsProfile::current();
    EXPECT_EQ(profile.get_string("Open And SaveAs Settings", "LastExportedSATFile", ""), written.string());
    EXPECT_EQ(profile.get_string("Open And SaveAs Settings", "LastExportedFileFormat", ""), "sat");
    // This is a stored index, not a version number. The two agree for 14.0, but 7.0 is stored as
    // 8.
    EXPECT_EQ(COptionsHolder::GetGeneral().m_intExportSatAcisVersionSel, 14);
    EXPECT_FALSE(COptionsHolder::GetGeneral().m_blnExportSatCurveConversion);
    // The proposal: the remembered file's folder was unknown, so the frame title.
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].proposal, "plate:1.sat");
    EXPECT_EQ(requests_[0].filters.size(), 3u);
}

#ifdef KVX_TRANS_PROGRAM
TEST_F(ExportFileDialog, BentPlateAsStepReadsBackThroughTheTranslator)
{
    open();
    dialog_.set_translator(KVX_TRANS_PROGRAM);
    answers_ = {{(folder_ / "plate.step").string(), 2}};
    dialog_.accept();
    const fs::path step = folder_ / "plate.step";
    ASSERT_TRUE(fs::exists(step)) << ::testing::PrintToString(message_texts());
    EXPECT_EQ(message_texts(), std::vector<std::string>{"STEP file exported successfully."});

    const fs::path sat = folder_ / "back.sat";
    const fs::path log = folder_ / "import.log";
    // Turns the STEP file back into SAT with a direct run of the translator, because the volume
    // check reads SAT. The log and the output file are passed twice: once as program arguments and
    // once to the function that runs it.
    const services::Result back = exchange::run_translator_process(
        KVX_TRANS_PROGRAM, {"-log", log.string(), "-i", step.string(), "-o", sat.string()}, log, sat);
    ASSERT_TRUE(back.ok()) << back.message();
    double volume = 0.0;
    ASSERT_TRUE(one_body_volume(sat, volume));
    EXPECT_NEAR(volume, bent_plate_volume(cylinder_radius), 1e-2);
}
#endif

TEST_F(ExportFileDialog, FailingTranslatorsGiveTheirReasonAndNoFile)
{
    struct Case {
        const char* script;
        const char* reason;
    };
    // The first script writes its reason to its second argument, the place of the log file after
    // "-log", and ends with an error code. The second ends with 0 but leaves no file, so a good
    // exit code alone must not count as success.
    const Case cases[] = {
        {"echo 'ERROR: the licence has run out' > \"$2\"; exit 3", "ERROR: the licence has run out"},
        {"exit 0", "The translator wrote no plate.stp."},  // ended well without writing
    };
    for (const Case& c : cases) {
        // The same dialog and recorder serve both cases, so old messages must go before the count
        // of one is checked.
        messages_->clear();
        SCOPED_TRACE(c.script);
        dialog_.set_translator(stand_in_translator(folder_, c.script));
        open();
        const fs::path target = folder_ / "plate.stp";
        answers_ = {{target.string(), 2}};
        dialog_.accept();
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(dialog_.m_strExportedFile.empty());
        EXPECT_FALSE(has_message("exported successfully"));
        ASSERT_EQ(messages_->message_box_count(), 1u) << ::testing::PrintToString(message_texts());
        EXPECT_TRUE(has_message(c.reason)) << message_texts().front();
    }
}

TEST_F(ExportFileDialog, HandOverOffersSatOnlyAndRefusesOtherNames)
{
    auto& profile = services::SettingsProfile::current();
    profile.set_string("Open And SaveAs Settings", "LastExportedFileFormat", "stp");
    profile.set_string("Open And SaveAs Settings", "LastExportedSATFile", (folder_ / "old.sat").string());
    dialog_.m_blnToInventor = true;
    open();
    // The first name has the wrong extension, and the second fails because the extension is
    // compared with its case. Only the third is taken, which gives three requests and two
    // messages.
    answers_ = {{(folder_ / "plate.stp").string(), 1},
                {(folder_ / "plate.SAT").string(), 1},
                {(folder_ / "plate.sat").string(), 1}};
    dialog_.accept();
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[0].filters.size(), 1u);
    // The proposal joins the folder of the remembered SAT file, the view's title "plate:1" and the
    // remembered format "stp", although SAT is the only filter.
    EXPECT_EQ(requests_[0].proposal, (folder_ / "plate:1.stp").string());
    EXPECT_EQ(requests_[1].proposal, requests_[0].proposal);
    EXPECT_EQ(requests_[1].default_extension, "sat");
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Invalid file name.", "Invalid file name."}));
    EXPECT_TRUE(fs::exists(folder_ / "plate.sat"));
    EXPECT_EQ(dialog_.m_strExportedFile, (folder_ / "plate.sat").string());
}

TEST_F(ExportFileDialog, CancelledFileDialogKeepsTheDialogOpen)
{
    open();
    // No answer is queued, so the chooser reports a cancel.
    dialog_.accept();
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_EQ(dialog_.result(), 0);
    EXPECT_TRUE(dialog_.m_strExportedFile.empty());
    // The fallback "-" comes back only if the value was never written; an empty fallback could not
    // be told from a stored empty text.
    EXPECT_EQ(services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastExportedSATFile", "-"),
              "-");
}

TEST_F(ExportFileDialog, ThreeDViewOffersTheVersionOnly)
{
    // Set before OnInitDialog, which decides what is enabled. open() is not used because it would
    // also change the curve conversion switch.
    view_.type = view_model_3d;
    dialog_.OnInitDialog();
    EXPECT_FALSE(dialog_.include_group()->isEnabled());
    EXPECT_FALSE(dialog_.bend_lines_check()->isEnabled());
    EXPECT_FALSE(dialog_.radius_lines_check()->isEnabled());
    EXPECT_FALSE(dialog_.conversion_group()->isEnabled());
    EXPECT_FALSE(dialog_.curve_settings_button()->isEnabled());
    EXPECT_TRUE(dialog_.version_list()->isEnabled());
    EXPECT_EQ(dialog_.version_list()->count(), 7);
    EXPECT_EQ(dialog_.version_list()->currentText(), "7.0");  // the stored 4.0 cannot be written
}

TEST_F(ExportFileDialog, CheckBoxesFollowTheirSwitches)
{
    open();
    dialog_.radius_lines_check()->setChecked(false);
    // A switch changes the dialog's own member at once. The general options are a separate copy,
    // which is why reject can leave them untouched.
    EXPECT_FALSE(dialog_.m_blnExportSatDrawRadiusLines);
    dialog_.convert_curves_check()->setChecked(true);
    EXPECT_TRUE(dialog_.curve_settings_button()->isEnabled());
    dialog_.convert_curves_check()->setChecked(false);
    EXPECT_FALSE(dialog_.curve_settings_button()->isEnabled());
    dialog_.reject();
    // Cancel stores nothing.
    EXPECT_TRUE(COptionsHolder::GetGeneral().m_blnExportSatDrawRadiusLines);
}

}  // namespace
