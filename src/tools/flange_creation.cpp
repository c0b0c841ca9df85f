#include "tools/flange_creation.h"

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flange_angle_refusal.h"
#include "features/reference_frame.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "features/relief_reach.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/operations/value_refusals.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/projected_lines.h"
#include "tools/sketch_origin_anchor.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace flange_creation {

namespace {

constexpr int all_snap_kinds = 0xffff;
// The relief's own integer parameters.
constexpr int relief_shape_parameter = 51;
constexpr int relief_align_parameter = 52;
constexpr int relief_mode_parameter = 53;
// A distance within this of nothing makes the relief's end flush.
constexpr double flush_tolerance = 1e-6;

// A step that fails raises the kernel error, so the one transaction around
// the build takes back everything made and recorded before it. The user
// reads the step's own words, without the kernel's error name.
thread_local std::string failed_step;

[[noreturn]] void fail(const std::string& why)
{
    failed_step = why;
    sys_error(KERN_BAD_ARGUMENT, why);
}

// The step's own words: what the kernel failed at is not the user's to read.
void require(const outcome& result, const std::string& step)
{
    if (!result.ok())
        fail(step + ".");
}

SPAposition position_of(const VERTEX_REFERENCE& reference)
{
    SPAposition p(0.0, 0.0, 0.0);
    (void)reference.get_Position(p);
    return p;
}

// Puts a design entity into the flange's group after the entity before it,
// with the move event that undo follows back.
class GroupFiller {
public:
    explicit GroupFiller(group* target) : target_(target) {}
    void move_in(design_entity* entity)
    {
        if (entity == nullptr)
            return;
        group* from = entity->get_GroupOwner();
        ENTITY* before = from == nullptr ? nullptr : from->get_PreviousFeature(entity);
        target_->add_Feature(entity);
        record_move_entity_event(entity, from, before, target_, previous_);
        previous_ = entity;
    }

private:
    group* target_;
    ENTITY* previous_ = nullptr;
};

sketch_plane* own_plane_of(const flat_object* flat)
{
    ENTITY* plane = flat->get_SketchPlane();
    return is_sketch_plane(plane) ? static_cast<sketch_plane*>(plane) : nullptr;
}

// Steps of the relief; the references come back as the ends of the edge
// left between its cuts.
relief_feature* make_relief(const Request& request, smpart* part, const Offsets& offsets, int dimension_mode,
                            int relief_method, VERTEX_REFERENCE& a, VERTEX_REFERENCE& b)
{
    relief_feature* relief = nullptr;
    require(api_qvl_create_relief_feature(part, &relief), "The relief could not be created");
    int taken = 0;
    double taken_value = 0.0;
    relief->set_IntegerParameter(relief_shape_parameter, relief_method, taken, 0);
    relief->set_IntegerParameter(relief_align_parameter, request.align_method, taken, 0);
    relief->set_IntegerParameter(relief_mode_parameter, dimension_mode, taken, 0);
    const auto set_sizes = [&] {
        relief->set_DoubleParameter(relief_profile::distance1_id, offsets.start, taken_value, 0);
        relief->set_DoubleParameter(relief_profile::distance2_id, offsets.end, taken_value, 0);
        relief->set_DoubleParameter(relief_profile::width_id, offsets.width, taken_value, 0);
    };
    set_sizes();
    const outcome cut =
        relief->create_ReliefObject(request.flat, request.flat->get_SketchPlane(), request.start, request.end, a, b);
    // The new flange's corner in an earlier relief is refused in the
    // words the cut gives.
    if (cut.error_number() == relief_corner_in_relief && cut.get_error_info() != nullptr)
        fail(cut.get_error_info()->detail());
    // What the cut failed at inside is not the user's to read.
    if (!cut.ok())
        fail("The relief cannot cut this edge: the plate would keep no edge where the flange's bend should stand.");
    // The cut starts from the part's own gap and depths; the typed ones are
    // set after it, or they would be lost. The bottom corners it handed out
    // stand where neither gap nor extra depth moves them.
    set_sizes();
    if (request.align_method == align_distance)
        relief->set_DoubleParameter(relief_profile::depth_id, request.align_offset, taken_value, 0);
    relief->set_DoubleParameter(relief_profile::gap_id, checked_relief_size(request.relief_gap), taken_value, 0);
    relief->set_DoubleParameter(relief_profile::extra_depth_id, checked_relief_size(request.relief_depth), taken_value,
                                0);
    // The cut was made with the part's own gap: a typed gap may bring the
    // slot to a corner where a neighbour's bend ends.
    (void)relief->link_CornerNeighbours();
    return relief;
}

// What the relief beside the flange becomes: its method, turned to "None"
// for a flange over the whole edge (no room for a slot); a "None" relief
// cuts no slots and runs along the whole edge, flush with both its ends.
struct ReliefPlan {
    bool made = false;  // align "Zero" makes none
    int method = relief_none;
    bool turned_to_none = false;
    Offsets offsets;
    int mode = relief_profile::two_distances;
};

ReliefPlan plan_relief(const Request& request, double edge)
{
    ReliefPlan plan;
    plan.made = request.align_method != align_zero;
    plan.method = request.relief_method;
    const Offsets offsets = offsets_for_mode(request.position_mode, edge, request.first, request.second);
    // A flange stopping short of a corner by less than the gap keeps its
    // distance: its slot is cut where it falls on the plate, past the
    // corner for the rest. Only a flange over the whole edge has no slot.
    const bool whole_edge = std::fabs(offsets.start) <= flush_tolerance && std::fabs(offsets.end) <= flush_tolerance;
    if (plan.made && plan.method != relief_none && whole_edge &&
        edge < checked_relief_size(request.relief_gap) + offsets.width) {
        plan.method = relief_none;
        plan.turned_to_none = true;
    }
    if (plan.method != relief_none) {
        plan.offsets = offsets;
        plan.mode = request.position_mode;
    }
    return plan;
}

std::string number(double value) { return services::ddx_double_to_text(value); }

// A relief whose set-back or slots would take the plate away, part it, or
// leave the bend over an opening is refused in the settings' own words
// before anything is made. A set-back that trims the tip of a sharp corner
// leaves the plate one piece and builds.
void check_relief_reach(const Request& request, const ReliefPlan& plan)
{
    smpart* part = request.flat->get_Part();
    relief_profile::Sizes sizes;
    sizes.shape = plan.method;
    sizes.align = request.align_method;
    sizes.mode = plan.mode;
    sizes.distance1 = plan.offsets.start;
    sizes.distance2 = plan.offsets.end;
    sizes.width = plan.offsets.width;
    sizes.gap = checked_relief_size(request.relief_gap);
    sizes.depth = std::max(request.align_offset, min_relief_size);
    sizes.extra_depth = std::max(checked_relief_size(request.relief_depth), min_relief_size);
    const SPAposition p1 = position_of(request.start), p2 = position_of(request.end);
    const relief_profile::FollowingBend bend{request.angle_degrees * std::numbers::pi / 180.0,
                                             part->get_InnerRadius()};
    const std::vector<region_pieces::Loop> plate = relief_reach::plate_loops(request.flat->get_Body2D());
    const relief_reach::Sides sides = relief_reach::sides_at(plate, p1, p2);
    const relief_profile::Profile profile =
        relief_profile::compute(p1, p2, sizes, true, bend, part->get_Thickness(), sides.start, sides.end);
    // The bend fills the edge between the relief's bottom corners, or with
    // a "None" relief stands on it as the flange's distances place it.
    const SPAvector& u = profile.along;
    relief_reach::BendSpan span{(profile.q[5] - p1) % u, (profile.q[4] - p1) % u};
    if (request.relief_method == relief_none) {
        const Offsets offsets = offsets_for_mode(request.position_mode, edge_length(request), request.first,
                                                 request.second);
        span.from += offsets.start;
        span.to -= offsets.end;
    }
    const relief_reach::Judgement judged = relief_reach::judge(plate, profile, sizes, p1, span);
    // A corner in another flange's relief slot leaves the new bend no plate
    // edge there: the slot is what the user has to move. (Past a side edge
    // that leans into the plate the bend is trimmed to the plate its line
    // runs through instead.)
    if (judged.harm != relief_reach::Harm::none || judged.off_before_trim)
        if (const std::string why =
                corner_in_relief_refusal(part->get_Feature(), request.flat, profile.q[5], profile.q[4]);
            !why.empty())
            fail(why);
    if (judged.harm == relief_reach::Harm::none)
        return;
    if (judged.harm == relief_reach::Harm::bend_over_opening)
        fail("The new flange's bend " + relief_reach::harm_words(judged));
    // The set-back as the user typed it, or as the align method made it.
    const std::string depth =
        request.align_method == align_distance ? number(request.align_offset) : relief_reach::shown_length(sizes.depth);
    if (!judged.by_slots)
        fail("The new flange's set-back " + depth + " " + relief_reach::harm_words(judged));
    const std::string round = sizes.shape == relief_circular ? ", and half the gap for their round ends" : "";
    fail("The new flange's relief slots, reaching " + relief_reach::shown_length(relief_reach::slot_reach(sizes)) +
         " into the plate (the set-back " + depth + " and the relief's depth " + number(request.relief_depth) + round +
         "), " + relief_reach::harm_words(judged));
}

void check_request(const Request& request)
{
    if (request.flat == nullptr || !request.start.is_set() || !request.end.is_set())
        fail("No straight edge of a flat is picked.");
    if (!std::isfinite(request.angle_degrees) || !std::isfinite(request.flat_length) ||
        !std::isfinite(request.first) || !std::isfinite(request.second) || !std::isfinite(request.align_offset) ||
        !std::isfinite(request.relief_gap) || !std::isfinite(request.relief_depth))
        fail("The flange's values are not numbers.");
    if (request.flat->get_Part() == nullptr)
        fail("The picked edge belongs to no part.");
    // The stored flange would fall back to the whole edge when its distances
    // overlap; what the user typed is refused instead, naming the values.
    const double L = edge_length(request);
    const Offsets offsets = offsets_for_mode(request.position_mode, L, request.first, request.second);
    if (!(offsets.start >= 0.0) || !(offsets.end >= 0.0) || !(offsets.width > 0.0))
        fail("The flange does not fit on the edge of length " + services::ddx_double_to_text(L) + ": it would start " +
             services::ddx_double_to_text(offsets.start) + " from one end, stop " +
             services::ddx_double_to_text(offsets.end) + " from the other and be " +
             services::ddx_double_to_text(offsets.width) + " wide.");
    // Folded flat onto its plate a flange has no side of its bend line to
    // stand on.
    if (std::fabs(request.angle_degrees - 180.0) < 1e-8)
        fail(flange_half_turn_refusal());
    const ReliefPlan plan = plan_relief(request, L);
    if (!plan.made)
        return;
    // A typed set-back or a gap of nothing or less, or a relief depth below
    // nothing, is no cut the user can mean: refused in their words, never
    // made the smallest one instead.
    if (request.align_method == align_distance)
        if (const std::string refusal = refusal_unless_above_zero("set-back", request.align_offset); !refusal.empty())
            fail(refusal);
    if (plan.method != relief_none) {
        if (const std::string refusal = refusal_unless_above_zero("relief's gap", request.relief_gap);
            !refusal.empty())
            fail(refusal);
        if (const std::string refusal = refusal_if_below_zero("relief's depth", request.relief_depth);
            !refusal.empty())
            fail(refusal);
    }
    check_relief_reach(request, plan);
}

// The part's radius is what the bend takes; a radius below 0 would be built
// as if it were 0.
void check_inner_radius(double radius)
{
    if (const std::string refusal = part_inner_radius_refusal(radius); !refusal.empty())
        fail(refusal);
}

}  // namespace

Offsets offsets_for_mode(int mode, double edge_length, double first, double second)
{
    const double L = edge_length;
    switch (mode) {
    case 0:
        return {first, L - first - second, second};
    case 1:
        return {(L - first) / 2.0, (L - first) / 2.0, first};
    case 2:
        return {L - first - second, second, first};
    case 3:
        return {first, second, L - first - second};
    default:
        return {};
    }
}

double checked_relief_size(double value) { return std::fabs(value) < 1e-8 ? min_relief_size : value; }

bool request_edge(EDGE* edge, Request& request)
{
    // An edge an undo took away may still be held by a dialog.
    if (edge == nullptr || edge->is_lost() || !is_STRAIGHT(edge->geometry()))
        return false;
    flat_object* flat = find_body_flat_object(edge);
    VERTEX_REFERENCE start, end;
    if (flat == nullptr || !get_edge_vertex_references(edge, start, end))
        return false;
    // An end at a corner an earlier relief cut names that relief's outline,
    // which makes no solid: the flange is then made on the plate.
    const flat_object* named = start.get_FlatObject();
    request.flat = named != nullptr && named->get_Operation() ? start.get_FlatObject() : flat;
    request.start = start;
    request.end = end;
    return true;
}

double edge_length(const Request& request)
{
    if (!request.start.is_set() || !request.end.is_set())
        return 0.0;
    return (position_of(request.end) - position_of(request.start)).len();
}

Result apply(const Request& request)
{
    Result result;
    failed_step.clear();
    const outcome built = api_run([&] {
        check_request(request);
        flat_object* flat = request.flat;
        smpart* part = flat->get_Part();
        smpart_manager* root = part->get_SMPartManager();
        if (root == nullptr || root->get_GroupManager() == nullptr)
            fail("The part belongs to no model.");
        const double L = edge_length(request);

        record_delta_state_event();
        require(api_qvl_create_group(services::load_string(41683), &result.flange_group), "The group could not be made");
        root->get_GroupManager()->add_SubGroup(result.flange_group);
        record_create_entity_event(result.flange_group);
        GroupFiller filler(result.flange_group);

        // The walls of the flanges already on the part, noted before the
        // new relief may shorten their bends; the build's own regenerations
        // leave them to it.
        WallsOverBendsScope walls(part);

        // The relief: without one the bend takes the edge as picked.
        VERTEX_REFERENCE a = request.start, b = request.end;
        // The picked edge as the plate's outline names it, taken while the
        // plate still holds it whole: a relief cuts into it or sets it back,
        // but the outline edge and its ends stay, and the projection of the
        // picked edge follows them through every regeneration.
        const EDGE_REFERENCE picked = find_edge_reference_between(request.start, request.end);
        const Offsets offsets = offsets_for_mode(request.position_mode, L, request.first, request.second);
        result.offsets = offsets;
        const ReliefPlan plan = plan_relief(request, L);
        result.relief_turned_to_none = plan.turned_to_none;
        if (plan.made) {
            // A "None" relief cuts no slots: with both distances 0 it is
            // flush with both ends and sets the whole edge back by the align
            // method's depth, so that the flange's face lines up as aligned.
            result.relief = make_relief(request, part, plan.offsets, plan.mode, plan.method, a, b);
            record_create_entity_event(result.relief);
            filler.move_in(result.relief);
            result.relief->set_ShowDisplayObjects(false);
        }

        // The flange bend and its new flat.
        require(api_qvl_create_flange_bend_feature(part, &result.bend), "The flange bend could not be created");
        // Placed as the settings say on the edge as picked, or on the edge a
        // "None" relief set back (as long as the picked one).
        if (result.relief == nullptr || request.relief_method == relief_none) {
            result.bend->set_Dimensions(
                {request.position_mode, offsets.start, offsets.end, offsets.width, 0.0, 0.0});
        } else {
            // The flange fills the edge left between the relief's cuts.
            const double left = (position_of(b) - position_of(a)).len();
            result.bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, left, 0.0, 0.0});
        }
        part->update_InnerRadius();
        const double radius = part->get_InnerRadius();
        check_inner_radius(radius);
        std::array<VERTEX_REFERENCE, 4> corners;
        flat_object* carrying = a.get_FlatObject() != nullptr ? a.get_FlatObject() : flat;
        require(result.bend->create_on_edge(carrying, flat->get_SketchPlane(), radius, request.angle_degrees,
                                            request.flipped, a, b, corners),
                "The flange bend cannot be made on this edge");
        record_create_entity_event(result.bend);
        filler.move_in(result.bend);
        result.bend->set_ShowDisplayObjects(false);
        if (const std::string refusal = walls.fit(); !refusal.empty())
            fail(refusal);
        const VERTEX_REFERENCE& r3 = corners[2];
        const VERTEX_REFERENCE& r4 = corners[3];

        // The sketch plane on the new flat's base edge.
        require(api_qvl_create_sketch_plane(part, r4, r3, 0, &result.plane), "The sketch plane could not be created");
        record_create_entity_event(result.plane);
        if (const sketch_plane* own = own_plane_of(flat))
            result.plane->copy_GridSettings(*own);
        result.plane->set_FrontSide(request.end_reference == 0 ? !request.flipped : request.flipped);
        (void)result.plane->regenerate_begin();
        (void)result.plane->regenerate_end();

        // The construction lines the new flat is measured by: its base edge
        // shown in the flat-pattern view, the picked edge in the model views,
        // each put onto the line where its flat's plane meets the new plane
        // (straight onto the new plane for a flange folded flat).
        require(api_qvl_create_projected_edge(result.plane, projected_in_flat_view, projection_onto_plane_meeting,
                                              find_edge_reference_between(r3, r4), &result.base_edge_line),
                "The new flat's base edge cannot be projected");
        record_create_entity_event(result.base_edge_line);
        if (!is_bend_object(flat) && picked.is_set()) {
            const bool straight_on = std::fabs(request.angle_degrees - 180.0) < 1e-12;
            const int projection = straight_on ? projection_straight : projection_onto_plane_meeting;
            const outcome projected = api_qvl_create_projected_edge(result.plane, projected_in_model_view, projection,
                                                                    picked, &result.picked_edge_line);
            require(projected, "The picked edge cannot be projected");
            record_create_entity_event(result.picked_edge_line);
        }
        // A freeform flange has a length line only when asked for.
        const bool freeform = request.sketch_type == sketch_freeform;
        if (!freeform || request.create_offset_line) {
            // A user origin is made on the line, so the line is made measuring
            // from the bend and then turned to measure from it.
            const bool user_origin = request.origin_kind == user_origin_kind;
            require(api_qvl_create_offset_line_bend_xy(
                        result.plane, result.bend, nullptr, request.flat_length, request.length_method,
                        default_origin_kind, request.base_reference, request.end_reference, &result.length_line),
                    "The flange length line could not be created");
            snap_point* origin = nullptr;
            if (user_origin) {
                // Kept as what was picked (a vertex, an edge's point) so it
                // follows the model; a pick the relief's cut took away is kept
                // as the position.
                ENTITY* picked = request.origin != nullptr && !request.origin->is_lost() ? request.origin : nullptr;
                origin = make_snap_point(picked, request.origin_position, result.length_line);
                if (origin == nullptr)
                    fail("The flange's origin cannot be kept.");
                int taken = 0;
                result.length_line->set_SnapPointParameter(offset_line_bend_xy::origin_snap_point_parameter, origin, 0);
                result.length_line->set_IntegerParameter(offset_line_bend_xy::origin_kind_parameter, user_origin_kind,
                                                         taken, 0);
            }
            record_create_entity_event(result.length_line);
            if (origin != nullptr)
                record_create_attrib_event(origin, result.length_line);
            const regen_status measured = result.length_line->regenerate_end();
            if (!result.length_line->is_Measured() || measured.has_missing_input())
                fail("The flange length cannot be reached with these settings.");
            result.flat_side = result.length_line->get_FlatLength();
            if (!(result.flat_side > 1e-8))
                fail("The flange length leaves no flat beyond the bend.");
        }
        if (freeform) {
            filler.move_in(result.plane);
            filler.move_in(result.base_edge_line);
            filler.move_in(result.picked_edge_line);
            filler.move_in(result.length_line);
            result.base_edge = find_edge_reference_between(r3, r4).find_edge();
            if (result.base_edge == nullptr)
                fail("The new flat's base edge cannot be found for its sketch.");
            return;
        }

        // The rectangle of the new flat: its base edge by the flange's side.
        const double x = (position_of(r4) - position_of(r3)).len();
        const double y = result.flat_side;
        result.plane->update_SnapPoints(all_snap_kinds, nullptr);
        require(api_qvl_create_sketch_feature(part, result.plane, &result.sketch), "The sketch could not be created");
        record_create_entity_event(result.sketch);
        flat_object* sketch_flat = result.sketch->get_FlatObject();
        sketch_flat->set_OriginReference(r4);
        sketch_flat->set_AxisDirectionReference(r3);
        sketch_flat->set_AxisToAlign(0);
        if (SPAtransf frame; reference_frame(r4, r3, 0, frame))
            sketch_flat->set_StoredReferenceTransf(frame);
        (void)sketch_flat->update_ReferenceTransf();
        result.sketch->reset_Vertices();
        result.sketch->set_VertexCount(4);
        result.sketch->create_VertexDimensions(4);
        const SPAposition rectangle[4] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}};
        for (int i = 0; i < 4; ++i)
            result.sketch->move_Vertex(i, rectangle[i]);
        require(result.sketch->rebuild_Wire(true), "The flange's outline cannot be built");
        result.plane->clear_SnapPoints();
        // The rectangle is measured from the chosen point of the picked
        // edge's projection, so that it follows that point when the edge
        // changes; without the projection (a flange on a bend zone) it has
        // no origin and the build goes on.
        if (result.picked_edge_line != nullptr)
            result.anchored =
                sketch_origin::anchor(*result.plane, *result.sketch, *result.picked_edge_line, request.sketch_origin);
        result.sketch->update_VertexDimensions();

        filler.move_in(result.plane);
        filler.move_in(result.base_edge_line);
        filler.move_in(result.picked_edge_line);
        filler.move_in(result.length_line);
        filler.move_in(result.sketch);
        const RegenerationResult regenerated = regenerate_part(part);
        if (regenerated.status.is_error())
            fail("The part cannot be regenerated with the flange" +
                 (regenerated.messages.empty() ? std::string(".") : ": " + regenerated.messages.front()));
        // The new wall stands now: folded past a half turn it must not run
        // back through its bend or the plate (what the part held before
        // the flange may stand).
        if (const std::string refusal = walls.clearance_refusal(); !refusal.empty())
            fail(refusal);
    });
    if (!built.ok()) {
        Result failed;
        // A step that failed in the kernel is told as what the user asked.
        failed.why = failed_step.empty() ? "The flange cannot be made on this edge." : failed_step;
        return failed;
    }
    result.ok = true;
    return result;
}

}  // namespace flange_creation
