// Flat-pattern production: every surface of the order is developed into the
// XY plane and attached to the flat face of the surface before it.

#include <cmath>
#include <numbers>
#include <optional>

#include "compensation/compensation_table.h"
#include "platform/services/string_table.h"
#include "options/options_compensation.h"
#include "options/options_unfolder.h"
#include "unfold/engine/auxiliary_plane.h"
#include "unfold/engine/curved_development.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/flat_face_attach.h"
#include "unfold/engine/measure_side.h"
#include "unfold/engine/surface_lookup.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/engine/unfold_string_ids.h"
#include "unfold/engine/widened_point_search.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

constexpr int mark_reference_edge = 1001;
constexpr int state_circular_cylinder = 32;

// A developed surface's point lists, kept for the faces attached to it.
struct DevelopedRecord {
    bool done = false;
    GePlaneSurface* flat = nullptr;  // owned by the output database
    GePointArray flat_points;        // the images of its vertex points
};

// The flat face's bounding-box bottom line start at the origin.
void shift_lowest_line_to_origin(GePlaneSurface& flat, GePointArray& flat_points, GePointArray& reference_line)
{
    GePoint4 lo, hi;
    flat.GetBoundingBox(lo, hi);
    std::optional<GePoint4> start;
    for (int l = 0; l < flat.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = flat.GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i)
            if (const auto* line = dynamic_cast<const GeLine*>(loop->GetCurve(i));
                line != nullptr && line->GetStart().y == lo.y && line->GetEnd().y == lo.y)
                start = line->GetStart();
    }
    if (!start)
        return;
    GeMatrix4 shift;
    shift.SetTranslation(start->AsVector().Negated());
    flat.Transform(shift, true);
    flat_points.Transform(shift, true);
    reference_line.Transform(shift, true);
}

void transform_flat(GePlaneSurface& flat, GePointArray& flat_points, const GeMatrix4& m)
{
    flat.Transform(m, true);
    flat_points.Transform(m, true);
}

// The first flat face: the reference line's first point at the origin, the
// line along +X and the face above it.
void place_first_face(GePlaneSurface& flat, GePointArray& flat_points, const GePointArray& points_3d,
                      const GeSurface& source, const GePoint4& line_start, const GePoint4& line_end, double tol)
{
    if (line_start.AsVector().IsEqual(line_end, 1e-7))
        return;
    const WidenedPointMatch first = find_point_widened(points_3d, line_start, source, tol);
    if (first.index < 0 || first.index >= flat_points.GetSize())
        return;
    const GePoint4 origin = flat_points[first.index];
    GeMatrix4 shift;
    shift.SetTranslation(origin.AsVector().Negated());
    transform_flat(flat, flat_points, shift);

    const WidenedPointMatch second = find_point_widened(points_3d, line_end, source, tol);
    if (second.index < 0 || second.index >= flat_points.GetSize())
        return;
    const GePoint4 a = flat_points[first.index];
    const GePoint4 b = flat_points[second.index];
    GeCurve* edge = flat.FindCurveByEnds(a, b);
    if (edge == nullptr)
        return;
    edge->SetMark(mark_reference_edge);
    const GeVector3 z(0.0, 0.0, 1.0);
    GeMatrix4 turn;
    turn.SetRotationAboutAxis(std::atan2(b.y - a.y, b.x - a.x), z, GePoint4());
    transform_flat(flat, flat_points, turn);
    GeVector3 inward;
    if (flat.GetInwardDirection(edge, inward) && inward.y < 0.0) {
        turn.SetRotationAboutAxis(std::numbers::pi, z, GePoint4());
        transform_flat(flat, flat_points, turn);
    }
}

// Which way a developed cylinder bends, seen from the face it is attached to.
void orient_bend_direction(GePlaneSurface& flat, const GeSurface* neighbour, const GePoint4& point_a,
                           const GePoint4& point_b)
{
    GeBendingInformation* info = flat.GetBendingInformation();
    GePoint4 axis_point;
    GeVector3 axis_direction;
    if (flat.m_state != state_circular_cylinder || info == nullptr || !info->GetAxis(axis_point, axis_direction))
        return;
    if (neighbour == nullptr) {
        if (info->GetBendAngle() < 0.0)
            info->direction_flag = !info->direction_flag;
        return;
    }
    const GeLine axis(axis_point, axis_point.AddVector(axis_direction));
    GePoint4 foot;
    axis.ProjectPoint(point_a, foot);
    GeVector3 normal;
    if (neighbour->GetNormalAt(point_b, normal, true) &&
        foot.Subtract(point_a).Normalized().GetAngle(normal, 1e-8) > std::numbers::pi / 2.0)
        info->direction_flag = !info->direction_flag;
}

// Where a first face with nothing to attach to is cut open: at the start of
// the reference line, or of the face's first ruling without one. (The
// connection point would be a reset point off the face.)
GePoint4 first_face_cut_point(const GeConicalSurface& face, const GePoint4& line_start, const GePoint4& line_end)
{
    if (!line_start.AsVector().IsEqual(line_end, 1e-6))
        return line_start;
    GePoint4 start;
    GePoint4 end;
    if (face.GetRuling(true, start, end))
        return start;
    return line_start;
}

// A cylinder or cone face laid flat; false with the reason in error.
bool develop_conical_face(const ConicalDevelopmentInput& input, const MeasureSide& side, double sheet_thickness,
                          CurvedDevelopment& developed, std::string& error)
{
    const GeConicalSurface& conical = *input.surface;
    if (side.partner_missing) {
        error = services::load_string(unfold_string_ids::not_cone_cone);
        return false;
    }
    // A partner that is not the other skin would put the middle surface, and
    // with it every developed length, in the wrong place.
    if (side.partner != nullptr && sheet_thickness > 1e-8 && !conical.IsOppositeFace(*side.partner, sheet_thickness)) {
        error = services::load_string(unfold_string_ids::opposite_side_missing);
        return false;
    }
    developed = develop_conical_surface(input);
    if (developed.flat == nullptr) {
        error = !developed.error.empty() ? developed.error : "Error in GeConicalsurface::Unfold().";
        return false;
    }
    return true;
}

}  // namespace

int GeUnfold::ProduceFlatPatern(const GePoint4& referenceStart, const GePoint4& referenceEnd)
{
    if (inputDatabase == nullptr || outputDatabase == nullptr || flatPattern == nullptr) {
        SetErrorText(services::load_string(unfold_string_ids::unfold_failed));
        return 0;
    }
    const GeToleranceScope tolerances;
    const double connection_tolerance = unfolder_settings().GetToleranceToConection();
    compensation::CompensationTable table;
    compensation::FileError table_error;
    if (!table.LoadFromOptions(&table_error)) {
        // Developing with another method's K-factors would give wrong lengths.
        SetErrorText(table_error.message.empty() ? services::load_string(unfold_string_ids::unfold_failed)
                                                 : table_error.describe());
        return 0;
    }
    const double t = table.Method() == compensation_none_template ? 0.0 : thickness;
    if (!std::isfinite(t) || t < 0.0) {
        SetErrorText("Error: The sheet thickness must be zero or a positive number.");
        return 0;
    }

    std::vector<DevelopedRecord> records(vertexPoints.size());
    bool any_developed = false;
    for (std::size_t i = 0; i < unfoldOrder.size(); ++i) {
        const int id = unfoldOrder[i];
        GeSurface* s = surface_by_id(*inputDatabase, id);
        if (s == nullptr || id < 0 || static_cast<std::size_t>(id) >= records.size() ||
            records[static_cast<std::size_t>(id)].done)
            continue;

        MeasureSide side;
        const auto* conical = dynamic_cast<const GeConicalSurface*>(s);
        auto* spline_face = dynamic_cast<GeSplineSurface*>(s);
        if (spline_face != nullptr)
            side = spline_measure_side(*spline_face, partner_at(partners, i), *inputDatabase);
        if (conical != nullptr) {
            side = conical_measure_side(*conical, partner_at(partners, i), *inputDatabase);
            // Recorded for the sheet; decisions stay per surface.
            if (side.explicit_side)
                explicitSides = true;
        }

        // A first cone or spline face is developed against a plane built on
        // the reference line, which stands in as its neighbour.
        AuxiliaryPlane aux;
        const bool has_aux = i == 0 && wants_auxiliary_plane(*s) &&
                             build_auxiliary_plane(*s, side.side, referenceStart, referenceEnd,
                                                   hasStartPoint ? &startPoint : nullptr, t, aux);

        // The neighbour is the surface of the position before, developed or not.
        const GeSurface* neighbour = i > 0     ? surface_by_id(*inputDatabase, unfoldOrder[i - 1])
                                     : has_aux ? aux.plane.get()
                                               : nullptr;
        GePointArray connection_points, overlap_points;
        int edges_found = 0;
        connectionValid = 0;
        connectionPointA = connectionPointB = GePoint4();
        connectionDirA = connectionDirB = GeVector3();
        if (neighbour != nullptr) {
            double used_tol = 0.0;
            const bool overlapping = side.explicit_side || s->IsLooseMatch() || neighbour->IsLooseMatch();
            edges_found =
                FindConnection(*s, *neighbour, connection_points, overlap_points, used_tol, overlapping, false);
        }
        if (has_aux && edges_found < 1 && hasStartPoint) {
            // The reference line itself is the edge the face shares with the plane.
            const GePoint4& p0 = aux.line_start;
            const GePoint4& p1 = aux.line_end;
            connection_points = GePointArray();
            for (const GePoint4& p : {p0, p1, p1, p0})
                connection_points.Add(p);
            overlap_points = GePointArray();
            overlap_points.Add(p0);
            overlap_points.Add(p1);
            edges_found = 1;
            SetConnection(p0, p1.Subtract(p0).Normalized(), p1, p0.Subtract(p1).Normalized());
        }
        // A face that shares no edge with its auxiliary plane is developed
        // and laid on the reference line as if it had none.
        const bool on_aux = has_aux && edges_found >= 1;
        GePointArray ruling_line;
        if (on_aux && aux.ruling_used) {
            ruling_line.Add(aux.line_start);
            ruling_line.Add(aux.line_end);
        }
        // A face left where it was developed would make a flat pattern that
        // only looks complete.
        if (any_developed && edges_found < 1) {
            SetErrorText(services::load_string(unfold_string_ids::curve_to_attach_missing));
            return 0;
        }

        const GePointArray& points_3d = vertexPoints[static_cast<std::size_t>(id)];
        GePointArray flat_points;
        GePointArray reference_line;
        GeVector3 developed_direction;
        std::unique_ptr<GePlaneSurface> flat;
        const auto take_development = [&](CurvedDevelopment& developed) {
            flat = std::move(developed.flat);
            flat_points = std::move(developed.developed_points);
            reference_line = std::move(developed.reference_line);
            developed_direction = developed.developed_direction;
        };
        if (const auto* plane = dynamic_cast<const GePlaneSurface*>(s)) {
            side.side = -1;
            flat = plane->Unfold(points_3d, flat_points, t);
            if (flat == nullptr) {
                SetErrorText("Error in GePlaneSurface::Unfold().");
                return 0;
            }
        } else if (conical != nullptr) {
            ConicalDevelopmentInput input;
            input.surface = conical;
            input.points = points_3d;
            input.compensation = &table;
            input.thickness = t;
            input.measure_side = side.side;
            input.reference_line = ruling_line;
            input.reference_point = i == 0 && hasStartPoint ? startPoint : connectionPointA;
            if (i == 0 && !hasStartPoint && connectionValid == 0 && !conical->IsCylinder())
                input.reference_point = first_face_cut_point(*conical, referenceStart, referenceEnd);
            if (side.explicit_side && i == 0 && !referenceStart.AsVector().IsEqual(referenceEnd, 1e-7))
                input.reference_point = referenceStart;
            CurvedDevelopment developed;
            std::string error;
            if (!develop_conical_face(input, side, thickness, developed, error)) {
                SetErrorText(error);
                return 0;
            }
            take_development(developed);
            if (!side.explicit_side && hasStartPoint && i == 0)
                shift_lowest_line_to_origin(*flat, flat_points, reference_line);
            // Each edge curve of the zone leaves the run as one curve (the arc
            // it develops onto, else a spline through its developed points),
            // the very curve the part build keeps: the part holds the run's
            // flat area exactly (see ge_developed_arc.cpp).
            flat->RebuildLoops(false, true);
        } else if (spline_face != nullptr) {
            SplineDevelopmentInput input;
            input.surface = spline_face;
            input.points = points_3d;
            input.compensation = &table;
            input.thickness = t;
            input.measure_side = side.side;
            input.reference_line = ruling_line;
            input.reference_point = i == 0 && hasStartPoint                      ? startPoint
                                    : (i == 0 && !on_aux) || points_3d.IsEmpty() ? referenceStart
                                                                                 : points_3d[0];
            CurvedDevelopment developed = develop_spline_surface(input, side.side);
            if (developed.flat == nullptr) {
                SetErrorText(!developed.error.empty() ? developed.error
                                                      : services::load_string(unfold_string_ids::unfold_failed));
                return 0;
            }
            take_development(developed);
            flat->RebuildLoops(false, true);
        } else {
            SetErrorText(services::load_string(unfold_string_ids::unsupported_surface));
            return 0;
        }
        if (flat_points.GetSize() != points_3d.GetSize()) {
            SetErrorText(services::load_string(unfold_string_ids::unfold_failed));
            return 0;
        }

        if (i == 0 && on_aux) {
            place_first_face(*aux.flat, aux.flat_points, aux.vertices, *aux.plane, aux.line_start, aux.line_end,
                             connection_tolerance);
        } else if (i == 0) {
            place_first_face(*flat, flat_points, points_3d, *s, referenceStart, referenceEnd, connection_tolerance);
        }
        if ((i > 0 || on_aux) && edges_found >= 1) {
            AttachTarget target{aux.flat.get(), aux.plane.get(), &aux.vertices, &aux.flat_points};
            if (i > 0) {
                const auto neighbour_id = static_cast<std::size_t>(neighbour->m_id);
                GePlaneSurface* neighbour_flat = neighbour_id < records.size() ? records[neighbour_id].flat : nullptr;
                if (neighbour_flat == nullptr) {
                    SetErrorText(services::load_string(unfold_string_ids::curve_to_attach_missing));
                    return 0;
                }
                target = AttachTarget{neighbour_flat, neighbour, &vertexPoints[neighbour_id],
                                      &records[neighbour_id].flat_points};
            }
            AttachedFace face{flat.get(), s, &points_3d, &flat_points, &reference_line, &developed_direction};
            const bool slide = side.explicit_side || flat->IsLooseMatch() || target.flat->IsLooseMatch();
            std::string error;
            if (!attach_flat_face(face, target, connection_points, slide, connection_tolerance, error)) {
                if (i > 0) {
                    SetErrorText(error);
                    return 0;
                }
                // A face closed round its axis, cut open on the plane's line,
                // holds that line twice: it is laid on the line as a plane is.
                place_first_face(*flat, flat_points, points_3d, *s, referenceStart, referenceEnd,
                                 connection_tolerance);
            }
        }

        DevelopedRecord& record = records[static_cast<std::size_t>(id)];
        record.done = true;
        record.flat_points = std::move(flat_points);
        flat->SetColor(GeColor(20, 100, 100));
        flat->m_id = id;
        if (side.side == 1 && flat->GetBendingInformation() != nullptr)
            flat->GetBendingInformation()->SetBendAngle(-flat->GetBendingInformation()->GetBendAngle());
        GePlaneSurface& placed = *flat;
        record.flat = &placed;
        outputDatabase->AddSurface(std::move(flat));
        orient_bend_direction(placed, neighbour, connectionPointA, connectionPointB);
        any_developed = true;
    }

    outputDatabase->NumberBends();
    flatPattern->m_sheet_thickness = t;
    return 1;
}
