/*
 * Checks where a newly created part and a newly created model root get their starting values. Both
 * tests create the objects through the api functions and read the values back with the getters.
 * The first needs an empty options holder and expects built-in defaults; the second loads options,
 * gives them distinctive values before creating anything, and expects those instead. The holder is
 * shared between tests, so whoever creates it must also destroy it.
 */
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

namespace {

// New parts and model roots take their defaults from the loaded options, and
// from the options' own defaults while none are loaded.

TEST(ModelOptionDefaults, WithoutLoadedOptionsTheOptionDefaultsServe)
{
    ASSERT_FALSE(COptionsHolder::HasGeneral());
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.0, 1.0, "").ok());
    EXPECT_EQ(part->get_ModelColor(), 16121855u);
    EXPECT_EQ(part->get_PatternColor(), 0u);
    EXPECT_EQ(part->get_PatternSpecularColor(), 16777215u);
    EXPECT_EQ(part->get_Transparency(), 75);
    EXPECT_EQ(part->get_TextureFileName(), "");
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    EXPECT_EQ(root->get_SnapTypes(), 0xffff);
}

TEST(ModelOptionDefaults, LoadedOptionsGiveTheNewPartsAndRootsValues)
{
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    general.m_colorModel = 123456;
    general.m_colorPattern = 42;
    general.m_colorPatternSpecular = 7;
    general.m_intTransparency = 30;
    general.m_strTextureModelFileName = "steel.bmp";
    // Differs from the 0xffff a root gets without loaded options, so a match below can have come
    // from these options alone.
    COptionsHolder::GetDesigner().m_intSnapPointsType = 0x0f0f;

    struct Case {
        int texture_on;
        std::string texture_file;
    };
    // The file name stays set in the options for both rows and the switch alone changes: with 0
    // the part's name is empty, with 1 it is "steel.bmp".
    for (const Case& c : {Case{0, ""}, Case{1, "steel.bmp"}}) {
        general.m_blnTextureModel = c.texture_on;
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.0, 1.0, "").ok());
        EXPECT_EQ(part->get_ModelColor(), 123456u);
        EXPECT_EQ(part->get_PatternColor(), 42u);
        EXPECT_EQ(part->get_PatternSpecularColor(), 7u);
        EXPECT_EQ(part->get_Transparency(), 30);
        EXPECT_EQ(part->get_TextureFileName(), c.texture_file) << "texture on: " << c.texture_on;
    }
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    EXPECT_EQ(root->get_SnapTypes(), 0x0f0f);
    COptionsHolder::Destroy();
}

}  // namespace
