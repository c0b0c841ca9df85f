#pragma once

// The snap points a flat offers on its sketch plane: with mask 64 a vertex
// snap point for every outline vertex (when the outline has more than two);
// for every outline edge with an edge map, with mask 2 the mid point of a
// straight edge, with mask 256 the centre of a circular one and with the
// quadrant masks the four quadrants of a full circle. Each is made on the
// plane, with no feature and the plane's FrontSide as its flag. The arc a
// fillet rounded a corner with belongs to the fillet, a later feature than
// the flat: the flat offers nothing of it, the fillet offers its centre
// (add_ArcSnapPoint) when it lies before the feature whose snap points are
// made, so that no feature snaps to one made after it.

class ATTRIB_FILLETDATA;
class flat_object;
class sketch_plane;

void create_flat_snap_points(flat_object* flat, sketch_plane* plane, int mask);

// With mask 256, the centre of the corner's arc as a snap point on the
// plane, when the corner's first edge lies on a flat of a feature sketched
// on that plane; nothing before the corner was rounded.
void add_ArcSnapPoint(ATTRIB_FILLETDATA* corner, sketch_plane* plane, int mask);
