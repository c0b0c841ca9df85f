/*
 * Holds the values behind the create flange dialog, from the profile through editing and checking
 * to the numbers the flange tool reads. Load and save walk the same three tables of stored fields.
 * distance1_, distance2_ and flat_length_ are working copies for the method in force, each method
 * having its own stored slots, so switching methods swaps them. SetEdge supplies thickness,
 * radius, edge length and tooling; validate and the profile computation rest on these, so Apply
 * stays off until an edge is picked.
 */
#include "dialogs/create_flange/create_flange_settings.h"

#include "features/bend_placement_geometry.h"
#include "features/flange_bend_feature.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

#include <cmath>
#include <numbers>

namespace dialogs {

namespace {

// One absolute tolerance serves lengths, degrees and radians alike, in both unit systems.
constexpr double flange_tolerance = 1e-8;
constexpr double pi = std::numbers::pi;

bool near(double a, double b) { return std::fabs(a - b) <= flange_tolerance; }

// Without general options the answer is false, so the defaults that are not in inches apply.
bool units_are_inches() { return COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == 0; }

// Only the lengths that need a round inch value are replaced, with 1/16 for distances and steps
// and 7/8 for widths and flat lengths. The other fields keep the struct's initial values in both
// unit systems.
StoredFlangeSettings defaults_for_units(bool inches)
{
    StoredFlangeSettings s;
    if (inches) {
        s.m_dblAlignDistance = 0.0625;
        s.m_dblPositionDist1AndDist2Snap = 0.0625;
        s.m_dblFlangeLengthSnap = 0.0625;
        s.m_dblAlignDistanceSnap = 0.0625;
        s.m_dblReliefGapSnap = 0.0625;
        s.m_dblReliefDepthSnap = 0.0625;
        s.m_dblDistWidthMethodWidth = 0.875;
        s.m_dblWidthMethodWidth = 0.875;
        s.m_dblFlatLengthHorisontalMiddle = 0.875;
        s.m_dblFlatLengthVerticalMiddle = 0.875;
        s.m_dblFlatLengthAlongMiddle = 0.875;
        s.m_dblFlatLengthHorisontalUserOrigin = 0.875;
        s.m_dblFlatLengthVerticalUserOrigin = 0.875;
        s.m_dblFlatLengthAlongUserOrigin = 0.875;
    }
    return s;
}

// One value of the table: its name and where it lives in the struct.
struct RealValue {
    const char* name;
    // A pointer to member lets load and save share one table, so a field added there is both read
    // and written.
    double StoredFlangeSettings::*field;
    bool is_step;
};
struct IntValue {
    const char* name;
    int StoredFlangeSettings::*field;
    // Both ends of the range are allowed values.
    int low, high;
};
struct FlagValue {
    const char* name;
    bool StoredFlangeSettings::*field;
};

using S = StoredFlangeSettings;
// The last column marks snap steps. A step must be greater than the tolerance to be accepted from
// the profile, while the other values may be zero or negative.
constexpr RealValue real_values[] = {
    {"m_dblBendAngleDegrees", &S::m_dblBendAngleDegrees, false},
    {"m_dblAlignDistance", &S::m_dblAlignDistance, false},
    {"m_dblReliefGap", &S::m_dblReliefGap, false},
    {"m_dblReliefDepth", &S::m_dblReliefDepth, false},
    {"m_dblBendAngleDegreesSnap", &S::m_dblBendAngleDegreesSnap, true},
    {"m_dblPositionDist1AndDist2Snap", &S::m_dblPositionDist1AndDist2Snap, true},
    {"m_dblFlangeLengthSnap", &S::m_dblFlangeLengthSnap, true},
    {"m_dblAlignDistanceSnap", &S::m_dblAlignDistanceSnap, true},
    {"m_dblReliefGapSnap", &S::m_dblReliefGapSnap, true},
    {"m_dblReliefDepthSnap", &S::m_dblReliefDepthSnap, true},
    {"m_dblDistWidthMethodDistance", &S::m_dblDistWidthMethodDistance, false},
    {"m_dblDistWidthMethodWidth", &S::m_dblDistWidthMethodWidth, false},
    {"m_dblWidthMethodWidth", &S::m_dblWidthMethodWidth, false},
    {"m_dbl2DistMethodDistance1", &S::m_dbl2DistMethodDistance1, false},
    {"m_dbl2DistMethodDistance2", &S::m_dbl2DistMethodDistance2, false},
    {"m_dblFlatLengthHorisontalMiddle", &S::m_dblFlatLengthHorisontalMiddle, false},
    {"m_dblFlatLengthVerticalMiddle", &S::m_dblFlatLengthVerticalMiddle, false},
    {"m_dblFlatLengthAlongMiddle", &S::m_dblFlatLengthAlongMiddle, false},
    {"m_dblFlatLengthHorisontalUserOrigin", &S::m_dblFlatLengthHorisontalUserOrigin, false},
    {"m_dblFlatLengthVerticalUserOrigin", &S::m_dblFlatLengthVerticalUserOrigin, false},
    {"m_dblFlatLengthAlongUserOrigin", &S::m_dblFlatLengthAlongUserOrigin, false},
};
// A stored number outside its range is replaced by the default on loading, so the switches on
// these methods start from a known value.
constexpr IntValue int_values[] = {
    {"m_intPositionMethod", &S::m_intPositionMethod, 0, 2},
    {"m_intFlangeMethod", &S::m_intFlangeMethod, 0, 2},
    {"m_intFlangeOriginType", &S::m_intFlangeOriginType, 0, 1},
    {"m_intFlangeTargetType", &S::m_intFlangeTargetType, 0, 1},
    {"m_intFlangeAlignMethod", &S::m_intFlangeAlignMethod, 0, 3},
    {"m_intReliefMethod", &S::m_intReliefMethod, 0, 2},
    {"m_intSketchRectangle", &S::m_intSketchRectangle, 0, 1},
    {"m_intRadioSketchOrigin", &S::m_intRadioSketchOrigin, 0, 2},
};
constexpr FlagValue flag_values[] = {
    {"m_blnFlipBendAngle", &S::m_blnFlipBendAngle},
    {"m_blnPositionFlip", &S::m_blnPositionFlip},
    {"m_blnSetDefaultReliefGap", &S::m_blnSetDefaultReliefGap},
    {"m_blnSetDefaultReliefDepth", &S::m_blnSetDefaultReliefDepth},
    {"m_blnIsExpanded", &S::m_blnIsExpanded},
    {"m_blnFreeformAutoAttachToBend", &S::m_blnFreeformAutoAttachToBend},
    {"m_blnFreeformCreateOffsetLine", &S::m_blnFreeformCreateOffsetLine},
};

// The ends a flange bend keeps for its edge lie on the picked edge's line,
// and the picked edge lies between them: a flange already hangs there.
bool edge_inside_flange(const SPAposition& a, const SPAposition& b, const SPAposition& start, const SPAposition& end)
{
    const SPAvector edge = end - start;
    const double length = edge.len();
    // An edge without length has no direction to divide by. SetEdge relies on this answer when it
    // could not get the two ends.
    if (length <= flange_tolerance)
        return false;
    const SPAvector u = edge / length;
    const auto off_line = [&](const SPAposition& p) {
        const SPAvector d = p - start;
        // Taking away the part of d along u leaves the offset square to the edge: with u = (1, 0,
        // 0) and d = (3, 4, 0) the rest is (0, 4, 0), so the point lies 4 off the line.
        return (d - (d % u) * u).len() > flange_tolerance;
    };
    if (off_line(a) || off_line(b))
        return false;
    const SPAvector span = b - a;
    const double span_length = span.len();
    if (span_length <= flange_tolerance)
        return false;
    const SPAvector w = span / span_length;
    const auto within = [&](const SPAposition& p) {
        // Measured from a along the span, so the order of the edge's ends does not matter. In a
        // span of 10, an edge from 2 to 8 or from 8 to 2 is inside, and one from 8 to 12 is not.
        const double along = (p - a) % w;
        return along >= -flange_tolerance && along <= span_length + flange_tolerance;
    };
    return within(start) && within(end);
}

}  // namespace

// A new object holds the defaults for the current units; the profile is read only by a later
// LoadSettings(false).
CreateFlangeSettings::CreateFlangeSettings() { LoadSettings(true); }

void CreateFlangeSettings::LoadSettings(bool defaults_only)
{
    stored_ = defaults_for_units(units_are_inches());
    stored_.m_intFlangeOriginPlacementType = 1;
    user_origin_ = false;
    if (!defaults_only) {
        // A copy is needed because stored_ is overwritten value by value while the defaults still
        // serve as fallbacks.
        const StoredFlangeSettings defaults = stored_;
        services::SettingsProfile& profile = services::SettingsProfile::current();
        for (const RealValue& v : real_values) {
            const double read = profile.get_double(section, v.name, defaults.*v.field);
            // A value that is not finite, or a step of zero or less, falls back to the default of
            // that one field; the rest of the profile still counts.
            const bool usable = std::isfinite(read) && (!v.is_step || read > flange_tolerance);
            stored_.*v.field = usable ? read : defaults.*v.field;
        }
        for (const IntValue& v : int_values) {
            const int read = profile.get_int(section, v.name, defaults.*v.field);
            stored_.*v.field = read >= v.low && read <= v.high ? read : defaults.*v.field;
        }
        for (const FlagValue& v : flag_values)
            stored_.*v.field = profile.get_int(section, v.name, defaults.*v.field ? 1 : 0) != 0;
        // The placement is written but never read back: a dialog opens
        // with the default origin.
    }
    // The working distances and length are refreshed last, from the slots just loaded.
    // user_origin_ is already false here, so the length comes from a Middle slot.
    set_position_method(stored_.m_intPositionMethod);
    flat_length_ = GetFlatLengthForMethod();
}

void CreateFlangeSettings::SaveSettings()
{
    // The same codes, 3 for a user origin and 1 otherwise, go into origin_kind in profile_input.
    stored_.m_intFlangeOriginPlacementType = user_origin_ ? 3 : 1;
    services::SettingsProfile& profile = services::SettingsProfile::current();
    // Only stored_ is written. flat_length_ gets into the profile through the slot that
    // StoreFlatLength fills, whereas the two distance setters fill their slots at once.
    for (const RealValue& v : real_values)
        profile.set_double(section, v.name, stored_.*v.field);
    for (const IntValue& v : int_values)
        profile.set_int(section, v.name, stored_.*v.field);
    for (const FlagValue& v : flag_values)
        profile.set_int(section, v.name, stored_.*v.field ? 1 : 0);
    profile.set_int(section, "m_intFlangeOriginPlacementType", stored_.m_intFlangeOriginPlacementType);
}

void CreateFlangeSettings::SaveWindowPosition(bool reset)
{
    // Without reset there is nothing to do here.
    if (reset)
        services::clear_dialog_position(position_name);
}

// ---- the values as the dialog edits them -----------------------------------------------

void CreateFlangeSettings::set_position_method(int method)
{
    // A method outside 0 to 2 becomes two_distances. The working distances are then taken from the
    // slots of the new method, so each method brings back its own last values.
    stored_.m_intPositionMethod = method < 0 || method > 2 ? two_distances : method;
    switch (stored_.m_intPositionMethod) {
    case dist_and_width:
        distance1_ = stored_.m_dblDistWidthMethodDistance;
        distance2_ = stored_.m_dblDistWidthMethodWidth;
        break;
    case width_only:
        distance1_ = stored_.m_dblWidthMethodWidth;
        distance2_ = 0.0;
        break;
    default:
        distance1_ = stored_.m_dbl2DistMethodDistance1;
        distance2_ = stored_.m_dbl2DistMethodDistance2;
        break;
    }
}

// The value goes into the slot of the current method as well, so it is still there after switching
// to another method and back.
void CreateFlangeSettings::set_distance1(double value)
{
    distance1_ = value;
    switch (stored_.m_intPositionMethod) {
    case dist_and_width:
        stored_.m_dblDistWidthMethodDistance = value;
        break;
    case width_only:
        stored_.m_dblWidthMethodWidth = value;
        break;
    default:
        stored_.m_dbl2DistMethodDistance1 = value;
        break;
    }
}

// width_only has no slot for a second distance, so there the value lives only until the next
// set_position_method.
void CreateFlangeSettings::set_distance2(double value)
{
    distance2_ = value;
    if (stored_.m_intPositionMethod == dist_and_width)
        stored_.m_dblDistWidthMethodWidth = value;
    else if (stored_.m_intPositionMethod == two_distances)
        stored_.m_dbl2DistMethodDistance2 = value;
}

// Picks one of six slots, three methods each with a middle and a user origin length. Any method
// other than horizontal and vertical gets the along slot, so callers check the range first.
double& CreateFlangeSettings::flat_length_value(int method, bool user_origin)
{
    switch (method) {
    case horizontal:
        return user_origin ? stored_.m_dblFlatLengthHorisontalUserOrigin : stored_.m_dblFlatLengthHorisontalMiddle;
    case vertical:
        return user_origin ? stored_.m_dblFlatLengthVerticalUserOrigin : stored_.m_dblFlatLengthVerticalMiddle;
    default:
        return user_origin ? stored_.m_dblFlatLengthAlongUserOrigin : stored_.m_dblFlatLengthAlongMiddle;
    }
}

double CreateFlangeSettings::GetFlatLengthForMethod() const
{
    const int method = stored_.m_intFlangeMethod;
    if (method < 0 || method > 2)
        return 0.0;
    // The cast only lets the slot lookup be shared; the reference is read and not written, so the
    // object stays unchanged.
    return const_cast<CreateFlangeSettings*>(this)->flat_length_value(method, user_origin_);
}

void CreateFlangeSettings::StoreFlatLength()
{
    // While Apply is off the slot keeps its earlier length, so an unusable entry does not replace
    // a good one.
    if (stored_.m_intFlangeMethod < 0 || stored_.m_intFlangeMethod > 2 || !IsApplyEnabled())
        return;
    flat_length_value(stored_.m_intFlangeMethod, user_origin_) = flat_length_;
}

void CreateFlangeSettings::set_flange_method(int method)
{
    // The length must be stored before the method changes, because the method selects the slot;
    // the other way round it would land in the slot of the new method.
    StoreFlatLength();
    stored_.m_intFlangeMethod = method < 0 || method > 2 ? along : method;
    flat_length_ = GetFlatLengthForMethod();
    // Measured along the flange, the length uses the same side for its target as for its origin.
    if (stored_.m_intFlangeMethod == along)
        stored_.m_intFlangeTargetType = stored_.m_intFlangeOriginType;
}

void CreateFlangeSettings::set_user_origin(bool on)
{
    // As with the method, the old length is stored before the flag changes, since the flag also
    // selects the slot.
    StoreFlatLength();
    user_origin_ = on;
    flat_length_ = GetFlatLengthForMethod();
    // Picking starts only when there is an edge to relate the origin to and no origin has been
    // chosen yet.
    select_origin_ = on && edge_ != nullptr && origin_ == nullptr;
}

// ---- the picked edge --------------------------------------------------------------------

void CreateFlangeSettings::ClearEdge()
{
    // Only what came from the edge and the origin pick is cleared; stored_ and the choice of a
    // user origin stay for the next edge.
    edge_ = nullptr;
    origin_ = nullptr;
    origin_position_ = SPAposition(0.0, 0.0, 0.0);
    origin_offsets_ = SPAposition(0.0, 0.0, 0.0);
    part_ = nullptr;
    tooling_ = nullptr;
    thickness_ = inner_radius_ = edge_length_ = 0.0;
    edge_on_bend_ = relief_required_ = false;
}

// Rebuilds all that depends on the edge, and also adjusts stored alignment and relief values where
// the edge does not allow them. Null just clears the pick.
void CreateFlangeSettings::SetEdge(EDGE* edge)
{
    ClearEdge();
    edge_ = edge;
    if (edge == nullptr)
        return;
    flat_object* flat = find_body_flat_object(edge);
    // Without a flat the edge stays picked, but part, tooling, thickness, radius and length remain
    // empty or zero.
    if (flat == nullptr)
        return;
    part_ = flat->get_Part();
    if (part_ != nullptr) {
        thickness_ = part_->get_Thickness();
        inner_radius_ = part_->get_InnerRadius();
    }
    VERTEX_REFERENCE start, end;
    // If the ends cannot be read, both points stay equal, the length stays 0 and the search below
    // finds no flange on the edge.
    SPAposition p0(0, 0, 0), p1(0, 0, 0);
    if (get_edge_vertex_references(edge, start, end)) {
        (void)start.get_Position(p0);
        (void)end.get_Position(p1);
        edge_length_ = (p1 - p0).len();
    }
    edge_on_bend_ = is_bend_object(flat);

    for (feature* f = part_ == nullptr ? nullptr : part_->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_flange_bend_feature(f))
            continue;
        const auto* bend = static_cast<const flange_bend_feature*>(f);
        if (edge_inside_flange(bend->get_StartPosition(), bend->get_EndPosition(), p0, p1)) {
            relief_required_ = true;
            // One flange on the edge is enough to require a relief.
            break;
        }
    }
    // validate refuses an edge that needs a relief when none is chosen and the alignment is not
    // zero. The user is told, and the alignment is set to zero so that this combination does not
    // keep Apply off.
    if (relief_required_ && stored_.m_intReliefMethod == relief_none && stored_.m_intFlangeAlignMethod != align_zero) {
        services::message_box(services::load_string(61579));
        stored_.m_intFlangeAlignMethod = align_zero;
    }
    tooling_ = part_ != nullptr ? part_->find_BendinfoDesigner() : nullptr;
    // Needs part_ and tooling_, so it comes after both are set.
    refresh_inner_radius();
    // With the default switched on, the gap follows the sheet and replaces the loaded value:
    // thickness 2 gives gap 2. The depth works in the same way.
    if (stored_.m_blnSetDefaultReliefGap)
        stored_.m_dblReliefGap = thickness_;
    if (stored_.m_blnSetDefaultReliefDepth)
        stored_.m_dblReliefDepth = thickness_;
    // Comes last so that it overrides the choices above: on an edge of a bend there is neither
    // alignment nor relief.
    if (edge_on_bend_) {
        stored_.m_intFlangeAlignMethod = align_zero;
        stored_.m_intReliefMethod = relief_none;
    }
}

void CreateFlangeSettings::SetUserOrigin(ENTITY* origin, const SPAposition& position, const SPAposition& offsets,
                                         bool /*recompute*/)
{
    // With the user origin off the pick is ignored. A null origin is accepted and puts the dialog
    // back into picking.
    if (!user_origin_)
        return;
    origin_ = origin;
    origin_position_ = position;
    origin_offsets_ = offsets;
    select_origin_ = origin == nullptr;
}

void CreateFlangeSettings::ShowOriginOffsets(const SPAposition& offsets)
{
    // Offsets are followed only during picking; once an origin is set they stay at the picked
    // point.
    if (user_origin_ && select_origin_)
        origin_offsets_ = offsets;
}

// The tooling's radius depends on the angle, so it is looked up again with each change.
void CreateFlangeSettings::set_bend_angle(double degrees)
{
    stored_.m_dblBendAngleDegrees = degrees;
    refresh_inner_radius();
}

void CreateFlangeSettings::refresh_inner_radius()
{
    if (part_ == nullptr)
        return;
    // The part's radius is set first and replaced only by a finite tooling radius of at least 0,
    // so a failed lookup cannot leave the radius of an earlier angle behind.
    inner_radius_ = part_->get_InnerRadius();
    // A rule without an answer (no material, an angle the tooling cannot
    // bend) leaves the part's own radius rather than a made-up one.
    if (double radius = 0.0; tooling_ != nullptr && std::isfinite(stored_.m_dblBendAngleDegrees) &&
                             tooling_->get_InnerRadius(stored_.m_dblBendAngleDegrees * 0.017453292519943295, thickness_,
                                                       part_->get_MaterialName(), radius) &&
                             std::isfinite(radius) && radius >= 0.0)
        inner_radius_ = radius;
}

// ---- validation -------------------------------------------------------------------------

bool CreateFlangeSettings::angle_fits_method() const
{
    // A horizontal measure is refused where the cosine of the angle is zero, a vertical one where
    // the sine is zero. Along fits any angle.
    const double a = std::fabs(stored_.m_dblBendAngleDegrees);
    if (stored_.m_intFlangeMethod == horizontal)
        return !near(a, 90.0) && !near(a, 270.0);
    if (stored_.m_intFlangeMethod == vertical)
        return !near(a, 0.0) && !near(a, 180.0) && !near(a, 360.0);
    return true;
}

// Sets a flag for each field but keeps only the first reason. The checks work on copies, so a
// value moved onto its limit here is not written back to the dialog.
FlangeSettingsValidity CreateFlangeSettings::validate() const
{
    FlangeSettingsValidity v;
    // The first field that keeps Apply off, in the dialog's order, with the
    // reason the user reads beside the button.
    const auto refuse = [&v](bool& valid, std::optional<FieldRefusal> why) {
        valid = false;
        if (!v.refusal)
            v.refusal = std::move(why);
    };
    const double angle = stored_.m_dblBendAngleDegrees;
    v.angle_fits_method = angle_fits_method();
    // Angles within the tolerance of 0 or 360 are refused as well, not just the limits themselves.
    if (!(std::isfinite(angle) && angle > 0.0 && angle < 360.0 && !near(angle, 0.0) && !near(angle, 360.0)))
        refuse(v.angle, must_be("Angle", "greater than 0 and less than 360", shown_number(angle)));
    else if (!v.angle_fits_method)
        refuse(v.angle,
               stored_.m_intFlangeMethod == horizontal
                   ? must_be("Angle", "other than 90 and 270 for a \"Horizontal\" flange", shown_number(angle))
                   : must_be("Angle", "other than 0, 180 and 360 for a \"Vertical\" flange", shown_number(angle)));

    // The position and the length are judged against the picked edge: with
    // none there is nothing to tell of them yet ("Select edge" shows).
    const auto refuse_on_edge = [&](bool& valid, std::optional<FieldRefusal> why) {
        // The flag goes down in either case. An empty reason leaves v.refusal unset, so a later
        // field can still supply one.
        refuse(valid, edge_ != nullptr ? std::move(why) : std::nullopt);
    };
    const double L = edge_length_;
    double d1 = distance1_, d2 = distance2_;
    const std::string edge_words = "the edge length " + shown_number(L);
    switch (stored_.m_intPositionMethod) {
    case dist_and_width: {
        const double w = d2;
        // A value within the tolerance of a limit is moved onto it, and the strict comparison
        // below then refuses it. With an edge of 100 and a width of 20, the distance must lie
        // between -20 and 100, so the flange may overhang an end but must cover some of the edge.
        if (near(d1, -w))
            d1 = -w;
        if (near(d1, L))
            d1 = L;
        if (!(d1 > -w && d1 < L))
            refuse_on_edge(v.distance1, must_be("Distance",
                                                "greater than minus the Width (" + shown_number(-w) +
                                                    ") and less than " + edge_words,
                                                shown_number(distance1_)));
        if (near(d2, 0.0))
            d2 = 0.0;
        if (!(d2 > 0.0))
            refuse_on_edge(v.distance2, must_be("Width", "greater than 0", shown_number(distance2_)));
        break;
    }
    case width_only:
        if (near(d1, 0.0))
            d1 = 0.0;
        // There is no upper limit: the width may exceed the edge length.
        if (!(d1 > 0.0))
            refuse_on_edge(v.distance1, must_be("Width", "greater than 0", shown_number(distance1_)));
        break;
    default: {
        // Each distance is measured from its end of the edge: alone and
        // together they must leave some of it for the flange.
        const auto check_distance = [&](bool& valid, double own, double other, const char* field) {
            // A positive other distance shortens what is left, while a negative one gives nothing
            // extra. On an edge of 100, other = 30 gives a bound of 70, and other = -30 gives
            // min(100, 130) = 100.
            const double bound = std::min(L, L - other);
            if (own < bound && !near(own, bound))
                return;
            // The field is blamed alone if it is too long by itself or the other takes nothing
            // away; otherwise the sum is named. With 80 and 30 on an edge of 100 the text speaks
            // of 110.
            if (own >= L || near(own, L) || !(other > 0.0))
                refuse_on_edge(valid, must_be(field, "less than " + edge_words, shown_number(own)));
            else
                refuse_on_edge(valid, FieldRefusal{field, "Distance 1 and Distance 2 together must be less than " +
                                                              edge_words + ", not " + shown_number(own + other) + "."});
        };
        check_distance(v.distance1, d1, d2, "Distance 1");
        check_distance(v.distance2, d2, d1, "Distance 2");
        break;
    }
    }
    // Catches infinite values that pass the comparisons above, such as a Distance 1 of minus
    // infinity, which is less than any bound.
    if (!std::isfinite(d1))
        refuse_on_edge(v.distance1, must_be(stored_.m_intPositionMethod == two_distances ? "Distance 1" : "Distance",
                                            "a number", shown_number(d1)));
    if (!std::isfinite(d2))
        refuse_on_edge(v.distance2, must_be(stored_.m_intPositionMethod == two_distances ? "Distance 2" : "Width",
                                            "a number", shown_number(d2)));

    // The flat must reach beyond the bend.
    v.flat_length = v.angle_fits_method && std::isfinite(flat_length_) && GetResultFlatLength() > flange_tolerance;
    // An angle that does not fit the method also turns the length flag off, but its reason has
    // already been given for the angle.
    if (!v.flat_length && v.angle_fits_method)
        refuse_on_edge(v.flat_length, length_refusal());
    v.align_distance = stored_.m_intFlangeAlignMethod != align_distance ||
                       (stored_.m_dblAlignDistance > 0.0 && !near(stored_.m_dblAlignDistance, 0.0));
    if (!v.align_distance)
        refuse(v.align_distance, must_be("Align Distance", "greater than 0", shown_number(stored_.m_dblAlignDistance)));
    v.gap = std::isfinite(stored_.m_dblReliefGap) && stored_.m_dblReliefGap >= -flange_tolerance;
    v.depth = std::isfinite(stored_.m_dblReliefDepth) && stored_.m_dblReliefDepth >= -flange_tolerance;
    // Gap and depth are flagged even when no relief is made, but they hold up Apply only when
    // alignment and relief method bring them into use.
    const bool relief_used = stored_.m_intFlangeAlignMethod != align_zero && stored_.m_intReliefMethod != relief_none;
    if (relief_used && !v.gap)
        refuse(v.gap, must_be("Gap", "at least 0", shown_number(stored_.m_dblReliefGap)));
    if (relief_used && !v.depth)
        refuse(v.depth, must_be("Depth", "at least 0", shown_number(stored_.m_dblReliefDepth)));
    const bool relief_none_refused =
        relief_required_ && stored_.m_intReliefMethod == relief_none && stored_.m_intFlangeAlignMethod != align_zero;
    // No field flag stands for this case, so it has its own term in v.apply.
    if (relief_none_refused && !v.refusal)
        v.refusal = FieldRefusal{"Relief", services::load_string(relief_none_refused_string)};
    const bool origin_missing = user_origin_ && origin_ == nullptr;
    if (origin_missing && !v.refusal && edge_ != nullptr)
        v.refusal = FieldRefusal{"User def. origin", "User def. origin is on: press Select and pick the origin."};
    // Built from the flags and not from v.refusal, which can be empty although a field is invalid,
    // as when no edge is picked.
    v.apply = edge_ != nullptr && v.angle && v.distance1 && v.distance2 && v.flat_length && v.align_distance &&
              (!relief_used || (v.gap && v.depth)) && !relief_none_refused && !origin_missing;
    return v;
}

// Finds the shortest usable length from two profile computations one unit apart. If length 5
// leaves -2 and length 6 leaves -1, per_unit is 1 and the shortest is 5 + 2 = 7, plus the
// tolerance that validate asks for.
std::optional<FieldRefusal> CreateFlangeSettings::length_refusal() const
{
    if (!std::isfinite(flat_length_))
        return must_be("Length", "a number", shown_number(flat_length_));
    // What is left beyond the bend grows evenly with the length typed, so
    // two lengths tell the shortest that leaves some.
    FlangeSettingsProfileInput input = profile_input();
    const double rest = compute_flange_settings_profile(input).rest_length;
    input.length += 1.0;
    const double per_unit = compute_flange_settings_profile(input).rest_length - rest;
    // If the rest does not change with the length there is no shortest value to name, and the
    // division below would fail. The negated test takes a NaN this way too.
    if (!(std::fabs(per_unit) > 1e-9))
        return must_be("Length", "long enough to leave a flat beyond the bend", shown_number(flat_length_));
    const double shortest = flat_length_ + (flange_tolerance - rest) / per_unit;
    return must_be("Length", "greater than " + shown_number(shortest) + " to leave a flat beyond the bend",
                   shown_number(flat_length_));
}

// ---- the tool's reads -------------------------------------------------------------------

int CreateFlangeSettings::GetPositionMode() const
{
    // The flip has its own code only for distance and width. For two distances the code stays 3,
    // and the flip shows only in the swapped values of the next two methods.
    switch (stored_.m_intPositionMethod) {
    case dist_and_width:
        return stored_.m_blnPositionFlip ? 2 : 0;
    case width_only:
        return 1;
    default:
        return 3;
    }
}

double CreateFlangeSettings::GetPositionFirst() const
{
    // Flipping exchanges the two values: 10 and 25 are read as 25 and 10. A single width has no
    // partner and ignores the flip.
    return stored_.m_intPositionMethod != width_only && stored_.m_blnPositionFlip ? distance2_ : distance1_;
}

double CreateFlangeSettings::GetPositionSecond() const
{
    if (stored_.m_intPositionMethod == width_only)
        return 0.0;
    return stored_.m_blnPositionFlip ? distance1_ : distance2_;
}

double CreateFlangeSettings::GetAlignOffset() const
{
    const double theta = stored_.m_dblBendAngleDegrees * 0.017453292519943295;
    // Gives the distance from the bend's start to where the tangent lines at its two ends meet,
    // for a radius b. Below 90 degrees the formula equals b * tan(theta / 2): b = 3 at 60 degrees
    // gives 2.598 - 0.866 = 1.732. From 90 degrees on it stays at b, which the formula also
    // reaches there.
    const auto bend_setback = [&](double b) {
        // Without this the formula would divide by a tangent of about zero.
        if (near(theta, 0.0) || near(theta, 2.0 * pi))
            return 0.0;
        if (theta >= pi / 2.0 || near(theta, pi / 2.0))
            return b;
        return b * std::sin(theta) - b * (1.0 - std::cos(theta)) / std::tan(theta);
    };
    switch (stored_.m_intFlangeAlignMethod) {
    // The outer face has the larger radius, so with radius 2 and thickness 1 the outside alignment
    // uses 3 and the inside one 2.
    case align_outside:
        return bend_setback(inner_radius_ + thickness_);
    case align_inside:
        return bend_setback(inner_radius_);
    case align_distance:
        return stored_.m_dblAlignDistance;
    default:
        return 0.0;
    }
}

double CreateFlangeSettings::GetReliefGap() const
{
    // The stored gap is left alone, so it comes back when a relief is chosen again. The depth does
    // the same.
    return stored_.m_intReliefMethod == relief_none ? 0.0 : stored_.m_dblReliefGap;
}

double CreateFlangeSettings::GetReliefDepth() const
{
    return stored_.m_intReliefMethod == relief_none ? 0.0 : stored_.m_dblReliefDepth;
}

// Gathers the current state into one input, so the length check, the reason text and the
// recommended minimum are all computed from the same values.
FlangeSettingsProfileInput CreateFlangeSettings::profile_input() const
{
    FlangeSettingsProfileInput in;
    in.angle_degrees = stored_.m_dblBendAngleDegrees;
    in.inner_radius = inner_radius_;
    in.thickness = thickness_;
    in.length = flat_length_;
    in.flipped = stored_.m_blnFlipBendAngle;
    // While the origin is being chosen the point under the cursor stands in
    // for it, so the preview follows the cursor.
    in.origin_kind = IsUserOrigin() ? 3 : 1;
    in.user_origin = origin_offsets_;
    in.origin_side = stored_.m_intFlangeOriginType;
    in.target_face = stored_.m_intFlangeTargetType;
    in.method = stored_.m_intFlangeMethod;
    // Without tooling the die fields keep their initial values.
    if (tooling_ != nullptr) {
        in.use_die = true;
        in.die_width = tooling_->get_DieWidth();
    }
    return in;
}

double CreateFlangeSettings::GetResultFlatLength() const
{
    // Computed afresh on each call, so it cannot lag behind a changed angle, radius or length.
    return compute_flange_settings_profile(profile_input()).rest_length;
}

// There is no value without an edge, without tooling, or when the profile gives no finite die
// distance. It is advice only: validate does not consult it, so a shorter length can still be
// applied.
std::optional<double> CreateFlangeSettings::GetRecommendedMinimum() const
{
    if (edge_ == nullptr || tooling_ == nullptr)
        return std::nullopt;
    const FlangeSettingsProfile profile = compute_flange_settings_profile(profile_input());
    if (!profile.has_die || !std::isfinite(profile.die_distance))
        return std::nullopt;
    return profile.die_distance;
}

void register_create_flange_settings_reset(bool remove)
{
    if (remove) {
        // An empty function under the same name takes the place of the factory.
        options::register_resettable_settings("CDialogCreateFlangeSettings", {});
        return;
    }
    // The factory builds its object when it is called, so the defaults follow the units in force
    // at that moment and not those at registration.
    options::register_resettable_settings("CDialogCreateFlangeSettings",
                                          [] { return std::make_unique<CreateFlangeSettings>(); });
}

}  // namespace dialogs
