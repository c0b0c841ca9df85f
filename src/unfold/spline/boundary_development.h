#pragma once
// Flat images of face points located on the ruling strip: the pieces of a
// face boundary and the ends of its bend lines. Three strips are kept in
// step (same rulings, same cell numbering): the surface strip on the face,
// the offset strip on the layer being developed and the flat strip, the
// offset strip laid into the XY plane. A located point is carried along its
// surface normal onto the offset cell's plane and then placed in the flat
// cell at the same distance and angle from the cell's first ruling.
//
// On a closed strip the last ruling is the first (the seam), so a point on
// it has two images: one on the first flat ruling and one on the last. The
// seam pieces are recorded so the caller can join the two sides afterwards.

#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

// Each strip as its first-end and second-end polylines, all of one length.
struct DevelopmentStrips {
    GePointArray surface_first, surface_second;
    GePointArray offset_first, offset_second;
    GePointArray flat_first, flat_second;
    bool closed = false;  // the last ruling coincides with the first
};

// A point on the face with its unit surface normal and the strip cell that
// holds it (cell i lies between rulings i and i + 1).
struct LocatedPoint {
    GePoint4 point;
    GeVector3 normal;
    int cell = -1;
};

struct DevelopmentTolerances {
    double distance = 1e-5;  // nearness to a ruling or a ruling end
    double angle = 1e-8;     // snapping of angles
    double seam = 0.001;     // nearness to the seam ruling
};

// The images of points the caller wants mapped: images[k] belongs to
// sources[k] and holds the unassigned marker until an image is found.
struct ConnectionImages {
    GePointArray sources;
    GePointArray images;
};

// Seam pieces of a closed strip, each pair two parallel lists:
// along_*: a piece running along the seam, images of its nearer and farther
//          end (distance from the seam's first end), on the first flat ruling,
//          and the face points they are images of (along_*_source);
// first_side_*: a piece meeting the seam from cell 0, the image of its seam
//          end (on the first flat ruling) and of its other end;
// last_side_*: the same for a piece meeting the seam from the last cell (its
//          seam end imaged on the last flat ruling).
// A piece crossing the seam is split into one piece of each side.
struct SeamPieces {
    GePointArray along_near, along_far;
    GePointArray along_near_source, along_far_source;
    GePointArray first_side_seam, first_side_other;
    GePointArray last_side_seam, last_side_other;
};

// The flat image of a located point. cell may move to the neighbour that
// has an area when the point's own cell collapsed (coinciding rulings at
// either end of the strip). False when the point cannot be carried: no
// crossing with the offset cell, a zero-length ruling inside the strip, or
// a normal lying in the cell's plane at a point on neither ruling.
bool carry_point_into_flat_strip(const DevelopmentStrips& strips, LocatedPoint& point, const DevelopmentTolerances& tol,
                                 GePoint4& image);

// Develops the boundary piece from s to e: flat is emptied and receives the
// images in order (two, four for a piece split at the seam, none for a piece
// along the seam); the cells of s and e may be corrected on a closed strip.
// crossed_seam tells whether the piece was split. Connection points equal to
// s or e get their images unless they have one already; for a piece along
// the seam only when record_seam_connections is set.
bool develop_boundary_segment(LocatedPoint& s, LocatedPoint& e, const DevelopmentStrips& strips,
                              const DevelopmentTolerances& tol, bool record_seam_connections,
                              ConnectionImages& connections, SeamPieces& seam, GePointArray& flat, bool& crossed_seam);

// The flat ends of a bend line. False for an unlocated end and, on a closed
// strip, for a bend line lying on the seam (it is not developed).
bool develop_bend_line(LocatedPoint first, LocatedPoint second, const DevelopmentStrips& strips,
                       const DevelopmentTolerances& tol, GePoint4& flat_first, GePoint4& flat_second);
