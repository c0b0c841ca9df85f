/*
 * Checks how the option pages make and refresh their visual objects, and how the camera extent is
 * found. Without a visualization layer, or with one that fails, loading must still finish and the
 * getters return null. With the recording factory in place, UpdateMaterials makes missing objects
 * and changes existing ones in place, so a pointer taken once shows later updates. The camera test
 * goes from no source, to a source without a view, to real values.
 */
#include <cmath>

#include "options_test_support.h"

namespace {

TEST_F(OptionsTest, WithoutAVisualizationLayerTheGroupsGoOnWithoutObjects)
{
    // The failure list is shared state; clearing it means that what is found at the end was
    // reported after this point.
    options::clear_visual_object_failures();
    COptionsHolder::LoadAll(false);
    EXPECT_EQ(COptionsHolder::GetGeneral().GetModelMaterial(), nullptr);
    EXPECT_EQ(COptionsHolder::GetDesigner().GetGridMaterial(), nullptr);
    EXPECT_EQ(COptionsHolder::GetUnfolder().GetDirPlusMaterial(), nullptr);
    EXPECT_FALSE(options::visual_object_failures().empty());
}

TEST_F(OptionsTest, AFailingMaterialDoesNotStopTheLoad)
{
    ScopedVisualFactory visuals;
    visuals.factory.fail_materials = true;
    profile().set_int("OptionsGeneral", "m_intTransparency", 40);
    COptionsHolder::LoadAll(false);
    EXPECT_EQ(COptionsHolder::GetGeneral().m_intTransparency, 40);
    EXPECT_EQ(COptionsHolder::GetGeneral().GetModelMaterial(), nullptr);
    // Styles do not come from create_material, so the failure there must not keep this one from
    // being made.
    EXPECT_NE(COptionsHolder::GetGeneral().GetReferenceDimensionStyle(), nullptr);

    visuals.factory.fail_materials = false;  // made once the layer can
    COptionsHolder::GetGeneral().UpdateMaterials();
    EXPECT_NE(COptionsHolder::GetGeneral().GetModelMaterial(), nullptr);
}

TEST_F(OptionsTest, ModelMaterialFollowsTextureTransparencyAndShadeMode)
{
    ScopedVisualFactory visuals;
    auto& general = COptionsHolder::GetGeneral();
    general.LoadSettings(true);
    // The cast is unchecked and relies on the recording factory having made the object. The page
    // still owns it, so the pointer is good while the page keeps it.
    auto* model = static_cast<RecordedMaterial*>(general.GetModelMaterial());
    ASSERT_NE(model, nullptr);
    EXPECT_DOUBLE_EQ(model->opacity, 0.75);
    EXPECT_NEAR(model->base.blue, 245 / 255.0, 1e-12);

    general.m_blnTextureModel = 1;  // a texture flag without a file draws the colour
    general.UpdateMaterials();
    EXPECT_EQ(model->texture, nullptr);
    general.m_strTextureModelFileName = "steel.bmp";
    general.UpdateMaterials();
    ASSERT_NE(model->texture, nullptr);
    EXPECT_EQ(std::static_pointer_cast<RecordedTexture>(model->texture)->file, "steel.bmp");
    // With a texture in place the base colour turns white, in place of the page's own colour.
    EXPECT_EQ(model->base, options::rgb(1, 1, 1));

    // These two go straight into the profile and no load follows, so UpdateMaterials itself has to
    // read them. Together they make the model opaque, 1.0 instead of 0.75.
    profile().set_int("OptionsView", "m_intShadeType", 0);
    profile().set_int("OptionsView", "m_blnRunShadedModeAsTransparencyMode", 1);
    general.UpdateMaterials();
    EXPECT_DOUBLE_EQ(model->opacity, 1.0);

    // The reference dimension line has its own colour and stays opaque whatever the model's
    // transparency.
    auto line = std::static_pointer_cast<RecordedMaterial>(general.GetReferenceDimensionLineMaterial());
    EXPECT_NEAR(line->base.red, 223 / 255.0, 1e-12);
    EXPECT_EQ(line->sides, 2);
    EXPECT_DOUBLE_EQ(line->opacity, 1.0);
}

TEST_F(OptionsTest, DesignerMaterialsFollowTheirColours)
{
    ScopedVisualFactory visuals;
    auto& designer = COptionsHolder::GetDesigner();
    designer.LoadSettings(true);
    auto grid = std::static_pointer_cast<RecordedMaterial>(designer.GetGridMaterial());
    ASSERT_NE(grid, nullptr);
    EXPECT_DOUBLE_EQ(grid->base.red, 0.3);
    designer.m_rgbGrid = options::rgb(0.1, 0.2, 0.3);
    designer.UpdateMaterials();
    EXPECT_EQ(grid->base, options::rgb(0.1, 0.2, 0.3));  // the same object, updated
    EXPECT_EQ(std::static_pointer_cast<RecordedMaterial>(designer.GetDimensionTextMaterial())->base,
              options::rgb(0, 1, 0));
    EXPECT_NE(grid->tag, nullptr);
}

struct FixedCamera : options::ActiveCameraSource {
    // Empty stands for a source that has no active view.
    std::optional<options::CameraFields> fields;
    std::optional<options::CameraFields> active_camera() override { return fields; }
};

TEST_F(OptionsTest, CameraExtentHasAStatedDefaultWithoutAView)
{
    // Starts at -1 so that a call that fails to write the eye distance shows up.
    double eye = -1;
    EXPECT_DOUBLE_EQ(get_active_camera_extent(eye), options::default_camera_extent_mm);
    EXPECT_DOUBLE_EQ(eye, options::default_camera_extent_mm);
    COptionsHolder::GetGeneral().m_intUnitsType = options::units_inches;
    EXPECT_DOUBLE_EQ(get_active_camera_extent(eye), options::default_camera_extent_in);

    FixedCamera camera;
    NeighbourSlot<options::ActiveCameraSource>::install(&camera);
    EXPECT_DOUBLE_EQ(get_active_camera_extent(eye), options::default_camera_extent_in);  // no active view
    camera.fields = options::CameraFields{300.0, 400.0, 950.0};
    // The extent is the diagonal of the first two fields: the root of 300² + 400² is 500. The
    // third field is passed out as the eye distance. Neither is converted, although the units are
    // inches here.
    EXPECT_DOUBLE_EQ(get_active_camera_extent(eye), 500.0);
    EXPECT_DOUBLE_EQ(eye, 950.0);
    // The slot holds the address of the local camera, so it is emptied before the camera goes.
    NeighbourSlot<options::ActiveCameraSource>::install(nullptr);
}

}  // namespace
