#include "unfold/spline/tube_neutral_fibre.h"

#include <cmath>
#include <string>

#include "compensation/compensation_table.h"
#include "options/neighbour_services.h"
#include "unfold/spline/spline_development_setup.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// Points round the tube whose centre stands for its axis at the reference.
constexpr int ring_samples = 32;

struct TubeSection {
    GeVector3 normal;  // the surface's unit normal at the reference
    GeVector3 inward;  // from the reference towards the axis, unit
    double radius = 0.0;
};

// The section of the tube through the reference point: the ring of the
// closed direction through it, whose centre lies on the axis.
bool section_at(GeSplineSurface& face, const GePoint4& reference, TubeSection& section)
{
    bool closed_u = false, closed_v = false;
    GeSplineSurface::ParameterBox box;
    double u = 0.0, v = 0.0;
    GeVector3 du, dv;
    if (!find_closed_directions(face, closed_u, closed_v) || closed_u == closed_v || !face.GetParameterRange(box) ||
        !face.GetFrameAtPoint(reference, u, v, section.normal, du, dv, face_search_limit))
        return false;
    GeVector3 sum;
    for (int i = 0; i < ring_samples; ++i) {
        const double step = static_cast<double>(i) / ring_samples;
        const GePoint4 p = closed_u ? face.EvaluatePosition(box.u_start + step * box.u_length, v)
                                    : face.EvaluatePosition(u, box.v_start + step * box.v_length);
        sum = sum.Add(p.AsVector());
    }
    const GeVector3 towards = sum.Scaled(1.0 / ring_samples).Subtract(reference.AsVector());
    section.radius = towards.Length();
    if (section.radius < ge::zero_length || section.normal.Length() < 0.5)
        return false;
    section.inward = towards.Scaled(1.0 / section.radius);
    section.normal = section.normal.Normalized();
    return true;
}

std::string material_name()
{
    const auto material = options::current_material();
    return material ? material->name : std::string();
}

}  // namespace

void move_onto_tube_neutral_fibre(GeSplineSurface& face, const GePoint4& reference, double thickness,
                                  const compensation::CompensationTable* compensation, SplineMeasure& measure)
{
    const double t = std::fabs(thickness);
    const bool measured_skin = measure.side == 1 || measure.side == 2;
    TubeSection section;
    if (compensation == nullptr || t < ge::zero_length || !(measured_skin || measure.side == 3) ||
        !section_at(face, reference, section))
        return;
    const bool normal_inward = section.normal.Dot(section.inward) > 0.0;
    // Along the normal, +1 or -1: where the sheet lies from the measured skin.
    const double into_sheet = measure.middle_offset < 0.0 ? -1.0 : 1.0;
    const bool measured_outer = measured_skin && (into_sheet > 0.0) == normal_inward;
    const double inner_radius = !measured_skin   ? section.radius - t / 2.0
                                : measured_outer ? section.radius - t
                                                 : section.radius;
    const double k = compensation->GetKFactor(t, inner_radius, ge::two_pi, material_name());
    if (!std::isfinite(k) || k < ge::zero_length)
        return;
    if (measured_skin)
        measure.middle_offset = into_sheet * (measured_outer ? t - k * t / 2.0 : k * t / 2.0);
    else
        measure.middle_offset = (normal_inward ? 1.0 : -1.0) * (1.0 - k) * t / 2.0;
}
