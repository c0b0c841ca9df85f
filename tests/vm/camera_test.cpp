/*
 * Checks the camera's arithmetic against values worked out by hand, then the view's camera
 * animation. Most camera tests start from one fixed front view, so pixels and model units convert
 * by a simple factor. Points go to pixels and back, pixels become rays, and zooming, fitting and
 * the view matrix are checked from the resulting camera state. The last test drives a whole view
 * and counts its redraws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"

namespace {

// The eye stands 100 above the origin looking down -z, with x to the right and y up. With a field
// of 100 on a 200 pixel window, one unit in the target plane is 2 pixels.
InterfacePtr<vm_camera> front_camera(bool perspective)
{
    auto c = vm_make<vm_camera>();
    c->set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    c->set_Field(100, 100);
    c->set_Perspective(perspective);
    c->set_clip_range(1, 1000);
    return c;
}

void expect_near(const vm_vec3& a, const vm_vec3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Camera, ProjectsModelPointsToPixels)
{
    struct case_t {
        bool perspective;
        int width, height;
        vm_vec3 point;
        double x, y, depth;
    };
    // Pixel y runs downwards: y = 25 gives 100 - 25 * 2 = 50. Depth is measured from the eye, so z
    // = 10 gives 90.
    const case_t cases[] = {
        {false, 200, 200, {25, 0, 0}, 150, 100, 100},
        {false, 200, 200, {0, 25, 0}, 100, 50, 100},
        {false, 200, 200, {0, 0, 10}, 100, 100, 90},
        {false, 400, 200, {50, 0, 0}, 300, 100, 100},  // the field widens to the window's aspect
        {true, 200, 200, {25, 0, 0}, 150, 100, 100},   // the target plane looks as in parallel view
        {true, 200, 200, {25, 0, 50}, 200, 100, 50},   // half the distance: twice the size
    };
    for (const auto& c : cases) {
        auto cam = front_camera(c.perspective);
        const vm_view_point p = cam->project_to_view(c.point, c.width, c.height);
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.y, c.y, 1e-9);
        EXPECT_NEAR(p.depth, c.depth, 1e-9);
        // The same pixel and depth must lead back to the model point, in both projections.
        expect_near(cam->unproject(p.x, p.y, p.depth, c.width, c.height), c.point);
    }
}

TEST(Camera, PickRaysPassThroughThePixelsPoint)
{
    for (bool perspective : {false, true}) {
        auto cam = front_camera(perspective);
        // The pixel is 50 right of and 50 above the window's centre, which is 25 units each way in
        // the target plane.
        const vm_ray ray = cam->pick_ray(150, 50, 200, 200);
        // The ray meets the target plane z = 0 at (25, 25).
        const double t = -ray.origin.z / ray.direction.z;
        expect_near(ray.origin + ray.direction * t, {25, 25, 0});
        EXPECT_NEAR(length(ray.direction), 1, 1e-12);
    }
    auto ortho = front_camera(false);
    expect_near(ortho->pick_ray(150, 50, 200, 200).direction, {0, 0, -1});
}

TEST(Camera, ZoomScaleAndDistance)
{
    auto cam = front_camera(false);
    cam->Zoom(2);
    EXPECT_DOUBLE_EQ(cam->get_FieldWidth(), 50);
    // The factor divides the field: 100 / 2 = 50, then 50 / 0.5 = 100 again.
    cam->ScaleField(0.5);
    EXPECT_DOUBLE_EQ(cam->get_FieldHeight(), 100);
    // The two factors multiply to 0.96484375, not 1.
    cam->Zoom(1.1875);
    cam->Zoom(0.8125);
    EXPECT_NE(cam->get_FieldWidth(), 100) << "a notch forward and back is not the identity";
    // Zero, negative and NaN factors must leave the field exactly as it was.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        const double before = cam->get_FieldWidth();
        cam->Zoom(bad);
        cam->set_Field(bad, bad);
        EXPECT_EQ(cam->get_FieldWidth(), before);
    }
    // The eye moves along the line of sight while the target stays at the origin.
    cam->set_Distance(40);
    expect_near(cam->get_Position(), {0, 0, 40});
    EXPECT_DOUBLE_EQ(cam->get_Distance(), 40);
}

TEST(Camera, FitToBoxLooksAtTheCentreWithTheWholeBoxInTheField)
{
    auto cam = front_camera(true);
    cam->set_PositionTargetUp({10, -10, 10}, {0, 0, 0}, {0, 0, 1});
    vm_box box;
    box.extend({0, 0, 0});
    box.extend({10, 20, 2});
    cam->FitToBox(box);
    expect_near(cam->get_Target(), {5, 10, 1});
    const double radius = box.diagonal() / 2;
    // The box's diagonal is about 22.45, so the radius is 11.22 and the distance about 24.07.
    const double distance = radius / std::tan(25 * std::numbers::pi / 180);
    EXPECT_NEAR(cam->get_Distance(), distance, 1e-9);
    // The field is the silhouette of the box's sphere at the target's distance.
    EXPECT_NEAR(cam->get_FieldWidth(), 2 * radius * distance / std::sqrt(distance * distance - radius * radius), 1e-9);
    // Fitting keeps the viewing direction set before it and changes the distance along it.
    expect_near(normalized(cam->get_Position() - cam->get_Target()), normalized(vm_vec3{1, -1, 1}));
    for (int i = 0; i < 8; ++i) {
        cam->set_clip_range(1e-3, 1e4);
        const vm_view_point p = cam->project_to_view(box.corner(i), 300, 300);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 300);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 300);
    }
}

TEST(Camera, ViewMatrixMapsTheEyeToTheOriginLookingDownMinusZ)
{
    auto cam = front_camera(false);
    cam->set_PositionTargetUp({3, 4, 5}, {3, 4, -5}, {1, 0, 0});
    const vm_mat4 v = cam->view_matrix();
    expect_near(v.transform_point({3, 4, 5}), {0, 0, 0});
    expect_near(v.transform_point({3, 4, 0}), {0, 0, -5});
    expect_near(v.transform_point({4, 4, 5}), {0, 1, 0});  // up is +y on screen
    // An up vector along the view direction still gives a usable frame.
    cam->set_UpVector({0, 0, 1});
    EXPECT_NEAR(length(cam->right_direction()), 1, 1e-12);
}

TEST(View, AnimatedCameraMovesInEqualStepsWithARedrawEach)
{
    auto view = vm_make<vm_view>();
    int painted = 0;
    view->set_redraw_hook([&] { ++painted; });
    vm_camera_state to = view->camera().state();
    const vm_camera_state from = to;
    to.position = from.position + vm_vec3{0, 50, 0};
    to.target = from.target + vm_vec3{0, 50, 0};
    to.field_width = from.field_width * 2;
    to.field_height = from.field_height * 2;
    for (int steps : {1, 7}) {
        // Each run starts again from the same state, and the count is read after this call so that
        // it covers the animation alone.
        view->camera().set_state(from);
        const int before = view->redraw_count();
        view->AnimateCamera(to, steps);
        EXPECT_EQ(view->redraw_count() - before, steps);
        expect_near(view->camera().get_Target(), to.target);
        EXPECT_DOUBLE_EQ(view->camera().get_FieldWidth(), to.field_width);
    }
    // One step plus seven; putting the start state back must not paint.
    EXPECT_EQ(painted, 8);
}
