#pragma once

// The sketch library's answers to the model's attribute finders: snap
// points of every kind, join-corner snap points and constraint marks found
// on an owner by their classes, each first in attribute order (or the next
// after a given one on the same owner). Installed by the layers' start.

#include "model/neighbours/sketch_attribute_finders.h"

class SketchAttributeLookups : public SketchAttributeFinders {
public:
    const2d* first_const2d(const ENTITY* owner) override;
    constraint_dimension2d* first_constraint_dimension2d(const ENTITY* owner) override;
    constraint_dimension2d* next_constraint_dimension2d(const constraint_dimension2d* after) override;
    snap_point* first_snap_point(const ENTITY* owner) override;
    snap_point* next_snap_point(const snap_point* after) override;
    snap_point_join_corner* first_snap_point_join_corner(const ENTITY* owner) override;
    std::vector<kind_of_snap_point> snap_points_of(const ENTITY* owner) override;
};
