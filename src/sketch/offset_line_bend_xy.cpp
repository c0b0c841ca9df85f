/*
 * Keeps a flange's end line at its set length from the flange bend. The setters and the creating
 * function only store inputs; regenerate_end turns them into a request, has the placement solved,
 * stores the measured results and moves the line's ends. The minimum distance found there then
 * limits later distance changes, so that limit exists only after a first successful regeneration.
 * Dependency queries pass through the bend as well as the base line.
 */
#include "sketch/offset_line_bend_xy.h"

#include "features/bend_placement_geometry.h"
#include "features/flange_bend_feature.h"
#include "model/objects/bend_object.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

#include <cmath>

KERNEL_ENTITY_DEF_RECORD(offset_line_bend_xy, "offset_line_bend_xy")

namespace {

// In radians.
constexpr double angle_tolerance = 1e-8;

// True when the angle (radians) equals one of the given degrees.
bool at_degrees(double radians, std::initializer_list<double> degrees)
{
    // The angle is not wrapped to one turn, so 0 and 360 degrees count as different values and
    // callers list both.
    for (double d : degrees)
        if (std::fabs(radians - d * M_PI / 180.0) <= angle_tolerance)
            return true;
    return false;
}

bool is_side(int v) { return v == 0 || v == 1; }

}  // namespace

// Nothing is checked or measured here; is_Measured stays false until regenerate_end succeeds.
offset_line_bend_xy::offset_line_bend_xy(sketch_plane* plane, flange_bend_feature* bend, snap_point* origin,
                                         double distance, int method, int origin_kind, int first_side,
                                         int second_side)
    : construction_line(plane, false), bend_(bend), origin_(origin), distance_(distance), method_(method),
      origin_kind_(origin_kind), first_side_(first_side), second_side_(second_side)
{}

bool offset_line_bend_xy::modes_in_range() const
{
    if (method_ < horizontal || method_ > along || !is_side(first_side_) || !is_side(second_side_))
        return false;
    // Kind 3 takes its reference from the snap point, so it is in range only while there is one.
    if (origin_ != nullptr)
        return origin_kind_ >= 0 && origin_kind_ <= 3;
    return origin_kind_ >= 0 && origin_kind_ <= 2;
}

regen_status offset_line_bend_xy::regenerate_end()
{
    sketch_plane* plane = get_SketchPlane();
    const bend_object* bend = bend_ != nullptr ? bend_->get_BendObject() : nullptr;
    if (plane == nullptr || bend == nullptr || !modes_in_range())
        return {regen_status::MISSING_INPUT, this};
    // A horizontal length cannot be measured on an upright flange, nor a
    // vertical one on a flat or folded-back flange.
    const double angle = bend->get_AngleRadians();
    // The along method has no excluded angle, and at 45 degrees all three methods pass.
    if ((method_ == horizontal && at_degrees(angle, {90.0, 270.0})) ||
        (method_ == vertical && at_degrees(angle, {0.0, 180.0, 360.0})))
        return {regen_status::MISSING_INPUT, this};

    OffsetLineBendRequest request;
    request.source = bend_;
    request.material_below_plane = !plane->get_FrontSide();
    request.model_to_sketch = plane->get_SketchToModelTransform().inverse();
    request.direction_mode = method_;
    // Kind 3 goes out as 0, with the actual point supplied in source_reference below.
    request.reference_kind = origin_kind_ == 3 ? 0 : origin_kind_;
    request.reference_face = first_side_;
    request.line_face = second_side_;
    request.distance = distance_;
    if (origin_kind_ == 3 && dragging_) {
        // The marker being dragged stands in for the snap point.
        request.source_reference = origin_position_;
    } else if (origin_kind_ == 3 && origin_ != nullptr) {
        SPAposition p;
        // Every early return up to the solved placement comes before the first member is written,
        // so a failed pass keeps the previous results and line.
        if (!origin_->get_ModelPosition(p))
            return {regen_status::MISSING_INPUT, this};
        request.source_reference = p;
    }
    OffsetLinePlacement placed;
    if (!place_offset_line_bend_xy(request, placed))
        return {regen_status::MISSING_INPUT, this};

    valid_ = true;
    // During a drag of a kind 3 origin this member is also the input read above, so each pass
    // starts from the base point of the last one unless the drag has moved it.
    origin_position_ = placed.base_point;
    horizontal_ = placed.in_plane_normal;
    vertical_ = placed.sheet_normal;
    along_ = placed.flange_direction;
    flat_length_ = placed.flange_distance;
    // The length grows with the distance one for one: the flat is gone at
    // the distance that is the difference of the two.
    minimum_distance_ = distance_ - placed.flange_distance;
    has_recommended_ = placed.has_die;
    recommended_minimum_ = placed.has_die ? minimum_distance_ + placed.die_distance : 0.0;

    // Another pass is asked for only when an end really changed. Once the same inputs give the
    // same ends the answer is done; repeating regardless would keep the regeneration from
    // settling.
    const bool moved = !is_equal(placed.sketch_start, get_StartPosition()) || !is_equal(placed.sketch_end, get_EndPosition());
    if (moved) {
        set_StartPosition(placed.sketch_start);
        set_EndPosition(placed.sketch_end);
    }
    // Only the segment: the full display update measures again.
    construction_line::update_display();
    return {moved ? regen_status::REPEAT : regen_status::DONE, this};
}

// A flange needs a straight part longer than nothing: a distance at or
// below the minimum is refused.
bool offset_line_bend_xy::set_DoubleParameter(ParameterId /*id*/, double value, double& taken, int /*flag*/)
{
    // Set even when the value is refused, so the return value alone tells whether the distance
    // changed.
    taken = value;
    if (!std::isfinite(value))
        return false;
    // Before the first measurement any finite distance is taken. Afterwards, with a minimum of 8,
    // both 8 and 8.000000005 are refused and 8.001 is accepted. The minimum is the last measured
    // one: a mode changed since then counts only after the next regeneration.
    if (valid_ && (value < minimum_distance_ || std::fabs(value - minimum_distance_) <= 1e-8))
        return false;
    set_field(distance_, value);
    return true;
}

double offset_line_bend_xy::get_DoubleParameter(ParameterId /*id*/) const { return distance_; }

// Values are stored without a range check, so kind 3 can be set before its snap point. A mode
// still out of range at regeneration makes regenerate_end report missing input.
bool offset_line_bend_xy::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    taken = value;
    switch (id) {
    case method_parameter:
        set_field(method_, value);
        return true;
    case origin_kind_parameter:
        set_field(origin_kind_, value);
        return true;
    case first_side_parameter:
        set_field(first_side_, value);
        return true;
    case second_side_parameter:
        set_field(second_side_, value);
        return true;
    default:
        return false;
    }
}

int offset_line_bend_xy::get_IntegerParameter(ParameterId id) const
{
    switch (id) {
    case method_parameter:
        return method_;
    case origin_kind_parameter:
        return origin_kind_;
    case first_side_parameter:
        return first_side_;
    case second_side_parameter:
        return second_side_;
    default:
        // No mode in range has this value.
        return -1;
    }
}

bool offset_line_bend_xy::set_SnapPointParameter(ParameterId id, ATTRIB* point, int /*flag*/)
{
    if (id != origin_snap_point_parameter)
        return false;
    // Null, or an attribute that is no snap point, clears the origin and still returns true; with
    // kind 3 the next regeneration then reports missing input.
    set_field(origin_, dynamic_cast<snap_point*>(point));
    return true;
}

ATTRIB* offset_line_bend_xy::get_SnapPointParameter(ParameterId id) const
{
    return id == origin_snap_point_parameter ? origin_ : nullptr;
}

bool offset_line_bend_xy::depends_on(const ENTITY_LIST& list) const
{
    if (list.lookup(const_cast<offset_line_bend_xy*>(this)) >= 0)
        return true;
    // Follows the bend's own dependencies too, so a change further up the history reaches this
    // line.
    if (bend_ != nullptr && (list.lookup(bend_) >= 0 || bend_->depends_on(list)))
        return true;
    return construction_line::depends_on(list);
}

bool offset_line_bend_xy::references(const ENTITY_LIST& list, int flag) const
{
    // Unlike depends_on, the bend counts only when it is itself in the list; what it depends on is
    // not searched.
    if (list.lookup(const_cast<offset_line_bend_xy*>(this)) >= 0 || (bend_ != nullptr && list.lookup(bend_) >= 0))
        return true;
    return construction_line::references(list, flag);
}

bool is_offset_line_bend_xy(const ENTITY* e) { return is_type<offset_line_bend_xy>(e); }

outcome api_qvl_create_offset_line_bend_xy(sketch_plane* plane, flange_bend_feature* bend, snap_point* origin,
                                           double distance, int method, int origin_kind, int first_side,
                                           int second_side, offset_line_bend_xy** out)
{
    offset_line_bend_xy* made = nullptr;
    const outcome result = api_run([&] {
        if (plane == nullptr || bend == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "an offset line needs a sketch plane and a flange bend");
        // Only finiteness can be tested here, as the minimum distance is not known before a
        // measurement.
        if (!std::isfinite(distance))
            sys_error(KERN_BAD_ARGUMENT, "the flange length is not a number");
        // A snap point given with kinds 0 to 2 is accepted and kept, but the measurement does not
        // use it.
        if (method < 0 || method > 2 || origin_kind < 0 || origin_kind > 3 || (origin_kind == 3 && origin == nullptr) ||
            !is_side(first_side) || !is_side(second_side))
            sys_error(KERN_BAD_ARGUMENT, "the offset line's modes are out of range");
        made = new offset_line_bend_xy(plane, bend, origin, distance, method, origin_kind, first_side, second_side);
    });
    // On failure the caller's pointer is left untouched.
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}
