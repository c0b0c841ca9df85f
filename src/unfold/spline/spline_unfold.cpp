// GeSplineSurface::Unfold: the development of one spline face into a flat
// face. Simpler shapes go to their own developers; a ruled face is laid flat
// through the strip of its rulings, its boundary and bend lines carried into
// that strip. A tube's strip lies on its K-factor fibre, a cylinder's.

#include <cmath>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "unfold/spline/boundary_mapping.h"
#include "unfold/spline/closed_face_completion.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/spline/offset_fold_check.h"
#include "unfold/spline/plane_hand_on.h"
#include "unfold/spline/spline_bend_lines.h"
#include "unfold/spline/spline_development_setup.h"
#include "unfold/spline/spline_point_lists.h"
#include "unfold/spline/tube_neutral_fibre.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_color.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

constexpr int state_developed_spline = 528;
constexpr double reference_search_limit = 2.0;

struct ShapeChecks {
    bool cylinder = true;
    bool plane = true;
};

ShapeChecks read_shape_checks()
{
    // Both checks stay on when there are no general options to read.
    ShapeChecks checks;
    if (COptionsHolder::HasGeneral()) {
        const COptionsUnfolder& u = COptionsHolder::GetUnfolder();
        checks.cylinder = u.m_blnCheckIsSplineACylinder;
        checks.plane = u.m_blnCheckIfSplineIsAPlane;
    }
    return checks;
}

ConnectionImages unassigned_images(const GePointArray& sources)
{
    // One marker for each source point keeps the two lists at equal length, so an index found in
    // one is valid in the other.
    ConnectionImages connections{sources, GePointArray()};
    for (int i = 0; i < sources.GetSize(); ++i)
        connections.images.Add(unassigned_point_marker());
    return connections;
}

// An empty list counts as complete, so a request without points gets an empty answer.
bool every_image_assigned(const GePointArray& images)
{
    for (int i = 0; i < images.GetSize(); ++i)
        if (!is_point_assigned(images, i))
            return false;
    return true;
}

// A face closed across its rulings is swept from the reference point, which
// must lie on it.
bool find_reference(GeSplineSurface& face, const SplineDevelopmentRequest& request, GePoint4& reference)
{
    GeSplineSurface::ParameterBox box;
    if (!face.GetParameterRange(box))
        return false;
    // The start corner of the parameter box serves an open face, or a closed one for which the
    // caller gave no point.
    reference = face.EvaluatePosition(box.u_start, box.v_start);
    if (!request.reference_given || !(face.IsClosedU() || face.IsClosedV()))
        return true;
    double u = 0.0, v = 0.0;
    GeVector3 n, du, dv;
    // The frame itself is dropped; the lookup only tests that the point lies within the search
    // limit. The point is then used as given, not moved onto the face.
    if (!face.GetFrameAtPoint(request.reference_point, u, v, n, du, dv, reference_search_limit))
        return false;
    reference = request.reference_point;
    return true;
}

std::unique_ptr<GePlaneSurface> flat_face(std::unique_ptr<GeBoundedCurve> loop,
                                          std::unique_ptr<GeBendingInformation> bending, int measure_side,
                                          bool loose_match)
{
    auto flat = std::make_unique<GePlaneSurface>();
    flat->AddLoop(std::move(loop));
    // The loop was laid out in the XY plane, hence the upward normal.
    flat->SetNormal(GeVector3(0, 0, 1));
    flat->SetColor(GeColor(0, 100, 0));
    flat->m_state = state_developed_spline;
    flat->SetMeasureSide(measure_side);
    if (bending != nullptr)
        flat->SetBendingInformation(std::move(bending));
    flat->SetLooseMatch(loose_match);
    return flat;
}

// The ruled face through its strip; false with the message.
bool develop_ruled_face(GeSplineSurface& face, const SplineDevelopmentRequest& request, SplineDevelopment& result,
                        std::string& error)
{
    SplineMeasure measure =
        resolve_spline_measure(request.measure_side, request.thickness, read_saved_location_tolerances());
    GePoint4 reference;
    if (!find_reference(face, request, reference)) {
        error = face.GetErrorText().empty() ? unsupported_surface_message : face.GetErrorText();
        return false;
    }
    // Comes before the strip, which is built from the measure and the reference as they stand
    // after this call.
    if (request.measure_side != -1)
        move_onto_tube_neutral_fibre(face, reference, request.thickness, request.compensation, measure);
    SplineRulingStrip strip;
    if (!set_up_ruling_strip(face, measure, reference, strip, error) ||
        !is_opposite_skin_fold_free(face, strip, measure, error))
        return false;
    if (request.pair_to_map.GetSize() == 2) {
        // The reference line comes back as one point: the strip's first
        // corner twice.
        result.mapped_pair.Add(strip.strips.flat_first[0]);
        result.mapped_pair.Add(strip.strips.flat_first[0]);
    }

    // Handed to boundary mapping and then to the completion of a closed face, so the images are
    // read only after both.
    ConnectionImages connections = unassigned_images(request.points_to_map);
    BoundaryMappingSettings settings;
    settings.location_tolerance = measure.location_tolerance;
    settings.largest_location_tolerance = measure.largest_location_tolerance;
    settings.counts = read_curve_point_counts(false);
    MappedBoundary boundary;
    if (!map_face_boundary(face, strip, settings, connections, boundary, error))
        return false;
    // Stays false for an open strip, which has no seam to complete.
    bool both_touched = false;
    if (strip.closed &&
        !complete_closed_face(*boundary.flat_loop, strip.strips, boundary.seam, connections, both_touched, error))
        return false;

    SplineBendLineSettings bend_settings;
    bend_settings.location_tolerance = measure.location_tolerance;
    bend_settings.largest_location_tolerance = measure.largest_location_tolerance;
    // The middle layer itself carries no thickness of its own.
    bend_settings.thickness = measure.side == 3 ? 0.0 : std::fabs(request.thickness);
    bend_settings.both_touched = both_touched;
    // Needs the completed loop, and has to run before that loop is moved into the flat face.
    std::unique_ptr<GeBendingInformation> bending =
        develop_spline_bend_lines(face, strip.strips, boundary.cell_pairs, *boundary.flat_loop, bend_settings);

    result.pair_direction = GeVector3(0, 0, 1);
    // All or nothing: one point without an image leaves mapped_points empty, so a caller never
    // gets markers as points.
    if (every_image_assigned(connections.images))
        result.mapped_points = connections.images;
    // The requested side goes back as given, so -1 stays -1 although the measure takes it as 3.
    result.measure_side = request.measure_side;
    result.flat =
        flat_face(std::move(boundary.flat_loop), std::move(bending), request.measure_side, face.IsLooseMatch());
    return true;
}

}  // namespace

bool GeSplineSurface::Unfold(const SplineDevelopmentRequest& request, SplineDevelopment& result)
{
    result = SplineDevelopment{};
    // Cleared first because the ruled path prefers the face's own text when no reference is found,
    // and a message from an earlier run would be reported instead.
    SetErrorText("");
    std::string error;
    const ShapeChecks checks = read_shape_checks();
    bool developed = false;
    GePoint4 plane_point;
    GeVector3 plane_normal;
    // The first matching shape decides alone: when its developer fails, the next branch is not
    // tried. A recognised cylinder goes ahead of the plane test, and the ruled strip takes what is
    // left, including shapes whose check is switched off.
    if (checks.cylinder && request.cylinder.has_value()) {
        developed = develop_cylinder_shaped_spline(*this, *request.cylinder, request, result, error);
        // Kept even when the cylinder developer failed: the face is a cylinder.
        if (request.measure_side != -1)
            SetPointDirection1(request.cylinder->centre, request.cylinder->axis);
    } else if (checks.plane && get_flat_spline_plane(*this, plane_point, plane_normal)) {
        developed = develop_plane_shaped_spline(*this, request, result, error);
        // Recorded whether or not the developer succeeded, since the plane was found either way.
        SetPointDirection2(plane_point, plane_normal);
    } else {
        developed = develop_ruled_face(*this, request, result, error);
    }
    if (!developed) {
        // Only the flat face is dropped here. Other fields may already be filled, such as
        // mapped_pair when boundary mapping fails later, so the result counts only on true.
        result.flat.reset();
        SetErrorText(error);
    }
    return developed;
}
