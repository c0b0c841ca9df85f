// The camera moves of a view: presets, animated turns, Zoom Extents and the
// wheel, on the visualization manager's camera without a window.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vm/camera/camera.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "shell/view/view_camera.h"

namespace {

using namespace shell;

void expect_near(const vm_vec3& a, const vm_vec3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(PresetViews, TheTableOfDirectionsCommandsAndKeys)
{
    struct Row {
        int number, command, key;
        const char* text;
        vm_vec3 direction, up;
    };
    const Row rows[] = {
        {1, 32773, 5, "Top", {0, 0, 100}, {0, 1, 0}},
        {2, 32772, 6, "Right", {100, 0, 0}, {0, 0, 1}},
        {3, 32833, 0, "Bottom", {0, 0, -100}, {0, 1, 0}},
        {4, 32771, 4, "Left", {-100, 0, 0}, {0, 0, 1}},
        {5, 32798, 2, "Front", {0, -100, 0}, {0, 0, 1}},
        {6, 32799, 8, "Back", {0, 100, 0}, {0, 0, 1}},
        {7, 32774, 1, "ISO Left", {-100, -100, 100}, {1, 1, 1}},
        {8, 32775, 3, "ISO Right", {100, -100, 100}, {-1, 1, 1}},
        {9, 32776, 7, "ISO Left Back", {-100, 100, 100}, {1, -1, 1}},
        {10, 32777, 9, "ISO Right Back", {100, 100, 100}, {-1, -1, 1}},
    };
    ASSERT_EQ(preset_views().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const PresetView* by_number = preset_of_number(row.number);
        ASSERT_NE(by_number, nullptr);
        EXPECT_EQ(by_number, preset_of_command(row.command));
        if (row.key != 0) {
            EXPECT_EQ(by_number, preset_of_numpad_key(row.key));
        }
        EXPECT_STREQ(by_number->text, row.text);
        EXPECT_EQ(by_number->direction, row.direction);
        EXPECT_EQ(by_number->up, row.up);

        // The camera ends looking from that direction at its old distance.
        auto camera = vm_make<vm_camera>();
        camera->set_PositionTargetUp({10, -30, 40}, {10, 20, 0}, {0, 0, 1});
        const double distance = camera->get_Distance();
        set_view_direction(*camera, row.direction, row.up, 7, {});
        vm_vec3 direction, up;
        get_view_direction(*camera, direction, up);
        expect_near(direction, normalized(row.direction));
        expect_near(normalized(up), normalized(row.up), 1e-9);
        EXPECT_NEAR(camera->get_Distance(), distance, 1e-9);
        expect_near(camera->get_Target(), {10, 20, 0});
    }
    EXPECT_EQ(preset_of_numpad_key(0), nullptr);
}

TEST(CameraSteps, TheViewSpeedGivesOneToTwoHundredSteps)
{
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {10, 10}, {199, 199}, {200, 200}, {250, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(animation_steps(c[0]), c[1]) << c[0];

    // A turn redraws after each step and once more.
    auto camera = vm_make<vm_camera>();
    camera->set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    int redraws = 0;
    set_view_direction(*camera, {100, 0, 0}, {0, 0, 1}, animation_steps(250), [&] { ++redraws; });
    EXPECT_EQ(redraws, 201);
}

TEST(CameraTurn, AHalfTurnTurnsAboutTheNewUpVector)
{
    // From the top to the bottom: the eye's turn has no axis of its own, so
    // it turns about the new up vector (y) through the x axis, keeping its
    // distance on the way.
    auto camera = vm_make<vm_camera>();
    camera->set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    std::vector<vm_vec3> eyes;
    set_view_direction(*camera, {0, 0, -100}, {0, 1, 0}, 2, [&] { eyes.push_back(camera->get_Position()); });
    ASSERT_EQ(eyes.size(), 3u);
    expect_near(eyes[0], {100, 0, 0}, 1e-9);
    expect_near(eyes[1], {0, 0, -100}, 1e-9);

    // The up vector turned by a half turn turns about the new up vector too,
    // which leaves it where it was: the axis is the new up.
    camera->set_PositionTargetUp({100, 0, 0}, {0, 0, 0}, {0, 0, 1});
    set_view_direction(*camera, {100, 0, 0}, {0, 0, -1}, 4, {});
    expect_near(camera->get_UpVector(), {0, 0, 1}, 1e-9);
    expect_near(camera->get_Position(), {100, 0, 0}, 1e-9);
}

TEST(CameraWheel, OneNotchZoomsByOnePointOneEightSevenFiveOrZeroPointEightOneTwoFive)
{
    const double cases[][2] = {{120, 1.1875}, {-120, 0.8125}, {240, 1.375}, {0, 1.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(wheel_zoom_factor(static_cast<int>(c[0])), c[1]);
    // A notch forward and one back do not return to the same zoom.
    EXPECT_NE(wheel_zoom_factor(120) * wheel_zoom_factor(-120), 1.0);
    EXPECT_DOUBLE_EQ(wheel_zoom_factor(120) * wheel_zoom_factor(-120), 0.96484375);
}

// A view holding one box-shaped object of the given size at the origin.
InterfacePtr<vm_view> view_with_box(double size)
{
    auto view = vm_make<vm_view>();
    view->set_Size(400, 400);
    vm_start_up();
    BODY* block = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(size, size, size), block).ok());
    auto object = vm_create_entity_display_object(block);
    EXPECT_TRUE(object);
    view->host().AddDisplayObject(object.get());
    return view;
}

TEST(ZoomExtents, FitsWithAMarginInStepsAtAngleFifty)
{
    // A cube of 10 seen from the front fills a field of 10 x 10; the margin
    // makes it 10 / 0.9, reached in equal steps from the field before.
    auto view = view_with_box(10);
    vm_camera& camera = view->camera();
    camera.set_PositionTargetUp({0, -50, 0}, {0, 0, 0}, {0, 0, 1});
    camera.set_Field(500, 400);
    camera.set_ViewAngle(1500);

    std::vector<double> widths;
    zoom_extents(*view, 4, [&] {
        widths.push_back(camera.get_FieldWidth());
        EXPECT_EQ(camera.get_ViewAngle(), 50.0);
    });
    const double w1 = 10 / 0.9;
    const double expected[] = {500 + (w1 - 500) * 0.25, 500 + (w1 - 500) * 0.5, 500 + (w1 - 500) * 0.75, w1};
    ASSERT_EQ(widths.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(widths[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(camera.get_FieldHeight(), 10 / 0.9, 1e-9);
    expect_near(camera.get_Target(), {5, 5, 5}, 1e-9);
    EXPECT_EQ(camera.get_ViewAngle(), 50.0);

    // From the ISO direction the cube's outline is a hexagon 10·√2 wide and
    // 2·10·√(2/3) high.
    camera.set_PositionTargetUp({-50, -50, 50}, {0, 0, 0}, {0, 0, 1});
    zoom_extents(*view, 1, {});
    EXPECT_NEAR(camera.get_FieldWidth(), 10 * std::sqrt(2.0) / 0.9, 1e-9);
    EXPECT_NEAR(camera.get_FieldHeight(), 2 * 10 * std::sqrt(2.0 / 3.0) / 0.9, 1e-9);

    // In perspective the near face, 5 in front of the target, is what must fit.
    camera.set_PositionTargetUp({0, -50, 0}, {0, 0, 0}, {0, 0, 1});
    camera.set_Perspective(true);
    zoom_extents(*view, 1, {});
    const double d = camera.get_Distance();
    EXPECT_NEAR(camera.get_FieldWidth(), 10 * d / (d - 5) / 0.9, 1e-9);
}

TEST(ZoomExtents, TheDistanceStaysAtMostOneHundredThousand)
{
    auto view = view_with_box(1e7);
    view->camera().set_PositionTargetUp({0, -50, 0}, {0, 0, 0}, {0, 0, 1});
    view->FitToAll();
    ASSERT_GT(view->camera().get_Distance(), 100000.0);
    zoom_extents(*view, 1, {});
    EXPECT_NEAR(view->camera().get_Distance(), 100000.0, 1e-6);

    // A small model keeps the fitted distance.
    auto small = view_with_box(10);
    small->camera().set_PositionTargetUp({0, -50, 0}, {0, 0, 0}, {0, 0, 1});
    zoom_extents(*small, 1, {});
    EXPECT_LT(small->camera().get_Distance(), 100000.0);
}

TEST(CameraRefresh, AViewAngleOfAThousandOrMoreIsCut)
{
    const double cases[][2] = {{50, 50}, {999.5, 999.5}, {1000, 1000}, {2500, 1000}};
    for (const auto& c : cases) {
        auto camera = vm_make<vm_camera>();
        camera->set_ViewAngle(c[0]);
        int redraws = 0;
        refresh_camera(*camera, [&] { ++redraws; });
        EXPECT_EQ(camera->get_ViewAngle(), c[1]);
        EXPECT_EQ(redraws, 1);
    }
    auto camera = vm_make<vm_camera>();
    camera->set_ViewAngle(700);
    set_perspective(*camera, true, {});
    EXPECT_TRUE(camera->get_Perspective());
    EXPECT_EQ(camera->get_ViewAngle(), 50.0);
}

}  // namespace
