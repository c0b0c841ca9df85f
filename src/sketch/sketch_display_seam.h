#pragma once

// The display objects of sketch planes and construction lines. They are made
// and drawn a floor above (the display), which installs its maker at start-up
// (display::SketchDisplayObjectMaker); until then every call answers false:
// the entities have no display objects and nothing of them is drawn. Each
// call names the owning entity; the maker keeps its objects until the entity
// ends for good.

#include "model/framework/interface_types.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

class ENTITY;

// What one of a construction line's two dimension display objects is given:
// widget 2 serves the flat-pattern view (sketch coordinates), widget 3 the
// other views (model coordinates).
struct construction_line_dimension {
    SPAposition first;
    SPAposition second;
    SPAvector set_off;
    SPAposition anchor;
    SPAvector normal;
    SPAposition reference;
    SPAvector measured_direction;
    int parameter = 0;
    int widget = 2;
};

// Where one handle of a sketch feature stands. Each handle is a pair: the
// flat-pattern view's (sketch coordinates) and the other views' (model
// coordinates). The id names what a drag of it moves: i vertex i, ~i the mid
// point of segment i, 1000 + i the centre of segment i.
enum class sketch_handle_kind { vertex = 0, mid_point = 1, centre = 2 };
struct sketch_handle_placement {
    sketch_handle_kind kind = sketch_handle_kind::vertex;
    int index = 0;
    int id = 0;
    SPAposition sketch_position;
    SPAposition model_position;
    SPAvector model_x_axis{1.0, 0.0, 0.0};
    SPAvector model_normal{0.0, 0.0, 1.0};
    // Set on the centre handle of a straight segment: it has no centre, so
    // the handle rests on the segment's start vertex and is not dragged.
    bool flag = false;
};

// What the radius dimension pair of one segment shows: an arc's centre,
// radius and the direction from the centre towards its mid point, in both
// frames; off for a straight segment.
struct sketch_radius_dimension {
    int segment = 0;
    bool on = false;
    double radius = 0.0;
    SPAposition sketch_centre;
    SPAvector sketch_direction{1.0, 0.0, 0.0};
    SPAposition model_centre;
    SPAvector model_direction{1.0, 0.0, 0.0};
    SPAvector model_normal{0.0, 0.0, 1.0};
    // Between the arc and the dimension line.
    double offset = 0.0;
};

// One of a sketch vertex's two dimensions as one view type shows it: view
// type 2 (flat pattern) in sketch coordinates, 3 (model) in model
// coordinates. A linear one measures from `from` to `to` along
// `measured_direction`, drawn on the `set_off` side; an angular one has its
// apex at `from` and runs from `start_direction` to `end_direction`.
struct sketch_vertex_dimension_placement {
    int slot = 0;
    int view_type = 2;
    bool angular = false;
    int parameter = 0;
    SPAposition from;
    SPAposition to;
    SPAvector measured_direction{1.0, 0.0, 0.0};
    SPAvector set_off{0.0, -1.0, 0.0};
    SPAvector start_direction{1.0, 0.0, 0.0};
    SPAvector end_direction{1.0, 0.0, 0.0};
    SPAvector normal{0.0, 0.0, 1.0};
};

class SketchDisplayObjects {
public:
    virtual ~SketchDisplayObjects() = default;
    // The owner's display object (a plane's axes, grid and snap points, a
    // line's segment) exists from now on.
    virtual bool create(ENTITY* /*owner*/) { return false; }
    // Filed in (or taken out of) the display list of the owner's document.
    virtual bool set_shown(ENTITY* /*owner*/, bool /*on*/) { return false; }
    virtual bool clear_hidden_by_user(ENTITY* /*owner*/) { return false; }
    virtual bool set_highlighted(ENTITY* /*owner*/, bool /*on*/) { return false; }
    // What the object draws is taken again from the owner.
    virtual bool refresh(ENTITY* /*owner*/) { return false; }
    // Where a sketch plane's object draws its "X" and "Y" axes: the origin
    // in the plane's frame and the X direction (Y turns from it about Z).
    virtual bool set_plane_axes(ENTITY* /*plane*/, const SPAposition& /*origin*/, const SPAvector& /*x_axis*/)
    {
        return false;
    }

    // A dimensioned line's two dimension display objects.
    virtual bool place_dimension(ENTITY* /*line*/, const construction_line_dimension& /*dimension*/) { return false; }
    virtual bool set_dimensions_shown(ENTITY* /*line*/, bool /*on*/) { return false; }
    virtual bool clear_dimensions_hidden_by_user(ENTITY* /*line*/) { return false; }
    virtual bool set_dimensions_highlighted(ENTITY* /*line*/, bool /*on*/) { return false; }
    virtual bool is_dimension_of(ENTITY* /*line*/, IVMDisplayObject* /*object*/) { return false; }
    // A drag that began on the line itself goes on as a drag of its
    // dimension in the active view (stage 0 begins, 1 moves, 2 ends); the
    // dimension's answer.
    virtual bool drag_dimension(ENTITY* /*line*/, IVMInputPosition* /*event*/, int /*stage*/) { return false; }

    // A sketch feature's handles and radius dimensions. The two groups are
    // made for n vertices (any earlier group of the sketch let go first) and
    // let go as a whole; after a vertex is inserted at index the objects of
    // the later indices move up by one and the new index gets new objects.
    virtual bool create_sketch_handles(ENTITY* /*sketch*/, int /*n*/) { return false; }
    virtual bool create_segment_dimensions(ENTITY* /*sketch*/, int /*n*/) { return false; }
    virtual bool free_sketch_handles(ENTITY* /*sketch*/) { return false; }
    virtual bool free_segment_dimensions(ENTITY* /*sketch*/) { return false; }
    virtual bool insert_sketch_slot(ENTITY* /*sketch*/, int /*index*/) { return false; }
    virtual bool place_sketch_handle(ENTITY* /*sketch*/, const sketch_handle_placement& /*placement*/) { return false; }
    virtual bool place_radius_dimension(ENTITY* /*sketch*/, const sketch_radius_dimension& /*dimension*/)
    {
        return false;
    }
    // Handles and radius dimensions filed in (or out of) the display list.
    virtual bool set_sketch_handles_shown(ENTITY* /*sketch*/, bool /*on*/) { return false; }
    // "Show All": no handle or radius dimension stays hidden by the user.
    virtual bool clear_sketch_handles_hidden_by_user(ENTITY* /*sketch*/) { return false; }
    virtual bool set_sketch_handle_highlighted(ENTITY* /*sketch*/, int /*id*/, bool /*on*/) { return false; }
    // Which of the sketch's objects the views reported: a handle gives its
    // id, a radius dimension its segment; false for any other object.
    virtual bool sketch_handle_id(ENTITY* /*sketch*/, IVMDisplayObject* /*object*/, int& /*id*/) { return false; }
    virtual bool sketch_radius_dimension_segment(ENTITY* /*sketch*/, IVMDisplayObject* /*object*/, int& /*segment*/)
    {
        return false;
    }
    // Ctrl and Shift as the views hold them now; false when nobody knows.
    virtual bool held_keys(bool& /*control*/, bool& /*shift*/) { return false; }
    // The active view's up vector in model coordinates; false without a view.
    virtual bool active_view_up(SPAvector& /*up*/) { return false; }

    // A vertex's four dimension objects (slot 0 and 1 in each view type),
    // drawn the line distance off the contour, and its marker at the point
    // it is dimensioned from; made once per vertex dimensions entity.
    virtual bool create_vertex_dimensions(ENTITY* /*dimensions*/, double /*line_distance*/) { return false; }
    virtual bool place_vertex_dimension(ENTITY* /*dimensions*/, const sketch_vertex_dimension_placement& /*placement*/)
    {
        return false;
    }
    virtual bool place_vertex_marker(ENTITY* /*dimensions*/, const SPAposition& /*sketch_position*/) { return false; }
    virtual bool set_vertex_dimensions_shown(ENTITY* /*dimensions*/, bool /*on*/) { return false; }
    // The parameter a vertex dimension object shows; false for any other.
    virtual bool vertex_dimension_parameter(ENTITY* /*dimensions*/, IVMDisplayObject* /*object*/, int& /*parameter*/)
    {
        return false;
    }

    // A flange offset line's origin marker: placed with the origin and the
    // measurement plane's normal (model coordinates), shown or hidden, and
    // recognised among the objects the views report.
    virtual bool place_origin_marker(ENTITY* /*line*/, const SPAposition& /*origin*/, const SPAvector& /*normal*/)
    {
        return false;
    }
    virtual bool set_origin_marker_shown(ENTITY* /*line*/, bool /*on*/) { return false; }
    virtual bool is_origin_marker_of(ENTITY* /*line*/, IVMDisplayObject* /*object*/) { return false; }
    // The edge or vertex under the event's cursor in the active view and the
    // picked point on it (model coordinates); null when nothing is there.
    virtual ENTITY* edge_or_vertex_under(IVMInputPosition* /*event*/, SPAposition& /*position*/) { return nullptr; }

    // The display type of the active view (2 flat pattern, 3 model, 5 bend
    // simulator); 0 without a view.
    virtual int active_view_display_type() { return 0; }
};

inline SketchDisplayObjects& sketch_display_objects() { return NeighbourSlot<SketchDisplayObjects>::get(); }

inline constexpr int construction_flat_widget = 2;
inline constexpr int dimension_drag_begin = 0;
inline constexpr int dimension_drag_move = 1;
inline constexpr int dimension_drag_end = 2;
inline constexpr int construction_model_widget = 3;
