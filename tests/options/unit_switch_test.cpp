/*
 * Checks what happens when the general page switches between millimetres and inches. A switch asks
 * for confirmation; on yes it puts the option groups back to the defaults of the new units, saves
 * them, applies that unit's default set from a file if there is one, clears dialog positions and
 * resets the registered settings dialogs. On no, nothing changes. The fixture first fills the
 * profile with saved defaults, and each test queues its answer before it calls SwitchUnitsType.
 * Results are read both from the pages in memory and from the profile text, because the two may
 * differ after a switch.
 */
#include <filesystem>
#include <fstream>

#include "options/resettable_settings.h"
#include "options_test_support.h"

namespace {

// Records the calls the switch makes on a settings dialog.
struct FakeDialog : options::ResettableSettings {
    // The log is held by reference and must outlive the dialog, whose destructor still writes to
    // it.
    explicit FakeDialog(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void LoadSettings(bool defaults_only) override { log.push_back(name + (defaults_only ? " defaults" : " load")); }
    void SaveSettings() override { log.push_back(name + " save"); }
    void SaveWindowPosition(bool reset) override { log.push_back(name + (reset ? " reset position" : " position")); }
    // Logging the destruction shows that one dialog is gone before the next one is loaded.
    ~FakeDialog() override { log.push_back(name + " gone"); }
    std::vector<std::string>& log;
    std::string name;
};

// Starts each test from a profile that holds the saved defaults, so a later difference comes from
// the test itself.
class UnitSwitchTest : public OptionsTest {
protected:
    UnitSwitchTest()
    {
        COptionsHolder::LoadAll(true);
        COptionsHolder::SaveAll();
    }
    ~UnitSwitchTest() override
    {
        // The dialog registry outlives the fixture. Factories left in it would refer to a log that
        // was local to a finished test, so each listed class gets an empty factory here.
        for (const auto& dialog : options::resettable_dialogs())
            options::register_resettable_settings(dialog.dialog_class, nullptr);
    }

    // Compares the stored text of a page's rows with the defaults for the given units. Page must
    // offer Rows() and section. Rows that are not saved or that keep their value on a reset are
    // passed over, as neither needs to hold a default.
    template <class Page>
    void expect_profile_holds_defaults(int units)
    {
        for (const auto& row : Page::Rows()) {
            if (!row.saved() || (row.flags & options::option_keeps_on_defaults))
                continue;
            // Matches "File" anywhere in the key, with that capital letter.
            if (row.key.find("File") != std::string_view::npos)
                continue;  // program paths
            const auto text = stored(Page::section, row.key);
            // A failed ASSERT leaves this helper only; the calling test goes on with its next
            // line.
            ASSERT_TRUE(text.has_value()) << row.key;
            // The default is a variant, so it is visited and written as text in the form the
            // profile uses, such as 3.0000000000000000 for 3.0. The comparison is therefore exact,
            // without a tolerance.
            const auto expected =
                std::visit([](const auto& v) { return options::block_text(v); }, row.default_for(units));
            EXPECT_EQ(*text, expected) << Page::section << "/" << row.key << " units " << units;
        }
    }

    // Must be called before the switch, once for each message box expected, because the box takes
    // its answer from the queue.
    void answer(services::MessageResult result) { messages_->queue_answer(result); }
};

TEST_F(UnitSwitchTest, ChoosingTheUnitsInForceAsksNothing)
{
    // The defaults loaded by the fixture are in millimetres, so this asks for the units already in
    // force.
    EXPECT_FALSE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_millimeters));
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(UnitSwitchTest, AnsweringNoRestoresThePreviousUnits)
{
    // Set after the fixture's save, so finding 3.0 in the profile at the end shows that the
    // refusal did not reset it.
    COptionsHolder::GetDesigner().SetFilletRadius(3.0);
    answer(services::MessageResult::no);
    EXPECT_FALSE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));
    // ASSERT rather than EXPECT, because the next line indexes the first box.
    ASSERT_EQ(messages_->message_box_count(), 1u);
    const auto box = messages_->message_boxes()[0];
    EXPECT_EQ(box.text, "Are you sure to reset the settings values.");
    EXPECT_EQ(box.caption, "Korvane");
    EXPECT_EQ(box.buttons, services::MessageButtons::yes_no);
    EXPECT_EQ(box.icon, services::MessageIcon::information);
    EXPECT_EQ(COptionsHolder::GetGeneral().GetUnitsType(), options::units_millimeters);
    // The units are stored as a number: 1 for millimetres, 0 for inches.
    EXPECT_EQ(stored("OptionsGeneral", "m_intUnitsType"), "1");
    EXPECT_EQ(stored("OptionsDesigner", "m_dblFilletRadius"), "3.0000000000000000");
}

TEST_F(UnitSwitchTest, SwitchingResetsAndSavesEveryGroupAndAppliesTheDefaultSet)
{
    auto& designer = COptionsHolder::GetDesigner();
    // These values differ from the defaults, so the checks below fail for a group that was not
    // reset.
    designer.SetCreateFlatLength(25.0);  // a lip length in millimetres
    designer.SetFilletRadius(3.0);
    COptionsHolder::GetUnfolder().SetUnfoldThicknessSnap(2.0);
    COptionsHolder::GetGeneral().SetBendToolsDieRadius(0.8);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the switch reads it. Binary mode keeps the line ends as written. Its 0.25 differs
    // from the built-in inch default 0.18, which shows which of the two won.
    std::ofstream(test_folders_.program_folder() / "options_in.txt", std::ios::binary)
        << "$$Korvane_in$$\r\n// Designer :\r\n[m_dblArrowSize]\t0.2500000000000000\r\n";

    answer(services::MessageResult::yes);
    ASSERT_TRUE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));

    EXPECT_EQ(stored("OptionsGeneral", "m_intUnitsType"), "0");
    expect_profile_holds_defaults<COptionsGeneral>(options::units_inches);
    expect_profile_holds_defaults<COptionsUnfolder>(options::units_inches);
    expect_profile_holds_defaults<COptionsDesigner>(options::units_inches);
    EXPECT_EQ(stored("OptionsCompensation", "m_intCompensationMethod"), "3");
    EXPECT_EQ(stored("OptionsDesigner", "m_dblCreateFlatLength"), "0.0000000000000000");
    // The inch file's default set is applied in memory only.
    EXPECT_DOUBLE_EQ(designer.m_dblArrowSize, 0.25);
    // The groups are saved with built-in defaults, and the file's 0.25 does not reach the profile,
    // which keeps 0.18.
    EXPECT_EQ(stored("OptionsDesigner", "m_dblArrowSize"), "0.1800000000000000");
    // The name is the text between the $$ marks on the file's first line.
    EXPECT_EQ(COptionsHolder::GetGeneral().GetCurrentOptionsName(), "Korvane_in");
    EXPECT_EQ(COptionsHolder::GetGeneral().GetOptionsFile(),
              (services::program_data_folder() / "options_in.txt").string());

    // The first answer has been used up, so the way back needs its own.
    answer(services::MessageResult::yes);
    ASSERT_TRUE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_millimeters));
    expect_profile_holds_defaults<COptionsGeneral>(options::units_millimeters);
    expect_profile_holds_defaults<COptionsUnfolder>(options::units_millimeters);
    expect_profile_holds_defaults<COptionsDesigner>(options::units_millimeters);
    EXPECT_DOUBLE_EQ(designer.m_dblFilletRadius, 1.0);
    EXPECT_DOUBLE_EQ(designer.m_dblArrowSize, 3.5);  // no options_mm.txt: built-in defaults stay
}

TEST_F(UnitSwitchTest, StoredDialogPositionsAreClearedAndAbsentOnesStayAbsent)
{
    // Three starting points: two real positions and one that already holds the cleared value
    // -100000.
    services::save_dialog_position("OptionsSheet", {10, 20});
    services::save_dialog_position("EditBendDialog", {-100000, -100000});
    services::save_dialog_position("JoinCorner", {300, 40});
    answer(services::MessageResult::yes);
    ASSERT_TRUE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));

    for (const char* name : {"OptionsSheet", "EditBendDialog", "JoinCorner"}) {
        // The key is built from the name, for example lngOptionsSheetX. The fallback 0 differs
        // from -100000, so a missing key fails too.
        EXPECT_EQ(profile().get_int("Dlg position", std::string("lng") + name + "X", 0), -100000) << name;
        EXPECT_EQ(profile().get_int("Dlg position", std::string("lng") + name + "Y", 0), -100000) << name;
    }
    for (const char* never : {"lngAboutDlgX", "lngSplitFaceDialogY", "lngUnfoldDialogSheetX"})
        EXPECT_FALSE(profile().contains("Dlg position", never)) << never;
    // The settings dialogs reset their own positions unconditionally.
    EXPECT_EQ(profile().get_int("Dlg position", "lngExportDXFDialogX", 0), -100000);
    EXPECT_EQ(profile().get_int("Dlg position", "lngPipeObject12Y", 0), -100000);
    EXPECT_EQ(profile().get_int("Dlg position", "lngTransformDialogX", 0), -100000);
}

TEST_F(UnitSwitchTest, RegisteredDialogsAreResetInOrderAndDropped)
{
    std::vector<std::string> log;
    // Registered in a different order from the one expected below, to show that the dialog list,
    // not the registration, sets the order. The name is captured by value because the loop
    // variable changes, while the log is shared by reference.
    for (const char* name : {"CDialogMaterials", "CDialogExportGeo", "CDialogPipeObject03"})
        ASSERT_TRUE(options::register_resettable_settings(
            name, [&log, name] { return std::make_unique<FakeDialog>(log, name); }));
    // A class that is not in the list is refused, so its factory never runs.
    EXPECT_FALSE(options::register_resettable_settings("CDialogNotListed",
                                                       [&log] { return std::make_unique<FakeDialog>(log, "x"); }));

    answer(services::MessageResult::yes);
    ASSERT_TRUE(COptionsHolder::GetGeneral().SwitchUnitsType(options::units_inches));
    // Each dialog goes through defaults, save, position and destruction before the next begins.
    const std::vector<std::string> expected = {
        "CDialogExportGeo defaults",          "CDialogExportGeo save",
        "CDialogExportGeo reset position",    "CDialogExportGeo gone",
        "CDialogPipeObject03 defaults",       "CDialogPipeObject03 save",
        "CDialogPipeObject03 reset position", "CDialogPipeObject03 gone",
        "CDialogMaterials defaults",          "CDialogMaterials save",
        "CDialogMaterials reset position",    "CDialogMaterials gone",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(profile().contains("Dlg position", "lngExportGEODialogX"));  // the fake did not write it
}

// Needs no fixture, since it only reads the two lists. The front and back entries also pin the
// order in which dialogs are reset.
TEST(ResettableDialogs, ListTheEighteenDialogsAndTwentyFourPositions)
{
    EXPECT_EQ(options::resettable_dialogs().size(), 18u);
    EXPECT_EQ(options::resettable_dialogs().front().dialog_class, "CDialogExportDXF");
    EXPECT_EQ(options::resettable_dialogs().back().settings_section, "DialogMaterials");
    EXPECT_EQ(options::reset_position_names().size(), 24u);
}

}  // namespace
