#pragma once

// Journalled creation of sketch planes, point-to-point and offset lines and
// vertex snap points: each runs in its own transaction (or in the caller's when one is
// open), hands the new entity back through the out-parameter (left as the
// caller set it on failure), records no undo event and regenerates nothing.

#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"

class ENTITY;
class feature;
class smpart;
class sketch_plane;
class construction_line;
class offset_line;
class construction_line_2points;
class snap_point_vertex;

// A plane on the two references (both empty: the part's base plane), named
// "Sketch Plane" with the lowest free number, at the end of the part's
// features and in the model root's root group. Refused without a part, or
// with one reference set and the other not.
outcome api_qvl_create_sketch_plane(smpart* part, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis,
                                    int axis_type, sketch_plane** out);
// A point-to-point line on the plane, not yet anchored: the caller binds
// its two snap points (the first gives its start) and regenerates it.
// Refused without a plane.
outcome api_qvl_create_construction_line_2points(sketch_plane* plane, construction_line_2points** out);
// A line parallel to the source on the source's plane; refused without a
// source on a plane or for a distance that is not a number.
outcome api_qvl_create_offset_line(construction_line* source, double distance, offset_line** out);
// A vertex snap point on the owner, in the feature's chain when given.
outcome api_qvl_create_snap_point_vertex(ENTITY* owner, feature* in_feature, bool flag, const VERTEX_REFERENCE& vertex,
                                         snap_point_vertex** out);
