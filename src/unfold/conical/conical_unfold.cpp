// The development driver of cone and cylinder faces: prepares the working
// record, picks the case of the face, runs the passes (pass 1 finds the cut,
// the sweep and the K-factor; pass 2 develops for real) and assembles the
// flat face. A query stops after pass 1 with its two answers.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/services/messages.h"
#include "unfold/conical/conical_case.h"
#include "unfold/conical/conical_cases.h"
#include "unfold/conical/conical_curve_walk.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/wanted_bend.h"
#include "unfold/geometry/ge_color.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

enum class FaceKind { circular_cylinder, circular_cone, elliptical_cylinder, elliptical_cone };

FaceKind classify(const ConicalDevelopState& s)
{
    const bool cylinder = within_conical_tolerance(s.cosine, 1.0) || within_conical_tolerance(s.cosine, -1.0);
    const bool circular = within_conical_tolerance(s.radius_ratio, 1.0);
    if (cylinder)
        return circular ? FaceKind::circular_cylinder : FaceKind::elliptical_cylinder;
    return circular ? FaceKind::circular_cone : FaceKind::elliptical_cone;
}

// The smallest distance from the axis that the face's curves reach: a cone's
// sheet is thinnest towards its apex.
double smallest_axis_distance(const GeSurface& face, const GePoint4& centre, const GeVector3& axis)
{
    double smallest = 1e300;
    const auto measure = [&](const GePoint4& p) {
        const GeVector3 offset = p.Subtract(centre);
        const GeVector3 radial = offset.Subtract(axis.Scaled(offset.Dot(axis)));
        smallest = std::min(smallest, radial.Length());
    };
    std::vector<GeCurve*> curves;
    face.CollectCurves(curves);
    for (const GeCurve* c : curves) {
        GePoint4 end;
        if (c->GetStartPoint(end))
            measure(end);
        if (c->GetEndPoint(end))
            measure(end);
        const GePointArray points = c->Tessellate(std::numbers::pi / 16.0);
        for (int i = 0; i < points.GetSize(); ++i)
            measure(points[i]);
    }
    return smallest;
}

// The radius of the skin nearest the axis and of the middle surface must
// stay positive, whichever skin the face is: otherwise the sheet would
// reach across the axis. On a cone the skins lie t cos(a) apart along a
// radius, and the check holds at the face's narrowest point.
bool sheet_fits_radius(const ConicalDevelopState& s, FaceKind kind, const GeSurface& face)
{
    const bool cone = kind == FaceKind::circular_cone || kind == FaceKind::elliptical_cone;
    double r = cone ? smallest_axis_distance(face, s.centre, s.axis) : s.major_axis.Length();
    if (kind == FaceKind::elliptical_cylinder)
        r *= s.radius_ratio;
    if (cone && r > 1e299)
        return true;  // no curves: nothing reaches the axis
    const double t = cone ? s.thickness * std::fabs(s.cosine) : s.thickness;
    double middle = r;
    double inner = r - t / 2.0;
    if (s.measure_side == 1) {
        middle = r - t / 2.0;
        inner = r - t;
    } else if (s.measure_side == 2) {
        middle = r + t / 2.0;
        inner = r;
    }
    // A cone's face may reach its apex (radius 0) when the sheet lies outside it.
    return middle >= 1e-8 && inner > -1e-8 && (cone || r >= 1e-8);
}

void release_working_data(ConicalDevelopState& s)
{
    s.developed_loop.reset();
    s.bending.reset();
    s.bend_lines = SurfaceBendLines();
}

}  // namespace

std::unique_ptr<GePlaneSurface> GeConicalSurface::Unfold(const GePointArray& points_to_map, GePointArray& mapped_points,
                                                         const GePointArray& pair_to_map, GePointArray& mapped_pair,
                                                         GeVector3& pair_direction,
                                                         const compensation::CompensationTable* compensation,
                                                         double thickness, int measure_side,
                                                         const GePoint4& reference_point, bool query_only,
                                                         bool& full_turn, double& sweep, std::string* error) const
{
    mapped_points.RemoveAll();
    mapped_pair.RemoveAll();
    pair_direction = GeVector3();
    full_turn = false;
    sweep = ge::two_pi;

    ConicalDevelopState s;
    s.surface = this;
    s.thickness = thickness;
    s.measure_side = measure_side == -1 ? 3 : measure_side;
    s.compensation = compensation;
    s.reference_point = reference_point;
    s.query_only = query_only;
    s.refine_steps = query_only ? 2 : 10;
    if (auto wanted = find_wanted_bend(GetFace())) {
        s.has_wanted_bend = true;
        s.wanted = *wanted;
    }
    const CurvePointCounts counts = read_curve_point_counts(query_only);
    s.points_to_map = points_to_map;
    for (int i = 0; i < points_to_map.GetSize(); ++i)
        s.mapped_points.Add(no_point_marker);
    s.pair_to_map = pair_to_map;

    s.centre = GetCentre();
    s.axis = GetAxis().Normalized();
    s.major_axis = GetMajorAxis();
    s.radius_ratio = GetRadiusRatio();
    s.sine = GetAngleValues().x;
    s.cosine = GetAngleValues().y;

    // Every exit without a surface: a failure (why says so) or an answered query.
    auto end_without_surface = [&](const std::string& why) -> std::unique_ptr<GePlaneSurface> {
        release_working_data(s);
        full_turn = s.full_turn_out;
        sweep = s.sweep;
        if (error != nullptr)
            *error = why;
        return nullptr;
    };

    if (s.measure_side < 1 || s.measure_side > 3)
        return end_without_surface(conical_messages::bad_measure_side);
    const FaceKind kind = classify(s);
    if (!sheet_fits_radius(s, kind, *this)) {
        services::message_box(conical_messages::cannot_offset_surface);
        return end_without_surface(conical_messages::cannot_offset_surface);
    }

    std::unique_ptr<ConicalCase> face_case;
    switch (kind) {
    case FaceKind::circular_cylinder:
        face_case = make_circular_cylinder_case();
        break;
    case FaceKind::circular_cone:
        face_case = make_circular_cone_case();
        break;
    case FaceKind::elliptical_cylinder:
        face_case = make_elliptical_cylinder_case();
        break;
    case FaceKind::elliptical_cone:
        face_case = make_elliptical_cone_case();
        break;
    }
    if (!face_case->Prepare(s))
        return end_without_surface(s.error);

    const int passes = query_only ? 1 : 2;
    int curve_counter = 1;
    for (s.pass = 1; s.pass <= passes; ++s.pass) {
        s.developed_loop = std::make_unique<GeBoundedCurve>();
        if (!develop_face_curves(*this, *face_case, s, counts, curve_counter))
            return end_without_surface(std::string());  // a query met a full circle: answered
        if (s.pass == 2)
            read_surface_bend_lines(*this, s.bend_lines);
        const CompletionResult done = face_case->CompleteLoop(s);
        if (done == CompletionResult::query_found)
            return end_without_surface(std::string());
        if (done == CompletionResult::failed)
            return end_without_surface(s.error);
        if (s.full_turn)
            s.full_turn_out = true;
        if (query_only)
            return end_without_surface(std::string());
        s.bend_lines = SurfaceBendLines();
    }

    auto flat = std::make_unique<GePlaneSurface>();
    flat->AddLoop(std::move(s.developed_loop));
    flat->SetNormal(GeVector3(0.0, 0.0, 1.0));
    flat->SetColor(GeColor(0, 100, 0));
    flat->SetMeasureSide(s.measure_side);
    if (s.bending)
        flat->SetBendingInformation(std::move(s.bending));
    flat->m_state = face_case->StateCode();
    flat->SetLooseMatch(IsLooseMatch());
    mapped_points = s.mapped_points;
    mapped_pair = s.mapped_pair;
    pair_direction = s.pair_direction;
    full_turn = s.full_turn_out;
    sweep = s.sweep;
    return flat;
}
