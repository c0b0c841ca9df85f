#pragma once

// The sketches' part of joining two flats at a corner: the join snap points
// that hold an outline vertex on a join corner's line, and the side of the
// sketch plane a flat lies on (its side and thickness offset). A sketch
// feature's flat is joined by holding its outline's vertex entities, found
// by index; plain flats have no elements to hold. Installed by the layers'
// start.

#include "features/join_corner_neighbours.h"

class SketchJoinCorners : public JoinCornerSketches {
public:
    bool is_sketch_feature(const feature* f) override;
    // A sketch's elements are its outline's vertex entities, by vertex
    // index: the join holds the vertex beyond the joined side's end.
    ENTITY* get_Element(feature* sketch, int index) override;
    int count_Elements(feature* sketch) override;
    bool get_PlaneSide(const flat_object* flat, bool& side, SPAvector& offset) override;
    bool get_ElementPosition(const ENTITY* element, SPAposition& in_model) override;
    bool has_JoinSnapPoint(const ENTITY* entity) override;
    ATTRIB* create_JoinSnapPoint(ENTITY* owner, feature* sketch, feature* join, int index) override;
    bool get_OwnerPosition(const ATTRIB* snap, SPAposition& in_body, SPAposition& in_model) override;
};
