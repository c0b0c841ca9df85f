/*
 * Joins two flats at a corner in one of two ways. For flange bends of the same part, the end pass
 * sets the reliefs of the facing bend ends. Otherwise compute_Join derives a join line in model
 * space, and follow_SnapPoints compares four snap points, two per flat, with the places
 * get_JoinPosition gives them. Both ways answer REPEAT while something still has to move and DONE
 * once it has settled. The second way needs the snap points that place_JoinSnapPoints makes. Edits
 * go through the parameter setters and are followed by a regeneration.
 */
#include "features/join_corner_feature.h"

#include "features/flange_bend_feature.h"
#include "features/join_corner_neighbours.h"
#include "geometry/vector/vector_geometry.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_io.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

KERNEL_ENTITY_DEF_RECORD(join_corner_feature, "join_corner_feature")

bool is_join_corner_feature(const ENTITY* e) { return is_type<join_corner_feature>(e); }

namespace {

// A snap point this close to its computed place counts as placed. Without a margin, rounding in
// the transforms could keep follow_SnapPoints asking for another pass.
constexpr double join_position_tolerance = 1e-6;

// An angle in degrees as the General options show it, read back; unrounded
// without options.
double shown_angle(double degrees)
{
    if (!COptionsHolder::HasGeneral())
        return degrees;
    // The angle is read back from its displayed text, so the computation uses the figure the user
    // sees: with one decimal shown, 44.96 comes back as 45.
    return std::strtod(COptionsHolder::FormatValue(degrees, true, true).c_str(), nullptr);
}

}  // namespace

// The finite tests stand before max and clamp because neither of those removes a NaN. A gap that
// is not finite becomes 0 and such an angle 45, while a finite gap of -2 is raised to 0.
join_corner_feature::join_corner_feature(smpart* part, std::string name, flat_object* first, flat_object* second,
                                         int corner_method, double gap, int angle_method, double angle,
                                         bool adjust_bend_to_sketch)
    : feature(part, std::move(name)),
      first_(first),
      second_(second),
      corner_method_(join_corner::checked_corner_method(corner_method)),
      gap_(std::isfinite(gap) ? std::max(gap, 0.0) : 0.0),
      angle_method_(join_corner::checked_angle_method(angle_method)),
      angle_(std::isfinite(angle) ? std::clamp(angle, join_corner::smallest_angle, join_corner::largest_angle)
                                  : 45.0),
      adjust_bend_to_sketch_(adjust_bend_to_sketch)
{
    set_StateBit0(true);
}

// A gap or angle that is not finite raises a data error here, where the constructor would replace
// it. The method codes then pass the same checks as in the constructor, and a stored gap of -1 is
// read as 0.
void join_corner_feature::restore_Checked(int /*version*/)
{
    if (!std::isfinite(gap_) || !std::isfinite(angle_))
        sys_error(SAT_BAD_DATA, "join_corner_feature: the gap or the angle is not a number");
    corner_method_ = join_corner::checked_corner_method(corner_method_);
    angle_method_ = join_corner::checked_angle_method(angle_method_);
    gap_ = std::max(gap_, 0.0);
}

void join_corner_feature::restore_Direction(int /*version*/)
{
    // Brings the stored vector back to length one: (0, 0, 4) becomes (0, 0, 1). A vector without a
    // length is replaced by the z axis, so there is a direction to work with.
    const SPAunit_vector unit = normalise(join_direction_);
    join_direction_ = unit.len() > 0.0 ? SPAvector(unit) : SPAvector(0.0, 0.0, 1.0);
}

// Indexes 0 and 1 belong to the first flat, 2 and 3 to the second, a split that get_JoinPosition
// and follow_SnapPoints share. An index outside that range gives null, the same answer as a point
// that is not there.
ATTRIB* join_corner_feature::get_JoinSnapPoint(int index) const
{
    switch (index) {
    case 0:
        return snap0_;
    case 1:
        return snap1_;
    case 2:
        return snap2_;
    case 3:
        return snap3_;
    default:
        return nullptr;
    }
}

flange_bend_feature* join_corner_feature::flange_bend_of(const flat_object* flat)
{
    // The type test has to come before the cast below. A null answer also covers a missing flat,
    // which is what both_FlangeBends builds on.
    if (flat == nullptr || !is_flange_bend_feature(flat->get_OwningFeature()))
        return nullptr;
    return static_cast<flange_bend_feature*>(flat->get_OwningFeature());
}

bool join_corner_feature::both_FlangeBends() const
{
    return flange_bend_of(first_) != nullptr && flange_bend_of(second_) != nullptr;
}

// ---- flange bends ---------------------------------------------------------

regen_status join_corner_feature::join_FlangeBends(bool record)
{
    // Both entries are used without a null test below, so a caller must first have seen
    // both_FlangeBends() answer true.
    flange_bend_feature* bends[2] = {flange_bend_of(first_), flange_bend_of(second_)};
    const bend_object* zones[2] = {bends[0]->get_BendObject(), bends[1]->get_BendObject()};
    if (zones[0] == nullptr || zones[1] == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // Both bends are tested before either is changed, so a refusal here leaves the pair as it was.
    for (const flange_bend_feature* bend : bends)
        if (bend->get_DimensionMode() == flange_placement::width_only)
            return {regen_status::MISSING_INPUT, this};

    const SPAunit_vector y1 = normalise(SPAvector(0.0, 1.0, 0.0) * zones[0]->get_ModelTransf());
    const SPAunit_vector y2 = normalise(SPAvector(0.0, 1.0, 0.0) * zones[1]->get_ModelTransf());
    // The angle between the two bends' y axes in model space. Rounding can push the dot product of
    // two unit vectors just past 1, where acos gives NaN, hence the clamp. Perpendicular axes give
    // 0 and so a quarter turn.
    const double phi = std::acos(std::clamp(y1 % y2, -1.0, 1.0));
    const join_corner::FacingEnds ends =
        join_corner::nearest_ends(bends[0]->get_StartPosition(), bends[0]->get_EndPosition(),
                                  bends[1]->get_StartPosition(), bends[1]->get_EndPosition());
    const bool at_start[2] = {ends.first_at_start, ends.second_at_start};
    ParameterId ids[2] = {};
    double wanted[2] = {};
    for (int k = 0; k < 2; ++k) {
        // A bend placed from its end cannot move its start, and one placed
        // from its start not its end.
        const int mode = bends[k]->get_DimensionMode();
        if ((at_start[k] && mode == flange_placement::width_and_distance) ||
            (!at_start[k] && mode == flange_placement::distance_and_width))
            return {regen_status::MISSING_INPUT, this};
        // The end that faces the corner decides which relief is set. If the first bend meets it
        // with its start and the second with its end, the first gets relief1 and the second
        // relief2.
        ids[k] = at_start[k] ? flange_placement::relief1_id : flange_placement::relief2_id;
        wanted[k] = join_corner::flange_relief(gap_, zones[k]->get_InnerRadius(), zones[k]->get_AngleRadians(), phi);
    }
    const double before[2] = {bends[0]->get_DoubleParameter(ids[0]), bends[1]->get_DoubleParameter(ids[1])};
    // Stops the repeat cycle: when the pass after a change works out the same two reliefs, nothing
    // is set and the corner is done.
    if (before[0] == wanted[0] && before[1] == wanted[1])
        return {regen_status::DONE, this};
    bool changed = false;
    for (int k = 0; k < 2; ++k) {
        // The bend may accept another value than the one wanted, so the change is judged and
        // recorded by what it took. With 2 held, 5 wanted and 3 accepted, the event says 2 to 3.
        double taken = before[k];
        bends[k]->set_DoubleParameter(ids[k], wanted[k], taken, 0);
        if (taken == before[k])
            continue;
        changed = true;
        if (record)
            record_change_double_event(bends[k], ids[k], before[k], taken);
    }
    // The bends repair a relief that would cross their other end: when the
    // repaired values are the ones they hold already, the corner has settled.
    return {changed ? regen_status::REPEAT : regen_status::DONE, this};
}

// ---- sketched flats -------------------------------------------------------

bool join_corner_feature::compute_Join()
{
    // Every failure leaves through here. The old line stays in its fields, but with join_valid_
    // cleared get_JoinPosition refuses to use it.
    const auto fail = [this] {
        set_field(second_case_, false);
        set_field(join_valid_, false);
        return false;
    };
    if (first_ == nullptr || second_ == nullptr || first_->get_Body2D() == nullptr || second_->get_Body2D() == nullptr)
        return fail();
    join_corner::JoinInput input;
    input.corner_method = corner_method_;
    input.angle_method = angle_method_;
    input.angle = angle_;
    input.round_angle = shown_angle;
    const flat_object* flats[2] = {first_, second_};
    for (std::size_t k = 0; k < 2; ++k) {
        join_corner::FlatInput& in = input.flats[k];
        in.model = flats[k]->get_ModelTransf();
        ENTITY_LIST faces;
        if (!api_get_faces(flats[k]->get_Body2D(), faces).ok() || faces.count() < 1)
            return fail();
        double area = 0.0;
        SPAposition centroid;
        SPAunit_vector normal;
        if (!api_planar_face_pr(static_cast<FACE*>(faces[0]), area, centroid, normal, 0.001).ok())
            return fail();
        // The centroid is measured in the flat's reference frame and carried into model space, so
        // that both flats are compared in one frame.
        in.centre = centroid * flats[k]->get_ReferenceToModelTransf();
        if (!join_corner_sketches().get_PlaneSide(flats[k], in.plane_side, in.thickness_offset))
            return fail();
    }
    std::array<SPAposition, 4> snap_positions;
    // The snap positions are passed on as a full set of four or not at all. Before the points
    // exist, as in the first call from place_JoinSnapPoints, the line is computed without them.
    bool all_snap_points = true;
    for (int i = 0; i < 4; ++i) {
        SPAposition in_body;
        const ATTRIB* snap = get_JoinSnapPoint(i);
        if (snap == nullptr ||
            !join_corner_sketches().get_OwnerPosition(snap, in_body, snap_positions[static_cast<std::size_t>(i)]))
            all_snap_points = false;
    }
    if (all_snap_points)
        input.snap_positions = snap_positions;

    join_corner::JoinLine line;
    bool found = false;
    try {
        if (const std::optional<join_corner::JoinLine> computed = join_corner::compute_join_line(input)) {
            line = *computed;
            found = true;
        }
    } catch (const acis_exception&) {
        // Directions the kernel cannot measure an angle between: no line.
    }
    if (!found)
        return fail();
    set_field(join_point_, line.point);
    set_field(join_direction_, SPAvector(line.direction));
    first_side_ = line.first_side;
    second_side_ = line.second_side;
    // In the second case the computation chooses the corner method itself, and its choice replaces
    // the stored one. That is why edit does not save the method as a default in this case.
    if (line.second_case)
        set_field(corner_method_, line.corner_method);
    // The computation may answer with an angle other than the one it was given. Storing it keeps
    // the feature's value in step with the line that was made.
    if (line.angle != angle_)
        set_field(angle_, line.angle);
    set_field(second_case_, line.second_case);
    set_field(join_valid_, true);
    return true;
}

// Takes a point in its flat's reference frame and replaces it with the place the join holds it at.
// The point goes to model space, is moved by join_position against the stored line, and comes back
// with z set to 0. When the answer is false, the point is left as it was given.
bool join_corner_feature::get_JoinPosition(int index, SPAposition& position) const
{
    if (!join_valid_ || index < 0 || index > 3)
        return false;
    const bool on_first = index < 2;
    const flat_object* flat = on_first ? first_ : second_;
    if (flat == nullptr)
        return false;
    // Decides which flat stands back from the line. With a gap of 0.5, inside_outside gives the
    // first flat 0 and the second 0.5, outside_inside the reverse, and any other method gives both
    // 0.5.
    double gap = gap_;
    if ((on_first && corner_method_ == join_corner::inside_outside) ||
        (!on_first && corner_method_ == join_corner::outside_inside))
        gap = 0.0;
    join_corner::JoinLine line;
    line.point = join_point_;
    line.direction = normalise(join_direction_);
    const SPAposition in_model = position * flat->get_ReferenceToModelTransf();
    const SPAvector x_axis = SPAvector(1.0, 0.0, 0.0) * flat->get_ModelTransf();
    SPAposition held = join_corner::join_position(line, x_axis, on_first ? first_side_ : second_side_, gap, in_model);
    held = held * flat->get_ModelToReferenceTransf();
    position = SPAposition(held.x(), held.y(), 0.0);
    return true;
}

// Finds the sketch end of one flat that lies nearest the join: a vertex of the 1D body first, then
// the matching sketch element, each with its position. The outputs are partly written before the
// last call can still fail, so they count only when the answer is true.
bool join_corner_feature::find_NearestEnd(int flat_index, std::array<ENTITY*, 2>& ends,
                                          std::array<SPAposition, 2>& positions) const
{
    const flat_object* flat = flat_index == 0 ? first_ : second_;
    if (flat == nullptr || flat->get_Body1D() == nullptr)
        return false;
    feature* sketch = flat->get_OwningFeature();
    if (!join_corner_sketches().is_sketch_feature(sketch))
        return false;
    ENTITY_LIST vertices;
    if (!api_get_vertices(flat->get_Body1D(), vertices).ok() || vertices.count() < 2)
        return false;
    const SPAunit_vector side = flat_index == 0 ? first_side_ : second_side_;
    const SPAunit_vector along = normalise(join_direction_);
    double distance[2] = {};
    SPAposition at[2];
    for (int i = 0; i < 2; ++i) {
        at[i] = static_cast<VERTEX*>(vertices[i])->position() * flat->get_ReferenceToModelTransf();
        double t = 0.0, s = 0.0;
        SPAposition on_join, on_side;
        find_closest_points_of_lines(join_point_, along, at[i], side, t, on_join, s, on_side);
        // The distance is measured along the flat's side direction, from the vertex to the point
        // where that line passes closest to the join line, and not straight to the join point.
        distance[i] = (on_side - at[i]).len();
    }
    const int count = join_corner_sketches().count_Elements(sketch);
    // With distances 10 and 2 the second vertex is taken, together with element 2. With 2 and 10
    // it is the first vertex and element count - 1, which is 4 of 5. Equal distances keep the
    // first vertex.
    const bool second_is_nearer = distance[1] < distance[0];
    ENTITY* element = join_corner_sketches().get_Element(sketch, second_is_nearer ? 2 : count - 1);
    if (element == nullptr)
        return false;
    ends = {vertices[second_is_nearer ? 1 : 0], element};
    positions[0] = at[second_is_nearer ? 1 : 0];
    return join_corner_sketches().get_ElementPosition(element, positions[1]);
}

bool join_corner_feature::place_JoinSnapPoints()
{
    if (both_FlangeBends()) {
        // Bends that cannot be joined are told by the regeneration (missing
        // input), as they are after any later change.
        (void)join_FlangeBends(true);
        return true;
    }
    (void)compute_Join();
    // find_NearestEnd measures against the join point, direction and sides in the fields, so
    // compute_Join has to run before this step.
    std::array<std::array<ENTITY*, 2>, 2> ends{};
    std::array<std::array<SPAposition, 2>, 2> positions{};
    for (int k = 0; k < 2; ++k)
        if (!find_NearestEnd(k, ends[static_cast<std::size_t>(k)], positions[static_cast<std::size_t>(k)]))
            return false;
    const flat_object* flats[2] = {first_, second_};
    for (std::size_t k = 0; k < 2; ++k) {
        // The element's position is taken into the flat's own frame. If its y is exactly 0 there,
        // element and vertex change places and the element gets the lower snap index. The
        // positions are not swapped along, as nothing reads them after this.
        const SPAposition own = positions[k][1] * flats[k]->get_InverseModelTransf();
        if (own.y() == 0.0)
            std::swap(ends[k][0], ends[k][1]);
    }
    // All four owners are checked before the first snap point is made, so an end that already
    // carries one leads to a refusal with nothing created.
    for (const auto& pair : ends)
        for (const ENTITY* e : pair)
            if (join_corner_sketches().has_JoinSnapPoint(e))
                return false;
    ATTRIB** slots[4] = {&snap0_, &snap1_, &snap2_, &snap3_};
    for (int i = 0; i < 4; ++i) {
        // i / 2 picks the flat and i % 2 its end: index 3 goes to the second flat's second entry.
        // This gives the same numbering that get_JoinSnapPoint answers to.
        const std::size_t k = static_cast<std::size_t>(i / 2);
        ENTITY* owner = ends[k][static_cast<std::size_t>(i % 2)];
        ATTRIB* made =
            join_corner_sketches().create_JoinSnapPoint(owner, flats[k]->get_OwningFeature(), this, i);
        if (made == nullptr)
            return false;
        set_field(*slots[i], made);
        record_create_attrib_event(made, owner);
    }
    (void)regenerate_end();
    return true;
}

// Compares where the four snap points are with where the join wants them. It writes no position
// itself; a point out of place leads to the answer REPEAT.
regen_status join_corner_feature::follow_SnapPoints()
{
    smpart* parts[2] = {first_ != nullptr ? first_->get_Part() : nullptr,
                        second_ != nullptr ? second_->get_Part() : nullptr};
    bool repeat = false;
    for (int i = 0; i < 4; ++i) {
        const ATTRIB* snap = get_JoinSnapPoint(i);
        SPAposition in_body, in_model;
        // A snap point lost (its vertex gone, or the record without it)
        // holds nothing: the join cannot be made.
        if (snap == nullptr || !join_corner_sketches().get_OwnerPosition(snap, in_body, in_model))
            return {regen_status::MISSING_INPUT, this};
        // get_JoinPosition reads its argument as the point to be held and then overwrites it, so
        // it is given a copy and in_body stays available for the comparison.
        SPAposition held = in_body;
        if (!get_JoinPosition(i, held))
            return {regen_status::MISSING_INPUT, this};
        if ((held - in_body).len() <= join_position_tolerance)
            continue;
        repeat = true;
        // Points 2 and 3 lie on the second flat. When that flat belongs to another part, that part
        // is regenerated from here explicitly.
        if (i >= 2 && parts[0] != parts[1] && parts[1] != nullptr)
            (void)regenerate_part(parts[1]);
    }
    return {repeat ? regen_status::REPEAT : regen_status::DONE, this};
}

regen_status join_corner_feature::regenerate_begin()
{
    // Refreshes the line at the start of the pass. A line that cannot be found is no failure yet:
    // the answer stays DONE, and regenerate_end computes again and reports the missing input.
    if (!both_FlangeBends())
        (void)compute_Join();
    return {regen_status::DONE, this};
}

regen_status join_corner_feature::regenerate_end()
{
    // Passing false keeps relief changes made during a regeneration out of the recorded events;
    // place_JoinSnapPoints is the caller that passes true.
    if (both_FlangeBends() && first_->get_Part() == second_->get_Part())
        return join_FlangeBends(false);
    if (!compute_Join())
        return {regen_status::MISSING_INPUT, this};
    return follow_SnapPoints();
}

bool join_corner_feature::set_ShowDisplayObjects(bool on)
{
    ENTITY_LIST bodies;
    // The 2D and 3D bodies of both flats are gathered first and highlighted in one call. A flat
    // without bodies adds nothing, and the base class is told in any case.
    for (const flat_object* flat : {first_, second_}) {
        if (flat == nullptr)
            continue;
        if (flat->get_Body2D() != nullptr)
            bodies.add(flat->get_Body2D());
        if (flat->get_Body3D() != nullptr)
            bodies.add(flat->get_Body3D());
    }
    if (bodies.count() > 0)
        shell_neighbour().highlight_entities(bodies, on);
    return feature::set_ShowDisplayObjects(on);
}

// ---- editing --------------------------------------------------------------

JoinCornerValues join_corner_feature::values() const
{
    return {corner_method_, gap_, angle_method_, angle_, adjust_bend_to_sketch_};
}

// Goes through the parameter setters, so their limits and method checks apply here too. The
// accepted values can therefore differ from v, and edit reads them back with values() before it
// records anything.
void join_corner_feature::set_Values(const JoinCornerValues& v)
{
    int taken_int = 0;
    double taken = 0.0;
    set_IntegerParameter(corner_method_id, v.corner_method, taken_int, 0);
    set_DoubleParameter(gap_id, v.gap, taken, 0);
    set_IntegerParameter(angle_method_id, v.angle_method, taken_int, 0);
    set_DoubleParameter(angle_id, v.angle, taken, 0);
    set_IntegerParameter(adjust_bend_to_sketch_id, v.adjust_bend_to_sketch ? 1 : 0, taken_int, 0);
}

bool join_corner_feature::edit(int flag)
{
    if (!feature::edit(flag))
        return false;
    // Undo and redo show the feature they changed; a modal dialog in the
    // middle of their walk would ask the user again for a step already
    // made, and could only record into the group they walk.
    if (history_manager::is_replaying())
        return true;
    // A flag other than 0 means the feature was there before the dialog; with 0 it has just been
    // made, and a cancel has to remove it again.
    const bool existing = flag != 0;
    const JoinCornerValues before = values();
    JoinCornerValues edited = before;
    // Apply in the dialog shows its values on the part at once; what is
    // recorded is decided after the dialog, against the values at opening.
    const auto preview = [this](const JoinCornerValues& shown) {
        set_Values(shown);
        if (smpart* part = get_SMPart())
            (void)regenerate_part(part, this);
    };
    switch (join_corner_dialog().edit(edited, second_case_, preview)) {
    case JoinCornerDialog::Answer::not_available:
        return false;
    case JoinCornerDialog::Answer::cancel:
        // An Apply may have left other values on the part. If the gap was 1 at opening and 3 was
        // applied, cancelling sets 1 again and regenerates; if nothing was applied, no
        // regeneration is spent.
        if (existing && values() != before)
            preview(before);
        if (!existing) {
            // The tool's undo group made the feature: taking it back leaves
            // the model as it was before the pick.
            if (history_manager* history = get_active_history_manager())
                (void)history->take_back_last_group();
        }
        return true;
    case JoinCornerDialog::Answer::ok:
        break;
    }
    if (existing) {
        // Pressing OK with the opening values makes no history step, but values left by an earlier
        // Apply still have to be put back.
        if (edited == before) {
            if (values() != before)
                preview(before);
            return true;
        }
        record_delta_state_event();
        set_Values(edited);
        // The events compare accepted values with those at opening. A gap of -1 entered over 0 is
        // raised to 0 by the setter and so gets no event.
        const JoinCornerValues after = values();
        if (after.corner_method != before.corner_method)
            record_change_integer_event(this, corner_method_id, before.corner_method, after.corner_method);
        if (after.gap != before.gap)
            record_change_double_event(this, gap_id, before.gap, after.gap);
        if (after.angle_method != before.angle_method)
            record_change_integer_event(this, angle_method_id, before.angle_method, after.angle_method);
        if (after.angle != before.angle)
            record_change_double_event(this, angle_id, before.angle, after.angle);
        if (after.adjust_bend_to_sketch != before.adjust_bend_to_sketch)
            record_change_integer_event(this, adjust_bend_to_sketch_id, before.adjust_bend_to_sketch ? 1 : 0,
                                        after.adjust_bend_to_sketch ? 1 : 0);
        if (smpart* part = get_SMPart())
            (void)regenerate_part(part, this);
        return true;
    }
    // A new feature gets no change events for its values here, as there are no earlier values for
    // an undo to return to.
    set_Values(edited);
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part, this);
    // The values become the Designer defaults; each saver writes the
    // profile at once, so only what changed is written.
    if (COptionsHolder::HasGeneral()) {
        COptionsDesigner& designer = COptionsHolder::GetDesigner();
        // In the second case corner_method_ was chosen by compute_Join and not by the user, so it
        // must not become the default.
        if (!second_case_ && designer.m_intJoinCornerMethod != corner_method_)
            designer.SetJoinCornerMethod(corner_method_);
        if (designer.m_dblJoinCornerGap != gap_)
            designer.SetJoinCornerGap(gap_);
        if (designer.m_intJoinCornerAngleMethod != angle_method_)
            designer.SetJoinCornerAngleMethod(angle_method_);
        if (designer.m_dblJoinCornerAngle != angle_)
            designer.SetJoinCornerAngle(angle_);
    }
    return true;
}

// ---- parameters -----------------------------------------------------------

void join_corner_feature::set_GapValue(double gap) { set_field(gap_, std::max(gap, 0.0)); }

void join_corner_feature::set_AngleValue(double angle)
{
    // The clamp would let a NaN through; set_DoubleParameter has turned it away before calling
    // this.
    set_field(angle_, std::clamp(angle, join_corner::smallest_angle, join_corner::largest_angle));
}

bool join_corner_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    // NaN is refused: the value stays; so is an endless gap, which no
    // clamp can make a distance.
    if (!std::isnan(value)) {
        if (id == gap_id && std::isfinite(value))
            set_GapValue(value);
        else if (id == angle_id)
            set_AngleValue(value);
    }
    // Reads the value back after any clamping, so the caller learns what was really stored. An
    // infinite angle ends at the nearer limit, a refused gap shows the old value, and an unknown
    // id gives 0.
    taken = get_DoubleParameter(id);
    return true;
}

bool join_corner_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    switch (id) {
    case corner_method_id:
        set_field(corner_method_, join_corner::checked_corner_method(value));
        taken = corner_method_;
        break;
    case angle_method_id:
        set_field(angle_method_, join_corner::checked_angle_method(value));
        taken = angle_method_;
        break;
    case adjust_bend_to_sketch_id:
        // Any value other than 0 counts as set, and the answer is brought down to 0 or 1: a 5 is
        // taken as 1.
        set_field(adjust_bend_to_sketch_, value != 0);
        taken = adjust_bend_to_sketch_ ? 1 : 0;
        break;
    default:
        // An id not handled here stores nothing, and the value is handed back as it came.
        taken = value;
        break;
    }
    return true;
}

double join_corner_feature::get_DoubleParameter(ParameterId id) const
{
    if (id == gap_id)
        return gap_;
    if (id == angle_id)
        return angle_;
    return 0.0;
}

// ---- dependencies ---------------------------------------------------------

void join_corner_feature::collect_if_depends(ENTITY_LIST& list)
{
    // The snap points are added whatever the list already holds; those that are not there are left
    // out.
    for (int i = 0; i < 4; ++i)
        if (ATTRIB* snap = get_JoinSnapPoint(i))
            list.add(snap);
}

bool join_corner_feature::depends_on(const ENTITY_LIST& list) const
{
    // Asks the two flats alone. The base class has no say here, unlike in references().
    return (first_ != nullptr && first_->depends_on(list)) || (second_ != nullptr && second_->depends_on(list));
}

void join_corner_feature::collect_if_references(ENTITY_LIST& list, int flag)
{
    // The list is both question and answer: the test has to run before this feature adds itself
    // and its neighbours.
    if (references(list, flag)) {
        list.add(this);
        if (flag == 1) {
            for (const flat_object* flat : {first_, second_})
                if (flat != nullptr && flat->get_OwningFeature() != nullptr)
                    list.add(flat->get_OwningFeature());
            // Sketches hung from flange bends: the bends two back.
            feature* owners[2] = {first_ != nullptr ? first_->get_OwningFeature() : nullptr,
                                  second_ != nullptr ? second_->get_OwningFeature() : nullptr};
            // An entry stays null when the owner has fewer than two features before it. Both must
            // turn out to be flange bends, otherwise neither is added.
            feature* two_back[2] = {};
            for (int k = 0; k < 2; ++k)
                if (owners[k] != nullptr && owners[k]->get_PreviousFeature() != nullptr)
                    two_back[k] = owners[k]->get_PreviousFeature()->get_PreviousFeature();
            if (is_flange_bend_feature(two_back[0]) && is_flange_bend_feature(two_back[1])) {
                list.add(two_back[0]);
                list.add(two_back[1]);
            }
        }
    }
    // Runs whether or not a reference was found, and sees the list with the additions made above.
    feature::collect_if_references(list, flag);
}

bool join_corner_feature::references(const ENTITY_LIST& list, int flag) const
{
    return (first_ != nullptr && first_->references(list, flag)) ||
           (second_ != nullptr && second_->references(list, flag)) || feature::references(list, flag);
}
