#include <gtest/gtest.h>

#include <memory>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/props/props.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"

namespace {
struct rgb8 {
    int r, g, b;
};
rgb8 channels(std::uint32_t argb)
{
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
}
void expect_colour(std::uint32_t argb, rgb8 want, const std::string& where)
{
    const rgb8 got = channels(argb);
    EXPECT_NEAR(got.r, want.r, 2) << where;
    EXPECT_NEAR(got.g, want.g, 2) << where;
    EXPECT_NEAR(got.b, want.b, 2) << where;
}
}  // namespace

// A kernel cylinder of radius 10 from z = 0 to 20, drawn in a 200 x 200
// picture of a 40 x 40 field (5 pixels per model unit), seen along its axis
// and from the side. Where a face looks straight at the viewer it shows its
// base colour; outside the outline the background shows.
TEST(OffscreenKernelBody, CylinderShowsWhereItProjectsAndBackgroundElsewhere)
{
    ensure_test_application();
    vm_start_up();
    std::string why;
    vm_offscreen_renderer renderer;
    if (!renderer.ready(&why))
        GTEST_SKIP() << "no OpenGL here: " << why;

    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 20}, 10, 10, 10, nullptr, cylinder).ok());
    auto object = vm_create_entity_display_object(cylinder, &why);
    ASSERT_TRUE(object) << why;
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({1.0, 0.5, 0.0});
    material->set_Specular(0);
    object->PushMaterialProps(material.get());
    auto view = vm_make<vm_view>();
    view->RenderingSettings().background = {0.0, 0.0, 1.0};
    view->RenderingSettings().edges = false;
    view->host().AddDisplayObject(object.get());

    const rgb8 body{255, 128, 0}, background{0, 0, 255};
    struct sight {
        const char* name;
        vm_vec3 eye, target, up;
        std::vector<std::pair<int, int>> on_body, off_body;  // pixels (x, y)
    };
    const sight sights[] = {
        // The top disc: a circle of 50 pixels about the centre.
        {"along the axis",
         {0, 0, 100},
         {0, 0, 10},
         {0, 1, 0},
         {{100, 100}, {130, 100}, {100, 65}, {75, 125}},
         {{100, 160}, {160, 100}, {140, 140}, {5, 5}}},
        // The side: a 100 x 100 pixel square; its middle column faces the viewer.
        {"from the side",
         {0, -100, 10},
         {0, 0, 10},
         {0, 0, 1},
         {{100, 100}, {100, 60}, {100, 140}},
         {{100, 40}, {100, 160}, {40, 100}, {160, 100}}},
    };
    for (const auto& s : sights) {
        view->camera().set_PositionTargetUp(s.eye, s.target, s.up);
        view->camera().set_Field(40, 40);
        vm_image image;
        ASSERT_TRUE(renderer.render(*view, 200, 200, image, &why)) << why;
        for (const auto& [x, y] : s.on_body)
            expect_colour(image.pixel(x, y), body,
                          std::string(s.name) + " on the body at " + std::to_string(x) + "," + std::to_string(y));
        for (const auto& [x, y] : s.off_body)
            expect_colour(image.pixel(x, y), background,
                          std::string(s.name) + " off the body at " + std::to_string(x) + "," + std::to_string(y));
    }

    ASSERT_TRUE(api_del_entity(cylinder).ok());
    vm_image image;
    ASSERT_TRUE(renderer.render(*view, 200, 200, image, &why)) << why;
    expect_colour(image.pixel(100, 100), background, "after the body was deleted");
}
