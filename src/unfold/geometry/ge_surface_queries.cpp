// The surface operations whose work depends on the kind of surface: the
// normal of the underlying face, the cached reference point and normal, and
// the ruling through a point of a singly curved face.

#include <cmath>

#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_face_kernel.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

bool GeSurface::GetNormalAt(const GePoint4& p, GeVector3& normal, bool use_face_sense) const
{
    if (face_ == nullptr || face_->geometry() == nullptr)
        return false;
    const surface& equation = face_->geometry()->equation();
    const SPApar_pos uv = equation.param(p.ToPosition() * inverse_transform_);
    GeVector3 n(equation.eval_normal(uv) * transform_);
    if (use_face_sense && face_->sense() == REVERSED)
        n = n.Negated();
    normal = n;
    return true;
}

bool GeSurface::GetCrossDirection(const GePoint4& a, const GePoint4& b, GeVector3& direction) const
{
    SPAunit_vector across, normal;
    if (!ge_kernel::face_outward_direction(face_, a.ToPosition(), b.ToPosition(), m_ruling_requested, across, normal))
        return false;
    direction = GeVector3(across);
    return true;
}

namespace {

// The area centroid and normal of a planar face, in model coordinates.
bool planar_face_centre(FACE* face, const SPAtransf& transform, GePoint4& centre, GeVector3& normal)
{
    double area = 0.0;
    SPAposition centroid;
    SPAunit_vector n;
    if (face == nullptr || !api_planar_face_pr(face, area, centroid, n, 0.001).ok())
        return false;
    centre = GePoint4(centroid * transform);
    normal = GeVector3(n * transform);
    return true;
}

// The parameter box a spline face covers: saved (the face converter saves
// the face's own reach), else the spline's own (and then saved).
bool spline_box(GeSplineSurface& s, GeSplineSurface::ParameterBox& box)
{
    if (s.GetSavedParameters(box))
        return true;
    if (!s.GetParameterRange(box))
        return false;
    s.SetSavedParameters(box);
    return true;
}

// A parameter of a face reaching across the seam of a closed direction
// lies past the spline's range end; taken round into the range.
double wrapped(double t, bool closed, double start, double end)
{
    const double period = end - start;
    if (!closed || !(period > 0.0))
        return t;
    while (t > end)
        t -= period;
    while (t < start)
        t += period;
    return t;
}

}  // namespace

bool GeSurface::GetCentreAndNormal(GePoint4& centre, GeVector3& normal)
{
    if (centre_cached_) {
        centre = cached_centre_;
        normal = cached_normal_;
        return true;
    }
    GePoint4 c;
    GeVector3 n;
    bool found = false;
    auto* spline_surface = dynamic_cast<GeSplineSurface*>(this);
    if (spline_surface != nullptr && spline_surface->GetSpline() != nullptr) {
        GeSplineSurface::ParameterBox box;
        GeSplineSurface::ParameterBox own;
        if (spline_box(*spline_surface, box) && spline_surface->GetParameterRange(own)) {
            GePointArray d;
            const double u =
                wrapped(box.u_start + 0.5 * box.u_length, spline_surface->IsClosedU(), own.u_start, own.u_end);
            const double v =
                wrapped(box.v_start + 0.5 * box.v_length, spline_surface->IsClosedV(), own.v_start, own.v_end);
            c = spline_surface->EvaluateAt(u, v, 0, d, n);
            found = true;
        }
    } else if (dynamic_cast<GePlaneSurface*>(this) != nullptr || spline_surface != nullptr) {
        found = planar_face_centre(face_, transform_, c, n);
    } else if (dynamic_cast<GeConicalSurface*>(this) != nullptr) {
        found = ge_kernel::cone_face_reference(face_, transform_, c, n);
    }
    if (!found)
        return false;
    cached_centre_ = centre = c;
    cached_normal_ = normal = n;
    centre_cached_ = true;
    return true;
}

bool GeSurface::ComputeRulingThroughPoint(const GePoint4& p)
{
    has_ruling_ = false;
    GePoint4 start, end;
    if (auto* s = dynamic_cast<GeSplineSurface*>(this)) {
        if (s->IsClosedU() == s->IsClosedV())
            return false;
        GeSplineSurface::ParameterBox box;
        double u = 0.0, v = 0.0;
        if (!spline_box(*s, box) || !s->GetParameterAt(p, u, v))
            return false;
        // The closed direction goes round: the ruling runs across the open one.
        start = s->IsClosedU() ? s->EvaluatePosition(u, box.v_start) : s->EvaluatePosition(box.u_start, v);
        end = s->IsClosedU() ? s->EvaluatePosition(u, box.v_end) : s->EvaluatePosition(box.u_end, v);
    } else if (auto* c = dynamic_cast<GeConicalSurface*>(this)) {
        if (!c->HasAxisExtent() || !c->GetRulingThroughPoint(p, start, end))
            return false;
    } else {
        return false;
    }
    ruling_start_ = start;
    ruling_end_ = end;
    has_ruling_ = true;
    return true;
}

bool GeSurface::GetComputedRuling(GePoint4& start, GePoint4& end) const
{
    if (!has_ruling_)
        return false;
    start = ruling_start_;
    end = ruling_end_;
    return true;
}
