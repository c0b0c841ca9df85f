#pragma once
// What the sketch tool needs of the windows above it: the Create New Sketch
// and Sketch Plane Definition dialogs and the Sketch Variables panel. All
// live in the dialogs; until the application installs them through
// NeighbourSlot a dialog answers "not available" (the tool says so and
// creates nothing) and the panel is absent (its switches read off, its calls
// do nothing).

#include <string>

#include "platform/services/neighbour_slot.h"

class sketch_feature;

// The Create New Sketch dialog's choices, as the tool copies them.
struct CreateSketchChoices {
    int operation = 2;   // 2 a sketch on a plane of its own in a new part
    int sketch_type = 0;  // 0 rectangle, 1 freeform
    double length = 100.0, width = 50.0;
    double thickness = 1.0, inner_radius = 1.0;
    bool offset_lines = false;
    bool use_tools = false;
    std::string punch_name, die_name, punch_catalogue, die_catalogue;
    double punch_radius = 0.0, die_width = 0.0, die_radius = 0.0, die_angle = 0.0;
    int tool_version = 1;
    std::string material;
};

enum class CreateSketchAnswer { not_available, ok, cancelled };

class CreateSketchDialog {
public:
    virtual ~CreateSketchDialog() = default;
    // Runs the dialog on choices; store_operation false when the model has
    // no current part (the operation is then not stored in the options).
    virtual CreateSketchAnswer run(CreateSketchChoices& /*choices*/, bool /*store_operation*/)
    {
        return CreateSketchAnswer::not_available;
    }
};

// The Sketch Plane Definition dialog's answer: how a new sketch plane stands
// to the geometry picked for it.
struct SketchPlaneChoices {
    static constexpr int planar_parallel = 0;
    static constexpr int planar_angular = 1;
    static constexpr int on_three_vertices = 2;
    // No choice made: the plane is the model's own base plane.
    static constexpr int no_choice = 3;
    int type = no_choice;
    double gap = 0.0;
    double angle_degrees = 0.0;
};

class SketchPlaneDefinitionDialog {
public:
    virtual ~SketchPlaneDefinitionDialog() = default;
    virtual CreateSketchAnswer run(SketchPlaneChoices& /*choices*/) { return CreateSketchAnswer::not_available; }
};

// The Sketch Variables panel as the sketch tool drives it.
class SketchVariablesPanel {
public:
    virtual ~SketchVariablesPanel() = default;
    // Shows the panel (the main frame's panel 6).
    virtual void show() {}
    virtual void set_sketch(sketch_feature* /*sketch*/) {}
    // The sketch the panel shows; null when none (or no panel).
    virtual sketch_feature* shown_sketch() { return nullptr; }
    virtual void clear_grid() {}
    virtual void refresh_grid() {}
    virtual void fill_grid() {}
    virtual bool is_ortho() { return false; }
    virtual bool is_vertex_pick() { return false; }
    virtual bool is_origin_pick() { return false; }
    virtual void set_vertex_pick(bool /*on*/) {}
    virtual void set_origin_pick(bool /*on*/) {}
    virtual void enable_vertex_pick(bool /*on*/) {}
    virtual void enable_origin_pick(bool /*on*/) {}
};

inline CreateSketchDialog& create_sketch_dialog() { return NeighbourSlot<CreateSketchDialog>::get(); }
inline SketchPlaneDefinitionDialog& sketch_plane_definition_dialog()
{
    return NeighbourSlot<SketchPlaneDefinitionDialog>::get();
}
inline SketchVariablesPanel& sketch_variables_panel() { return NeighbourSlot<SketchVariablesPanel>::get(); }
