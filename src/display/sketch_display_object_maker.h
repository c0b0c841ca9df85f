#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"
#include "sketch/sketch_display_seam.h"

namespace display {

// Makes and keeps the display objects of sketch planes, construction lines
// and sketch features: the plane's axes, grid and snap points, a line's
// segment and a dimensioned line's two dimensions (a flange's length line
// has only the model views' one), a sketch's profile object,
// its handle pairs (vertex, mid point and centre of each index) and the
// radius dimension pair of each side. A pair is the flat-pattern view's
// object and the other views' one. An owner's objects are made when it
// asks first (a plane or line read from a file asks at its first show) and
// released when the entity ends for good. The composition root installs
// one; tests install their own. The edge or vertex under the cursor
// (edge_or_vertex_under) is not answered: an offset line's origin drag
// finds nothing and puts the origin back.
class SketchDisplayObjectMaker : public SketchDisplayObjects {
public:
    SketchDisplayObjectMaker();
    ~SketchDisplayObjectMaker() override;
    SketchDisplayObjectMaker(const SketchDisplayObjectMaker&) = delete;
    SketchDisplayObjectMaker& operator=(const SketchDisplayObjectMaker&) = delete;

    bool create(ENTITY* owner) override;
    bool set_shown(ENTITY* owner, bool on) override;
    bool clear_hidden_by_user(ENTITY* owner) override;
    bool set_highlighted(ENTITY* owner, bool on) override;
    bool refresh(ENTITY* owner) override;
    bool set_plane_axes(ENTITY* plane, const SPAposition& origin, const SPAvector& x_axis) override;
    bool place_dimension(ENTITY* line, const construction_line_dimension& dimension) override;
    bool set_dimensions_shown(ENTITY* line, bool on) override;
    bool clear_dimensions_hidden_by_user(ENTITY* line) override;
    bool set_dimensions_highlighted(ENTITY* line, bool on) override;
    bool is_dimension_of(ENTITY* line, IVMDisplayObject* object) override;
    // The flat-pattern view's dimension when that view is active, else the
    // other views'.
    bool drag_dimension(ENTITY* line, IVMInputPosition* event, int stage) override;

    bool create_sketch_handles(ENTITY* sketch, int n) override;
    bool create_segment_dimensions(ENTITY* sketch, int n) override;
    bool free_sketch_handles(ENTITY* sketch) override;
    bool free_segment_dimensions(ENTITY* sketch) override;
    bool insert_sketch_slot(ENTITY* sketch, int index) override;
    bool place_sketch_handle(ENTITY* sketch, const sketch_handle_placement& placement) override;
    bool place_radius_dimension(ENTITY* sketch, const sketch_radius_dimension& dimension) override;
    bool set_sketch_handles_shown(ENTITY* sketch, bool on) override;
    bool clear_sketch_handles_hidden_by_user(ENTITY* sketch) override;
    bool set_sketch_handle_highlighted(ENTITY* sketch, int id, bool on) override;
    bool sketch_handle_id(ENTITY* sketch, IVMDisplayObject* object, int& id) override;
    bool sketch_radius_dimension_segment(ENTITY* sketch, IVMDisplayObject* object, int& segment) override;
    // From display::KeyStates.
    bool held_keys(bool& control, bool& shift) override;

    // A sketch vertex's two dimensions in each view type and its marker,
    // made once for the vertex dimensions entity.
    bool create_vertex_dimensions(ENTITY* dimensions, double line_distance) override;
    bool place_vertex_dimension(ENTITY* dimensions, const sketch_vertex_dimension_placement& placement) override;
    bool place_vertex_marker(ENTITY* dimensions, const SPAposition& sketch_position) override;
    bool set_vertex_dimensions_shown(ENTITY* dimensions, bool on) override;
    bool vertex_dimension_parameter(ENTITY* dimensions, IVMDisplayObject* object, int& parameter) override;
    // A flange offset line's origin marker, made at its first placing.
    bool place_origin_marker(ENTITY* line, const SPAposition& origin, const SPAvector& normal) override;
    bool set_origin_marker_shown(ENTITY* line, bool on) override;
    bool is_origin_marker_of(ENTITY* line, IVMDisplayObject* object) override;
    EntityDisplayObject* origin_marker_of(const ENTITY* line) const;
    // Slot 0 or 1 of view type 2 (flat pattern) or 3; null when none.
    EntityDisplayObject* vertex_dimension_of(const ENTITY* dimensions, int view_type, int slot) const;
    EntityDisplayObject* vertex_marker_of(const ENTITY* dimensions) const;

    // A sketch's handle by id, or the radius dimension of a segment, of the
    // flat-pattern view (widget 0) or the other views (1); null when none.
    EntityDisplayObject* sketch_handle_of(const ENTITY* sketch, int id, int widget) const;
    EntityDisplayObject* radius_dimension_of(const ENTITY* sketch, int segment, int widget) const;
    // Handle pairs (vertex, mid point and centre together) and radius
    // dimension pairs the sketch has now.
    std::size_t sketch_handle_pair_count(const ENTITY* sketch) const;
    std::size_t radius_dimension_pair_count(const ENTITY* sketch) const;

    // The owner's object, or one of its dimensions (widget 2 or 3); null
    // when it has none.
    EntityDisplayObject* object_of(const ENTITY* owner) const;
    EntityDisplayObject* dimension_of(const ENTITY* owner, int widget) const;
    // How many owners have objects.
    std::size_t owner_count() const { return owned_.size(); }

private:
    struct owned_objects {
        InterfacePtr<EntityDisplayObject> object;
        InterfacePtr<EntityDisplayObject> dimensions[2];
    };
    // The owner's objects, made on first use; null for an entity that is no
    // sketch plane or construction line.
    owned_objects* objects_for(ENTITY* owner);
    // A dimensioned line's pair, made on first use.
    owned_objects* dimensions_for(ENTITY* line);
    static void forget_lost_owner(ENTITY* owner);

    using object_pair = std::array<InterfacePtr<EntityDisplayObject>, 2>;
    struct sketch_objects {
        bool handles = false;
        bool dimensions = false;
        std::vector<object_pair> vertex, mid_point, centre;
        std::vector<object_pair> radius;
    };
    // Made on first use; null for an entity that is no sketch feature.
    sketch_objects* sketch_objects_for(const ENTITY* sketch);
    const sketch_objects* sketch_objects_of(const ENTITY* sketch) const;
    // The pair of a handle id; null when the sketch has no such handle.
    object_pair* handle_pair(sketch_objects& objects, int id);
    static object_pair make_handle_pair(ENTITY* sketch);
    static object_pair make_dimension_pair(ENTITY* sketch);
    // Lets go of the objects for good: hidden and no longer reading the sketch.
    static void release(std::vector<object_pair>& pairs);

    struct vertex_objects {
        // By slot, then flat-pattern and model view.
        object_pair dimensions[2];
        int parameters[2] = {0, 0};
        InterfacePtr<EntityDisplayObject> marker;
    };
    static void release(vertex_objects& objects);
    std::unordered_map<const ENTITY*, vertex_objects> vertex_dimensions_;
    std::unordered_map<const ENTITY*, InterfacePtr<EntityDisplayObject>> origin_markers_;
    std::unordered_map<const ENTITY*, owned_objects> owned_;
    std::unordered_map<const ENTITY*, sketch_objects> sketches_;
};

}  // namespace display
