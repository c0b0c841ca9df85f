#pragma once

// What the model asks of sketch planes, construction entities, snap points
// and constraint marks through its sketches neighbour: construction entities
// and their erase link, a plane's side and snap points, the constraint marks
// and bound snap points of outline vertices and edges, a bend line shown on
// a plane as a construction bend line, a sketch feature's profile read again
// when undo or redo relinks its outline, and a bend's length marks taking
// the bend allowance (so a new inner radius or thickness reaches them).
// Installed by the layers' start.

#include "model/neighbours/sketches_neighbour.h"

class SketchPlaneAnswers : public SketchesNeighbour {
public:
    // A sketch feature reads its profile again from its outline.
    bool on_vertex_removed(ENTITY* sketch) override;
    bool on_vertex_inserted(ENTITY* sketch) override;
    bool refresh_segments(ENTITY* sketch) override;
    bool apply_vertex_constraints(VERTEX* vertex) override;
    // Every const2d of type 0 with a value on the vertex takes the new one.
    bool set_length_constraint_value(VERTEX* vertex, double value) override;
    bool apply_edge_snap_points(EDGE* edge) override;
    bool is_construction_entity(const ENTITY* e) override;
    ENTITY* construction_entity_link(ENTITY* e) override;
    void collect_sketch_plane_dependents(ENTITY* plane, ENTITY_LIST& list) override;
    edge_alignment get_edge_alignment(const EDGE* edge) override;
    bool get_sketch_plane_side(ENTITY* plane, SPAunit_vector& normal, bool& side) override;
    bool clear_SnapPoints(ENTITY* plane) override;
    void mark_sketches_following_plane(ENTITY* changed, const ENTITY_LIST& features) override;
    void clear_sketches_following_plane(const ENTITY_LIST& features) override;
    void mark_sketch_following(ENTITY* next_feature) override;
    void mark_sketches_on_plane(ENTITY* plane, const ENTITY_LIST& features) override;
    ENTITY* add_construction_bend_line(ENTITY* plane, bend_line* bend) override;
};
