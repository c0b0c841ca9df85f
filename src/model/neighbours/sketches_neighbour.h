#pragma once

// The sketch features: they keep per-vertex data of their profile that must
// follow when undo or redo relinks the profile's topology. Each call answers
// false when the entity is not a sketch feature (or sketches are not
// available).

#include "platform/services/neighbour_slot.h"
#include "platform/kernel/math/spa_vector.h"

class ENTITY;
class ENTITY_LIST;
class EDGE;
class VERTEX;
class bend_line;

class SketchesNeighbour {
public:
    virtual ~SketchesNeighbour() = default;
    // Vertices have left the profile's wire.
    virtual bool on_vertex_removed(ENTITY* /*sketch*/) { return false; }
    // Vertices have come into the profile's wire.
    virtual bool on_vertex_inserted(ENTITY* /*sketch*/) { return false; }
    // An edge was replaced: the segment data and the drawing arrays are read
    // again for the profile's number of vertices.
    virtual bool refresh_segments(ENTITY* /*sketch*/) { return false; }

    // Constraints of an outline, applied after a placement move. The
    // vertex's dimension constraints and snap points move it to where they
    // hold it (marking the coordinates they fix); an edge's snap points
    // likewise.
    virtual bool apply_vertex_constraints(VERTEX*) { return false; }
    virtual bool apply_edge_snap_points(EDGE*) { return false; }
    // Construction lines and points: erased through their link, named by
    // their display text.
    virtual bool is_construction_entity(const ENTITY*) { return false; }
    virtual ENTITY* construction_entity_link(ENTITY*) { return nullptr; }
    // What follows a part's base sketch plane's first construction entity.
    virtual void collect_sketch_plane_dependents(ENTITY* /*sketch_plane*/, ENTITY_LIST&) {}
    enum class edge_alignment { none, horizontal, vertical };
    virtual edge_alignment get_edge_alignment(const EDGE*) { return edge_alignment::none; }

    // A sketch plane's normal in model space and its side flag (false: the
    // sheet lies on the other side of the plane, a thickness away). False
    // when the entity is no sketch plane; the flat is then placed as if it
    // had none, and its regeneration says so.
    virtual bool get_sketch_plane_side(ENTITY* /*plane*/, SPAunit_vector& /*normal*/, bool& /*side*/) { return false; }
    // The length constraint of a bend's outline vertex (the constraint of
    // type 0 with a value) takes the bend allowance. False when the vertex
    // carries none.
    virtual bool set_length_constraint_value(VERTEX*, double /*value*/) { return false; }
    // The sketch plane drops the snap points it offers; false when the
    // entity is no sketch plane.
    virtual bool clear_SnapPoints(ENTITY* /*sketch_plane*/) { return false; }
    // The bend line is shown on the sketch plane as a construction line that
    // follows it (made inside the caller's transaction); null when the
    // entity is no sketch plane or there is no bend line.
    virtual ENTITY* add_construction_bend_line(ENTITY* /*sketch_plane*/, bend_line* /*bend*/) { return nullptr; }
    // Before a regeneration from a changed entity, and again when a solver's
    // step asks for another pass: every sketch among the features lets go
    // of its follow-origin flag, and those after the sketch plane the change
    // starts from (a sketch's plane, the plane itself or a construction
    // entity's plane) whose flat lies on that plane take it.
    virtual void mark_sketches_following_plane(ENTITY* /*changed*/, const ENTITY_LIST& /*features*/) {}
    // After it: every sketch among the features lets go of the flag.
    virtual void clear_sketches_following_plane(const ENTITY_LIST& /*features*/) {}
    // A feature's end stage asked for another pass (its lines or geometry
    // moved): the feature after it, when it is a sketch, takes the flag, so
    // that in that pass it follows its origin from where the lines now are.
    virtual void mark_sketch_following(ENTITY* /*next_feature*/) {}
    // A sketch plane's end stage asked for another pass (a line of it
    // moved): the sketches among the features drawn on that plane take the
    // flag, so that in that pass they follow an origin the line gives.
    virtual void mark_sketches_on_plane(ENTITY* /*plane*/, const ENTITY_LIST& /*features*/) {}
};

inline SketchesNeighbour& sketches_neighbour() { return NeighbourSlot<SketchesNeighbour>::get(); }
