/*
 * Prepares a closed unfold around a start surface. The direction search compares the surface's
 * normal arrow with the face's outward normal; the side it finds can be passed on to the record
 * builder, which computes the ruling through the start point and fills a face record from the
 * settings. The bend lines in that record are then copied to the surface, provided their arrays
 * agree in length.
 */
#include "unfold_workflow/closed_start.h"

#include <numbers>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/math/spa_vector.h"
#include "unfold/faces/face_queries.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_surface.h"

namespace unfold_workflow {

ClosedUnfoldSettings ClosedUnfoldSettings::FromOptions()
{
    ClosedUnfoldSettings s;
    // Without general options the member defaults of the struct stand.
    if (!COptionsHolder::HasGeneral())
        return s;
    const COptionsUnfolder& o = COptionsHolder::GetUnfolder();
    s.snap_types = o.m_intUnfoldClosedCurOsnapMode;
    s.quadrant_points = o.m_intUnfoldClosedNbOsnapPointsQua;
    s.curve_points = o.m_intUnfoldClosedNbOsnapPointsOnCurve;
    s.face_points = o.m_intUnfoldClosedNbOsnapPointsOnFace;
    s.show_bend_lines = o.m_blnUnfoldClosedShowBendLines;
    s.bend_line_tolerance = o.m_dblUnfoldManualBendLinesTol;
    return s;
}

ClosedDirection find_closed_direction(FACE* face, GeSurface& start, const GePoint4& start_point)
{
    ClosedDirection d;
    GePoint4 origin;
    GeVector3 arrow;
    if (start.GetCentreAndNormal(origin, arrow)) {
        d.origin = origin;
        d.arrow = arrow;
    } else {
        // With no centre and normal the arrow stays zero, the length test below skips the
        // comparison, and the direction remains 1.
        d.origin = start_point;
        d.arrow = GeVector3();
    }
    // Into the material is against the face's outward normal.
    SPAunit_vector outward;
    if (face != nullptr && d.arrow.Length() > 1e-8 && get_face_normal_at_point(face, d.origin.ToPosition(), outward)) {
        const GeVector3 into = GeVector3(SPAvector(outward)).Negated();
        // An arrow along the outward normal makes an angle of pi with the inward one and gives 2;
        // one exactly tangent to the face still gives 1.
        if (d.arrow.GetAngle(into, 1e-8) > std::numbers::pi / 2.0)
            d.direction = 2;
    }
    return d;
}

std::unique_ptr<GeUnfoldFace> make_closed_face_record(GeSurface& start, const GePoint4& start_point, int direction,
                                                      const ClosedUnfoldSettings& settings)
{
    auto record = std::make_unique<GeUnfoldFace>();
    // A cone's ruling is clipped to its axis extent: the extent comes first.
    auto* conical = dynamic_cast<GeConicalSurface*>(&start);
    if (conical != nullptr)
        conical->ComputeAxisExtent();
    start.ComputeRulingThroughPoint(start_point);
    start.m_ruling_requested = true;
    record->SetConnectionPoint(start_point);
    if (conical != nullptr) {
        if (conical->HasAxisExtent()) {
            GePoint4 apex;
            const bool has_apex = conical->GetApex(apex);
            // The apex is passed with a flag; when the surface has none, a default point fills the
            // argument and the flag is false.
            record->SetAxisLimits(conical->GetAxisExtentStart(), conical->GetAxisExtentEnd(), has_apex,
                                  has_apex ? apex : GePoint4());
        }
    }
    record->SetSide(direction, false);
    record->SetTolerance(settings.bend_line_tolerance, false);
    record->SetSurface(&start, settings.snap_types, settings.quadrant_points, settings.curve_points,
                       settings.face_points);
    record->SetShowBendLines(settings.show_bend_lines);
    return record;
}

bool give_closed_bend_lines(GeUnfoldFace& record, GeSurface& start, const ClosedUnfoldSettings& settings)
{
    // Bend lines are handed over only if snapping on the face is among the snap type bits and both
    // the settings and the record show them.
    if ((settings.snap_types & snap_on_face) == 0 || !settings.show_bend_lines || !record.GetShowBendLines())
        return false;
    GePointArray starts, ends;
    std::vector<double> angles;
    std::vector<unsigned char> flips, real, marks;
    record.GetBendLines(starts, ends, angles, flips);
    record.GetBendLineRealFlags(real);
    if (!record.GetBendLineMarks(marks))
        return false;
    // The arrays are parallel, one index per bend line. An empty set or a differing length returns
    // before the surface is changed, so it never receives part of a set.
    const int n = starts.GetSize();
    if (n == 0 || ends.GetSize() != n || static_cast<int>(angles.size()) != n || static_cast<int>(flips.size()) != n ||
        static_cast<int>(marks.size()) != n)
        return false;
    start.SetBendLines(starts, ends, angles, flips, marks);
    start.SetBendLineMarks(real);
    return true;
}

}  // namespace unfold_workflow
