#pragma once

// The snap points a flat offers on its sketch plane: with mask 64 a vertex
// snap point for every outline vertex (when the outline has more than two);
// for every outline edge with an edge map, with mask 2 the mid point of a
// straight edge, with mask 256 the centre of a circular one and with the
// quadrant masks the four quadrants of a full circle. Each is made on the
// plane, with no feature and the plane's FrontSide as its flag.

class flat_object;
class sketch_plane;

void create_flat_snap_points(flat_object* flat, sketch_plane* plane, int mask);
