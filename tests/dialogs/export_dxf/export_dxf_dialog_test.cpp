// The Export DXF dialog over a real part: enable rules, presets, Cancel
// leaving every file as it was, the preview, the export and its refusals.

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "dialogs/export_dxf/dialog_lines_and_text_settings.h"
#include "dialogs/export_dxf/dialog_dimension_punch_table_settings.h"
#include "dialogs/export_common/dialog_curve_conversion_settings.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/dialog_save_settings.h"
#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "ordinary_user.h"
#include "qt_test_application.h"
#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"

#include <gtest/gtest.h>

#include "ordinary_user.h"
#include "bent_plate_part.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

using namespace dialogs;
using Check = CDialogExportDXF::IncludeCheck;

std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The preview as the view would show it.
class RecordingPreview : public ExportDxfPreviewHost {
public:
    void begin() override { ++begun; }
    void show(const ExportDxfPreviewLines& lines) override
    {
        shown = lines;
        ++shows;
    }
    void end(bool restore_camera) override
    {
        ++ended;
        camera_restored = restore_camera;
    }
    int begun = 0, shows = 0, ended = 0;
    bool camera_restored = false;
    ExportDxfPreviewLines shown;
};

class everything_is_a_punch : public FeatureKindsNeighbour {
public:
    bool is_punch_feature_kind(const ENTITY*) override { return true; }
};

class ExportDxfDialog : public ::testing::Test, private TestApplication {
protected:
    ExportDxfDialog()
    {
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        active_ = std::make_unique<model_test::active_root>(root_);
        part_ = export_dxf_test::bent_plate_part(root_, "Bracket", {0, 0, 40, 20}, SPAposition(10, 5, 0),
                                                 SPAposition(10, 15, 0));
        dialog_ = export_dxf_test::dialog_on(part_);
        dialog_->SetFrameTitle("Bracket *");
        dialog_->set_file_chooser([this](QWidget*, const std::string& proposal) -> std::optional<std::string> {
            proposals_.push_back(proposal);
            return chosen_;
        });
        dialog_->set_preview_host(&preview_);
    }

    std::filesystem::path presets_file() const
    {
        const std::filesystem::path user = folders_.user_folder() / "dxfset_mm.txt";
        return std::filesystem::exists(user) ? user : folders_.program_folder() / "dxfset_mm.txt";
    }
    std::string profile_bytes() const
    {
        services::SettingsProfile::current().flush();
        return file_bytes(profile_.path());
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    smpart_manager* root_ = nullptr;
    std::unique_ptr<model_test::active_root> active_;
    smpart* part_ = nullptr;
    RecordingPreview preview_;
    std::unique_ptr<CDialogExportDXF> dialog_;
    std::optional<std::string> chosen_;
    std::vector<std::string> proposals_;
};

TEST_F(ExportDxfDialog, EnableRules)
{
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    CDialogExportDXF& d = *dialog_;
    EXPECT_FALSE(d.remove_button()->isEnabled()) << "the default preset cannot be removed";
    d.check(Check::bend_lines)->setChecked(false);
    EXPECT_FALSE(d.check(Check::bend_angles)->isEnabled());

    // Only bend lines and radius lines: the text size does not matter.
    for (int i = 0; i < CDialogExportDXF::check_count; ++i)
        d.check(i)->setChecked(i == Check::bend_lines || i == Check::radius_lines);
    d.text_size()->setText("abc");
    EXPECT_FALSE(d.text_size()->isEnabled());
    EXPECT_TRUE(d.export_button()->isEnabled());
    EXPECT_FALSE(d.pick_origin_button()->isEnabled());
    EXPECT_FALSE(d.dimension_button()->isEnabled());

    // Dimensions use it: letters disable Export and the spin.
    d.check(Check::dimensions)->setChecked(true);
    EXPECT_TRUE(d.text_size()->isEnabled());
    EXPECT_FALSE(d.export_button()->isEnabled());
    EXPECT_FALSE(d.text_size_spin()->isEnabled());
    EXPECT_TRUE(d.pick_origin_button()->isEnabled());
    d.text_size()->setText("0");
    EXPECT_FALSE(d.export_button()->isEnabled());
    EXPECT_TRUE(d.text_size_spin()->isEnabled());
    d.text_size()->setText("2.5");
    EXPECT_TRUE(d.export_button()->isEnabled());
    EXPECT_DOUBLE_EQ(d.m_holder.settings.m_dblTextSize, 2.5);
}

TEST_F(ExportDxfDialog, RemovingAPresetMakesTheDefaultCurrent)
{
    dialog_->LoadSettings(false);
    ExportDxfSettings mine = dialog_->m_holder.settings;
    mine.m_intContourColor = 3;
    ASSERT_TRUE(dialog_->m_holder.presets.append("Mine", mine));
    dialog_->OnInitDialog();
    dialog_->SelectPreset("Mine");
    EXPECT_EQ(dialog_->m_holder.settings.m_intContourColor, 3);
    EXPECT_TRUE(dialog_->remove_button()->isEnabled());
    dialog_->OnRemove();
    EXPECT_EQ(dialog_->m_holder.m_strCurrentDxfSettingsName, "Korvane");
    EXPECT_EQ(dialog_->m_holder.settings.m_intContourColor, 7) << "the default preset applied";
    EXPECT_EQ(dialog_->presets_list()->currentText(), "Korvane");
    EXPECT_EQ(dialog_->presets_list()->findText("Mine"), -1);
    EXPECT_EQ(file_bytes(presets_file()).find("$$Mine$$"), std::string::npos);
    EXPECT_FALSE(dialog_->remove_button()->isEnabled());
}

TEST_F(ExportDxfDialog, SaveCreatesOrReplacesThenWrites)
{
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    int answer = CDialogSaveSettings::create_new;
    dialog_->set_save_settings_asker([&](QWidget*, const std::vector<std::string>& names, std::string& name) {
        EXPECT_EQ(names.front(), "Korvane");
        name = "Shop";
        return answer;
    });
    dialog_->m_holder.settings.m_intContourColor = 5;
    dialog_->OnSave();
    EXPECT_EQ(dialog_->m_holder.m_strCurrentDxfSettingsName, "Shop");
    EXPECT_EQ(dialog_->presets_list()->currentText(), "Shop");
    std::string bytes = file_bytes(presets_file());
    ASSERT_NE(bytes.find("$$Shop$$\r\n5\r\n"), std::string::npos) << bytes.substr(0, 200);

    answer = CDialogSaveSettings::save_to_current;
    dialog_->m_holder.settings.m_intContourColor = 6;
    dialog_->OnSave();
    bytes = file_bytes(presets_file());
    EXPECT_NE(bytes.find("$$Shop$$\r\n6\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("$$Shop$$\r\n5\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("$$Korvane$$\r\n7\r\n"), std::string::npos) << "the default stays as it was";
}

// Every sub-dialog edited and cancelled, the dialog closed: the profile and
// the presets file are as they were, byte for byte.
TEST_F(ExportDxfDialog, CancelEverywhereChangesNothing)
{
    dialog_->LoadSettings(false);
    const std::string presets_before = file_bytes(presets_file());
    const std::string profile_before = profile_bytes();
    const ExportDxfSettings settings_before = dialog_->m_holder.settings;
    dialog_->prepare_sub_dialog = [](QDialog& sub) {
        QTimer::singleShot(0, &sub, [&sub] {
            if (auto* lines = dynamic_cast<CDialogLinesAndTextSettings*>(&sub)) {
                lines->box_only()->click();
                lines->extend_lines()->click();
                lines->along_bend_line()->click();
                lines->layer(CDialogLinesAndTextSettings::outer_contour)->setText("CHANGED");
            } else if (auto* dims = dynamic_cast<CDialogDimensionPunchTableSettings*>(&sub)) {
                dims->layer()->setText("CHANGED");
                dims->outer_only()->click();
            } else if (auto* curves = dynamic_cast<CDialogCurveConversionSettings*>(&sub)) {
                curves->arcs_edit()->setText("64");
            }
            sub.reject();
        });
    };
    dialog_->m_holder.settings.m_blnIncludeBoundingBox = true;
    dialog_->OnInitDialog();
    dialog_->OnLinesAndText();
    dialog_->OnDimensionSettings();
    dialog_->OnCurveConversion();
    dialog_->m_holder.settings.m_blnIncludeBoundingBox = settings_before.m_blnIncludeBoundingBox;
    EXPECT_EQ(dialog_->m_holder.settings, settings_before);
    dialog_->reject();
    EXPECT_EQ(file_bytes(presets_file()), presets_before);
    EXPECT_EQ(profile_bytes(), profile_before);
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(ExportDxfDialog, ThePreviewDrawsTheBoxAndTheExtendedLinesAndTheCameraComesBack)
{
    dialog_->LoadSettings(false);
    dialog_->m_holder.settings.m_blnIncludeBoundingBox = true;
    dialog_->m_holder.settings.m_blnExtendBendLines = true;
    dialog_->OnInitDialog();
    EXPECT_EQ(preview_.begun, 1);
    ASSERT_EQ(preview_.shown.box.size(), 4u);
    ASSERT_EQ(preview_.shown.bend_lines.size(), 1u);
    const auto& [a, b] = preview_.shown.bend_lines.front();
    EXPECT_NEAR(a.x(), 10, 1e-9);
    EXPECT_NEAR(b.x(), 10, 1e-9);
    EXPECT_NEAR(std::min(a.y(), b.y()), 0, 1e-9) << "the line from y 5 to 15 reaches the box";
    EXPECT_NEAR(std::max(a.y(), b.y()), 20, 1e-9);

    // Without the box the lines keep their own length.
    dialog_->check(Check::bounding_box)->setChecked(false);
    EXPECT_TRUE(preview_.shown.box.empty());
    ASSERT_EQ(preview_.shown.bend_lines.size(), 1u);
    EXPECT_NEAR(std::fabs(preview_.shown.bend_lines[0].second.y() - preview_.shown.bend_lines[0].first.y()), 10, 1e-9);

    dialog_->reject();
    EXPECT_EQ(preview_.ended, 1);
    EXPECT_TRUE(preview_.camera_restored);
}

TEST_F(ExportDxfDialog, OpeningHidesTheFeaturesDisplayObjects)
{
    ASSERT_NE(part_->get_FirstFeature(), nullptr);
    for (feature* f = part_->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        f->set_ShowDisplayObjects(true);
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    for (feature* f = part_->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        EXPECT_FALSE(f->get_ShowDisplayObjects());
    dialog_->reject();
}

TEST_F(ExportDxfDialog, PickOriginLeavesTheViewFromTheTop)
{
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    dialog_->OnPickOrigin();
    EXPECT_TRUE(dialog_->m_blnPickOriginRequested);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(preview_.ended, 1);
    EXPECT_FALSE(preview_.camera_restored);
}

TEST_F(ExportDxfDialog, ExportWritesTheFileNamedFromTheFrameTitle)
{
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    const std::filesystem::path file = folders_.user_folder() / "bracket.dxf";
    chosen_ = file.string();
    dialog_->OnExport();
    ASSERT_EQ(proposals_.size(), 1u);
    EXPECT_EQ(proposals_[0], "Bracket.dxf") << "without the modified mark";
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    const std::string bytes = file_bytes(file);
    EXPECT_NE(bytes.find("AC1009"), std::string::npos);
    EXPECT_NE(bytes.find("KV_BEND_LINES_UP"), std::string::npos);
    EXPECT_EQ(services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastExportDxfFile", ""),
              file.string());
    EXPECT_TRUE(preview_.camera_restored);

    // The next proposal takes the last export's folder.
    CDialogExportDXF next;
    next.SetFrameTitle("Bracket");
    EXPECT_EQ(next.ProposedFileName(), (folders_.user_folder() / "Bracket.dxf").string());
}

TEST_F(ExportDxfDialog, AnUnwritableTargetKeepsTheOlderFile)
{
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    // A folder in the file's place cannot be replaced.
    const std::filesystem::path blocked = folders_.user_folder() / "blocked.dxf";
    std::filesystem::create_directories(blocked / "inside");
    chosen_ = blocked.string();
    dialog_->OnExport();
    EXPECT_NE(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    ASSERT_GE(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes().back().text.find("read only"), std::string::npos);
}

TEST_F(ExportDxfDialog, AnOlderFileInAFolderThatRefusesNewFilesStaysByteForByte)
{
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    const std::filesystem::path folder = folders_.user_folder() / "locked";
    std::filesystem::create_directories(folder);
    const std::filesystem::path older = folder / "older.dxf";
    std::ofstream(older, std::ios::binary) << "older drawing\r\n";
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    chosen_ = older.string();
    const std::string answer = test_support::answer_as_ordinary_user([&]() -> std::string {
        if (std::ofstream(folder / "probe"))
            return "the folder took a new file";
        dialog_->OnExport();
        if (dialog_->result() == QDialog::Accepted)
            return "accepted";
        return messages_->message_boxes().empty() ? "no message" : messages_->message_boxes().back().text;
    });
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_NE(answer.find("read only"), std::string::npos) << answer;
    EXPECT_NE(
        answer.find(older.string() + " cannot be saved: you may not write in the folder " + folder.string() + "."),
        std::string::npos)
        << "the file and the reason follow in plain words: " << answer;
    EXPECT_EQ(file_bytes(older), "older drawing\r\n");
}

// Without the punch collection a part with punches is never written without
// them.
TEST_F(ExportDxfDialog, APartWithPunchesIsRefusedByNameWithoutThePunchCollection)
{
    everything_is_a_punch punches;
    ScopedNeighbour<FeatureKindsNeighbour> installed(&punches);
    dialog_->LoadSettings(false);
    dialog_->OnInitDialog();
    const std::filesystem::path file = folders_.user_folder() / "punched.dxf";
    chosen_ = file.string();
    dialog_->OnExport();
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(messages_->message_box_count(), 1u);
    const std::string text = messages_->message_boxes()[0].text;
    EXPECT_NE(text.find("\"" + part_->get_SMPartName() + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("the punch collection is not available"), std::string::npos) << text;
}

TEST_F(ExportDxfDialog, PartnerHandOverWritesTheTemporaryFileAtOnce)
{
    // The partner preset must exist for the hand-over without a dialog.
    {
        export_dxf::DxfSettingsHolder holder;
        holder.LoadSettings(false);
        ASSERT_TRUE(holder.presets.append("Drevanta/Welvarn", holder.settings));
        ASSERT_TRUE(holder.presets.write(holder.m_strDxfSettingsFile));
    }
    dialog_->SetExportMode(export_dxf::export_mode_partner);
    dialog_->LoadSettings(false);
    ASSERT_TRUE(dialog_->m_holder.m_blnSettingsValid);
    EXPECT_EQ(dialog_->Run(false), QDialog::Accepted);
    const std::filesystem::path file = folders_.user_folder() / "Temp" / "KvpToDv.dxf";
    EXPECT_EQ(dialog_->output_file(), file.string());
    EXPECT_NE(file_bytes(file).find("AC1009"), std::string::npos);
    EXPECT_EQ(services::SettingsProfile::current().get_string("Welvarn Link", "TempDxfFile", ""), file.string());
    EXPECT_EQ(preview_.begun, 0) << "no dialog was shown";
}

TEST_F(ExportDxfDialog, ValuesOutsideTheRangesReadAsDefaults)
{
    {
        export_dxf::DxfSettingsHolder holder;
        holder.LoadSettings(false);
        ExportDxfSettings odd = holder.settings;
        odd.m_intContourColor = 42;
        odd.m_dblDimensionOffset = -3;
        ASSERT_TRUE(holder.presets.append("Odd", odd));
        ASSERT_TRUE(holder.presets.write(holder.m_strDxfSettingsFile));
    }
    services::SettingsProfile::current().set_string("Export DXF", "m_strCurrentDxfSettingsName", "Odd");
    dialog_->LoadSettings(false);
    EXPECT_EQ(dialog_->m_holder.m_strCurrentDxfSettingsName, "Odd");
    EXPECT_EQ(dialog_->m_holder.settings.m_intContourColor, 7);
    EXPECT_DOUBLE_EQ(dialog_->m_holder.settings.m_dblDimensionOffset, 10.0);
}

// The direct export (the AutoCAD update) shows the dialog until the model
// keeps settings of its own, and then writes "<document>_pattern.dxf" at once.
TEST_F(ExportDxfDialog, TheDirectExportNeedsTheModelsOwnSettings)
{
    const std::filesystem::path document = folders_.user_folder() / "bracket.krv";
    dialog_->SetDocumentPath(document.string());
    dialog_->SetExportMode(export_dxf::export_mode_autocad);
    dialog_->LoadSettings(false);
    QTimer::singleShot(0, dialog_.get(), [this] { dialog_->reject(); });
    EXPECT_EQ(dialog_->Run(true), QDialog::Rejected);
    EXPECT_EQ(preview_.begun, 1) << "the dialog was shown";
    const std::filesystem::path pattern = folders_.user_folder() / "bracket_pattern.dxf";
    EXPECT_FALSE(std::filesystem::exists(pattern));

    // An export stores the settings with the model.
    chosen_ = (folders_.user_folder() / "first.dxf").string();
    dialog_->OnInitDialog();
    dialog_->OnExport();
    ASSERT_EQ(dialog_->result(), QDialog::Accepted);

    CDialogExportDXF again;
    again.AddParts(std::vector<smpart*>{part_});
    again.SetDocumentPath(document.string());
    again.SetExportMode(export_dxf::export_mode_autocad);
    again.LoadSettings(false);
    RecordingPreview unused;
    again.set_preview_host(&unused);
    EXPECT_EQ(again.Run(true), QDialog::Accepted);
    EXPECT_EQ(unused.begun, 0);
    EXPECT_NE(file_bytes(pattern).find("AC1009"), std::string::npos);
}

}  // namespace
