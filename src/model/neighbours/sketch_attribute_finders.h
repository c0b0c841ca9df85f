#pragma once

// The sketches' attributes on topology, as the model's attribute finders
// see them: the snap points (every kind), the join-corner snap points and
// the constraint marks. Their classes belong to the sketch library above
// the model, which therefore looks them up through this interface. Not
// installed, no entity carries any of them.

#include "platform/services/neighbour_slot.h"

#include <vector>

class ATTRIB;
class ENTITY;
class const2d;
class constraint_dimension2d;
class snap_point;
class snap_point_join_corner;

class SketchAttributeFinders {
public:
    virtual ~SketchAttributeFinders() = default;

    virtual const2d* first_const2d(const ENTITY* /*owner*/) { return nullptr; }
    virtual constraint_dimension2d* first_constraint_dimension2d(const ENTITY* /*owner*/) { return nullptr; }
    virtual constraint_dimension2d* next_constraint_dimension2d(const constraint_dimension2d* /*after*/)
    {
        return nullptr;
    }
    virtual snap_point* first_snap_point(const ENTITY* /*owner*/) { return nullptr; }
    virtual snap_point* next_snap_point(const snap_point* /*after*/) { return nullptr; }
    virtual snap_point_join_corner* first_snap_point_join_corner(const ENTITY* /*owner*/) { return nullptr; }

    // One snap point of an owner: the attribute and its kind (SnapType).
    struct kind_of_snap_point {
        ATTRIB* attrib = nullptr;
        int snap_type = 0;
    };
    // The owner's snap points in attribute order.
    virtual std::vector<kind_of_snap_point> snap_points_of(const ENTITY* /*owner*/) { return {}; }
};

inline SketchAttributeFinders& sketch_attribute_finders() { return NeighbourSlot<SketchAttributeFinders>::get(); }
