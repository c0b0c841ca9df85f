// The Export STEP dialog: a successful export shows nothing and keeps the
// options; a failed one says so with its code and keeps nothing; the AP214
// schemas reach the translator; Cancel changes nothing.

#include "dialogs/export_exchange/dialog_export_step.h"
#include "exchange/run/translator_process.h"
#include "export_test_support.h"
#include "dialogs/export_common/dialog_curve_conversion_settings.h"
#include "options/options_general.h"

#include <QTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace dialogs;
using namespace export_test;
namespace fs = std::filesystem;

// Writes its last argument (the output) and ends well.
constexpr const char* writing_translator = "for last; do :; done; echo 'ISO-10303-21;' > \"$last\"";

// Drives the dialog on a fake view that shows the bent plate, with answer_ in place of the file
// dialog. The model and view are declared before dialog_, which holds pointers to them, so they
// are destroyed after it. The options exist for the whole of that time, because the base class
// creates and destroys them.
class ExportStepDialog : public ExportDialogTest {
protected:
    ExportStepDialog()
    {
        view_.root = model_.root;
        view_.parts = {model_.part};
        dialog_.m_pView = &view_;
        dialog_.m_listParts = {model_.part};
        // Reads answer_ only when the dialog asks, so a test may set it after construction; left
        // empty, it is a cancelled file dialog.
        dialog_.set_file_chooser([this](QWidget*, const ExportFileRequest&) -> std::optional<ExportFileAnswer> {
            if (!answer_)
                return std::nullopt;
            return ExportFileAnswer{answer_->string(), 1};
        });
    }

    void open()
    {
        dialog_.OnInitDialog();
        dialog_.convert_curves_check()->setChecked(false);  // not available for flat patterns yet
        // Must equal the radius given to bent_plate_volume in the success test, where the bend
        // line is measured as a half cylinder.
        dialog_.m_dblExportStepBendLineCylinder = 0.5;
    }

    std::string arguments() const
    {
        std::ifstream in(folder_ / "arguments.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The default "-" tells an entry that was never written from one stored as empty: a failed
    // export leaves "", a cancelled one leaves "-".
    std::string last_step_file() const
    {
        return services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastExportStepFile", "-");
    }

    BentPlateModel model_;
    FakeView view_;
    CDialogExportStep dialog_;
    std::optional<fs::path> answer_;
};

#ifdef KVX_TRANS_PROGRAM
TEST_F(ExportStepDialog, SuccessShowsNothingAndKeepsTheOptions)
{
    open();
    dialog_.set_translator(KVX_TRANS_PROGRAM);
    dialog_.author_edit()->setText("Ann Smith");
    dialog_.bend_lines_check()->setChecked(true);
    answer_ = folder_ / "plate.stp";
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    ASSERT_TRUE(fs::exists(*answer_));
    EXPECT_EQ(messages_->message_box_count(), 0u);
    EXPECT_EQ(last_step_file(), answer_->string());
    EXPECT_EQ(COptionsHolder::GetGeneral().m_strExportStepAuthorName, "Ann Smith");
    EXPECT_FALSE(COptionsHolder::GetGeneral().m_blnExportStepConvertCurves);

    // Translates the STEP file back to SAT, so that the exported solid itself can be measured.
    const fs::path sat = folder_ / "back.sat";
    const fs::path log = folder_ / "import.log";
    ASSERT_TRUE(exchange::run_translator_process(
                    KVX_TRANS_PROGRAM, {"-log", log.string(), "-i", answer_->string(), "-o", sat.string()}, log, sat)
                    .ok());
    double volume = 0.0;
    ASSERT_TRUE(one_body_volume(sat, volume));
    // Plate: (6000 - 89 pi) * 2 = 11440.80. The bend line adds pi * 0.25 * 100 / 2 = 39.27, giving
    // about 11480.07, so losing it would far exceed the tolerance.
    EXPECT_NEAR(volume, bent_plate_volume(0.5), 1e-2);
}
#endif

TEST_F(ExportStepDialog, TheAp214SchemasReachTheTranslator)
{
    struct Case {
        int schema;
        bool ap214;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        // Each round rewrites the script, and the script overwrites arguments.txt, so only this
        // round's arguments are searched.
        dialog_.set_translator(stand_in_translator(folder_, writing_translator));
        open();
        dialog_.schema_list()->setCurrentIndex(c.schema);
        answer_ = folder_ / ("schema" + std::to_string(c.schema) + ".stp");
        dialog_.accept();
        EXPECT_TRUE(fs::exists(*answer_));
        EXPECT_EQ(arguments().find("-write_ap214") != std::string::npos, c.ap214) << arguments();
        EXPECT_EQ(COptionsHolder::GetGeneral().m_intExportStepStepVersion, c.schema);
    }
}

TEST_F(ExportStepDialog, FailureSaysSoAndKeepsNothing)
{
    open();
    // The script writes its error into the file named by its second argument and leaves the output
    // unwritten; that text has to come back in the first message.
    dialog_.set_translator(stand_in_translator(folder_, "echo 'ERROR: bad schema' > \"$2\"; exit 3"));
    dialog_.author_edit()->setText("Ann Smith");
    answer_ = folder_ / "plate.stp";
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);  // every attempt closes it
    EXPECT_FALSE(fs::exists(*answer_));
    const std::vector<std::string> texts = message_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("ERROR: bad schema"), std::string::npos);
    // The dialog reports its own code 100, not the script's exit status 3.
    EXPECT_EQ(texts[1], "ERROR exporting STEP file\nCode = 100.");
    // The entry is emptied, not left alone: an untouched one would read "-".
    EXPECT_EQ(last_step_file(), "");
    EXPECT_TRUE(dialog_.m_strExportedFile.empty());
    EXPECT_EQ(COptionsHolder::GetGeneral().m_strExportStepAuthorName, "");
}

TEST_F(ExportStepDialog, NothingToExport)
{
    dialog_.m_listParts.clear();
    open();
    answer_ = folder_ / "plate.stp";
    dialog_.accept();
    EXPECT_EQ(message_texts(), std::vector<std::string>{"No part to export."});
    EXPECT_EQ(last_step_file(), "");
    // The view is regenerated once even though nothing was exported.
    EXPECT_EQ(view_.regenerations, 1);
}

TEST_F(ExportStepDialog, CancelAndTheCheckBoxes)
{
    open();
    dialog_.write_log_check()->setChecked(true);
    dialog_.radius_lines_check()->setChecked(false);
    // The check boxes change the dialog's members at once; the general options must still hold
    // their old values after reject below.
    EXPECT_TRUE(dialog_.m_blnExportStepWriteLogFile);
    EXPECT_FALSE(dialog_.m_blnExportStepIncludeRadiusLines);
    EXPECT_FALSE(dialog_.curve_settings_button()->isEnabled());
    dialog_.convert_curves_check()->setChecked(true);
    EXPECT_TRUE(dialog_.curve_settings_button()->isEnabled());
    dialog_.accept();  // the file dialog is cancelled: still open
    EXPECT_EQ(dialog_.result(), 0);
    dialog_.reject();
    EXPECT_FALSE(COptionsHolder::GetGeneral().m_blnExportStepWriteLogFile);
    EXPECT_TRUE(COptionsHolder::GetGeneral().m_blnExportStepIncludeRadiusLines);
    EXPECT_EQ(last_step_file(), "-");
}

TEST_F(ExportStepDialog, CurveConversionSettingsComeBackAfterOk)
{
    dialog_.OnInitDialog();
    const double radius_step = dialog_.m_dblExportStepSplineMaxRadiusSnap;
    // Cancel comes first, while the value is still 0.05; after the accepted round it would be 0.2
    // and the check for Cancel could not hold.
    for (const bool ok : {false, true}) {
        // Queued before the click, because click() does not return until the modal settings dialog
        // closes; the timer fires inside that dialog's event loop.
        QTimer::singleShot(0, [ok] {
            auto* settings = dynamic_cast<CDialogCurveConversionSettings*>(QApplication::activeModalWidget());
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(settings->m_intEllipseArcs, 32);
            settings->m_dblSplineToleranceStep = 0.2;
            settings->done(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        dialog_.curve_settings_button()->click();
        EXPECT_DOUBLE_EQ(dialog_.m_dblExportStepSplineToleranceSnap, ok ? 0.2 : 0.05);
        // Only the tolerance was edited, so the radius value must survive both rounds.
        EXPECT_DOUBLE_EQ(dialog_.m_dblExportStepSplineMaxRadiusSnap, radius_step);
    }
}

}  // namespace
