// Whether a sketch follows its origin when the part regenerates: its vertex
// dimensions are solved again from the moved origin unless the sketch sits
// on a flange bend whose profile could not follow. Such a profile keeps its
// first side on the bend line; it follows only while the bend is not folded
// flat back onto its base (180 degrees) and the profile its dimensions would
// give stays a simple outline on the flange's side of the bend line.

#include "sketch/sketch_feature.h"

#include "features/flange_bend_feature.h"
#include "model/objects/bend_object.h"
#include "model/operations/sketch_profile_checks.h"
#include "sketch/projected_lines.h"
#include "sketch/snap_point_kinds.h"

#include <cmath>

namespace {

// A flange bend without its bend object counts as a right angle.
double flange_bend_angle_degrees(const feature* bend)
{
    const auto* flange = static_cast<const flange_bend_feature*>(bend);
    const bend_object* object = flange->get_BendObject();
    return object != nullptr ? object->get_Angle() : 90.0;
}

}  // namespace

void sketch_feature::regenerate_OriginSource()
{
    if (!is_type<snap_point_construction_line>(origin_snap_))
        return;
    construction_line* line = static_cast<snap_point_construction_line*>(origin_snap_)->get_SourceLine();
    if (is_type<projected_edge>(line))
        (void)static_cast<projected_edge*>(line)->regenerate_end();
}

bool sketch_feature::follow_OriginReference() const
{
    if (origin_snap_ == nullptr)
        return true;
    if (flat_ == nullptr)
        return false;
    feature* bend = nullptr;
    if (!find_sketch_flange_bend(this, bend) || !is_flange_bend_feature(bend))
        return true;
    // Folded flat onto its base, the flange leaves no side to follow on.
    if (std::fabs(flange_bend_angle_degrees(bend) - 180.0) < 1e-8)
        return false;
    if (!check_sketch_bend_line_vertices(this))
        return false;
    const std::optional<BendLineFrame> frame = sketch_bend_line_frame(this);
    const SketchProfile followed = build_sketch_profile(this);
    return frame.has_value() && followed.count() >= 3 && !profile_self_intersects(followed) &&
           is_profile_on_flange_side(*frame, followed);
}
