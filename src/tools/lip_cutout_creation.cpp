#include "tools/lip_cutout_creation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/math/tolerances.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_types.h"

namespace lip_cutout {

namespace {

constexpr double zero_length = 1e-8;
constexpr double one_degree = 0.017453292519943295;

thread_local std::string refusal;

[[noreturn]] void refuse(const std::string& why)
{
    refusal = why;
    sys_error(KERN_BAD_ARGUMENT, why);
}

bool is_zero(double v) { return std::fabs(v) < zero_length; }

// Two directions on one line (either way round) within one degree.
bool collinear(const SPAvector& a, const SPAvector& b)
{
    const double la = a.len(), lb = b.len();
    if (la < zero_length || lb < zero_length)
        return false;
    const double angle = std::acos(std::clamp((a % b) / (la * lb), -1.0, 1.0));
    return angle < one_degree || angle > std::numbers::pi - one_degree;
}

// A corner of the lip set on the plane: snapped to the points the plane
// offers (its grid is off meanwhile), so that a corner on the end of a
// dimension line follows that line; any other lets go of the point it
// followed.
bool place_corner(sketch_feature* sketch, int vertex, const SPAposition& p)
{
    (void)sketch->set_VertexPosition(vertex, p, true, true, true, 0xffff);
    return (sketch->get_VertexPosition(vertex) - p).len() <= 1e-9;
}

// A new vertex after `after` at p; the sketch records the insertion.
void insert_at(sketch_feature* sketch, int after, const SPAposition& p)
{
    if (!sketch->insert_Vertex(after, true, p))
        refuse("A vertex of the lip cannot be inserted into the outline.");
    if (!place_corner(sketch, after + 1, p))
        refuse("A vertex of the lip cannot be placed.");
}

// Moves an existing vertex onto a corner of the lip, recorded so that undo
// puts it back.
void move_to(sketch_feature* sketch, int vertex, const SPAposition& p)
{
    const SPAposition old = sketch->get_VertexPosition(vertex);
    if (!place_corner(sketch, vertex, p))
        refuse("A vertex of the lip cannot be placed.");
    // Where it landed: a snap point may stand a rounding away from p.
    record_change_position_event(sketch, vertex, old, sketch->get_VertexPosition(vertex));
}

// The profile vertex standing at p; -1 when none does.
int vertex_at(const sketch_feature* sketch, const SPAposition& p)
{
    for (int k = 0; k < sketch->get_VertexCount(); ++k)
        if ((sketch->get_VertexPosition(k) - p).len() <= 1e-9)
            return k;
    return -1;
}

// The vertex at p measured from the vertex at `from`, so that it keeps its
// offset when that one moves (a vertex that follows a snap point keeps its
// measure from the origin). Recorded, so that undo and redo follow.
void measure_from(sketch_feature* sketch, const SPAposition& p, const SPAposition& from)
{
    const int vertex = vertex_at(sketch, p);
    const int reference = vertex_at(sketch, from);
    sketch_vertex_dimensions* d = vertex >= 0 ? sketch->get_VertexDimensions(vertex) : nullptr;
    if (d == nullptr || reference < 0)
        return;
    const int old_reference = d->get_ReferenceVertex();
    const bool old_relative = d->get_Relative();
    d->set_ReferenceVertex(reference);
    const bool relative = d->set_Relative(true);
    d->update_Values();
    if (d->get_ReferenceVertex() != old_reference)
        record_change_integer_event(d, sketch_vertex_dimensions::reference_vertex_parameter, old_reference,
                                    d->get_ReferenceVertex());
    if (relative != old_relative)
        record_change_boolean_event(d, sketch_vertex_dimensions::relative_parameter, old_relative, relative);
}

// The plane takes in its new lines: its own regeneration stages, its
// display objects on, and its snapping set made again for the lines' start
// and end points.
void take_in_lines(sketch_plane* plane)
{
    (void)plane->regenerate_begin();
    (void)plane->regenerate_placement();
    (void)plane->regenerate_flat();
    (void)plane->regenerate_solid();
    (void)plane->regenerate_end();
    (void)plane->set_ShowDisplayObjects(true);
    plane->update_SnapPoints(snap_start | snap_end, nullptr);
}

// Whether p lies on the segment from a to b, within the kernel's resolution.
bool on_segment(const SPAposition& p, const SPAposition& a, const SPAposition& b)
{
    const SPAvector ab = b - a;
    const double length_squared = ab % ab;
    const double t = length_squared > 0.0 ? std::clamp(((p - a) % ab) / length_squared, 0.0, 1.0) : 0.0;
    return (p - (a + t * ab)).len() <= SPAresabs;
}

// Whether two segments of the profile cross or touch; touching takes in an
// end lying on the other segment and the two lying along each other.
bool segments_meet(const SPAposition& a, const SPAposition& b, const SPAposition& c, const SPAposition& d)
{
    const auto cross = [](const SPAposition& o, const SPAposition& p, const SPAposition& q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    const bool cross_over = ((d1 > zero_length && d2 < -zero_length) || (d1 < -zero_length && d2 > zero_length)) &&
                            ((d3 > zero_length && d4 < -zero_length) || (d3 < -zero_length && d4 > zero_length));
    return cross_over || on_segment(a, c, d) || on_segment(b, c, d) || on_segment(c, a, b) || on_segment(d, a, b);
}

// A lip or notch that runs through another side of the outline, or only
// reaches it (a notch as deep as the plate, which would leave two pieces
// joined along a line), leaves no simple outline.
bool profile_crosses_itself(const sketch_feature* sketch)
{
    const int n = sketch->get_VertexCount();
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (segments_meet(sketch->get_VertexPosition(i), sketch->get_VertexPosition((i + 1) % n),
                              sketch->get_VertexPosition(j), sketch->get_VertexPosition((j + 1) % n)))
                return true;
        }
    return false;
}

int wrapped(int index, int count) { return ((index % count) + count) % count; }

// The turn about z from u to v, in [0, 2 pi).
double turn_about_z(const SPAvector& u, const SPAvector& v)
{
    const double turn = std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
    return turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn;
}

// The largest turn a corner beside a flush cutout may make.
constexpr double corner_turn_limit = std::numbers::pi + 0.02;

bool turns_too_far(const SPAvector& u, const SPAvector& v)
{
    return u.len() >= zero_length && v.len() >= zero_length && turn_about_z(u, v) > corner_turn_limit;
}

}  // namespace

Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values)
{
    Corners c;
    c.values = values;
    Values& v = c.values;
    const SPAvector side = end - start;
    const double a = side.len();
    if (a < zero_length)
        return c;
    const SPAvector along = side / a;
    const SPAvector outward(along.y(), -along.x(), 0.0);  // the side turned by -pi/2 about z
    switch (v.mode) {
    case distance_and_width:
        v.distance2 = a - v.width - v.distance1;
        break;
    case width_and_distance:
        v.distance1 = a - v.width - v.distance2;
        break;
    default:
        v.width = a - v.distance2 - v.distance1;
        break;
    }
    // A derived distance below zero would put the lip past the side's end.
    c.valid = a > v.distance1 && a > v.distance2 && v.distance1 > -zero_length && v.distance2 > -zero_length &&
              v.width > 0.0 && !is_zero(v.length) &&
              std::isfinite(v.length) && std::isfinite(v.width);
    c.lip_start = start + v.distance1 * along;
    c.lip_end = end - v.distance2 * along;
    c.outer_start = c.lip_start + v.length * outward;
    c.outer_end = c.lip_end + v.length * outward;
    return c;
}

Corners corners_for(const SPAposition& start, const SPAposition& end, const Values& values,
                    const Neighbours& neighbours)
{
    Corners c = corners_for(start, end, values);
    if (!c.valid || c.values.length >= 0.0)
        return c;
    if (is_zero(c.values.distance1) && turns_too_far(neighbours.before - start, start - c.outer_start))
        c.valid = false;
    if (is_zero(c.values.distance2) && turns_too_far(c.outer_end - end, end - neighbours.after))
        c.valid = false;
    return c;
}

Neighbours neighbours_of(const sketch_feature* sketch, int start_vertex)
{
    const int n = sketch->get_VertexCount();
    return {sketch->get_VertexPosition(wrapped(start_vertex - 1, n)),
            sketch->get_VertexPosition(wrapped(start_vertex + 2, n))};
}

Result apply(sketch_feature* sketch, int start_vertex, const Values& values)
{
    Result result;
    refusal.clear();
    auto* plane = sketch != nullptr ? dynamic_cast<sketch_plane*>(sketch->get_SketchPlane()) : nullptr;
    const outcome made = api_run([&] {
        if (sketch == nullptr || sketch->get_VertexCount() < 3)
            refuse("No side of a sketched flat is picked.");
        const int n = sketch->get_VertexCount();
        int i = wrapped(start_vertex, n);
        const SPAposition start = sketch->get_VertexPosition(i);
        const SPAposition end = sketch->get_VertexPosition(wrapped(i + 1, n));
        const Corners c = corners_for(start, end, values, neighbours_of(sketch, i));
        if (!c.valid)
            refuse("The lip does not fit on the side.");
        const Values& v = c.values;
        record_delta_state_event();
        // The plane's snap-to-grid switch is off while the lip's vertices
        // are placed (a snapped vertex would leave the lip's corners); it
        // gets its value back at the end, or with the rollback of a refusal.
        const bool grid_snap = plane != nullptr && plane->get_SnapOn();
        if (plane != nullptr)
            plane->set_SnapOn(false);
        const bool at_start = is_zero(v.distance1), at_end = is_zero(v.distance2);
        // The lines copy the sides' snap points now: the sides are split
        // and replaced as the lip's vertices go in.
        const SideAnchors anchors = side_anchors(sketch, i);
        result.lines = make_dimension_lines(plane, anchors, v, at_start, at_end);
        if (plane != nullptr && anchors.anchored())
            take_in_lines(plane);
        // Each new corner is measured from its neighbour towards the side's
        // nearer end: the lip keeps its place along the side, and its
        // depth, when an end of the side moves.
        std::vector<std::pair<SPAposition, SPAposition>> measured;
        if (!at_start && !at_end) {
            insert_at(sketch, i, c.lip_start);
            insert_at(sketch, i + 1, c.outer_start);
            insert_at(sketch, i + 2, c.outer_end);
            insert_at(sketch, i + 3, c.lip_end);
            measured = {{c.lip_start, start}, {c.outer_start, c.lip_start}, {c.outer_end, c.lip_end}, {c.lip_end, end}};
        } else if (at_start && !at_end && v.mode != width_and_distance) {
            insert_at(sketch, i, c.outer_end);
            insert_at(sketch, i + 1, c.lip_end);
            measured = {{c.outer_end, c.lip_end}, {c.lip_end, end}};
            // The vertex before the side's start, counted in the grown profile.
            const SPAvector before = start - sketch->get_VertexPosition(wrapped(i - 1, sketch->get_VertexCount()));
            if (collinear(before, c.outer_start - start)) {
                move_to(sketch, i, c.outer_start);
            } else {
                insert_at(sketch, i, c.outer_start);
                measured.emplace_back(c.outer_start, start);
            }
        } else if (!at_start && at_end && v.mode != distance_and_width) {
            insert_at(sketch, i, c.lip_start);
            insert_at(sketch, i + 1, c.outer_start);
            measured = {{c.lip_start, start}, {c.outer_start, c.lip_start}};
            const int end_index = wrapped(i + 3, sketch->get_VertexCount());
            const SPAvector after = sketch->get_VertexPosition(wrapped(end_index + 1, sketch->get_VertexCount())) - end;
            if (collinear(after, end - c.outer_end)) {
                move_to(sketch, end_index, c.outer_end);
            } else {
                insert_at(sketch, i + 2, c.outer_end);
                measured.emplace_back(c.outer_end, end);
            }
        } else if (at_start && at_end) {
            const SPAvector before = start - sketch->get_VertexPosition(wrapped(i - 1, n));
            const SPAvector after = sketch->get_VertexPosition(wrapped(i + 2, n)) - end;
            int end_index = wrapped(i + 1, n);
            if (collinear(before, c.outer_start - start)) {
                move_to(sketch, i, c.outer_start);
            } else {
                insert_at(sketch, i, c.outer_start);
                measured.emplace_back(c.outer_start, start);
                end_index = wrapped(i + 2, sketch->get_VertexCount());
                ++i;
            }
            if (collinear(after, end - c.outer_end)) {
                move_to(sketch, end_index, c.outer_end);
            } else {
                insert_at(sketch, i, c.outer_end);
                measured.emplace_back(c.outer_end, end);
            }
        } else {
            refuse("The lip reaches past the side's end.");
        }
        for (const auto& [corner, from] : measured)
            measure_from(sketch, corner, from);
        if (profile_crosses_itself(sketch))
            refuse("The lip or cutout would run through the outline.");
        if (!sketch->apply_to_Body())
            refuse("The changed outline cannot be built.");
        // The plane's snapping set still offers the old sides' points.
        if (plane != nullptr && anchors.anchored())
            plane->clear_SnapPoints();
        sketch->update_VertexDimensions();
        if (smpart* part = sketch->get_SMPart()) {
            const RegenerationResult regenerated = regenerate_part(part);
            if (regenerated.status.is_error())
                refuse("The part cannot be regenerated with the lip" +
                       (regenerated.messages.empty() ? std::string(".") : ": " + regenerated.messages.front()));
        }
        if (plane != nullptr)
            plane->set_SnapOn(grid_snap);
    });
    if (!made.ok()) {
        result.lines = {};
        result.why = refusal.empty() ? made.message() : refusal;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace lip_cutout
