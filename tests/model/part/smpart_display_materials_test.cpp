// A part drawn with the General options' materials or with its own, made
// from its colours, texture and transparency.

#include "model/part/smpart.h"
#include "options/neighbour_services.h"
#include "options/options_general.h"
#include "../../options/options_test_support.h"

#include <gtest/gtest.h>

namespace {

struct counting_repaints : options::ActiveDocumentService {
    int repaints = 0;
    bool repaint_active_view() override
    {
        ++repaints;
        return true;
    }
};

class PartMaterials : public OptionsTest {
protected:
    PartMaterials() { COptionsHolder::GetGeneral().UpdateMaterials(); }
    ScopedVisualFactory visuals_;
    counting_repaints views_;
    ScopedNeighbour<options::ActiveDocumentService> installed_views_{&views_};
};

void expect_colour(const options::RgbColor& c, double r, double g, double b)
{
    EXPECT_NEAR(c.red, r, 1e-12);
    EXPECT_NEAR(c.green, g, 1e-12);
    EXPECT_NEAR(c.blue, b, 1e-12);
}

TEST_F(PartMaterials, TheDefaultMaterialsAreTheOptions)
{
    smpart part(nullptr, 2.0, 1.0, "P");
    ASSERT_TRUE(part.get_UseDefaultMaterials());
    const COptionsGeneral& general = COptionsHolder::GetGeneral();
    ASSERT_NE(general.GetModelMaterial(), nullptr);
    EXPECT_EQ(part.get_ModelMaterial(), general.GetModelMaterial());
    EXPECT_EQ(part.get_PatternMaterial(), general.GetPatternMaterial());
    // A colour of a part that uses the defaults changes no material.
    const std::size_t made = visuals_.factory.materials.size();
    part.set_ModelColor(0x0000FF);
    EXPECT_EQ(visuals_.factory.materials.size(), made);
    EXPECT_EQ(views_.repaints, 0);
}

TEST_F(PartMaterials, OwnMaterialsFollowThePartsColoursTextureAndTransparency)
{
    smpart part(nullptr, 2.0, 1.0, "P");
    part.set_ModelColor(0x0080FF);  // red in the low byte
    part.set_PatternColor(0x00FF00);
    part.set_PatternSpecularColor(0xFFFFFF);
    part.set_Transparency(40);
    part.set_UseDefaultMaterials(false);
    EXPECT_EQ(views_.repaints, 1);

    auto* model = dynamic_cast<RecordedMaterial*>(part.get_ModelMaterial());
    auto* pattern = dynamic_cast<RecordedMaterial*>(part.get_PatternMaterial());
    ASSERT_NE(model, nullptr);
    ASSERT_NE(pattern, nullptr);
    EXPECT_NE(static_cast<options::MaterialProps*>(model), COptionsHolder::GetGeneral().GetModelMaterial());
    expect_colour(model->base, 1.0, 128 / 255.0, 0.0);
    EXPECT_NEAR(model->opacity, 0.4, 1e-12);
    EXPECT_EQ(model->sides, COptionsHolder::GetGeneral().GetNumberOfSides());
    EXPECT_EQ(model->texture, nullptr);
    expect_colour(pattern->base, 0.0, 1.0, 0.0);
    expect_colour(pattern->specular, 1.0, 1.0, 1.0);

    // The same objects change with the settings; a texture makes the
    // colour white.
    part.set_ModelColor(0x000080);
    expect_colour(model->base, 128 / 255.0, 0.0, 0.0);
    part.set_TextureFileName("steel.bmp");
    EXPECT_EQ(part.get_ModelMaterial(), model);
    auto* texture = dynamic_cast<RecordedTexture*>(model->texture.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->file, "steel.bmp");
    expect_colour(model->base, 1.0, 1.0, 1.0);
    EXPECT_EQ(views_.repaints, 3);

    part.set_UseDefaultMaterials(true);
    EXPECT_EQ(part.get_ModelMaterial(), COptionsHolder::GetGeneral().GetModelMaterial());
}

// In shaded mode drawn as transparency mode the part is opaque.
TEST_F(PartMaterials, ShadedAsTransparencyDrawsThePartOpaque)
{
    profile().set_int("OptionsView", "m_intShadeType", 0);
    profile().set_int("OptionsView", "m_blnRunShadedModeAsTransparencyMode", 1);
    smpart part(nullptr, 2.0, 1.0, "P");
    part.set_Transparency(40);
    part.set_UseDefaultMaterials(false);
    auto* model = dynamic_cast<RecordedMaterial*>(part.get_ModelMaterial());
    ASSERT_NE(model, nullptr);
    EXPECT_NEAR(model->opacity, 1.0, 1e-12);
}

// Own materials that could not be made when the setting changed (no
// visualization yet, as while a file is read) are made when first asked.
TEST_F(PartMaterials, OwnMaterialsAreMadeWhenFirstAskedFor)
{
    smpart part(nullptr, 2.0, 1.0, "P");
    part.set_ModelColor(0x0000FF);
    NeighbourSlot<options::VisualObjectFactory>::install(nullptr);
    part.set_UseDefaultMaterials(false);
    EXPECT_EQ(part.get_ModelMaterial(), nullptr) << "nothing can make it";
    NeighbourSlot<options::VisualObjectFactory>::install(&visuals_.factory);
    auto* model = dynamic_cast<RecordedMaterial*>(part.get_ModelMaterial());
    ASSERT_NE(model, nullptr);
    expect_colour(model->base, 1.0, 0.0, 0.0);
}

}  // namespace
