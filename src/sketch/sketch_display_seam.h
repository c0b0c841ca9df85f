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
