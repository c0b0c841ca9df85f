// The gradient background drawn by OpenGL: it fills the view with its corner
// colours, and a body drawn after it hides it.

#include <gtest/gtest.h>

#include <memory>

#include "display/gradient_background.h"
#include "display/register_display_classes.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"

namespace {
struct rgb8 {
    int r, g, b;
};
// The pixel is packed as 0xAARRGGBB: red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7,
// and the alpha byte is ignored. Each channel may be off by 3, and the given place is added to the
// failure text.
void expect_colour(std::uint32_t argb, rgb8 want, const char* where)
{
    EXPECT_NEAR(static_cast<int>((argb >> 16) & 0xff), want.r, 3) << where;
    EXPECT_NEAR(static_cast<int>((argb >> 8) & 0xff), want.g, 3) << where;
    EXPECT_NEAR(static_cast<int>(argb & 0xff), want.b, 3) << where;
}

TEST(GradientGl, FillsTheViewAndABodyDrawnAfterItHidesIt)
{
    ensure_test_application();
    std::string why;
    vm_offscreen_renderer renderer;
    // A machine without OpenGL skips the test instead of failing it, and the reason ends up in the
    // skip message.
    if (!renderer.ready(&why))
        GTEST_SKIP() << "no OpenGL here: " << why;
    register_display_object_classes();
    auto view = vm_make<vm_view>();
    view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    // A field of 40 by 40 on 200 by 200 pixels makes 5 pixels a unit, so the plate covers about
    // pixels 75 to 125 and leaves the edges to the gradient.
    view->camera().set_Field(40, 40);
    auto gradient = vm_create_instance<IQVLGradientBackground>(CLSID_qvl_gradient_background);
    // Red at the top, blue at the bottom.
    gradient->SetColors(0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000);
    view->get_DisplayObjectFilter()->AddDisplayObject(gradient.query<IVMDisplayObject>().get());

    // A white plate of 10 by 10 in the middle, facing the camera.
    static char keys[4];
    // The entity pointers are only addresses in a static array that tell the body and its face
    // apart. Nothing may read through them.
    ENTITY* body = reinterpret_cast<ENTITY*>(keys);
    vm_mesh mesh;
    mesh.add_planar_polygon(reinterpret_cast<ENTITY*>(keys + 1), {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
    auto plate = vm_create_entity_display_object(body, mesh);
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({1, 1, 1});
    material->set_Specular(0);
    plate->PushMaterialProps(material.get());
    view->host().AddDisplayObject(plate.get());

    vm_image image;
    ASSERT_TRUE(renderer.render(*view, 200, 200, image, &why)) << why;
    // The middle of row 2 lies 2.5 / 200 of the way down, so a linear blend takes about 3 off the
    // red 255, which the tolerance still covers.
    expect_colour(image.pixel(5, 2), {255, 0, 0}, "top edge");
    expect_colour(image.pixel(5, 197), {0, 0, 255}, "bottom edge");
    expect_colour(image.pixel(100, 100), {255, 255, 255}, "the plate in front of the background");
    // The key is no real entity whose deletion could report it, so the test itself tells the
    // registry that the body is gone.
    vm_entity_lost(body);
}
}  // namespace
