#include "tools/lip_cutout_creation.h"

#include <vector>

#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_types.h"

namespace lip_cutout {

namespace {

thread_local std::string refusal;

[[noreturn]] void refuse(const std::string& why)
{
    refusal = why;
    sys_error(KERN_BAD_ARGUMENT, why);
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

constexpr const char* no_vertex_here = "A vertex of the lip cannot be inserted into the outline.";

// A new vertex after `after` at p; the sketch records the insertion. A side
// that takes no vertex is refused here with the lip's one reason, so the
// sketch's own message does not come first.
void insert_at(sketch_feature* sketch, int after, const SPAposition& p)
{
    if (!sketch->accepts_Vertex(after) || !sketch->insert_Vertex(after, true, p))
        refuse(no_vertex_here);
    if (!place_corner(sketch, after + 1, p))
        refuse("A vertex of the lip cannot be placed.");
}

// Moves an existing vertex onto a corner of the lip, an arc beside it
// following (only one whose tangent runs on along the lip's flank is moved
// at all), recorded so that undo and redo place it, and the arc, back.
void move_to(sketch_feature* sketch, int vertex, const SPAposition& p)
{
    const SPAposition old = sketch->get_VertexPosition(vertex);
    if (!sketch->place_Vertex(vertex, p, true, true) || (sketch->get_VertexPosition(vertex) - p).len() > 1e-9)
        refuse("A vertex of the lip cannot be placed.");
    // Where it landed: a snap point may stand a rounding away from p.
    record_change_position_event(sketch, sketch_feature::placed_vertex_parameter(vertex), old,
                                 sketch->get_VertexPosition(vertex));
    // Into the outline at once: a vertex inserted next reads the profile
    // back from the outline.
    if (!sketch->apply_to_Body())
        refuse("A vertex of the lip cannot be placed.");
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

// The reason the judgement on the outline refuses the values, the side's
// own rules first; empty when they build.
std::string refusal_of(const Outline& outline, const Values& values)
{
    const Corners on_side = corners_for(outline.start(), outline.end(), values, outline.neighbours());
    if (!on_side.valid)
        return "The lip does not fit on the side.";
    if (!outline.side_takes_vertices && changes_for(outline, on_side).inserts())
        return no_vertex_here;
    if (!corners_for(outline, values).valid)
        return "The lip or cutout would run through the outline.";
    return {};
}

}  // namespace

Result apply(sketch_feature* sketch, int start_vertex, const Values& values)
{
    Result result;
    refusal.clear();
    auto* plane = sketch != nullptr ? dynamic_cast<sketch_plane*>(sketch->get_SketchPlane()) : nullptr;
    const outcome made = api_run([&] {
        if (sketch == nullptr || sketch->get_VertexCount() < 3)
            refuse("No side of a sketched flat is picked.");
        const Outline outline = outline_of(sketch, start_vertex);
        if (const std::string why = refusal_of(outline, values); !why.empty())
            refuse(why);
        const Corners c = corners_for(outline, values);
        const ProfileChanges changes = changes_for(outline, c);
        const Values& v = c.values;
        record_delta_state_event();
        // The plane's snap-to-grid switch is off while the lip's vertices
        // are placed (a snapped vertex would leave the lip's corners); it
        // gets its value back at the end, or with the rollback of a refusal.
        const bool grid_snap = plane != nullptr && plane->get_SnapOn();
        if (plane != nullptr)
            plane->set_SnapOn(false);
        // The lines copy the sides' snap points now: the sides are split
        // and replaced as the lip's vertices go in.
        const SideAnchors anchors = side_anchors(sketch, outline.side);
        result.lines = make_dimension_lines(plane, anchors, v, v.distance1 == 0.0, v.distance2 == 0.0);
        if (plane != nullptr && anchors.anchored())
            take_in_lines(plane);
        for (const ProfileChange& step : changes.steps) {
            if (step.kind == ProfileChange::Kind::insert_after)
                insert_at(sketch, step.vertex, step.at);
            else
                move_to(sketch, step.vertex, step.at);
        }
        // Each new corner is measured from its neighbour towards the side's
        // nearer end: the lip keeps its place along the side, and its
        // depth, when an end of the side moves.
        for (const auto& [corner, from] : changes.measured)
            measure_from(sketch, corner, from);
        // Where the corners landed (snapped onto points of the plane) is
        // judged once more.
        if (!stays_one_plate(outline.profile, profile_of(sketch)))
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
