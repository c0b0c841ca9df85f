// Whether a sketch follows its origin when the part regenerates. Off a
// flange bend its vertex dimensions are solved again from the moved origin.
// On a flange bend the profile keeps its first side on the bend line and
// its place in the flat's frame, which the bend carries; it is solved again
// only when it no longer fits the bend yet still stands on the flange's side.
// A profile that cannot stand is refused, with the reason told in words: the
// bend folded flat back onto its base (180 degrees), a first side no longer
// straight on the bend line, an outline crossing the bend line or itself.
// A profile that keeps its place is judged where it stays, not where its
// dimensions would put it from the moved origin: a flange's rectangle is
// measured from the picked edge's projection onto the line where the plate's
// plane meets the flange's, and as the bend opens towards a half turn that
// line runs far behind the bend line, while the rectangle stays on the bend.
//
// The road: a change that moves the origin makes the sketch's plane ask for
// another pass, which marks the sketch to follow. Its end stage then leaves
// its dimensions as they were read against the old origin, and its next
// placement stage checks the profile they give from the new one; a profile
// kept in its place is measured again from the new origin. An undo or redo
// puts back what was taken once and is not checked.

#include "sketch/sketch_feature.h"

#include "features/flange_angle_refusal.h"
#include "features/flange_bend_feature.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_object.h"
#include "model/operations/sketch_profile_checks.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_outline_gate.h"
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
    if (!is_type<projected_edge>(line))
        return;
    // Its plane brings it up to date only at the end of the pass, after
    // this placement. An edge projected in the flat view takes its points
    // in its placement stage, one projected in the model view in its end
    // stage: both run, so that the origin is current for either.
    auto* edge = static_cast<projected_edge*>(line);
    if (!edge->regenerate_placement().is_error())
        (void)edge->regenerate_end();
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
    // On a flange bend the profile's first side stays on the bend line and
    // the profile keeps its place in the flat's frame, which the bend
    // carries: its dimensions are not solved again from the moved origin.
    if (std::fabs(flange_bend_angle_degrees(bend) - 180.0) < 1e-8 || !check_sketch_bend_line_vertices(this))
        return false;
    const std::optional<BendLineFrame> frame = sketch_bend_line_frame(this);
    const SketchProfile followed = build_sketch_profile(this);
    if (!frame.has_value() || followed.count() < 3)
        return false;
    const bool on_flange_side = is_profile_on_flange_side(*frame, followed);
    if (on_flange_side && !profile_self_intersects(followed))
        return false;
    // A profile that no longer fits the bend is solved again only while it
    // still stands on the flange's side of the bend line.
    return on_flange_side;
}

bool sketch_feature::is_on_flange_bend_turned_flat() const
{
    feature* bend = nullptr;
    return origin_snap_ != nullptr && flat_ != nullptr && find_sketch_flange_bend(this, bend) &&
           is_flange_bend_feature(bend) && std::fabs(flange_bend_angle_degrees(bend) - 180.0) < 1e-8;
}

bool sketch_feature::is_following_on_flange_bend() const
{
    feature* bend = nullptr;
    return follow_origin_ && origin_snap_ != nullptr && flat_ != nullptr && find_sketch_flange_bend(this, bend) &&
           is_flange_bend_feature(bend);
}

std::optional<std::string> sketch_feature::origin_following_refusal(ProfilePositions judged) const
{
    if (origin_snap_ == nullptr || flat_ == nullptr)
        return std::nullopt;
    feature* bend = nullptr;
    if (!find_sketch_flange_bend(this, bend) || !is_flange_bend_feature(bend))
        return std::nullopt;
    const std::string cannot = "The sketch \"" + get_FeatureName() +
                               "\" cannot follow its origin on the flange bend \"" + bend->get_FeatureName() + "\": ";
    // Folded flat onto its base, the flange leaves no side to follow on.
    if (std::fabs(flange_bend_angle_degrees(bend) - 180.0) < 1e-8)
        return flange_half_turn_refusal(bend->get_FeatureName(), get_FeatureName());
    if (!check_sketch_bend_line_vertices(this))
        return cannot + "its first side would no longer lie straight on the bend line.";
    const std::optional<BendLineFrame> frame = sketch_bend_line_frame(this);
    const SketchProfile followed = build_sketch_profile(this, judged);
    if (!frame.has_value() || followed.count() < 3)
        return cannot + "its outline cannot be placed on the bend line.";
    if (!is_profile_on_flange_side(*frame, followed))
        return cannot + "its outline would cross the bend line.";
    if (profile_self_intersects(followed))
        return cannot + "its outline would cross itself.";
    return std::nullopt;
}

std::optional<std::string> sketch_feature::follow_Origin()
{
    if (is_on_flange_bend_turned_flat())
        return origin_following_refusal();
    if (!follow_origin_)
        return std::nullopt;
    const bool on_bend = is_following_on_flange_bend();
    if (on_bend && history_manager::is_restoring()) {
        update_VertexDimensions();
        return std::nullopt;
    }
    if (!follow_OriginReference()) {
        // The profile keeps its place, and is judged there: on a bend the
        // flat's frame carries it, so an origin carried far behind the bend
        // line (a bend opened towards a half turn takes the picked edge's
        // projection with it) moves nothing of it.
        if (std::optional<std::string> refusal = origin_following_refusal(ProfilePositions::stored))
            return refusal;
        update_VertexDimensions();
        return std::nullopt;
    }
    const SketchProfile before = build_sketch_profile(this, ProfilePositions::stored);
    const bool solved = solve_VertexDimensions(0, true);
    update_VertexDimensions();
    if (on_bend)
        return origin_following_refusal();
    const std::string cannot = "The sketch \"" + get_FeatureName() + "\" cannot follow its origin: ";
    if (!solved)
        return cannot + "its outline cannot be moved to where its dimensions put it.";
    // The outline it followed to is judged whole, as every change of an
    // outline is (sketch_outline_gate.h).
    if (const std::optional<std::string> refusal = outline_refusal(*this, before, "its outline"))
        return cannot + *refusal + ".";
    return std::nullopt;
}
