#pragma once

// Typed lookups of the attributes that the sketches and the punches put on
// topology (one finder per attribute class, the first such attribute on the
// entity, or the next after a given one; a finder also finds the classes
// derived from its class), and the snap-point lists built on them. The snap
// point and constraint mark classes (sketch/snap_point.h,
// sketch/snap_point_kinds.h, sketch/constraint_marks.h) live in the sketch
// library, which sits above the model: these finders ask it through the
// sketch attribute finders seam (model/neighbours/sketch_attribute_finders.h)
// and find none while it is not installed. The punch attribute's finder is
// defined beside its class (model/objects/punch_attribute.h), as are the
// fillet and chamfer finders (features/fillet_attributes.h,
// features/chamfer_attributes.h) and those of the mapping, bend-information
// and export attributes (mapping_attribs.h, bend_info_attribs.h,
// attrib_export_*.h).

class ENTITY;
class ENTITY_LIST;
class const2d;
class constraint_dimension2d;
class punch_attribute;
class snap_point;
class snap_point_join_corner;

// The snap-point kind of the join corners, which stay when the others go.
inline constexpr int snap_type_join_corner = 8192;

const2d* find_const2d(const ENTITY* entity);
punch_attribute* find_punch_attribute(const ENTITY* entity);
constraint_dimension2d* find_constraint_dimension2d(const ENTITY* entity);
constraint_dimension2d* find_next_constraint_dimension2d(const constraint_dimension2d* after);
// Snap points of every kind (vertex snap points too).
snap_point* find_snap_point(const ENTITY* entity);
snap_point* find_next_snap_point(const snap_point* after);
snap_point_join_corner* find_snap_point_join_corner(const ENTITY* entity);

// The entity's snap points, the join corners last.
ENTITY_LIST collect_snap_points(const ENTITY* entity);
// Detaches every snap point of the entity but the join corners, recording
// each removal for undo; inside the caller's transaction.
void remove_snap_points(ENTITY* entity);
// Every sketch plane of the active model's current part and the parts after
// it drops its snap points (the document does this before it saves). False
// when there is no active model or the sketch planes are not available.
bool clear_sketch_plane_snap_points();
