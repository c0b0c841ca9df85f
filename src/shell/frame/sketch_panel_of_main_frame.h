#pragma once
// The running main frame's Sketch Variables panel behind the seams that
// reach it: the sketch tool's panel, the sketch's own calls (with its Edit
// Radius dialog) and the view's F7, F8 and F9. Each call finds the panel anew; without a main frame, or
// (for the keys) while the panel is not shown, nothing happens.

#include "shell/view/view_keys.h"
#include "sketch/sketch_editors.h"
#include "tools/sketch_tool_seams.h"

namespace dialogs {
class CSketchVariablesBar;
}

namespace shell {

class SketchPanelOfMainFrame : public SketchVariablesPanel, public SketchEditors, public SketchPanelKeys {
public:
    // SketchVariablesPanel
    void show() override;
    void set_sketch(sketch_feature* sketch) override;
    sketch_feature* shown_sketch() override;
    void clear_grid() override;
    void refresh_grid() override;
    void fill_grid() override;
    bool is_ortho() override;
    bool is_vertex_pick() override;
    bool is_origin_pick() override;
    void set_vertex_pick(bool on) override;
    void set_origin_pick(bool on) override;
    void enable_vertex_pick(bool on) override;
    void enable_origin_pick(bool on) override;
    // SketchEditors: Edit Radius runs its dialog over the main frame.
    edit_radius_answer edit_radius(sketch_feature& sketch, int segment, edit_radius_values& values) override;
    void take_vertex_dimensions(sketch_feature& sketch, sketch_vertex_dimensions* dimensions) override;
    void fill_grid(sketch_feature& sketch) override;
    // SketchPanelKeys
    void flip_vertex_dimensions() override;
    void invert_ortho() override;
    void invert_snap() override;

private:
    static dialogs::CSketchVariablesBar* panel();
    static dialogs::CSketchVariablesBar* shown_panel();
};

}  // namespace shell
