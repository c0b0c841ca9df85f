// Shaded mode through the transparency pack and fitting the camera to a box,
// on a model window offscreen.

#include <gtest/gtest.h>

#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/view/view.h"
#include "options/options_holder.h"
#include "shell/view/reference_dimension_views_of_document.h"
#include "shell/view/view_highlight.h"
#include "view_window_fixture.h"

    namespace
{
    using ShadingWindowTest = shell_view_test::WindowTest;

    std::string current_pack_of(CPlakenorView & view)
    {
        return view.vis_view().get_FilterPackManager()->get_CurrentPack()->name();
    }

    int stored_switch()
    {
        return services::SettingsProfile::current().get_int("OptionsView", "m_blnRunShadedModeAsTransparencyMode", -1);
    }

    TEST_F(ShadingWindowTest, ShadedModeBorrowsTheTransparencyPackWhileTheSwitchIsOn)
    {
        ASSERT_TRUE(view->on_command(ids::ID_SHADED));
        EXPECT_EQ(stored_switch(), 0);  // a new window starts with the switch off
        EXPECT_EQ(current_pack_of(*view), vm_pack_basic);

        view->SetShadedAsTransparency(true);
        EXPECT_TRUE(view->GetShadedAsTransparency());
        EXPECT_EQ(stored_switch(), 1);
        EXPECT_EQ(current_pack_of(*view), vm_pack_transparency);
        EXPECT_EQ(view->GetShadeType(), 0);  // still the shaded mode

        view->SetShadedAsTransparency(false);
        EXPECT_EQ(stored_switch(), 0);
        EXPECT_EQ(current_pack_of(*view), vm_pack_basic);
    }

    // The reference dimension tool switches the windows of the model while it
    // is active, and they shade normally again when it ends.
    TEST_F(ShadingWindowTest, TheReferenceDimensionToolSwitchesTheWindowsToTransparentShading)
    {
        ASSERT_TRUE(view->on_command(ids::ID_SHADED));
        shell::ReferenceDimensionViewsOfDocument views([this] { return view.data(); });
        EXPECT_FALSE(views.shades_as_transparency_only());
        ASSERT_TRUE(views.set_shaded_as_transparency(true));
        EXPECT_TRUE(view->GetShadedAsTransparency());
        EXPECT_EQ(current_pack_of(*view), vm_pack_transparency);
        // Plain shading that borrows the pack: the candidates are lit opaque.
        EXPECT_TRUE(views.shades_as_transparency_only());
        ASSERT_TRUE(views.set_shaded_as_transparency(false));
        EXPECT_FALSE(view->GetShadedAsTransparency());
        EXPECT_EQ(current_pack_of(*view), vm_pack_basic);
    }

    // Whatever the user chose for each window, and the choice stored in the
    // profile, is what the windows have again when the tool ends.
    TEST_F(ShadingWindowTest, TheReferenceDimensionToolGivesBackTheWindowsOwnChoice)
    {
        ASSERT_TRUE(view->on_command(ids::ID_SHADED));
        shell::ReferenceDimensionViewsOfDocument views([this] { return view.data(); });
        for (const bool chosen : {true, false}) {
            view->SetShadedAsTransparency(chosen);
            ASSERT_TRUE(views.set_shaded_as_transparency(true));
            EXPECT_EQ(stored_switch(), 1);
            ASSERT_TRUE(views.set_shaded_as_transparency(false));
            EXPECT_EQ(view->GetShadedAsTransparency(), chosen) << chosen;
            EXPECT_EQ(stored_switch(), chosen ? 1 : 0) << chosen;
            EXPECT_EQ(current_pack_of(*view), chosen ? vm_pack_transparency : vm_pack_basic) << chosen;
        }
    }

    // The highlight is drawn as the model is: opaque (1.0) only while the
    // plain shaded mode borrows the transparency pack, else at the General
    // transparency; the shared material takes it at every highlight
    // (the window tests of the part's highlight check that).
    TEST_F(ShadingWindowTest, TheHighlightTakesTheModelsTransparencyOfTheShadedMode)
    {
        // The General options this window test reads, made for it when the
        // run has none yet.
        struct GeneralOptions {
            bool made = !COptionsHolder::HasGeneral();
            GeneralOptions()
            {
                if (made)
                    COptionsHolder::Create();
            }
            ~GeneralOptions()
            {
                if (made)
                    COptionsHolder::Destroy();
            }
        } options;
        const double general = COptionsHolder::GetGeneral().GetTransparency();
        ASSERT_NE(general, 1.0);
        EXPECT_DOUBLE_EQ(shell::highlight_transparency(nullptr), general);
        ASSERT_TRUE(view->on_command(ids::ID_SHADED));
        EXPECT_DOUBLE_EQ(shell::highlight_transparency(view), general);
        view->SetShadedAsTransparency(true);
        EXPECT_DOUBLE_EQ(shell::highlight_transparency(view), 1.0);
        ASSERT_TRUE(view->on_command(ids::ID_SHADED_AND_TRANSPARENCY));
        EXPECT_DOUBLE_EQ(shell::highlight_transparency(view), general);
    }

    TEST_F(ShadingWindowTest, APrintKeepsItsLookAndTheSwitchIsStillRemembered)
    {
        ASSERT_TRUE(view->on_command(ids::ID_SHADED));
        services::set_print_mode(4);
        view->SetShadedAsTransparency(true);
        services::set_print_mode(0);
        EXPECT_EQ(stored_switch(), 1);
        EXPECT_EQ(current_pack_of(*view), vm_pack_basic);
        // The next shade command after the print applies the stored switch.
        ASSERT_TRUE(view->on_command(ids::ID_SHADED));
        EXPECT_EQ(current_pack_of(*view), vm_pack_transparency);
    }

    TEST_F(ShadingWindowTest, TheCameraLooksAtTheMiddleOfTheBoxAndTakesItAllIn)
    {
        view->FitCameraToBox({10, 20, 0}, {-30, 80, 40});
        const vm_camera_state state = view->vis_view().camera().state();
        EXPECT_NEAR(state.target.x, -10.0, 1e-9);
        EXPECT_NEAR(state.target.y, 50.0, 1e-9);
        EXPECT_NEAR(state.target.z, 20.0, 1e-9);
        // The box's diagonal is sqrt(40² + 60² + 40²) = 82.46; the field holds it.
        EXPECT_GE(state.field_width, 82.46 - 1e-2);
        EXPECT_GE(state.field_height, 82.46 - 1e-2);
    }

}  // namespace
