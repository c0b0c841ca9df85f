#pragma once

// Small transform and face queries shared by the flat objects' placement and
// alignment and by the features: a transform's origin and axes, a transform
// cleaned of rounding noise, and a face's normal. None opens a transaction.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

class FACE;

// Where the transform takes the origin.
SPAposition get_transf_origin(const SPAtransf& t);
// The images of the x, y and z axes (rows of the affine part), normalised.
SPAunit_vector get_transf_x_axis(const SPAtransf& t);
SPAunit_vector get_transf_y_axis(const SPAtransf& t);
SPAunit_vector get_transf_z_axis(const SPAtransf& t);

// The transform with every affine entry and translation component within
// 1e-12 of 0 set to 0 and within 1e-12 of 1 set to 1 (values near -1 stay),
// so that frames built from exact data compare and save exactly. Scale and
// flags carry over.
SPAtransf clean_transform(SPAtransf t);

// The face's outward normal in its body's coordinates: a plane's normal, or
// a spline surface's normal at the middle of its u and v ranges, reversed
// with the face; the zero vector for no face or no geometry, and (0, 0, 1)
// for other surfaces.
SPAvector get_face_normal(const FACE* face);
