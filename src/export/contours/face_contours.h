#pragma once
// Contours and measures of flat faces for the exports: a face's loops as
// edge lists with the outer (longest) loop first, the box of a loop, and the
// area and centroid of a planar face, a body or a loop. Boxes and centroids
// are carried through the owner transform of the entity's body. Wire and
// sheet bodies made for measuring are deleted before returning.

#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"

class BODY;
class FACE;

// One edge list per loop of the face whose wire can be made and measured
// (the edges of its coedge ring in ring order, degenerate straight edges left
// out; a closed circle stays): the longest loop first, the others in the
// face's loop order. The array is emptied first; a null face gives nothing.
void collect_face_contours(FACE* face, std::vector<ENTITY_LIST>& loops);

// The box of the edges; false for an empty list or edges that make no wire.
bool get_edges_box(const ENTITY_LIST& edges, SPAposition& low, SPAposition& high);

// Area and area centroid of a planar face (kernel accuracy 0.001); false
// for a null face or when the kernel cannot measure it (a curved face).
bool get_planar_face_properties(FACE* face, SPAposition& centroid, double& area);

// The body's box and the area and centroid of its first face; false for a
// null body, a body without faces or a first face that cannot be measured.
bool get_body_box_area(BODY* body, SPAposition& low, SPAposition& high, SPAposition& centroid, double& area);

// The same for the planar sheet bounded by the edges; false when the sheet
// cannot be made.
bool get_contour_box_area(const ENTITY_LIST& edges, SPAposition& low, SPAposition& high, SPAposition& centroid,
                          double& area);
