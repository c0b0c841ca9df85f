#pragma once
// The camera moves of a view: the ten preset directions, animated turns
// about the target, Zoom Extents, the wheel and the perspective switch.
// They work on the visualization manager's camera and redraw through the
// callback they are given, so they run the same with or without a window.

#include <functional>
#include <span>

#include "platform/vm/math/vec3.h"

struct IVMCamera;
struct IVMView;

namespace shell {

struct PresetView {
    int number;   // 1 to 10, as the main frame's preset button shows it
    int command;  // menu command id
    const char* text;
    int numpad_key;     // the number-pad digit that chooses it; 0 none
    vm_vec3 direction;  // from the target to the eye (not unit)
    vm_vec3 up;
};

// The presets in number order.
std::span<const PresetView> preset_views();
const PresetView* preset_of_number(int number);
const PresetView* preset_of_command(int command);
const PresetView* preset_of_numpad_key(int digit);

// The steps of an animated camera move from the General view-speed option:
// 1 to 200.
int animation_steps(int view_speed);
// The view-speed option in force (its default without options).
int current_view_speed();

// The zoom of one wheel message of signed delta (120 a notch).
double wheel_zoom_factor(int delta);

using Redraw = std::function<void()>;

// The unit vector from the target to the eye, and the up vector.
void get_view_direction(IVMCamera& camera, vm_vec3& direction, vm_vec3& up);

// Turns the camera about its target in steps so that the eye lies along
// direction at its old distance with up as its up vector, redrawing after
// each step and once more at the end. A half turn of the eye or of the up
// vector turns about the new up vector.
void set_view_direction(IVMCamera& camera, const vm_vec3& direction, const vm_vec3& up, int steps,
                        const Redraw& redraw);

// The view angle is kept below 1000; then the view updates and redraws.
void refresh_camera(IVMCamera& camera, const Redraw& redraw);

// Sets the view angle to 50 and the projection, then refreshes.
void set_perspective(IVMCamera& camera, bool on, const Redraw& redraw);

// Fits the camera to everything the view shows with a margin (field scaled by
// 0.9), moving there in steps; the distance stays at most 100000 and the view
// angle at 50.
inline constexpr double zoom_extents_margin = 0.9;
inline constexpr double zoom_extents_max_distance = 100000.0;
inline constexpr double standard_view_angle = 50.0;
void zoom_extents(IVMView& view, int steps, const Redraw& redraw);

}  // namespace shell
