/*
 * Reads frames and normals straight from the kernel's transforms and surfaces, keeping no state
 * between calls. The three axis getters share one row lookup, and clean_transform sends each entry
 * through one snapping rule before it rebuilds the transform. The normal query chooses its method
 * by surface type.
 */
#include "model/operations/geometry_helpers.h"

#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace {

constexpr double clean_tolerance = 1e-12;

// The test is absolute and strict: 1 + 4e-13 becomes 1, while exactly 1e-12 comes back unchanged.
double cleaned(double value)
{
    if (std::fabs(value) < clean_tolerance)
        return 0.0;
    if (std::fabs(value - 1.0) < clean_tolerance)
        return 1.0;
    return value;
}

SPAunit_vector row_axis(const SPAtransf& t, int i) { return normalise(t.affine().row(i)); }

}  // namespace

SPAposition get_transf_origin(const SPAtransf& t) { return SPAposition(0.0, 0.0, 0.0) * t; }
SPAunit_vector get_transf_x_axis(const SPAtransf& t) { return row_axis(t, 0); }
SPAunit_vector get_transf_y_axis(const SPAtransf& t) { return row_axis(t, 1); }
SPAunit_vector get_transf_z_axis(const SPAtransf& t) { return row_axis(t, 2); }

SPAtransf clean_transform(SPAtransf t)
{
    SPAmatrix affine = t.affine();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            affine.set_element(i, j, cleaned(affine.element(i, j)));
    const SPAvector shift = t.translation();
    const SPAvector translation(cleaned(shift.x()), cleaned(shift.y()), cleaned(shift.z()));
    // The rounded rows are not normalised again; scale and flags are handed over from t rather
    // than derived from the changed matrix.
    return restore_transf(affine, translation, t.scaling(), t.rotate(), t.reflect(), t.shear());
}

SPAvector get_face_normal(const FACE* face)
{
    if (face == nullptr || face->geometry() == nullptr)
        return SPAvector(0.0, 0.0, 0.0);
    SPAunit_vector n;
    if (const auto* plane = dynamic_cast<const PLANE*>(face->geometry())) {
        n = plane->normal();
    } else if (is_SPLINE(face->geometry())) {
        // A spline face has no one normal: the one at the middle of its
        // surface's parameter box stands for it.
        const surface& s = face->geometry()->equation();
        n = s.eval_normal(SPApar_pos(s.param_range_u().mid_pt(), s.param_range_v().mid_pt()));
    } else {
        // This returns before the sense is looked at, so a reversed face of such a surface also
        // gives +z.
        return SPAvector(0.0, 0.0, 1.0);
    }
    return face->sense() == REVERSED ? -SPAvector(n) : SPAvector(n);
}
