/*
 * Checks how the current material is loaded, chosen, saved and handed to the options code. Values
 * go from a library file or the defaults into the holder's fields, and from there to the profile
 * section DialogMaterials, where a later load finds them. The first fixture creates the holder
 * before each test and destroys it afterwards, while the unit-switch test lets the start-up call
 * provide it. The unit system in force at the time of a load decides which library file name and
 * which defaults apply.
 */
#include <numbers>

#include "compensation/compensation_services.h"
#include "compensation/materials_holder.h"
#include "compensation_test_support.h"
#include "options/neighbour_services.h"
#include "options/resettable_settings.h"

namespace {

using compensation::CMaterialsHolder;

class MaterialsHolder : public CompensationTest {
protected:
    MaterialsHolder() : holder(CMaterialsHolder::Create()) {}
    ~MaterialsHolder() override { CMaterialsHolder::Destroy(); }
    CMaterialsHolder& holder;
};

TEST_F(MaterialsHolder, DefaultsFollowTheUnitSystem)
{
    // Nothing has been saved yet, so even a load that may use the profile ends in the defaults.
    // Rows count from 1, which makes Mild Steel row 1.
    holder.LoadSettings(false);
    EXPECT_EQ(holder.GetMaterialName(), "Mild Steel");
    EXPECT_EQ(holder.m_intSelected, 1);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRM, 410);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRE, 280);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC1, 0.672906);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC2, 0.327094);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC3, 3.255365);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedKC, -0.082078);
    EXPECT_EQ(holder.LibraryFileName(), "materials_metric.txt");
    use_inches();
    // Passing true asks for the defaults whatever the profile holds. They are now the inch ones,
    // so RC1 moves from 0.672906 to 0.67030662.
    holder.LoadSettings(true);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC1, 0.67030662);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC3, 3.24732159);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedKC, -0.08166183);
    EXPECT_EQ(holder.LibraryFileName(), "materials_inch.txt");
}

TEST_F(MaterialsHolder, SettingsRoundTripThroughTheProfile)
{
    holder.LoadSettings(true);
    holder.m_strMaterialName = "Copper";
    holder.m_intSelected = 4;
    holder.m_dblSelectedKC = 0.125;
    holder.SaveSettings();
    // The profile keeps a number as text with sixteen decimals, so 0.125 is padded with zeros.
    EXPECT_EQ(services::SettingsProfile::current().raw_text("DialogMaterials", "m_dblSelectedKC"),
              "0.1250000000000000");
    // A separate object does the loading, so the values have to travel through the profile and not
    // through holder.
    CMaterialsHolder other;
    other.LoadSettings(false);
    EXPECT_EQ(other.m_strMaterialName, "Copper");
    EXPECT_EQ(other.m_intSelected, 4);
    EXPECT_DOUBLE_EQ(other.m_dblSelectedKC, 0.125);
    // The same profile still holds Copper here, but true passes over it.
    other.LoadSettings(true);
    EXPECT_EQ(other.m_strMaterialName, "Mild Steel");
}

TEST_F(MaterialsHolder, SelectMaterialTakesNameRowAndValuesTogether)
{
    write_bytes(program_file("materials_metric.txt"), shipped("materials_metric.txt"));
    holder.LoadSettings(false);
    ASSERT_TRUE(holder.SelectMaterial("Aluminium"));
    EXPECT_EQ(holder.m_strMaterialName, "Aluminium");
    EXPECT_EQ(holder.m_intSelected, 2);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC3, 4.14388);
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedKC, 0.078982);
    // A successful choice also reaches the profile, without a SaveSettings call from the test.
    EXPECT_EQ(services::SettingsProfile::current().raw_text("DialogMaterials", "m_strMaterialName"), "Aluminium");
    // An unknown name and an empty one are both refused, and the earlier choice stays as it was.
    EXPECT_FALSE(holder.SelectMaterial("Unobtainium"));
    EXPECT_FALSE(holder.SelectMaterial(""));
    EXPECT_EQ(holder.m_strMaterialName, "Aluminium");
    EXPECT_TRUE(holder.HasMaterial("Stainless Steel"));
    // Names are compared whole: Steel is not found, although Mild Steel and Stainless Steel end
    // with it.
    EXPECT_FALSE(holder.HasMaterial("Steel"));
}

TEST_F(MaterialsHolder, ARefusedLibraryLeavesThePreviousInForce)
{
    write_bytes(user_file("materials_metric.txt"), shipped("materials_metric.txt"));
    ASSERT_TRUE(holder.ReloadLibrary());
    const std::string good = shipped("materials_metric.txt");
    // Half a file no longer parses, so the reload fails and reports the line, while the three
    // materials read before remain available to SelectMaterial.
    write_bytes(user_file("materials_metric.txt"), good.substr(0, good.size() / 2));
    compensation::FileError error;
    EXPECT_FALSE(holder.ReloadLibrary(&error));
    EXPECT_GT(error.line, 0u);
    EXPECT_EQ(holder.Library().size(), 3u);
    EXPECT_TRUE(holder.SelectMaterial("Stainless Steel"));
    EXPECT_DOUBLE_EQ(holder.m_dblSelectedRC1, 0.739066);
}

TEST_F(MaterialsHolder, DefaultLibraryIsWrittenOnlyWhenNoneExists)
{
    ASSERT_TRUE(holder.CreateDefaultLibrary());
    EXPECT_EQ(read_bytes(user_file("materials_metric.txt")), shipped("materials_metric.txt"));
    // An empty file still counts as an existing library, so the second call succeeds and leaves it
    // at zero bytes.
    write_bytes(user_file("materials_metric.txt"), "");
    ASSERT_TRUE(holder.CreateDefaultLibrary());
    EXPECT_EQ(read_bytes(user_file("materials_metric.txt")), "");
}

TEST_F(MaterialsHolder, ServicesAnswerTheOptionsThroughTheHolder)
{
    // Removes the fixture's instance so that the start-up call has to provide one. The holder
    // reference is not used after this.
    CMaterialsHolder::Destroy();
    write_bytes(user_file("t.kkf"), "  30  90\r\n1  0.5  0.7\r\n3  0.6  0.9\r\n;\r\n");
    compensation::start_up_compensation();
    ASSERT_NE(CMaterialsHolder::Instance(), nullptr);
    const auto material = options::current_material();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "Mild Steel");
    EXPECT_DOUBLE_EQ(material->k_coefficient, -0.082078);
    const std::string table = user_file("t.kkf").string();
    EXPECT_EQ(options::k_factor_file_readable(table), options::ServiceAnswer::yes);
    EXPECT_EQ(options::k_factor_file_readable(user_file("none.kkf").string()), options::ServiceAnswer::no);
    // Interpolates in both directions. 60 degrees lies halfway between 30 and 90, giving 0.6 for
    // ratio 1 and 0.75 for ratio 3; ratio 2 lies halfway between those, giving 0.675.
    EXPECT_NEAR(*options::k_factor_from_table(table, std::numbers::pi / 3, 2.0), 0.675, 1e-12);
    // A changed file is read again.
    write_bytes(user_file("t.kkf"), "  30  90\r\n1  0.4  0.4\r\n;\r\n");
    EXPECT_NEAR(*options::k_factor_from_table(table, std::numbers::pi / 3, 2.0), 0.4, 1e-12);
    compensation::shut_down_compensation();
    EXPECT_FALSE(options::current_material());
    // After shutdown the answer is not_available, which is distinct from the no given for a file
    // that can't be read.
    EXPECT_EQ(options::k_factor_file_readable(table), options::ServiceAnswer::not_available);
    // Puts an instance back, so the fixture's destructor has one to destroy.
    CMaterialsHolder::Create();
}

}  // namespace

namespace {

class MaterialsUnitSwitch : public CompensationTest {};

TEST_F(MaterialsUnitSwitch, TheSwitchResetsTheCurrentMaterialToTheNewUnits)
{
    compensation::start_up_compensation();
    services::save_dialog_position("Materials", {10, 20});
    // The units change before the reset, because the reset picks its defaults by the units it
    // finds.
    use_inches();
    options::reset_resettable_dialogs();
    const auto* holder = compensation::CMaterialsHolder::Instance();
    EXPECT_EQ(holder->GetMaterialName(), "Mild Steel");
    EXPECT_DOUBLE_EQ(holder->m_dblSelectedRC1, 0.67030662);
    EXPECT_EQ(services::SettingsProfile::current().raw_text("DialogMaterials", "m_dblSelectedKC"),
              "-0.0816618300000000");
    // The reset also drops the stored window position, not just the material values.
    EXPECT_FALSE(services::load_dialog_position("Materials").stored());
    compensation::shut_down_compensation();
}

}  // namespace
