// What a reference dimension measures, the texts it shows and where its
// line or leader goes.

#include "dimensions/entities/reference_dimension.h"

#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/geometry/dimension_placement.h"
#include "geometry/vector/vector_geometry.h"
#include "options/options_holder.h"

#include <cmath>

namespace dimensions {

namespace {

// 180 divided by pi. compute_Value returns angles in degrees, while the placement code below works
// in radians.
constexpr double degrees_per_radian = 57.29577951308232;

// The angle from u to v about the axis in [0, 2*pi); 0 when either has no
// direction in the plane the angle is measured in.
double angle_about(const SPAunit_vector& u, const SPAunit_vector& v, const SPAunit_vector& axis)
{
    if (is_zero(u) || is_zero(v) || is_zero(axis))
        return 0.0;
    // Taking away the part along the axis leaves the direction's projection on the measuring
    // plane. For u = (0, 0, 1) and the same axis nothing is left, so there is no angle to measure
    // and the result is 0.
    if (is_zero(u - (u % axis) * SPAvector(axis)) || is_zero(v - (v % axis) * SPAvector(axis)))
        return 0.0;
    const double a = compute_unit_vector_angle(u, v, &axis);
    return a < 0.0 ? 0.0 : a;
}

// v turned by angle about the unit axis (Rodrigues).
SPAvector rotate_about(const SPAvector& v, double angle, const SPAunit_vector& axis)
{
    // Between vectors % is the dot product and * the cross product, so the order k * v sets the
    // sense of the turn: (1, 0, 0) turned by a right angle about (0, 0, 1) gives (0, 1, 0).
    const SPAvector k(axis);
    return std::cos(angle) * v + std::sin(angle) * (k * v) + (1.0 - std::cos(angle)) * (k % v) * k;
}

// The point's direction, reversed when its flip is set. Flipping one of two directions that are 30
// degrees apart makes the angle 210, because angle_about counts round the full circle.
SPAunit_vector signed_direction(const reference_dimension_point* p)
{
    if (p == nullptr)
        return SPAunit_vector();
    const SPAunit_vector d = p->get_Direction();
    return p->get_Flip() ? normalise(-d) : d;
}

}  // namespace

// Has to run before compute_Value, which measures along measure_direction_, and before the picture
// is built from offset_direction_. Without a plane, or for a type that is not linear, both
// directions keep their former values.
void reference_dimension::update_measure_directions()
{
    if (plane_ == nullptr)
        return;
    const SPAunit_vector x = plane_->get_Axis(0);
    const SPAunit_vector y = plane_->get_Axis(1);
    const SPAunit_vector n = plane_->get_Axis(2);
    switch (type_) {
    case horizontal_dimension:
        measure_direction_ = x;
        offset_direction_ = y;
        break;
    // The offset direction is +x here, whereas the aligned formula n * y would give -x. An aligned
    // dimension along y therefore has the opposite offset direction to a vertical one.
    case vertical_dimension:
        measure_direction_ = y;
        offset_direction_ = x;
        break;
    case aligned_dimension: {
        if (start_point_ == nullptr || end_point_ == nullptr)
            break;
        // Both points are brought onto the plane first, so a difference in height between them
        // cannot tilt the measure direction out of it.
        const SPAposition o = plane_->get_Origin();
        const SPAposition a = project_point_to_plane(start_point_->get_Position(1), o, n);
        const SPAposition b = project_point_to_plane(end_point_->get_Position(1), o, n);
        const SPAunit_vector d = normalise(b - a);
        // Points that coincide on the plane give no direction, so the plane's x axis is used and
        // the offset direction below stays defined.
        measure_direction_ = is_zero(d) ? x : d;
        offset_direction_ = normalise(n * measure_direction_);
        break;
    }
    default:
        break;
    }
}

// Returns the measured value and, as a side effect, rebuilds the display and overlay strings from
// text_, with the value in place of each "<>". Lengths come back in model units and angles in
// degrees.
double reference_dimension::compute_Value()
{
    // An empty text ends the work before anything is measured, and both strings keep their former
    // contents.
    if (text_.empty())
        return 0.0;
    double value = 0.0;
    const SPAunit_vector normal = plane_ != nullptr ? plane_->get_Axis(2) : SPAunit_vector();
    switch (type_) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension: {
        if (start_point_ == nullptr || end_point_ == nullptr)
            break;
        // The points need no projection here: the measure direction lies in the plane, so the dot
        // product ignores how far either point stands off it.
        const SPAposition p1 = start_point_->get_Position(1);
        const SPAposition p2 = end_point_->get_Position(1);
        const SPAvector d(measure_direction_);
        // Feet on the line through P1 along d: A is P1 itself.
        const double along = (p2 - p1) % d;
        const double length = std::fabs(along) * (is_zero(d) ? 0.0 : 1.0);
        // Horizontal keeps the sign of the step from start to end, vertical reverses it and
        // aligned drops it: a step of 5 along the measure direction gives 5, -5 and 5. The sign
        // reaches only the caller, as the text is formatted from the absolute value.
        if (type_ == horizontal_dimension)
            value = along < 0.0 ? -length : length;
        else if (type_ == vertical_dimension)
            value = -along < 0.0 ? -length : length;
        else
            value = length;
        break;
    }
    case radius_dimension:
        value = start_point_ != nullptr ? start_point_->get_Radius() : 0.0;
        break;
    case diameter_dimension:
        value = start_point_ != nullptr ? 2.0 * start_point_->get_Radius() : 0.0;
        break;
    case line_angle_dimension: {
        if (start_point_ == nullptr || end_point_ == nullptr || plane_ == nullptr)
            break;
        const SPAposition o = plane_->get_Origin();
        const auto on_plane = [&](const reference_dimension_point* p, int i) {
            return project_point_to_plane(p->get_Position(i), o, normal);
        };
        // Each direction runs from the line's first position to its second, so swapping the two
        // positions of one line shifts the angle by 180 degrees.
        const SPAunit_vector u = normalise(on_plane(start_point_, 2) - on_plane(start_point_, 1));
        const SPAunit_vector v = normalise(on_plane(end_point_, 2) - on_plane(end_point_, 1));
        value = angle_about(u, v, normal) * degrees_per_radian;
        break;
    }
    case face_angle_dimension:
        value = angle_about(signed_direction(start_point_), signed_direction(end_point_), normal) * degrees_per_radian;
        break;
    default:
        break;
    }
    display_string_.clear();
    overlay_string_.clear();
    const bool angle = type_ == line_angle_dimension || type_ == face_angle_dimension;
    bool first_placeholder = true;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Only the exact pair "<>" is a placeholder, and the extra step of i below skips its ">".
        // A "<" on its own is copied like any other character.
        if (text_[i] == '<' && i + 1 < text_.size() && text_[i + 1] == '>') {
            // For the text "2x <>" i is 3: the overlay becomes "2x " plus " /", and the display
            // string "2x O" plus the value. Only the first placeholder gets the sign, since a
            // second would overwrite the overlay.
            if (type_ == diameter_dimension && first_placeholder) {
                // The slash of the overlay crosses the "O" into a diameter sign.
                overlay_string_ = text_.substr(0, i) + " /";
                display_string_ += 'O';
            }
            first_placeholder = false;
            display_string_ += COptionsHolder::FormatValue(std::fabs(value), angle, true);
            ++i;
        } else {
            display_string_ += text_[i];
        }
    }
    return value;
}

// Turns a text location into the two numbers a dimension keeps. Linear types return the offset and
// put the distance along the line in t; radius and diameter return the angle, with the distance in
// t; angle types return the radius, with the angular position in t. On entry t holds the current
// parameter, and it stays unchanged when a needed plane or point is missing.
double reference_dimension::compute_Placement(const SPAposition& location, double& t)
{
    if (plane_ == nullptr || start_point_ == nullptr)
        return 0.0;
    const SPAposition o = plane_->get_Origin();
    const SPAunit_vector x = plane_->get_Axis(0);
    const SPAunit_vector y = plane_->get_Axis(1);
    const SPAunit_vector n = plane_->get_Axis(2);
    // True only while the text itself is being dragged. update_display returns before it gets here
    // in that state, so the flag concerns callers that ask for a placement during the drag.
    const bool interactive = dragging_ && dragged_widget_ == parameter::location;
    switch (type_) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension: {
        if (end_point_ == nullptr)
            return 0.0;
        double along = t;
        double length = 0.0;
        const double offset = compute_linear_dimension(start_point_->get_Position(1), end_point_->get_Position(1),
                                                       location, type_, o, x, y, along, length);
        t = along;
        return offset;
    }
    case radius_dimension: {
        SPAposition p = location;
        // Starts from the stored angle, as distance starts from t, so the helper receives the
        // present placement along with the new location.
        double angle = placement_offset_;
        double distance = t;
        place_radius_dimension(start_point_->get_Center(), x, y, start_point_->get_Angle(0),
                               start_point_->get_Angle(1), p, angle, distance, interactive);
        t = distance;
        return angle;
    }
    case diameter_dimension: {
        SPAposition p = location;
        double angle = placement_offset_;
        double distance = t;
        place_diameter_dimension(start_point_->get_Center(), x, y, p, angle, distance, interactive);
        t = distance;
        return angle;
    }
    case line_angle_dimension: {
        if (end_point_ == nullptr)
            return 0.0;
        // The vertex and the angle are by-products of the helper that go no further; only the
        // radius and the position are handed back.
        SPAposition vertex;
        double position = t;
        double angle = 0.0;
        const double radius = compute_line_angle_dimension(
            start_point_->get_Position(1), start_point_->get_Position(2), end_point_->get_Position(1),
            end_point_->get_Position(2), location, o, n, vertex, position, angle);
        t = position;
        return radius;
    }
    case face_angle_dimension: {
        if (end_point_ == nullptr)
            return 0.0;
        SPAposition l = location;
        double position = t;
        double angle = 0.0;
        const double radius = compute_vertex_angle_dimension(get_PlanePoint(), signed_direction(start_point_),
                                                             signed_direction(end_point_), l, position, angle);
        t = position;
        return radius;
    }
    default:
        return 0.0;
    }
}

// Goes the other way from compute_Placement: o is the number that method returns and t the
// parameter it sets, so their meaning changes with the type in the same manner.
SPAposition reference_dimension::location_from_Placement(double o, double t) const
{
    if (plane_ == nullptr || start_point_ == nullptr)
        return SPAposition(0, 0, 0);
    const SPAposition origin = plane_->get_Origin();
    const SPAunit_vector x = plane_->get_Axis(0);
    const SPAunit_vector n = plane_->get_Axis(2);
    switch (type_) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension: {
        if (end_point_ == nullptr)
            return origin;
        SPAposition a = project_point_to_plane(start_point_->get_Position(1), origin, n);
        const SPAposition b = project_point_to_plane(end_point_->get_Position(1), origin, n);
        // The dimension line runs on the lower level of the two points: the
        // start point's foot on it, when the end lies lower.
        const SPAposition a_foot = project_point_to_line(a, b, measure_direction_);
        // For a horizontal dimension with y as offset direction, start (0, 5) and end (10, 2), the
        // foot is (0, 2) and lies 3 lower, so it replaces the start. With t = 4 and o = 3 the
        // result is (4, -1).
        if (((a_foot - a) % SPAvector(offset_direction_)) < 0.0)
            a = a_foot;
        // The inverse of compute_Placement: t runs along the measure
        // direction from there, whichever way the end lies.
        return a + t * SPAvector(measure_direction_) - o * SPAvector(offset_direction_);
    }
    case radius_dimension:
    case diameter_dimension:
        // Here o is the angle from the plane's x axis and t the distance from the centre: o = pi/2
        // and t = 10 land 10 along the y axis.
        return start_point_->get_Center() + t * rotate_about(SPAvector(x), o, n);
    case line_angle_dimension: {
        if (end_point_ == nullptr)
            return origin;
        const auto on_plane = [&](const reference_dimension_point* p, int i) {
            return project_point_to_plane(p->get_Position(i), origin, n);
        };
        const SPAunit_vector u = normalise(on_plane(start_point_, 2) - on_plane(start_point_, 1));
        const SPAunit_vector v = normalise(on_plane(end_point_, 2) - on_plane(end_point_, 1));
        SPAposition vertex;
        // Lines that do not meet, such as parallel ones, have no vertex to measure the radius
        // from, so the plane's origin is returned.
        if (!intersect_lines(on_plane(start_point_, 1), u, on_plane(end_point_, 1), v, vertex))
            return origin;
        return vertex + o * rotate_about(SPAvector(u), t, n);
    }
    case face_angle_dimension:
        // No intersection is needed for this type: the plane point serves as the vertex, o is the
        // radius and t the angle from the first signed direction.
        return get_PlanePoint() + o * rotate_about(SPAvector(signed_direction(start_point_)), t, n);
    default:
        return origin;
    }
}

// The steps build on each other: the directions feed the value, the value fills the strings, and
// the picture takes the strings together with the placement. Points and plane refresh their own
// widgets first, even when the dimension itself is hidden.
void reference_dimension::update_display()
{
    if (start_point_ != nullptr)
        start_point_->update_display();
    if (end_point_ != nullptr)
        end_point_->update_display();
    if (plane_ != nullptr)
        plane_->update_display();
    // The value and texts stay current while hidden, for the dialog and
    // the lists that read them.
    update_measure_directions();
    (void)compute_Value();
    if (!get_ShowDisplayObjects() || get_Hidden() || type_ == intersection_line_dimension) {
        reference_dimension_drawing().hide(this);
        return;
    }
    // While its text is dragged the text's object follows the pointer by
    // itself: the picture, which holds the placement the press found, would
    // put it back there at every move, and the drag would end where it began.
    if (dragging_ && dragged_widget_ == parameter::location)
        return;
    // The current parameter goes in and the adjusted one comes out. Both placement numbers must be
    // stored before the picture is made, because it reads the members.
    double t = text_parameter_;
    placement_offset_ = compute_Placement(location_, t);
    set_TextParameter(t);
    picture_and_show();
}

// Takes directions, strings and placement as they stand and computes none of them, so
// update_display has to bring them up to date beforehand. Where the plane or a point is missing,
// the matching picture fields keep their defaults.
void reference_dimension::picture_and_show()
{
    ReferenceDimensionPicture picture;
    picture.type = type_;
    picture.space = space_;
    picture.display_configuration = display_configuration_;
    picture.highlighted = get_Highlighted();
    picture.plane_point = get_PlanePoint();
    if (plane_ != nullptr) {
        picture.x_axis = plane_->get_Axis(0);
        picture.y_axis = plane_->get_Axis(1);
        picture.normal = plane_->get_Axis(2);
    }
    if (start_point_ != nullptr) {
        picture.first = start_point_->get_Position(1);
        picture.centre = start_point_->get_Center();
        picture.radius = start_point_->get_Radius();
        picture.start_angle = start_point_->get_Angle(0);
        picture.end_angle = start_point_->get_Angle(1);
        picture.line_points[0] = start_point_->get_Position(1);
        picture.line_points[1] = start_point_->get_Position(2);
        picture.direction1 = signed_direction(start_point_);
    }
    if (end_point_ != nullptr) {
        picture.second = end_point_->get_Position(1);
        picture.line_points[2] = end_point_->get_Position(1);
        picture.line_points[3] = end_point_->get_Position(2);
        picture.direction2 = signed_direction(end_point_);
    }
    // Negated to agree with location_from_Placement, which subtracts o times the offset direction:
    // a positive placement offset lies along the direction passed here.
    picture.offset_direction = normalise(-offset_direction_);
    picture.placement_offset = placement_offset_;
    picture.text_parameter = text_parameter_;
    picture.display_string = display_string_;
    picture.overlay_string = overlay_string_;
    reference_dimension_drawing().show(this, picture);
}

}  // namespace dimensions
