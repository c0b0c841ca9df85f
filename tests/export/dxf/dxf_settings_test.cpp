// The settings table, the holder's load order and its save into the model.

#include "export/dxf/dxf_settings_holder.h"
#include "export/dxf/dxf_settings_reset.h"
#include "options/resettable_settings.h"
#include "model/operations/create_operations.h"
#include "model/framework/active_model_root.h"
#include "model/root/attrib_export_dxf.h"
#include "model/root/smpart_manager.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include "dxf_test_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace export_dxf;
using dxf_test::lines_of;
using dxf_test::read_bytes;

// A preset stores its values by position, one line for each row, so a row that is moved or
// inserted would make existing preset files load into the wrong members. Numbers count from 1 and
// indexes from 0: the text size is row 25 at index 24.
TEST(DxfSettingsTable, HundredRowsInPresetOrder)
{
    const auto& rows = export_dxf_setting_rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[0].member, "m_intContourColor");
    EXPECT_EQ(rows[24].member, "m_dblTextSize");
    EXPECT_EQ(rows[99].member, "m_strInnerContourText");
    // The lookup takes the name without its member prefix. ASSERT keeps the next line from reading
    // through a null pointer.
    ASSERT_NE(find_export_dxf_setting("MaxArcRadius"), nullptr);
    EXPECT_EQ(find_export_dxf_setting("MaxArcRadius")->number, 42);
}

TEST(DxfSettingsTable, DefaultsOfBothUnitSystems)
{
    struct Case {
        int units;
        double text_size, marker_length, max_arc_radius, origin_marker;
    };
    for (const Case& c : {Case{options::units_millimeters, 3.5, 2.0, 99999.0, 10.0},
                          Case{options::units_inches, 0.1378, 0.08, 3937.0, 0.39}}) {
        SCOPED_TRACE(c.units);
        ExportDxfSettings s;
        s.set_defaults(c.units);
        EXPECT_DOUBLE_EQ(s.m_dblTextSize, c.text_size);
        EXPECT_DOUBLE_EQ(s.m_dblMarkerLength, c.marker_length);
        EXPECT_DOUBLE_EQ(s.m_dblMaxArcRadius, c.max_arc_radius);
        EXPECT_DOUBLE_EQ(s.m_dblOriginMarkerSize, c.origin_marker);
        // From here on the expected values are the same in both unit systems.
        EXPECT_EQ(s.m_strContourLayer, "KV_CONTOUR");
        EXPECT_EQ(s.m_strBendUpText, "<>\xC2\xB0 Up");
        EXPECT_EQ(s.m_strPrefixCircular, "\xC3\x98");
        EXPECT_EQ(s.m_strSuffixPopDown, "Down");
        EXPECT_EQ(s.m_intCircleLines, 8);
        EXPECT_TRUE(s.m_blnAlignTextWithLine);
    }
}

// The root that the installed lookup returns. The tests own the root itself and end it with
// lose().
smpart_manager* active_root = nullptr;

// Installs a lookup for the active root, or removes it when root is null. The lookup is static
// because the slot keeps its address after this function returns. It is built only on the first
// call, so it reads active_root each time it is asked instead of holding one root. Call this with
// null before root->lose(), or the slot would still lead to a lost root.
void make_active(smpart_manager* root)
{
    active_root = root;
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active_root; });
    NeighbourSlot<ActiveModelRoot>::install(root != nullptr ? &active_root_lookup : nullptr);
}

// Loading and saving go through the profile, the folders and the message boxes, so each test gets
// its own set of all three and finds nothing left by the test before.
struct HolderTest : ::testing::Test {
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
};

TEST_F(HolderTest, InchesWithoutPresetsFileTakeTheBuiltInDefaultsAndCreateTheFile)
{
    // The options exist here only to choose inches. The other holder tests create none and get the
    // millimetre defaults.
    COptionsHolder::Create();
    COptionsHolder::GetGeneral().m_intUnitsType = options::units_inches;
    DxfSettingsHolder h;
    h.LoadSettings(false);
    COptionsHolder::Destroy();
    EXPECT_DOUBLE_EQ(h.settings.m_dblTextSize, 0.1378);
    EXPECT_DOUBLE_EQ(h.settings.m_dblMarkerLength, 0.08);
    EXPECT_DOUBLE_EQ(h.settings.m_dblMaxArcRadius, 3937.0);
    EXPECT_EQ(h.m_strCurrentDxfSettingsName, "Korvane");
    EXPECT_EQ(h.m_strDxfSettingsFile.filename(), "dxfset_in.txt");
    // The new file went to the user's copy and holds the default preset.
    const std::string bytes = read_bytes(folders.user_folder() / "dxfset_in.txt");
    // A preset starts with its name between dollar signs, followed by the rows in table order,
    // here contour colour 7 and its line type.
    EXPECT_EQ(bytes.rfind("$$Korvane$$\r\n7\r\nCONTINUOUS\r\n", 0), 0u);
    // Numbers are stored with sixteen decimals.
    EXPECT_NE(bytes.find("\r\n0.1378000000000000\r\n"), std::string::npos);
    // One line for the name and one for each of the hundred rows.
    EXPECT_EQ(h.presets.lines().size(), 101u);
    EXPECT_EQ(h.presets_backup.lines(), h.presets.lines());
}

TEST_F(HolderTest, AnUnreadablePresetsFileIsReportedAndLeftAlone)
{
    // A folder in the file's place cannot be read as a file.
    const std::filesystem::path file = folders.user_folder() / "sets.txt";
    // Makes a folder with the name of the presets file, so that the path exists but opening it to
    // read fails.
    std::filesystem::create_directories(file);
    services::SettingsProfile::current().set_string(registry_section, "m_strDxfSettingsFile", file.string());
    DxfSettingsHolder h;
    h.LoadSettings(false);
    // Writing the default preset is right only when the file is missing. One that exists but
    // cannot be read must stay as it is, with one message, and the built-in defaults apply.
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(h.m_strCurrentDxfSettingsName, "Korvane");
    EXPECT_DOUBLE_EQ(h.settings.m_dblTextSize, 3.5);
}

TEST_F(HolderTest, ThePresetNamedInTheRegistryAndThenTheModelsCopyWin)
{
    const std::filesystem::path file = folders.user_folder() / "sets.txt";
    ExportDxfSettings shop;
    shop.set_defaults(options::units_millimeters);
    shop.m_dblTextSize = 5.0;
    shop.m_intContourColor = 3;
    DxfPresets presets;
    // The preset takes the values as they are at this call. The same object is changed and added
    // again below, so the file holds 5.0 under the default name and 7.0 under the other.
    ASSERT_TRUE(presets.append("Korvane", shop));
    shop.m_dblTextSize = 7.0;
    ASSERT_TRUE(presets.append("Shop", shop));
    ASSERT_TRUE(presets.write(file));
    auto& profile_values = services::SettingsProfile::current();
    profile_values.set_string(registry_section, "m_strDxfSettingsFile", file.string());
    profile_values.set_string(registry_section, "m_strCurrentDxfSettingsName", "Shop");

    DxfSettingsHolder h;
    h.LoadSettings(false);
    EXPECT_EQ(h.m_strCurrentDxfSettingsName, "Shop");
    EXPECT_DOUBLE_EQ(h.settings.m_dblTextSize, 7.0);

    // Only the default preset counts when the registry is left out.
    DxfSettingsHolder defaults;
    // The path is set by hand because LoadSettings(true) does not take it from the registry. The
    // registry still names the other preset, so a result of 5.0 proves that the name was ignored
    // as well.
    defaults.m_strDxfSettingsFile = file;
    defaults.LoadSettings(true);
    EXPECT_EQ(defaults.m_strCurrentDxfSettingsName, "Korvane");
    EXPECT_DOUBLE_EQ(defaults.settings.m_dblTextSize, 5.0);

    // A model that keeps its own copy overrides the preset; its texts may be
    // of the old code page.
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    make_active(root);
    attrib_export_dxf* copy = nullptr;
    ASSERT_TRUE(api_qvl_create_attrib_export_dxf(root, &copy).ok());
    copy->set_TextSize(2.5);
    // A single D8 byte is not valid UTF-8. Loading must recognise it as code page text and convert
    // it to the two bytes C3 98.
    copy->set_PrefixCircular("\xD8");
    // A tolerance of zero is replaced by 1e-8 on loading.
    copy->set_SplineTolerance(0.0);
    copy->set_CurrentDxfSettingsName("Model");
    // The same holder loads again, now with an active model, so the values of the preset from the
    // first load must give way.
    h.LoadSettings(false);
    EXPECT_DOUBLE_EQ(h.settings.m_dblTextSize, 2.5);
    EXPECT_EQ(h.settings.m_strPrefixCircular, "\xC3\x98");
    EXPECT_DOUBLE_EQ(h.settings.m_dblSplineTolerance, 1e-8);
    EXPECT_EQ(h.m_strCurrentDxfSettingsName, "Model");
    EXPECT_EQ(h.settings.m_intContourColor, 7);  // the copy's value, not the preset's 3
    // The lookup goes before the root does, so that nothing can reach the root after lose().
    make_active(nullptr);
    root->lose();
}

TEST_F(HolderTest, SavingMakesTheModelsCopyAndNamesThePresetInTheRegistry)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    make_active(root);
    // The model has no copy of the settings yet; the save below has to create it.
    DxfSettingsHolder h;
    h.LoadSettings(false);
    h.settings.m_dblTextSize = 4.25;
    h.settings.m_strPrefixCircular = "\xC3\x98";
    h.m_strCurrentDxfSettingsName = "Shop";
    // The output file and the picked origin are not rows of the settings table, yet they are
    // stored with the model's copy too.
    h.m_strOutputFileName = "/tmp/plate.dxf";
    h.m_blnOriginPicked = true;
    h.m_posOrigin = SPAposition(3, 4, 0);
    ASSERT_TRUE(h.SaveSettings(false));
    const attrib_export_dxf* copy = find_attrib_export_dxf(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->get_TextSize(), 4.25);
    EXPECT_EQ(copy->get_PrefixCircular(), "\xC3\x98");
    EXPECT_EQ(copy->get_CurrentDxfSettingsName(), "Shop");
    EXPECT_EQ(copy->get_OutputFileName(), "/tmp/plate.dxf");
    EXPECT_TRUE(copy->get_OriginPicked());
    EXPECT_EQ(services::SettingsProfile::current().get_string(registry_section, "m_strCurrentDxfSettingsName", ""),
              "Shop");
    // The partner hand-over keeps its settings to itself.
    h.m_intExportMode = export_mode_partner;
    h.settings.m_dblTextSize = 9.0;
    ASSERT_TRUE(h.SaveSettings(true));
    EXPECT_DOUBLE_EQ(copy->get_TextSize(), 4.25);
    make_active(nullptr);
    root->lose();
}

TEST_F(HolderTest, PartnerModeWithoutItsPresetIsNotValid)
{
    DxfSettingsHolder h;
    h.m_intExportMode = export_mode_partner;
    h.LoadSettings(false);
    // The missing preset is not replaced by defaults that count as valid: the flag goes false and
    // the user gets one message.
    EXPECT_FALSE(h.m_blnSettingsValid);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "\"Drevanta/Welvarn\" no found.");
}

// The unit switch: the default preset's name goes to the profile and the
// dialog's position is forgotten.
TEST(DxfSettingsReset, TheUnitSwitchStoresTheDefaultNameAndClearsThePosition)
{
    // These three do the work of the HolderTest fixture, which a plain TEST does not have.
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    auto& stored = services::SettingsProfile::current();
    // Both stored values differ from what the reset must leave, so the checks below cannot pass
    // unless it ran.
    stored.set_string(registry_section, "m_strCurrentDxfSettingsName", "Shop");
    services::save_dialog_position(export_dxf_position_name, {10, 20});
    register_dxf_settings_reset();
    options::reset_resettable_dialogs();
    // Puts an empty entry under the dialog's name. It has to come after the reset, which needs the
    // registered one.
    options::register_resettable_settings("CDialogExportDXF", {});
    EXPECT_EQ(stored.get_string(registry_section, "m_strCurrentDxfSettingsName", ""), "Korvane");
    // The value none in x marks a position that is not stored.
    EXPECT_EQ(services::load_dialog_position(export_dxf_position_name).x, services::DialogPosition::none);
    // The default preset may be in the standard place or in the user's copy, so either file is
    // enough.
    EXPECT_TRUE(std::filesystem::exists(default_presets_file(options::units_millimeters)) ||
                std::filesystem::exists(folders.user_folder() / "dxfset_mm.txt"))
        << "the presets file holds the default preset";
}

}  // namespace
