/*
 * Measures one vertex of a sketch from a reference point as distances, an angle or a length, and
 * moves the vertex when one of these is set. Points come from the sketch in its own coordinates,
 * are turned into the flat object's frame for the arithmetic, and are turned back before the
 * sketch gets them. The getters measure afresh from the sketch, while the stored distances are
 * copies that update_Values has to refresh after a change. A value that is set is also kept as
 * requested and locked, and constrain_DragPosition later holds a vertex on a circle to it.
 */
#include "sketch/sketch_vertex_dimensions.h"

#include "geometry/vector/vector_geometry.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/messages.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_feature.h"

#include <algorithm>
#include <cmath>
#include <utility>

KERNEL_ENTITY_DEF_RECORD(sketch_vertex_dimensions, "sketch_vertex_dimensions")

namespace {

// Angles are degrees in the parameters and in the requested values, and radians in the geometry:
// 90 typed becomes about 1.5708.
constexpr double degrees_to_radians = 0.017453292519943295;
constexpr double two_pi = 2.0 * M_PI;
// Distances this close to 0 cannot carry an angle.
constexpr double smallest_distance = 1e-8;

// The angle reduced into [0, 2pi).
double reduced(double a)
{
    // fmod keeps the sign of a, so -90 degrees stays -90 and needs the full turn added to become
    // 270.
    double r = std::fmod(a, two_pi);
    return r < 0.0 ? r + two_pi : r;
}

// True when a equals one of the given angles (mod 2pi) within the
// modeller's equality tolerance.
bool at_angle(double a, std::initializer_list<double> poles)
{
    const double r = reduced(a);
    // The two comparisons a full turn away are for angles next to the seam: one just below 2pi is
    // nearly 2pi away from the pole 0 by plain difference, yet points the same way.
    for (double pole : poles)
        if (std::fabs(r - pole) <= SPAresnor || std::fabs(r - pole - two_pi) <= SPAresnor ||
            std::fabs(r - pole + two_pi) <= SPAresnor)
            return true;
    return false;
}

// Only x and y count, so a height difference does not tilt the angle. A vertex exactly over its
// reference point has no direction and gets 0, which lets apply_Length still push it out along the
// frame's +x.
double angle_of(const SPAvector& d)
{
    if (std::hypot(d.x(), d.y()) <= 0.0)
        return 0.0;
    return reduced(std::atan2(d.y(), d.x()));
}

// Turns v counterclockwise about z by a radians; the z part is carried over unchanged.
SPAvector turned(const SPAvector& v, double a)
{
    return {v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a), v.z()};
}

// Of the points, the one nearest to v; false for none.
bool nearest_of(const SPAposition* points, int count, const SPAposition& v, SPAposition& out)
{
    if (count <= 0)
        return false;
    // The comparison is strict, so of two points equally near the first one wins.
    out = points[0];
    for (int i = 1; i < count; ++i)
        if (distance_to_point(points[i], v) < distance_to_point(out, v))
            out = points[i];
    return true;
}

}  // namespace

// Making the object does not put it into the sketch's list: that is a separate step, done by
// insert_VertexDimensions or by attach.
sketch_vertex_dimensions::sketch_vertex_dimensions(sketch_feature* sketch, int vertex)
    : sketch_(sketch), vertex_(vertex)
{}

// The point measured from, in sketch coordinates. A relative dimension uses the vertex it names,
// or the previous vertex when the index is -1. All other cases fall through to the sketch's
// reference position: an absolute dimension, an index outside the profile, and -1 on vertex 0,
// which has no vertex before it. It therefore fails only without a sketch.
bool sketch_vertex_dimensions::get_ReferencePoint(SPAposition& point) const
{
    if (sketch_ == nullptr)
        return false;
    const int n = sketch_->get_VertexCount();
    if (relative_ && reference_vertex_ >= 0 && reference_vertex_ < n) {
        point = sketch_->get_VertexPosition(reference_vertex_);
        return true;
    }
    if (relative_ && reference_vertex_ == -1 && vertex_ > 0) {
        point = sketch_->get_VertexPosition(vertex_ - 1);
        return true;
    }
    (void)sketch_->get_ReferencePosition(point);
    return true;
}

bool sketch_vertex_dimensions::get_VertexPoint(SPAposition& point) const
{
    if (sketch_ == nullptr)
        return false;
    point = sketch_->get_VertexPosition(vertex_);
    return true;
}

namespace {
// Takes sketch coordinates into the frame where x, y and angles are measured; sketch_of goes the
// other way. Without a flat object both are the identity, so the two spaces coincide. They have to
// be used as a pair: a point moved through only one of them ends up in the wrong space.
SPAtransf frame_of(const sketch_feature* sketch)
{
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    return flat != nullptr ? flat->get_InverseReferenceTransf() : SPAtransf();
}
SPAtransf sketch_of(const sketch_feature* sketch)
{
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    return flat != nullptr ? flat->get_ReferenceTransf() : SPAtransf();
}
}  // namespace

bool sketch_vertex_dimensions::get_ReferencePointInFrame(SPAposition& point) const
{
    SPAposition p;
    if (!get_ReferencePoint(p))
        return false;
    point = p * frame_of(sketch_);
    return true;
}

bool sketch_vertex_dimensions::get_VertexPointInFrame(SPAposition& point) const
{
    SPAposition p;
    if (!get_VertexPoint(p))
        return false;
    point = p * frame_of(sketch_);
    return true;
}

// Fails in the modes that do not dimension x, leaving the argument untouched. The result is
// signed: a vertex left of its reference point gives a negative distance.
bool sketch_vertex_dimensions::get_DistanceX(double& x) const
{
    SPAposition r, v;
    if ((mode_ != mode_x_y && mode_ != mode_x_angle) || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    x = v.x() - r.x();
    return true;
}

bool sketch_vertex_dimensions::get_DistanceY(double& y) const
{
    SPAposition r, v;
    if ((mode_ != mode_x_y && mode_ != mode_y_angle) || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    y = v.y() - r.y();
    return true;
}

bool sketch_vertex_dimensions::get_Angle(double& radians) const
{
    SPAposition r, v;
    // This is a range test on the mode, so it relies on the angle modes lying together in the
    // enumeration, from mode_x_angle to mode_length_angle.
    if (mode_ < mode_x_angle || mode_ > mode_length_angle || !get_ReferencePointInFrame(r) ||
        !get_VertexPointInFrame(v))
        return false;
    radians = angle_of(v - r);
    return true;
}

bool sketch_vertex_dimensions::get_Length(double& length) const
{
    SPAposition r, v;
    if (mode_ != mode_length_angle || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    length = distance_to_point(r, v);
    return true;
}

// All the apply functions end here. The position is given in the frame and turned into sketch
// coordinates for the sketch, which does the actual move; the position it reports back is not
// passed on, only whether it succeeded.
bool sketch_vertex_dimensions::move_VertexInReferenceFrame(const SPAposition& position)
{
    if (sketch_ == nullptr)
        return false;
    SPAposition taken;
    return sketch_->set_PositionParameter(vertex_, position * sketch_of(sketch_), taken, 0, 0);
}

// Works out where a pair of values would put the vertex without moving anything. The mode decides
// what the pair means: second is a distance in mode_x_y and an angle in degrees in the others.
std::optional<SPAposition> sketch_vertex_dimensions::position_for_Values(double first, double second) const
{
    SPAposition r, v;
    if (!std::isfinite(first) || !std::isfinite(second) || sketch_ == nullptr || !get_ReferencePointInFrame(r) ||
        !get_VertexPointInFrame(v))
        return std::nullopt;
    // The vertex keeps its height over the reference point, as the dimensions only describe x and
    // y.
    const double z = v.z() - r.z();
    const double a = second * degrees_to_radians;
    SPAvector offset;
    switch (mode_) {
    case mode_x_y:
        offset = SPAvector(first, second, z);
        break;
    case mode_x_angle:
        // A vertical direction has no finite tangent, and with x at 0 every angle would give the
        // same point.
        if (std::fabs(first) <= smallest_distance || at_angle(a, {M_PI / 2.0, 3.0 * M_PI / 2.0}))
            return std::nullopt;
        // The angle sets only the slope and the sign of x picks the side: 10 at 45 degrees gives
        // (10, 10), and -10 at 45 degrees gives (-10, -10).
        offset = SPAvector(first, first * std::tan(a), z);
        break;
    case mode_y_angle:
        // Here the tangent divides, so the horizontal directions are the ones refused; 90 degrees
        // is fine and gives an x of practically 0.
        if (std::fabs(first) <= smallest_distance || at_angle(a, {0.0, M_PI}))
            return std::nullopt;
        offset = SPAvector(first / std::tan(a), first, z);
        break;
    case mode_length_angle:
        offset = SPAvector(first * std::cos(a), first * std::sin(a), z);
        break;
    default:
        return std::nullopt;
    }
    const SPAposition in_frame = r + offset;
    // Finite input can still overflow: 1e308 at 89 degrees is multiplied by about 57 and becomes
    // infinite.
    if (!std::isfinite(in_frame.x()) || !std::isfinite(in_frame.y()) || !std::isfinite(in_frame.z()))
        return std::nullopt;
    return in_frame * sketch_of(sketch_);
}

// In mode_x_y the vertex slides along x and keeps its y. In mode_x_angle the angle is what stays,
// so y follows: a vertex at (10, 10) from its reference point, set to x = 20, goes to (20, 20).
bool sketch_vertex_dimensions::apply_DistanceX(double x)
{
    SPAposition r, v;
    if (!std::isfinite(x) || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    const SPAvector d = v - r;
    if (mode_ == mode_x_y)
        return move_VertexInReferenceFrame(r + SPAvector(x, d.y(), d.z()));
    if (mode_ != mode_x_angle)
        return false;
    double a = 0.0;
    if (!get_Angle(a) || std::fabs(x) <= smallest_distance || at_angle(a, {M_PI / 2.0, 3.0 * M_PI / 2.0}))
        return false;
    return move_VertexInReferenceFrame(r + SPAvector(x, x * std::tan(a), d.z()));
}

// The counterpart of apply_DistanceX, with x following y in mode_y_angle: from (10, 10), y = 5
// leads to (5, 5). A vertex level with its reference point is refused in that mode, since no
// change of y can keep a horizontal angle.
bool sketch_vertex_dimensions::apply_DistanceY(double y)
{
    SPAposition r, v;
    if (!std::isfinite(y) || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    const SPAvector d = v - r;
    if (mode_ == mode_x_y)
        return move_VertexInReferenceFrame(r + SPAvector(d.x(), y, d.z()));
    if (mode_ != mode_y_angle)
        return false;
    double a = 0.0;
    if (!get_Angle(a) || std::fabs(y) <= smallest_distance || at_angle(a, {0.0, M_PI}))
        return false;
    return move_VertexInReferenceFrame(r + SPAvector(y / std::tan(a), y, d.z()));
}

// The tangent of the new angle must be finite and, where it divides, not
// zero: an angle at such a pole would throw the vertex to infinity.
bool sketch_vertex_dimensions::apply_Angle(double degrees)
{
    SPAposition r, v;
    if (!std::isfinite(degrees) || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    const SPAvector d = v - r;
    const double a = degrees * degrees_to_radians;
    // Each mode holds its other value while the vertex turns: x = 10 set to 45 degrees gives y =
    // 10, and a length of 10 set to 30 degrees gives about (8.66, 5). Only the length mode has no
    // pole, so it takes every finite angle.
    switch (mode_) {
    case mode_x_angle: {
        double x = 0.0;
        if (!get_DistanceX(x) || std::fabs(x) <= smallest_distance || at_angle(a, {M_PI / 2.0, 3.0 * M_PI / 2.0}))
            return false;
        return move_VertexInReferenceFrame(r + SPAvector(d.x(), x * std::tan(a), d.z()));
    }
    case mode_y_angle: {
        double y = 0.0;
        if (!get_DistanceY(y) || std::fabs(y) <= smallest_distance || at_angle(a, {0.0, M_PI}))
            return false;
        return move_VertexInReferenceFrame(r + SPAvector(y / std::tan(a), d.y(), d.z()));
    }
    case mode_length_angle: {
        double l = 0.0;
        if (!get_Length(l))
            return false;
        return move_VertexInReferenceFrame(r + SPAvector(l * std::cos(a), l * std::sin(a), d.z()));
    }
    default:
        return false;
    }
}

bool sketch_vertex_dimensions::apply_Length(double length)
{
    SPAposition r, v;
    double a = 0.0;
    if (mode_ != mode_length_angle || !std::isfinite(length) || !get_ReferencePointInFrame(r) ||
        !get_VertexPointInFrame(v) || !get_Angle(a))
        return false;
    const SPAvector d = v - r;
    return move_VertexInReferenceFrame(r + SPAvector(length * std::cos(a), length * std::sin(a), d.z()));
}

// Refreshes the stored distances whatever the mode is, unlike the getters. Angle and length have
// no stored copy and are measured when asked for. A distance that has not changed is not written
// again.
void sketch_vertex_dimensions::update_Values()
{
    SPAposition r, v;
    if (sketch_ == nullptr || !get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return;
    const double x = v.x() - r.x();
    const double y = v.y() - r.y();
    if (x != distance_x_)
        set_field(distance_x_, x);
    if (y != distance_y_)
        set_field(distance_y_, y);
    SPAposition marker;
    // The marker is placed in sketch coordinates, hence the reference point before its turn into
    // the frame.
    if (display_made_ && get_ReferencePoint(marker))
        (void)sketch_display_objects().place_vertex_marker(this, marker);
    update_display();
}

// Follows the references from start and tells whether they reach target. If 3 measures from 2, 2
// from its previous vertex and 1 is absolute, then 3 refers to 1 but not to 0. The caller must
// have checked that there is a sketch.
bool sketch_vertex_dimensions::refers_to(int start, int target) const
{
    const int n = sketch_ != nullptr ? sketch_->get_VertexCount() : 0;
    int at = start;
    // A chain without repeats visits at most n vertices, so running past that means it goes round
    // in a loop.
    for (int steps = 0; steps <= n; ++steps) {
        if (at == target)
            return true;
        const sketch_vertex_dimensions* d = sketch_->get_VertexDimensions(at);
        if (d == nullptr || !d->relative_)
            return false;
        if (d->reference_vertex_ == target)
            return true;
        if (d->reference_vertex_ == -1) {
            // Vertex 0 with -1 measures from the sketch's reference position, as in
            // get_ReferencePoint, so the chain ends here.
            if (at == 0)
                return false;
            at = at - 1;
        } else {
            at = d->reference_vertex_;
        }
    }
    return true;  // a loop: treat it as leading back
}

// Switches between relative and absolute and returns the state reached. Switching on is refused
// for an attached vertex, and where every candidate reference would lead back to this vertex,
// since two dimensions measured from each other would fix neither.
bool sketch_vertex_dimensions::set_Relative(bool on)
{
    int d = reference_vertex_ == -1 ? vertex_ - 1 : reference_vertex_;
    const int c = vertex_;
    if (on && sketch_ != nullptr) {
        if (sketch_->is_VertexAttached(c)) {
            set_RelativeFlag(false);
            return false;
        }
        // Vertex 0 takes the last vertex as its previous one. If the others all measure from their
        // previous vertex, that chain comes back to 0 and the request is refused.
        if (c == 0)
            d = sketch_->get_VertexCount() - 1;
        if (refers_to(d, c)) {
            // Vertex 0 is the fallback reference, provided its own chain does not lead here as
            // well.
            if (refers_to(0, c)) {
                set_RelativeFlag(false);
                return false;
            }
            d = 0;
        }
    }
    set_RelativeFlag(on);
    // A -1 is written out as the index it stood for, such as 2 for vertex 3, even when switching
    // off.
    set_ReferenceVertex(d);
    return on;
}

// Takes over the flag and the mode but not the other's reference vertex, and does not go through
// the loop check of set_Relative.
void sketch_vertex_dimensions::copy_Mode(const sketch_vertex_dimensions& other)
{
    set_RelativeFlag(other.relative_);
    set_MeasureMode(other.mode_);
}

void sketch_vertex_dimensions::exchange_Dimensioning(sketch_vertex_dimensions& other)
{
    if (&other == this)
        return;
    // The swaps write the members directly, so both objects must be backed up first for undo to
    // restore them. Sketch and vertex index are not exchanged: each object stays with its vertex
    // and only the way it is dimensioned changes hands.
    backup();
    other.backup();
    std::swap(relative_, other.relative_);
    std::swap(reference_vertex_, other.reference_vertex_);
    std::swap(mode_, other.mode_);
    std::swap(distance_x_, other.distance_x_);
    std::swap(distance_y_, other.distance_y_);
    std::swap(locked_, other.locked_);
    std::swap(requested_x_, other.requested_x_);
    std::swap(requested_y_, other.requested_y_);
    std::swap(requested_angle_, other.requested_angle_);
    std::swap(requested_length_, other.requested_length_);
}

// Where the stored distances put the vertex, which differs from its present position if it has
// moved since update_Values. The point lies at the height of the reference point.
std::optional<SPAposition> sketch_vertex_dimensions::get_DimensionedPosition() const
{
    SPAposition r;
    if (!get_ReferencePointInFrame(r))
        return std::nullopt;
    return (r + SPAvector(distance_x_, distance_y_, 0.0)) * sketch_of(sketch_);
}

// Finds the point of the given circle that agrees with the locked value, or with the nearest value
// tried when the circle does not reach it. Where there are two solutions, the one nearer to the
// vertex's present place wins, so a drag does not jump across. On failure position is left
// untouched.
bool sketch_vertex_dimensions::constrain_DragPosition(const SPAposition& centre_in, double radius,
                                                      SPAposition& position) const
{
    if (locked_ == locked_none || sketch_ == nullptr)
        return false;
    SPAposition r, v;
    if (!get_ReferencePointInFrame(r) || !get_VertexPointInFrame(v))
        return false;
    const SPAposition c = centre_in * frame_of(sketch_);
    const SPAunit_vector z(0.0, 0.0, 1.0);
    SPAposition points[2];
    SPAposition found;
    const auto along = [&](const SPAposition& from, const SPAvector& direction) {
        const int met = intersect_line_circle(from, normalise(direction), c, z, radius, points);
        return nearest_of(points, met, v, found);
    };
    bool ok = false;
    switch (locked_) {
    case locked_distance_x:
    case locked_distance_y: {
        const bool x_locked = locked_ == locked_distance_x;
        double value = x_locked ? requested_x_ : requested_y_;
        const SPAvector axis = x_locked ? SPAvector(1.0, 0.0, 0.0) : SPAvector(0.0, 1.0, 0.0);
        const SPAvector across = x_locked ? SPAvector(0.0, 1.0, 0.0) : SPAvector(1.0, 0.0, 0.0);
        // A fixed x is a line running along y, and a fixed y one running along x; its crossings
        // with the circle are the candidates.
        ok = along(r + value * axis, across);
        if (!ok) {
            const double offset = x_locked ? c.x() - r.x() : c.y() - r.y();
            // The line misses the circle, so the size of the value is brought to where it just
            // touches: with the centre 10 from the reference point and a radius of 3, the limits
            // are 7 and 13, and 20 becomes 13. The sign is kept, so the second try can miss too.
            const double low = std::min(std::fabs(offset - radius), std::fabs(offset + radius));
            const double high = std::max(std::fabs(offset - radius), std::fabs(offset + radius));
            const double magnitude = std::clamp(std::fabs(value), low, high);
            value = value < 0.0 ? -magnitude : magnitude;
            ok = along(r + value * axis, across);
        }
        break;
    }
    case locked_angle: {
        double a = requested_angle_ * degrees_to_radians;
        ok = along(r, SPAvector(std::cos(a), std::sin(a), 0.0));
        if (!ok) {
            const SPAvector to_centre = c - r;
            const double d = to_centre.len();
            if (d > radius && d > 0.0) {
                // Seen from outside, the circle spans the angles between its two tangents,
                // asin(radius / d) to each side of the centre. With d = 10, radius 5 and the
                // centre at 90 degrees, that is 60 to 120, and a requested 20 becomes 60.
                const double t = std::asin(radius / d);
                const double a1 = angle_of(turned(to_centre, -t));
                const double a2 = angle_of(turned(to_centre, t));
                a = reduced(a);
                // When the span crosses angle 0, a1 is the larger one, for example 330 and 30. The
                // allowed angles are then those outside the gap from a2 to a1, and clamp could not
                // be used because it needs its limits in order.
                if (a1 <= a2)
                    a = std::clamp(a, a1, a2);
                else if (a > a2 && a < a1)
                    a = a1;
            } else if (std::fabs(d - radius) <= SPAresabs) {
                a = 0.0;
            }
            ok = along(r, SPAvector(std::cos(a), std::sin(a), 0.0));
        }
        break;
    }
    case locked_length: {
        const SPAvector to_centre = c - r;
        const double d = to_centre.len();
        // Distance to the centre, length and radius form a triangle, so the length must lie
        // between |d - radius| and d + radius. With d = 10 and radius 5, a requested 20 becomes
        // 15.
        const double l = std::clamp(requested_length_, std::fabs(d - radius), d + radius);
        // A reference point on the centre or a zero length gives no
        // triangle to solve.
        if (d * l <= 0.0)
            return false;
        const double cosine = (d * d + l * l - radius * radius) / (2.0 * d * l);
        // Written as a negation so that a NaN is refused too.
        if (!(cosine >= -1.0 && cosine <= 1.0))
            return false;
        const double theta = std::acos(cosine);
        const SPAvector u = (1.0 / d) * to_centre;
        // The triangle can be laid on either side of the line to the centre, which gives two
        // mirrored points.
        const SPAposition candidates[2] = {r + l * turned(u, theta), r + l * turned(u, -theta)};
        ok = nearest_of(candidates, 2, v, found);
        break;
    }
    default:
        return false;
    }
    if (!ok)
        return false;
    position = found * sketch_of(sketch_);
    return true;
}

regen_status sketch_vertex_dimensions::regenerate_placement()
{
    if (sketch_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // The sketch follows its origin just for this rebuild; the setting it had before is put back
    // whatever the status is.
    const bool was_following = sketch_->get_FollowOrigin();
    if (!was_following)
        sketch_->set_FollowOrigin(true);
    const regen_status status = sketch_->regenerate_placement();
    if (!was_following)
        sketch_->set_FollowOrigin(false);
    return status;
}

void sketch_vertex_dimensions::erase()
{
    if (sketch_ != nullptr) {
        sketch_->deselect_VertexDimensions();
        sketch_->remove_VertexDimensions(this);
    }
    entity_qvl::erase();
}

// Leaves the sketch's list but, unlike erase, does not deselect: remove_Vertex does that itself
// beforehand.
void sketch_vertex_dimensions::detach()
{
    if (sketch_ != nullptr)
        sketch_->remove_VertexDimensions(this);
    entity_qvl::detach();
}

void sketch_vertex_dimensions::attach(ENTITY* follow, int flag)
{
    // Goes back into the list at its own vertex index, so that index has to be right for the
    // profile by then.
    if (sketch_ != nullptr)
        sketch_->insert_VertexDimensions(vertex_, this);
    entity_qvl::attach(follow, flag);
}

bool sketch_vertex_dimensions::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // On success this stays the value asked for; it is measured again only when the move fails.
    taken = value;
    bool applied = false;
    // A value the vertex cannot take leaves the requested values as they
    // were, and the one taken is the one measured now.
    const double kept[4] = {requested_x_, requested_y_, requested_angle_, requested_length_};
    // The requested value and the lock are set before the move because constrain_DragPosition
    // reads them: a call made during the move must find the new value. After a success the lock
    // stays; after a failure it is cleared, not returned to the earlier one.
    switch (id) {
    case distance_x_parameter:
        requested_x_ = value;
        set_LockedParameter(locked_distance_x);
        applied = apply_DistanceX(value);
        break;
    case distance_y_parameter:
        requested_y_ = value;
        set_LockedParameter(locked_distance_y);
        applied = apply_DistanceY(value);
        break;
    case angle_parameter:
        requested_angle_ = value;
        set_LockedParameter(locked_angle);
        applied = apply_Angle(value);
        break;
    case length_parameter:
        requested_length_ = value;
        set_LockedParameter(locked_length);
        applied = apply_Length(value);
        break;
    default:
        return false;
    }
    if (!applied) {
        set_LockedParameter(locked_none);
        requested_x_ = kept[0];
        requested_y_ = kept[1];
        requested_angle_ = kept[2];
        requested_length_ = kept[3];
        taken = get_DoubleParameter(id);
        // A typed value (flag 0) the vertex cannot take is answered with a
        // beep, the vertex staying where it was; a drag's step goes on
        // silently, and an undo or redo puts back what was taken once.
        if (flag == 0 && !history_manager::is_restoring())
            services::beep();
    }
    return applied;
}

bool sketch_vertex_dimensions::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    taken = value;
    if (id == measure_mode_parameter) {
        set_MeasureMode(value);
        // A new mode or reference changes what is measured, not where the vertex is, so the values
        // are refreshed and nothing moves.
        update_Values();
    } else if (id == reference_vertex_parameter) {
        set_ReferenceVertex(value);
        update_Values();
    }
    return true;
}

bool sketch_vertex_dimensions::set_BooleanParameter(ParameterId id, bool value, bool& taken, int /*flag*/)
{
    taken = value;
    if (id == relative_parameter) {
        // A refusal shows only in taken, which comes back false; the function itself still returns
        // true.
        taken = set_Relative(value);
        update_Values();
    }
    return true;
}

double sketch_vertex_dimensions::get_DoubleParameter(ParameterId id) const
{
    // Stays 0 when the current mode does not have the value asked for, so a 0 does not tell a
    // missing value from a measured one.
    double value = 0.0;
    switch (id) {
    case distance_x_parameter:
        (void)get_DistanceX(value);
        break;
    case distance_y_parameter:
        (void)get_DistanceY(value);
        break;
    case angle_parameter:
        if (get_Angle(value))
            value /= degrees_to_radians;
        break;
    case length_parameter:
        (void)get_Length(value);
        break;
    default:
        break;
    }
    return value;
}

int sketch_vertex_dimensions::get_IntegerParameter(ParameterId id) const
{
    if (id == measure_mode_parameter)
        return mode_;
    if (id == reference_vertex_parameter)
        return reference_vertex_;
    return 0;
}

bool sketch_vertex_dimensions::get_BooleanParameter(ParameterId id) const
{
    return id == relative_parameter && relative_;
}

bool is_sketch_vertex_dimensions(const ENTITY* e) { return is_type<sketch_vertex_dimensions>(e); }
