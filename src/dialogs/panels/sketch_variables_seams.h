#pragma once
// The Sketch Variables panel behind the seams that reach it from below:
// the sketch tool's panel (SketchVariablesPanel) and the sketch's own calls
// (SketchEditors: the selected vertex's dimensions, the grid). The
// application's shell::SketchPanelOfMainFrame makes one over the main
// frame's panel for each call; tests install one over theirs.

#include <functional>

#include "sketch/sketch_editors.h"
#include "tools/sketch_tool_seams.h"

namespace dialogs {

class CSketchVariablesBar;

class SketchVariablesSeams : public SketchVariablesPanel, public SketchEditors {
public:
    // shown: how the panel is shown (the main frame's panel 6); may be empty.
    explicit SketchVariablesSeams(CSketchVariablesBar& panel, std::function<void()> shown = {});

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

    void take_vertex_dimensions(sketch_feature& sketch, sketch_vertex_dimensions* dimensions) override;
    void fill_grid(sketch_feature& sketch) override;

private:
    CSketchVariablesBar& panel_;
    std::function<void()> shown_;
};

}  // namespace dialogs
