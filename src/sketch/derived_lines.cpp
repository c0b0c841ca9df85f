/*
 * Computes where four kinds of derived construction line lie and answers for their values, texts
 * and dependencies. Placement runs through regenerate_placement, which the constructors with
 * arguments also call: it reads the inputs (snap points attached as attributes, or a source line)
 * and stores start and end in the base class, or reports missing input without touching them. The
 * parameter setters only change a field, so the line moves at the next regenerate_placement.
 * Angles are kept in radians but pass through the parameter calls in degrees. Dependency questions
 * look at the line itself, then its inputs, then the base class.
 */
#include "sketch/derived_lines.h"

#include "platform/kernel/entity/entity_list.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_types.h"

#include <cmath>
#include <cstdio>
#include <numbers>

KERNEL_ENTITY_DEF_RECORD(angular_line, "angular_line")
KERNEL_ENTITY_DEF_RECORD(construction_line_2points, "construction_line_2points")
KERNEL_ENTITY_DEF_RECORD(offset_line, "offset_line")
KERNEL_ENTITY_DEF_RECORD(perpendicular_line, "perpendicular_line")

namespace {

constexpr double degrees_per_radian = 57.29577951308232;
constexpr double radians_per_degree = 0.017453292519943295;
constexpr double largest_line_angle_degrees = 359.9999999;

// v turned about (0, 0, 1) by angle (counter-clockwise seen from +z).
SPAvector turned_about_z(const SPAvector& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c, v.z()};
}

// The first n snap points on an entity, in attribute order.
std::vector<snap_point*> line_anchors(const ENTITY* line, std::size_t n)
{
    std::vector<snap_point*> anchors;
    // The order of the attribute chain decides which snap point is a line's first and which its
    // second. Fewer than n come back when the line has fewer, so callers must check the size.
    for (ATTRIB* a = line->attrib(); a != nullptr && anchors.size() < n; a = a->next())
        if (snap_point* s = as_snap_point(a))
            anchors.push_back(s);
    return anchors;
}

// One helper serves formats with one or two numbers: printf functions ignore arguments the format
// does not use, so b may go unread. Text beyond 255 characters is cut. %g shows six digits, so
// 359.9999999 reads 360.
std::string formatted_text(const char* format, const std::string& name, double a, double b = 0.0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, name.c_str(), a, b);
    return buffer;
}

}  // namespace

// ---- angular line --------------------------------------------------------------------------------------------

angular_line::angular_line(sketch_plane* plane, bool infinite, double angle, double length)
    : construction_line(plane, infinite), angle_(angle), length_(length)
{
    regenerate_placement();
}

// An infinite line is given a length of 1 whatever is asked, so that its end stays a distinct
// point and gives the direction.
void angular_line::set_Length(double length) { set_field(length_, is_Infinite() ? 1.0 : length); }

snap_point* angular_line::get_Anchor() const
{
    const std::vector<snap_point*> anchors = line_anchors(this, 1);
    return anchors.empty() ? nullptr : anchors.front();
}

regen_status angular_line::regenerate_placement()
{
    sketch_plane* plane = get_SketchPlane();
    snap_point* anchor = get_Anchor();
    SPAposition start;
    if (plane == nullptr || anchor == nullptr || !anchor->get_LocalPosition(start))
        return {regen_status::MISSING_INPUT, this};
    // The plane's x axis is normalised because a transform can scale it. With an unrotated plane,
    // an anchor at (2, 3), 90 degrees and a length of 10, direction is (0, 1) and the end (2, 13).
    const SPAvector x_axis = SPAvector(1.0, 0.0, 0.0) * plane->get_CoordinateTransform();
    const SPAvector direction = turned_about_z(normalise(x_axis), angle_);
    set_StartPosition(start);
    set_EndPosition(start + length_ * direction);
    return {regen_status::DONE, this};
}

bool angular_line::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    if (id == construction_angle_parameter) {
        // Written so that anything not above 0, NaN included, becomes 0; 400 becomes 359.9999999.
        // The caller gets the limited degrees back in taken.
        double degrees = value > 0.0 ? value : 0.0;
        if (degrees >= largest_line_angle_degrees)
            degrees = largest_line_angle_degrees;
        set_Angle(degrees * radians_per_degree);
        taken = degrees;
    } else if (id == construction_length_parameter) {
        set_Length(value < 0.0 ? 0.0 : value);
        // Read back from the field because set_Length may have replaced the value: an infinite
        // line answers 1.
        taken = length_;
    } else {
        taken = value;
    }
    return true;
}

double angular_line::get_DoubleParameter(ParameterId id) const
{
    if (id == construction_angle_parameter)
        return angle_ * degrees_per_radian;
    if (id == construction_length_parameter)
        return length_;
    return 0.0;
}

bool angular_line::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    if (is_Infinite())
        text = formatted_text("%s (%g\xC2\xB0)", "Angular Line", angle_ * degrees_per_radian);
    else
        text = formatted_text("%s (%g, %g\xC2\xB0)", "Angular Line", length_, angle_ * degrees_per_radian);
    return true;
}

bool angular_line::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this))
        return true;
    if (snap_point* anchor = get_Anchor(); anchor != nullptr && anchor->depends_on(list))
        return true;
    return construction_line::depends_on(list);
}

bool angular_line::references(const ENTITY_LIST& list, int flag) const
{
    if (list.contains(this))
        return true;
    // Only the anchor itself counts here, while depends_on also asks the anchor what it rests on.
    if (snap_point* anchor = get_Anchor(); anchor != nullptr && list.contains(anchor))
        return true;
    return construction_line::references(list, flag);
}

// ---- point to point ------------------------------------------------------------------------------------------

construction_line_2points::construction_line_2points(sketch_plane* plane) : construction_line(plane, false)
{
    regenerate_placement();
}

regen_status construction_line_2points::regenerate_placement()
{
    const std::vector<snap_point*> anchors = line_anchors(this, 2);
    SPAposition start;
    SPAposition end;
    if (get_SketchPlane() == nullptr || anchors.size() < 2 || !anchors[0]->get_LocalPosition(start) ||
        !anchors[1]->get_LocalPosition(end))
        return {regen_status::MISSING_INPUT, this};
    // The line is kept in the plane: heights off it are dropped before the direction is taken, so
    // length_ is measured within the plane.
    start.set_z(0.0);
    end.set_z(0.0);
    // Snap points at (0, 0) and (3, 4) with a length of 10 give the direction (0.6, 0.8) and the
    // end (6, 8), beyond the second point, which itself stays where it is.
    if (dimensioned_)
        end = start + length_ * SPAvector(normalise(end - start));
    set_StartPosition(start);
    set_EndPosition(end);
    return {regen_status::DONE, this};
}

bool construction_line_2points::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    if (id == construction_length_parameter)
        set_field(length_, value);
    taken = value;
    return true;
}

double construction_line_2points::get_DoubleParameter(ParameterId id) const
{
    return id == construction_length_parameter ? length_ : 0.0;
}

bool construction_line_2points::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    text = dimensioned_ ? formatted_text("%s (%g)", "Line Point to Point", length_) : "Line Point to Point";
    return true;
}

bool construction_line_2points::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this))
        return true;
    for (ATTRIB* a = attrib(); a != nullptr; a = a->next())
        if (snap_point* s = as_snap_point(a); s != nullptr && s->depends_on(list))
            return true;
    return construction_line::depends_on(list);
}

bool construction_line_2points::references(const ENTITY_LIST& list, int flag) const
{
    if (list.contains(this))
        return true;
    for (snap_point* s : line_anchors(this, 2))
        if (list.contains(s))
            return true;
    return construction_line::references(list, flag);
}

// ---- offset line ---------------------------------------------------------------------------------------------

offset_line::offset_line(sketch_plane* plane, construction_line* source, double distance)
    : construction_line(plane, source != nullptr ? source->is_Infinite() : true), source_(source), distance_(distance)
{
    regenerate_placement();
}

regen_status offset_line::regenerate_placement()
{
    if (get_SketchPlane() == nullptr || source_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    const SPAposition s = source_->get_StartPosition();
    const SPAposition e = source_->get_EndPosition();
    // Minus 90 degrees turns to the right: a source from (0, 0) to (10, 0) gives d = (0, -1), so a
    // distance of 2 runs from (0, -2) to (10, -2), and -2 from (0, 2) to (10, 2).
    const SPAvector d = normalise(turned_about_z(e - s, -std::numbers::pi / 2.0));
    set_StartPosition(s + distance_ * d);
    set_EndPosition(e + distance_ * d);
    set_Infinite(source_->is_Infinite());
    return {regen_status::DONE, this};
}

// The id is ignored because the distance is the only value: the dimensions use id 36 and edit()
// records id 0, and both mean the same field.
bool offset_line::set_DoubleParameter(ParameterId /*id*/, double value, double& taken, int /*flag*/)
{
    set_Distance(value);
    taken = value;
    return true;
}

double offset_line::get_DoubleParameter(ParameterId /*id*/) const { return distance_; }

bool offset_line::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    char buffer[64];
    // The sign only tells the side of the source, so the text shows the size alone.
    std::snprintf(buffer, sizeof buffer, "Offset Line (%g)", std::fabs(distance_));
    text = buffer;
    return true;
}

namespace {

// A null source depends on nothing. Otherwise the question goes up the chain: a line offset from
// another offset line asks that one, which asks its own source.
bool source_depends_on(const construction_line* source, const ENTITY_LIST& list)
{
    return source != nullptr && source->depends_on(list);
}

}  // namespace

bool offset_line::depends_on(const ENTITY_LIST& list) const
{
    return list.contains(this) || source_depends_on(source_, list) || construction_line::depends_on(list);
}

bool offset_line::references(const ENTITY_LIST& list, int flag) const
{
    return list.contains(this) || (source_ != nullptr && list.contains(source_)) ||
           construction_line::references(list, flag);
}

// ---- perpendicular line --------------------------------------------------------------------------------------

perpendicular_line::perpendicular_line(sketch_plane* plane, construction_line* source, int anchor_kind)
    : construction_line(plane, source != nullptr ? source->is_Infinite() : true), source_(source),
      anchor_kind_(anchor_kind)
{
    regenerate_placement();
}

regen_status perpendicular_line::regenerate_placement()
{
    SPAposition p;
    if (get_SketchPlane() == nullptr || source_ == nullptr || !source_->get_SnapPosition(anchor_kind_, p))
        return {regen_status::MISSING_INPUT, this};
    const SPAposition s = source_->get_StartPosition();
    const SPAposition e = source_->get_EndPosition();
    const double length = distance_to_point(s, e);
    // Half the source's length goes to each side of p. For a source from (0, 0) to (10, 0) with p
    // at (5, 0), d is (0, 1), the start (5, 5) and the end (5, -5).
    const SPAvector d = normalise(turned_about_z(e - s, std::numbers::pi / 2.0));
    set_StartPosition(p + 0.5 * length * d);
    set_EndPosition(p - 0.5 * length * d);
    set_Infinite(source_->is_Infinite());
    return {regen_status::DONE, this};
}

bool perpendicular_line::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    text = "Perpendicular Line";
    return true;
}

bool perpendicular_line::depends_on(const ENTITY_LIST& list) const
{
    return list.contains(this) || source_depends_on(source_, list) || construction_line::depends_on(list);
}

bool perpendicular_line::references(const ENTITY_LIST& list, int flag) const
{
    return list.contains(this) || source_depends_on(source_, list) || construction_line::references(list, flag);
}
