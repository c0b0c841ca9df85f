#pragma once
// A window's view brought to look straight down at a point of the model,
// close (four times nearer), the model's y axis up the screen: how the
// window tests bring a bend zone of the flat pattern to many pixels wide
// before they click it.

#include "event_waits.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"
#include "shell/view/document_view.h"

namespace shell_test {

inline void look_down_closely_at(CPlakenorView& view, const SPAposition& p)
{
    vm_camera& camera = view.vis_view().camera();
    const vm_vec3 target{p.x(), p.y(), p.z()};
    camera.set_PositionTargetUp(target + vm_vec3{0.0, 0.0, 100.0}, target, vm_vec3{0.0, 1.0, 0.0});
    camera.Zoom(4.0);
    view.RefreshCamera();
    test_support::settle_events();
}

}  // namespace shell_test
