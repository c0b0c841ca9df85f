// The gradient background in the recorder: one quad of four corner colours.

#include "display/gradient_background.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

TEST(Gradient, DefaultCornersRunFromDarkBlueToBlueAndOliveToOrange)
{
    auto gradient = create<IQVLGradientBackground>(CLSID_qvl_gradient_background);
    const auto p = draw(gradient.query<IVMDisplayObject>().get(), nullptr);
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].kind, vm_primitive_kind::background_quad);
    ASSERT_EQ(p[0].colors.size(), 4u);
    // Top left, top right, bottom right, bottom left.
    EXPECT_EQ(p[0].colors[0], (rgb_color{0, 64 / 255.0, 128 / 255.0}));
    EXPECT_EQ(p[0].colors[1], (rgb_color{0, 0, 1}));
    EXPECT_EQ(p[0].colors[2], (rgb_color{187 / 255.0, 51 / 255.0, 0}));
    EXPECT_EQ(p[0].colors[3], (rgb_color{102 / 255.0, 102 / 255.0, 0}));
    // It covers the whole view whatever the camera.
    EXPECT_EQ(p[0].points[2], (vm_vec3{800, 600, 0}));
}

TEST(Gradient, SetColorsTakesSystemColours)
{
    auto gradient = create<IQVLGradientBackground>(CLSID_qvl_gradient_background);
    gradient->SetColors(0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF);
    const auto p = draw(gradient.query<IVMDisplayObject>().get(), nullptr);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].colors[0], (rgb_color{1, 0, 0}));
    EXPECT_EQ(p[0].colors[1], (rgb_color{0, 1, 0}));
    EXPECT_EQ(p[0].colors[3], (rgb_color{0, 0, 1}));
    EXPECT_EQ(p[0].colors[2], (rgb_color{1, 1, 1}));
}

}  // namespace
