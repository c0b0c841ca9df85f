#pragma once

// What editing a sketch feature needs of the editors above it: the Edit
// Radius dialog of an arc side (dialogs::CDialogEditSketchArcRadius), and
// the Sketch Variables panel's hold on the selected vertex's dimensions. The
// composition root installs shell::SketchPanelOfMainFrame for both; while
// none is installed (tests without a window) the dialog answers
// not_available (the caller says so and changes nothing) and the panel
// calls do nothing.

#include "platform/services/neighbour_slot.h"

class sketch_feature;
class sketch_vertex_dimensions;

enum class edit_radius_answer { not_available, confirmed, cancelled, convert_to_line };

// The dialog's values: the radius shown and typed, and whether the arc's
// centre moves (else it stays and the arc's end vertices move).
struct edit_radius_values {
    double radius = 0.0;
    bool move_centre = false;
};

class SketchEditors {
public:
    virtual ~SketchEditors() = default;
    virtual edit_radius_answer edit_radius(sketch_feature& /*sketch*/, int /*segment*/, edit_radius_values& /*values*/)
    {
        return edit_radius_answer::not_available;
    }
    // The panel shows the vertex's dimensions (null: none).
    virtual void take_vertex_dimensions(sketch_feature& /*sketch*/, sketch_vertex_dimensions* /*dimensions*/) {}
    // The panel's grid is filled again from the sketch.
    virtual void fill_grid(sketch_feature& /*sketch*/) {}
};

inline SketchEditors& sketch_editors() { return NeighbourSlot<SketchEditors>::get(); }
