/*
 * Answers the snapping questions for straight lines and works out the segment that is drawn. The
 * geometry rests on closest_points_of_lines, which serves both the intersections of two
 * construction lines and the clipping of an infinite line to the plane's extent. Start and end
 * stay in sketch coordinates, and update_display derives the visible ends in model coordinates
 * before refreshing the display object. Erase, detach and attach run inside keeping_snap_points,
 * which takes the plane's snap points down before the list changes and builds them again
 * afterwards.
 */
#include "sketch/construction_line.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/construction_bend_line.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"

#include <cmath>
#include <optional>

KERNEL_ENTITY_DEF_RECORD(construction_line, "construction_line")

bool is_construction_line(const ENTITY* e) { return is_type<construction_line>(e); }

namespace {

constexpr double construction_direction_limit = 0.00001;

SPAposition foot_on_line(const SPAposition& p, const SPAposition& origin, const SPAvector& unit)
{
    // The dot product is a length along the line only because unit has length one; the result is
    // not limited to the segment.
    return origin + ((p - origin) % unit) * unit;
}

bool same_or_opposite(const SPAunit_vector& u, const SPAunit_vector& v)
{
    // The cross product of two unit vectors has the sine of their angle as its length, so it
    // vanishes for equal and for opposite directions alike.
    const SPAvector cross = u * v;
    return std::sqrt(cross % cross) < SPAresnor;
}

}  // namespace

// Solves for the parameters s and t at which the connection of the two points is perpendicular to
// both lines. For p1 (0,0,0), d1 (1,0,0), p2 (3,-2,0), d2 (0,1,0): a = c = 1, b = 0, d = -3, e =
// 2, so s = 3, t = 2 and both points are (3,0,0). Skew lines give two different points, and on
// false neither output is written.
bool closest_points_of_lines(const SPAposition& p1, const SPAvector& d1, const SPAposition& p2, const SPAvector& d2,
                             SPAposition& on_first, SPAposition& on_second)
{
    const double a = d1 % d1;
    const double b = d1 % d2;
    const double c = d2 % d2;
    const SPAvector w = p1 - p2;
    const double d = d1 % w;
    const double e = d2 % w;
    const double denominator = a * c - b * b;
    // The denominator equals a * c times the squared sine of the angle, so scaling the limit by a
    // * c makes the test independent of the direction lengths. It also keeps the divisions below
    // away from zero.
    if (std::fabs(denominator) <= SPAresnor * a * c || a == 0.0 || c == 0.0)
        return false;
    const double s = (b * e - c * d) / denominator;
    const double t = (a * e - b * d) / denominator;
    on_first = p1 + s * d1;
    on_second = p2 + t * d2;
    return true;
}

construction_line::construction_line(sketch_plane* plane, bool infinite)
    : construction_entity(plane), infinite_(infinite)
{
    // The base constructor has already entered the line in the plane's list; here it gets its
    // display object.
    sketch_display_objects().create(this);
}

void construction_line::check_Positions(int /*version*/)
{
    // Infinities are refused as well as NaN, in the visible ends too, and the message carries the
    // type name of the actual kind.
    for (const SPAposition* p : {&start_, &end_, &visible_start_, &visible_end_})
        if (!std::isfinite(p->x()) || !std::isfinite(p->y()) || !std::isfinite(p->z()))
            sys_error(SAT_BAD_DATA, std::string(type_name()) + ": a position is not a number");
}

// A finite line prefers its start, end or mid point when the closest of them lies within
// tolerance, and otherwise gives the projection. With ends (0,0,0) and (10,0,0) and p (1,2,0), the
// start is about 2.24 away: tolerance 3 returns the start, tolerance 2 the projection (1,0,0). The
// projection is returned whatever its distance and may lie beyond the ends, so the caller has to
// judge the distance.
construction_entity::nearest_point construction_line::find_NearestPoint(const SPAposition& p, double tolerance) const
{
    const double d_start = distance_to_point(p, start_);
    const double d_end = distance_to_point(p, end_);
    const SPAposition mid = start_ + 0.5 * (end_ - start_);
    const double d_mid = distance_to_point(p, mid);
    const SPAposition foot = foot_on_line(p, start_, normalise(end_ - start_));
    const nearest_point projection{true, foot, distance_to_point(foot, p), snap_projection};
    // The ends of an infinite line only fix its course, so they are no snap targets.
    if (is_Infinite())
        return projection;
    if (d_start < d_mid && d_start < d_end && d_start < tolerance)
        return {true, start_, d_start, snap_start};
    if (d_end < d_mid && d_end < tolerance)
        return {true, end_, d_end, snap_end};
    if (d_mid < tolerance)
        return {true, mid, d_mid, snap_mid_point};
    return projection;
}

construction_entity::nearest_point construction_line::find_IntersectionNear(const construction_entity* other,
                                                                            const SPAposition& p) const
{
    if (!is_construction_line(other))
        return {};
    const auto* line = static_cast<const construction_line*>(other);
    const SPAunit_vector u = normalise(end_ - start_);
    const SPAunit_vector v = normalise(line->end_ - line->start_);
    if ((u % u) == 0.0 || (v % v) == 0.0 || same_or_opposite(u, v))
        return {};
    SPAposition here;
    SPAposition there;
    // Both lines count as unbounded, so the crossing may lie outside either segment; the distance
    // reported is from p to the point on this line.
    if (!closest_points_of_lines(start_, u, line->start_, v, here, there))
        return {};
    return {true, here, distance_to_point(p, here), snap_intersection};
}

bool construction_line::get_Intersection(const construction_entity* other, SPAposition& point) const
{
    if (!is_construction_line(other))
        return false;
    // Bend lines only meet bend lines, other lines only other lines.
    if (is_construction_bend_line(this) != is_construction_bend_line(other))
        return false;
    const auto* line = static_cast<const construction_line*>(other);
    const SPAvector d1 = end_ - start_;
    const SPAvector d2 = line->end_ - line->start_;
    // Directions are checked for length before they are normalised, since a nearly zero one would
    // give no reliable direction.
    if (std::sqrt(d1 % d1) < construction_direction_limit || std::sqrt(d2 % d2) < construction_direction_limit)
        return false;
    const SPAunit_vector u = normalise(d1);
    const SPAunit_vector v = normalise(d2);
    if (same_or_opposite(u, v))
        return false;
    SPAposition there;
    // The result is the point on this line, again without regard to the ends; the other line's
    // point is dropped.
    return closest_points_of_lines(start_, u, line->start_, v, point, there);
}

bool construction_line::get_SnapPosition(int kind, SPAposition& position) const
{
    switch (kind) {
    case snap_start:
        position = start_;
        return true;
    case snap_mid_point:
        position = start_ + 0.5 * (end_ - start_);
        return true;
    case snap_end:
        position = end_;
        return true;
    default:
        return false;
    }
}

SPAbox construction_line::get_BoundingBox() const
{
    if (is_Infinite() || get_SketchPlane() == nullptr)
        return {};
    // The two ends are mapped from sketch coordinates into the plane's frame. An infinite line was
    // answered with an empty box above, as its ends bound nothing.
    const SPAtransf to_frame = get_SketchPlane()->get_InverseCoordinateTransform();
    return SPAbox(start_ * to_frame, end_ * to_frame);
}

void construction_line::create_SnapPoints(sketch_plane* plane, int mask)
{
    if (is_Infinite() || plane == nullptr)
        return;
    // The kinds are single bits of the mask: 1 start, 2 mid point, 4 end. A mask of 5 creates the
    // start and end points only.
    for (int kind : {snap_start, snap_mid_point, snap_end})
        if ((mask & kind) != 0)
            plane->adopt_SnapPoint(
                new snap_point_construction_line(nullptr, nullptr, plane->get_FrontSide(), this, kind));
}

template <class Step>
void construction_line::keeping_snap_points(Step step)
{
    // Snap points refer to the line they were made for, so they are cleared before the step
    // changes the list. Both the plane and its active state are read beforehand, as the step may
    // take the line off.
    sketch_plane* plane = get_SketchPlane();
    const bool active = plane != nullptr && plane->get_SnapPointsActive();
    if (active)
        plane->clear_SnapPoints();
    step();
    if (active)
        plane->update_SnapPoints(snap_every_kind, nullptr);
}

void construction_line::erase()
{
    keeping_snap_points([this] {
        // Hidden while still in the plane's list, then removed; attach runs the same two steps in
        // reverse.
        set_ShowDisplayObjects(false);
        construction_entity::erase();
    });
}

void construction_line::detach()
{
    keeping_snap_points([this] {
        set_ShowDisplayObjects(false);
        construction_entity::detach();
    });
}

void construction_line::attach(ENTITY* follow, int flag)
{
    keeping_snap_points([this, follow, flag] {
        construction_entity::attach(follow, flag);
        // Showing the line also recomputes its visible segment, so it comes after the line is back
        // in place.
        set_ShowDisplayObjects(true);
    });
}

regen_status construction_line::regenerate_end()
{
    update_display();
    return {regen_status::DONE, this};
}

void construction_line::update_display()
{
    update_VisibleSegment();
    sketch_display_objects().refresh(this);
}

void construction_line::update_VisibleSegment()
{
    sketch_plane* plane = get_SketchPlane();
    if (plane == nullptr)
        return;
    if (!is_Infinite()) {
        const SPAtransf to_model = plane->get_SketchToModelTransform();
        set_field(visible_start_, start_ * to_model);
        set_field(visible_end_, end_ * to_model);
        return;
    }
    const SPAposition a = start_ * plane->get_InverseCoordinateTransform();
    const SPAposition b = end_ * plane->get_InverseCoordinateTransform();
    const SPAunit_vector d = normalise(b - a);
    // Coinciding ends give no direction to clip along; the previous visible segment stays as it
    // is.
    if ((d % d) == 0.0)
        return;
    const SPAbox box = plane->get_ExtentBox();
    const double x0 = box.x_range().start_pt();
    const double x1 = box.x_range().end_pt();
    const double y0 = box.y_range().start_pt();
    const double y1 = box.y_range().end_pt();
    // Gives the point of this line on an unbounded border line of the extent, or nothing when the
    // two are parallel. A horizontal line thus meets only the x borders and a vertical one only
    // the y borders.
    auto meet = [&](const SPAposition& edge_point, const SPAvector& edge_direction) -> std::optional<SPAposition> {
        SPAposition on_line;
        SPAposition on_edge;
        if (!closest_points_of_lines(a, d, edge_point, edge_direction, on_line, on_edge))
            return std::nullopt;
        return on_line;
    };
    const auto at_x0 = meet({x0, 0.0, 0.0}, {0.0, 1.0, 0.0});
    const auto at_x1 = meet({x1, 0.0, 0.0}, {0.0, 1.0, 0.0});
    const auto at_y0 = meet({0.0, y0, 0.0}, {1.0, 0.0, 0.0});
    const auto at_y1 = meet({0.0, y1, 0.0}, {1.0, 0.0, 0.0});
    const bool x_met = at_x0 && at_x1;
    const bool y_met = at_y0 && at_y1;
    SPAposition from;
    SPAposition to;
    if (x_met && !y_met) {
        from = *at_x0;
        to = *at_x1;
    } else if (y_met && !x_met) {
        from = *at_y0;
        to = *at_y1;
    } else if (x_met && y_met) {
        // A slanted line meets all four border lines, so the box decides which crossings count.
        // With x from 0 to 10, y from 0 to 4 and a line through (0,1) rising at 45 degrees, the x
        // crossings are (0,1) inside and (10,11) outside; being rising, it ends on the upper
        // border at (3,4).
        const bool in0 = box.contains(*at_x0);
        const bool in1 = box.contains(*at_x1);
        const bool rising = (at_x1->y() - at_x0->y()) > 0.0;
        if (in0 && in1) {
            from = *at_x0;
            to = *at_x1;
        } else if (!in0 && !in1) {
            from = *at_y0;
            to = *at_y1;
        } else if (in0) {
            from = *at_x0;
            to = rising ? *at_y1 : *at_y0;
        } else {
            to = *at_x1;
            from = rising ? *at_y0 : *at_y1;
        }
    } else {
        return;
    }
    // Clipping was done in the plane's frame, so the placement transform takes the ends to model
    // coordinates.
    set_field(visible_start_, from * plane->get_PlacementTransform());
    set_field(visible_end_, to * plane->get_PlacementTransform());
}

bool construction_line::get_DisplayText(IVMDisplayObject* /*object*/, std::string& text, int /*flag*/)
{
    text = "Locked Construction Line";
    return true;
}
