#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"

#include <vector>

class BODY;
class EDGE;
class FACE;
class surface;

// Making bodies. Input is checked first; a failed call makes nothing.

// A box with opposite corners pt1 and pt2, faces normal to the axes.
outcome api_solid_block(const SPAposition& pt1, const SPAposition& pt2, BODY*& block);

// A solid with planar faces: each face lists corner indices counter-
// clockwise seen from outside. Shared sides become shared edges. Faces are
// listed in the given order (after creation, api_get_faces returns them so).
outcome api_make_polyhedron(const std::vector<SPAposition>& corners, const std::vector<std::vector<int>>& faces,
                            BODY*& body);

// A cylinder or cone from the base centre pt1 to the top centre pt2: base
// ellipse radii major and minor (major along xpt - pt1 projected onto the
// base plane when xpt is given), top major radius top (0: a cone to its
// apex). Faces: side, base, top.
outcome api_solid_cylinder_cone(const SPAposition& pt1, const SPAposition& pt2, double major_radius,
                                double minor_radius, double top_radius, const SPAposition* xpt, BODY*& body);

// A frustum about the z axis from z = -height/2 to height/2: base radii
// radius1 (along x) and radius2 (along y), top radius along x.
outcome api_make_frustum(double height, double radius1, double radius2, double top, BODY*& frustum);

// A sphere: one face, no edges.
outcome api_solid_sphere(const SPAposition& centre, double radius, BODY*& sphere);

// A wire body from free edges that meet end to end in the given order;
// coincident end vertices are merged, a chain that returns to its start is
// closed.
outcome api_make_ewire(int num_edges, EDGE* edges[], BODY*& body);

// Turns each closed wire of a wire body into a face on surf (null: the
// plane of the wire), each in its own loop; the body becomes a sheet body.
// An open or non-planar wire fails.
outcome api_cover_wires(BODY* body, const surface* surf, ENTITY_LIST& new_faces);

// Makes every face of the body double-sided with no material on either
// side (a sheet).
outcome api_body_to_2d(BODY* body);

// A new sheet body holding copies of the faces (which may come from
// several bodies); shared edges among them stay shared.
outcome api_mk_by_faces(BODY* body, int num_faces, FACE* faces[], BODY*& new_body);
