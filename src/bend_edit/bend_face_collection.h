#pragma once

// Finding the bends of solid sheet-metal bodies: a bend is the set of
// cylindrical faces on the inside and the outside of the sheet, each side
// possibly split into several faces. Free functions without state.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class BODY;
class ENTITY;
class FACE;

// The faces of the scanned bodies with their bends; the lists marked
// "parallel" have one entry per entry of the list before them.
struct BendFaceSet {
    std::vector<FACE*> all_faces;
    std::vector<std::vector<ENTITY*>> straight_edges;  // parallel to all_faces
    std::vector<FACE*> bend_faces;
    std::vector<std::vector<ENTITY*>> bend_straight_edges;  // parallel to bend_faces
    std::vector<double> bend_angles;                        // parallel to bend_faces, radians
    std::vector<FACE*> stored_faces;                        // bend faces with enabled stored data

    int bend_index(const ENTITY* face) const;
};

// A circular cylinder face's axis in model space; the length of the major
// axis is the radius. A spline face shaped like a circular cylinder has
// that cylinder's data.
struct CylinderData {
    SPAposition root;
    SPAunit_vector axis;
    SPAvector major_axis;
    double radius() const { return major_axis.len(); }
};

bool get_cylinder_data(const ENTITY* face, CylinderData& data);

// The bend angle of a cylindrical face: the turn between its two straight
// edges along the axis; 0 when it has not exactly two.
double get_cylinder_bend_angle(FACE* face, const CylinderData& data);
// The bend angle the unfold's cylinder developer finds for the face (a
// spline face developed as the cylinder of data); 0 when it finds none or
// the face closes around its axis.
double get_bend_angle_by_unfold(FACE* face, const CylinderData& data);

// Scans the faces of the bodies. A face with enabled stored bend data is a
// bend face with its stored angle; a circular cylinder whose bend angle is
// more than 0 and less than pi is one with that angle: the turn between
// its two straight edges along the axis, or, for a face without exactly
// two, the unfold's. With convert_splines a spline face shaped like a
// circular cylinder counts as that cylinder.
void collect_bend_faces(const std::vector<BODY*>& bodies, BendFaceSet& set, bool convert_splines = true);

// The faces of the other side of the sheet: a coaxial cylinder of another
// radius joined to the face through a common side face.
bool find_opposite_bend_face(FACE* face, FACE*& other, double concentric_tol, double parallel_tol);

// One whole bend collected from one of its faces: each side holds every
// coaxial piece of its radius that meets the side across an edge (a face
// split across the sheet's width or along a ruling) or borders two of the
// flats the side borders; a coaxial bend of another flange of the same edge
// stays another bend. The angle is the turn of the whole side.
struct CollectedBend {
    std::vector<FACE*> same_side;
    std::vector<FACE*> other_side;
    double inner_radius = 0.0;
    double angle = 0.0;
    double thickness = 0.0;  // 0 when only one side was found
};

// False when the face is not a bend face of the set.
bool collect_bend(FACE* face, const BendFaceSet& set, CollectedBend& bend);
