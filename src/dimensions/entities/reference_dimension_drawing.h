#pragma once

// What a reference dimension hands to whoever draws it. The dimensions
// compute their geometry, placement and texts themselves; drawing them, and
// giving the edge of an intersection line its display type and material,
// belong to the display layer, which installs a ReferenceDimensionDrawing.
// Until one is installed nothing is drawn (the computed values stay readable
// on the entities).

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

#include <array>
#include <string>

class ENTITY;
class EDGE;
class IVMDisplayObject;

namespace dimensions {

// Everything one dimension shows, in the dimension's space. Which members
// count depends on the type: the two measured points for the distances, the
// circle for radius and diameter, the four line points or the apex with its
// two directions for the angles.
struct ReferenceDimensionPicture {
    int type = 0;
    int space = 3;
    int display_configuration = 0;
    bool highlighted = false;
    SPAposition first;
    SPAposition second;
    SPAunit_vector offset_direction;  // drawn away from the points, negated as the display expects
    SPAposition plane_point;
    SPAunit_vector x_axis;
    SPAunit_vector y_axis;
    SPAunit_vector normal;
    SPAposition centre;
    double radius = 0.0;
    double start_angle = 0.0;
    double end_angle = 0.0;
    std::array<SPAposition, 4> line_points{};
    SPAunit_vector direction1;
    SPAunit_vector direction2;
    double placement_offset = 0.0;
    double text_parameter = 0.0;
    std::string display_string;
    std::string overlay_string;
};

// A widget of a dimension's end point or plane: its id, where it sits,
// whether it shows and whether it is drawn highlighted (with its dimension).
struct ReferenceDimensionWidget {
    int id = 0;
    bool shown = false;
    bool highlighted = false;
    SPAposition position;
    SPAunit_vector normal;
    int space = 3;
};

class ReferenceDimensionDrawing {
public:
    virtual ~ReferenceDimensionDrawing() = default;
    // The dimension is drawn as pictured (made on first use).
    virtual void show(ENTITY* /*dimension*/, const ReferenceDimensionPicture& /*picture*/) {}
    virtual void hide(ENTITY* /*dimension*/) {}
    // A widget of an end point or plane entity.
    virtual void show_widget(ENTITY* /*owner*/, const ReferenceDimensionWidget& /*widget*/) {}
    // The entity goes: its display objects are let go.
    virtual void forget(ENTITY* /*entity*/) {}
    // The edge of an intersection line is drawn in the 3D views only, in the
    // reference dimension's material or, when highlighted, the highlight's.
    virtual void show_intersection_edge(EDGE* /*edge*/, bool /*highlighted*/) {}
    // The edge is taken out of the flat-pattern views.
    virtual void hide_edge_in_flat_views(EDGE* /*edge*/) {}
    virtual void redraw_active_view() {}
    // The views of the active document, numbered from 0; none without an
    // active document.
    virtual int view_count() { return 0; }
    // Whether the view lists the dimension among the ones it shows (each
    // view keeps its own list).
    virtual bool view_lists_dimension(int /*view*/, ENTITY* /*dimension*/) { return false; }
    // The display objects drawn for the entity (a dimension's own object, or
    // the widgets of an end point or plane) join or leave the view.
    virtual void add_to_view(int /*view*/, ENTITY* /*owner*/) {}
    virtual void remove_from_view(int /*view*/, ENTITY* /*owner*/) {}
    // The widget id of one of the display objects drawn here; 0 for any
    // other object.
    virtual int widget_id(IVMDisplayObject* /*object*/) { return 0; }
    // Where a drag of the dimension's text left its placement offset and
    // text parameter; false when nothing of the dimension is drawn.
    virtual bool drag_placement(ENTITY* /*dimension*/, double& /*offset*/, double& /*t*/) { return false; }
};

inline ReferenceDimensionDrawing& reference_dimension_drawing()
{
    return NeighbourSlot<ReferenceDimensionDrawing>::get();
}

}  // namespace dimensions
