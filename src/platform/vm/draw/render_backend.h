#pragma once

#include "platform/vm/draw/draw_context_base.h"

// The look of a whole view, set by the view's owner.
struct vm_rendering_settings {
    bool edges = true;                // kernel edges drawn
    bool two_sided_lighting = false;  // back faces lit like front faces
    bool face_culling = false;        // back faces of one-sided materials skipped
    bool transparency = false;        // blend materials' transparency in every pack
    rgb_color background{0.85, 0.87, 0.9};
    bool gradient = false;               // four-corner background instead of the plain colour
    rgb_color gradient_corners[4] = {};  // top left, top right, bottom right, bottom left
};

enum class vm_render_mode;

// Passes of one frame, in drawing order.
enum class vm_render_pass { background, opaque, transparent, overlay };

// A drawing target for a whole frame (the recorder, OpenGL): the draw
// interfaces plus the frame and pass hooks the view calls.
class vm_render_backend : public vm_draw_context_base, public IVMDraw3D, public IVMDraw2D {
public:
    using vm_draw_context_base::vm_draw_context_base;
    virtual void begin_frame(const vm_rendering_settings& settings, vm_render_mode mode) = 0;
    virtual void begin_pass(vm_render_pass pass) = 0;
    virtual void end_frame() = 0;
};
