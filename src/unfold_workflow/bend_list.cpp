/*
 * Turns the bending data of an unfolded surface into bends and bend lines of the model.
 * CollectBendList reads the data into entries, FirstBendPlacement derives an axis from the face's
 * loop and one entry, and BuildBendFeature makes the feature from a placement and the first entry,
 * then has CreateBendLines add a line for each entry. Entries hold angles in degrees without sign;
 * the sense of the bend travels apart from them as a flag. A failed kernel outcome passed to
 * raise_if_failed leaves through sys_error.
 */
#include "unfold_workflow/bend_list.h"

#include <cmath>
#include <numbers>

#include "features/bend_feature.h"
#include "features/feature_create_operations.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/attachment_edge.h"

namespace unfold_workflow {

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
constexpr double shortest_line = 1e-8;

}  // namespace

bendinfo* enabled_bendinfo(const FACE* face)
{
    bendinfo* info = face != nullptr ? find_bendinfo(face) : nullptr;
    return info != nullptr && info->get_Enable() == 1 ? info : nullptr;
}

void raise_if_failed(const outcome& result)
{
    if (!result.ok())
        sys_error(result.error_number(), result.error_info_ref());
}

std::vector<BendEntry> CollectBendList(const GePlaneSurface& surface, bool single)
{
    std::vector<BendEntry> bends;
    const GeBendingInformation* info = surface.GetBendingInformation();
    if (info == nullptr)
        return bends;
    if (single) {
        const GeLine& line = info->GetBendLine();
        // The stored flag is turned round here and for the extra lines below: an entry's direction
        // is true when the flag is not set. An angle of -pi/2 becomes 90.
        if (info->HasBendLine() && line.GetLength() >= shortest_line)
            bends.push_back({line.GetStart().ToPosition(), line.GetEnd().ToPosition(), info->GetKFactor(),
                             std::fabs(info->GetBendAngle()) * degrees_per_radian, !info->direction_flag,
                             info->GetRadius(), info->bend_face});
        return bends;
    }
    // The factors, angles, flags and radii are read by the line's own index, so each of those
    // lists must be at least as long as extra_lines, counting null and too short lines.
    for (std::size_t j = 0; j < info->extra_lines.size(); ++j) {
        const GeLine* line = info->extra_lines[j].get();
        if (line == nullptr || line->GetLength() <= shortest_line)
            continue;
        bends.push_back({line->GetStart().ToPosition(), line->GetEnd().ToPosition(), info->extra_line_factors[j],
                         std::fabs(info->extra_line_angles[j]) * degrees_per_radian, info->extra_line_flags[j] == 0,
                         info->extra_line_radii[j], info->bend_face});
    }
    return bends;
}

bool FirstBendPlacement(const ENTITY_LIST& outer_loop, const BendEntry& bend, Attachment& placement)
{
    const GeLine line{GePoint4(bend.start), GePoint4(bend.end)};
    const GePointArray points = loop_points(outer_loop);
    double farthest = 0.0;
    bool found = false;
    for (int i = 0; i < points.GetSize(); ++i) {
        GePoint4 foot;
        const double distance = line.ProjectPoint(points[i], foot);
        // A point on the line does not pass, so the vector to its foot has a length to normalise.
        // The margin keeps the first of equally far points. If no point passes, the placement
        // stays untouched and the answer is false.
        if (distance > farthest + 1e-8) {
            farthest = distance;
            found = true;
            placement.position = points[i];
            // Z crossed with the unit vector towards the line runs parallel to the line, which
            // takes the flat to lie in the XY plane. For a line along the x axis and the point (2,
            // 5), the foot is (2, 0), the vector (0, -1) and the direction (1, 0).
            placement.direction = GeVector3(0.0, 0.0, 1.0).Cross(foot.Subtract(points[i]).Normalized()).Normalized();
        }
    }
    return found;
}

bend_feature* BuildBendFeature(smpart* part, const ENTITY_LIST& outer_loop, const Attachment& placement,
                               std::vector<BendEntry>& bends)
{
    // These values stand when there are no entries: a bend of zero angle and radius, not reversed.
    double angle = 0.0, radius = 0.0, k_factor = 1.0;
    bool reversed = false;
    if (!bends.empty()) {
        angle = bends.front().angle_degrees;
        radius = bends.front().radius;
        k_factor = bends.front().k_factor;
        reversed = !bends.front().direction;
    }
    // The user's wanted values hold where they ask for a tighter bend.
    bendinfo* info = bends.empty() ? nullptr : enabled_bendinfo(bends.front().face);
    if (info != nullptr && info->get_WantedRadius() < info->get_InnerRadius()) {
        k_factor = info->get_WantedKFactor();
        radius = info->get_WantedRadius();
        // A single entry takes over the wanted values so that its line agrees with the bend; with
        // several, each line keeps its own.
        if (bends.size() == 1) {
            bends.front().k_factor = k_factor;
            bends.front().radius = radius;
        }
    }

    bend_feature* made = nullptr;
    raise_if_failed(api_qvl_create_bend_feature(part, &made));
    raise_if_failed(made->create_BendObject(placement.ref_a, placement.ref_b, 0, angle, radius));
    bend_object* bend = made->get_BendObject();
    // The developed radius is the bend's own: the part's default radius
    // must not replace it.
    bend->set_UsePartData(false);
    bend->set_InnerRadius(radius);
    // Without enabled information the factor reaches the model only through the bend lines.
    if (info != nullptr)
        bend->set_WantedKFactor(k_factor);
    (void)made->regenerate_begin();
    raise_if_failed(bend->build_Body1D(loop_edges(outer_loop)));
    const GeVector3 d = placement.direction;
    bend->set_BendAxis(placement.position.ToPosition(), normalise(SPAvector(d.x, d.y, d.z)),
                       SPAunit_vector(0.0, 0.0, 1.0));
    if (reversed)
        bend->reverse_direction();
    CreateBendLines(bend, bends, info);
    return made;
}

void CreateBendLines(flat_object* object, const std::vector<BendEntry>& bends, bendinfo* enabled_info)
{
    const bool of_bend = is_bend_object(object);
    // Each new line goes to the head of the object's list: made last to
    // first, the list reads in the entries' order.
    for (auto it = bends.rbegin(); it != bends.rend(); ++it) {
        const BendEntry& entry = *it;
        bend_line* line = nullptr;
        raise_if_failed(api_qvl_create_bend_line(object, &line));
        line->set_EndPositions(entry.start, entry.end);
        line->set_KFactor(entry.k_factor);
        line->set_Direction(entry.direction);
        line->set_Angle(entry.angle_degrees / degrees_per_radian);
        line->set_InnerRadius(entry.radius);
        // A bend's lines all share the information the caller passed, even when it is null; for
        // another object enabled_info is ignored and each entry's face is asked.
        bendinfo* info = of_bend ? enabled_info : enabled_bendinfo(entry.face);
        if (info != nullptr)
            line->set_AttBendInfo(info);
    }
}

}  // namespace unfold_workflow
