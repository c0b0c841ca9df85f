/*
 * Moves a view's camera to preset directions, to the extents of the scene and between projections.
 * Animated moves work out the start and end first, then set the camera and call the redraw
 * callback in each step. A turn rotates the eye offset and the up vector about axes of their own,
 * while Zoom Extents interpolates field, target and position in straight lines. An empty redraw
 * callback is allowed, and the camera then moves without drawing.
 */
#include "shell/view/view_camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "display/display_geometry.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/math/box.h"
#include "platform/vm/view/view_interface.h"

namespace shell {
namespace {

namespace ids = services::ids;

// Rows stand in number order, which preset_views promises. Only the direction of the eye vector
// counts: (-100, -100, 100) is about 173 long, yet set_view_direction normalizes it and keeps the
// camera's own distance.
constexpr std::array<PresetView, 10> presets{{
    {1, ids::ID_VIEW_TOP, "Top", 5, {0, 0, 100}, {0, 1, 0}},
    {2, ids::ID_VIEW_RIGHT, "Right", 6, {100, 0, 0}, {0, 0, 1}},
    {3, ids::ID_VIEW_BOTTOM, "Bottom", 0, {0, 0, -100}, {0, 1, 0}},
    {4, ids::ID_VIEW_LEFT, "Left", 4, {-100, 0, 0}, {0, 0, 1}},
    {5, ids::ID_VIEW_FRONT, "Front", 2, {0, -100, 0}, {0, 0, 1}},
    {6, ids::ID_VIEW_BACK, "Back", 8, {0, 100, 0}, {0, 0, 1}},
    {7, ids::ID_VIEW_ISO_LEFT, "ISO Left", 1, {-100, -100, 100}, {1, 1, 1}},
    {8, ids::ID_VIEW_ISO_RIGHT, "ISO Right", 3, {100, -100, 100}, {-1, 1, 1}},
    {9, ids::ID_VIEW_ISO_LEFT_BACK, "ISO Left Back", 7, {-100, 100, 100}, {1, -1, 1}},
    {10, ids::ID_VIEW_ISO_RIGHT_BACK, "ISO Right Back", 9, {100, 100, 100}, {-1, -1, 1}},
}};

// Gives the first preset that matches, or null. The pointer leads into the constant table, so it
// stays valid and the caller does not own it.
template <class Match>
const PresetView* find_preset(Match match)
{
    const auto found = std::find_if(presets.begin(), presets.end(), match);
    return found == presets.end() ? nullptr : &*found;
}

// The angle between two vectors, 0 to π; 0 when either is zero.
double angle_between(const vm_vec3& a, const vm_vec3& b)
{
    const double la = length(a), lb = length(b);
    if (la == 0 || lb == 0)
        return 0;
    // atan2 needs no unit vectors and stays accurate near 0 and π, where an arc cosine loses
    // digits. For (1, 0, 0) and (0, 2, 0) it gives atan2(2, 0), a quarter turn.
    return std::atan2(length(cross(a, b)), dot(a, b));
}

// The axis of a turn from a to b by angle: their cross product, or the new
// up vector for a half turn, where the cross product has no direction.
vm_vec3 turn_axis(const vm_vec3& a, const vm_vec3& b, double angle, const vm_vec3& new_up)
{
    constexpr double resolution = 1e-10;
    if (std::abs(angle - std::numbers::pi) <= resolution)
        return normalized(new_up);
    return normalized(cross(a, b));
}

// Returns v unchanged for a zero angle, so vectors that already agree are not rotated about an
// axis without direction.
vm_vec3 turned(const vm_vec3& v, const vm_vec3& axis, double angle)
{
    return length(axis) > 0 && angle != 0 ? rotate_about(v, axis, angle) : v;
}

// After the view's fit (which looks at the box's centre with room for its
// bounding sphere) the field shrinks to the box's outline as seen from the
// camera, so that a long part fills the window from any direction.
void fit_field_to_outline(IVMCamera& camera, const vm_box& box)
{
    if (box.empty())
        return;
    const vm_vec3 target = camera.get_Target(), eye = camera.get_Position();
    const vm_vec3 forward = normalized(target - eye);
    const vm_vec3 right = normalized(cross(forward, camera.get_UpVector()));
    const vm_vec3 up = cross(right, forward);
    const double distance = length(target - eye);
    double half_width = 0, half_height = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose low or high for x, y and z: i = 5 gives high x, low y, high
        // z.
        const vm_vec3 corner(i & 1 ? box.high.x : box.low.x, i & 2 ? box.high.y : box.low.y,
                             i & 4 ? box.high.z : box.low.z);
        // In perspective a corner is seen where its line from the eye meets
        // the plane through the target.
        const double depth = dot(corner - eye, forward);
        // With the target at distance 100, a corner at depth 50 gets scale 2, so 10 to the side
        // counts as 20. A corner beside or behind the eye keeps scale 1, which avoids dividing by
        // zero or by a negative depth.
        const double scale = camera.get_Perspective() && depth > distance * 1e-3 ? distance / depth : 1.0;
        // The field is centred on the line of sight, so the farther side decides and the full
        // width is twice this value.
        half_width = std::max(half_width, std::abs(dot(corner - eye, right)) * scale);
        half_height = std::max(half_height, std::abs(dot(corner - eye, up)) * scale);
    }
    // A flat outline seen edge-on keeps some height.
    const double least = std::max(half_width, half_height) * 1e-3;
    // Nothing is set when all corners lie on the line of sight, as the field would be zero.
    if (least > 0)
        camera.set_Field(2 * std::max(half_width, least), 2 * std::max(half_height, least));
}

}  // namespace

std::span<const PresetView> preset_views() { return presets; }

const PresetView* preset_of_number(int number)
{
    return find_preset([&](const PresetView& p) { return p.number == number; });
}

const PresetView* preset_of_command(int command)
{
    return find_preset([&](const PresetView& p) { return p.command == command; });
}

const PresetView* preset_of_numpad_key(int digit)
{
    // In the table 0 means no key, so without this test the digit 0 would choose Bottom.
    if (digit == 0)
        return nullptr;
    return find_preset([&](const PresetView& p) { return p.numpad_key == digit; });
}

int animation_steps(int view_speed) { return std::clamp(view_speed, 1, 200); }

int current_view_speed()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetViewSpeedSlider() : 10;
}

// A delta of 120 gives 1.1875 and -120 gives 0.8125.
double wheel_zoom_factor(int delta) { return 1.0 + delta * 0.0015625; }

void get_view_direction(IVMCamera& camera, vm_vec3& direction, vm_vec3& up)
{
    direction = normalized(camera.get_Position() - camera.get_Target());
    up = camera.get_UpVector();
}

void set_view_direction(IVMCamera& camera, const vm_vec3& direction, const vm_vec3& up, int steps, const Redraw& redraw)
{
    const double distance = camera.get_Distance();
    const vm_vec3 target = camera.get_Target();
    const vm_vec3 old_up = camera.get_UpVector();
    const vm_vec3 a = camera.get_Position() - target;
    const vm_vec3 b = normalized(direction) * distance;
    const vm_vec3 new_up = normalized(up);
    const int n = std::max(steps, 1);

    // Angles and axes come from the starting pose and stay fixed through the loop. A quarter turn
    // in 10 steps is 9 degrees a step, and eye and up vector arrive together.
    const double alpha = angle_between(a, b);
    const vm_vec3 eye_axis = turn_axis(a, b, alpha, new_up);
    const double beta = angle_between(old_up, new_up);
    const vm_vec3 up_axis = turn_axis(old_up, new_up, beta, new_up);

    vm_vec3 offset = a, current_up = old_up;
    for (int i = 1; i <= n; ++i) {
        offset = turned(offset, eye_axis, alpha / n);
        current_up = turned(current_up, up_axis, beta / n);
        camera.set_PositionTargetUp(target + offset, target, current_up);
        if (redraw)
            redraw();
    }
    if (redraw)
        redraw();
}

void refresh_camera(IVMCamera& camera, const Redraw& redraw)
{
    camera.set_ViewAngle(std::min(camera.get_ViewAngle(), 1000.0));
    if (redraw)
        redraw();
}

void set_perspective(IVMCamera& camera, bool on, const Redraw& redraw)
{
    camera.set_ViewAngle(standard_view_angle);
    camera.set_Perspective(on);
    refresh_camera(camera, redraw);
}

void zoom_extents(IVMView& view, int steps, const Redraw& redraw)
{
    InterfacePtr<IVMCamera> camera = view.get_Camera();
    if (!camera)
        return;
    // Set before any value is read, so that the start and the fitted end are taken at the same
    // view angle.
    camera->set_ViewAngle(standard_view_angle);
    const vm_vec3 t0 = camera->get_Target(), p0 = camera->get_Position();
    const double w0 = camera->get_FieldWidth(), h0 = camera->get_FieldHeight();

    // The fit is made on the camera itself to learn the end pose. The loop then starts again from
    // the saved values, and the redraw callback is not called in between.
    view.FitToAll();
    fit_field_to_outline(*camera, view.get_SceneBox());
    camera->ScaleField(zoom_extents_margin);
    const vm_vec3 t1 = camera->get_Target(), p1 = camera->get_Position();
    const double w1 = camera->get_FieldWidth(), h1 = camera->get_FieldHeight();
    const double d1 = std::min(camera->get_Distance(), zoom_extents_max_distance);

    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        // With 4 steps f runs 0.25, 0.5, 0.75, 1, so the last step lands on the fitted pose.
        const double f = static_cast<double>(i) / n;
        camera->set_Field(w0 + (w1 - w0) * f, h0 + (h1 - h0) * f);
        camera->set_Target(t0 + (t1 - t0) * f);
        camera->set_Position(p0 + (p1 - p0) * f);
        // Must follow the target and position, whose interpolated values imply a distance of their
        // own. Each step uses the final, limited distance.
        camera->set_Distance(d1);
        camera->set_ViewAngle(standard_view_angle);
        refresh_camera(*camera, redraw);
    }
}

}  // namespace shell
