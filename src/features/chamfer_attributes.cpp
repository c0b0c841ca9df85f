/*
 * Cuts corners of a sheet outline for a chamfer feature, and previews and dimensions those cuts.
 * update_Corner finds the corner vertex again and stores its two edges as start points and
 * vectors; the distance and angle calculations, the cut, the preview and the dimensions all read
 * that stored geometry, so it has to be current before they run. apply_Corner changes the body,
 * then names the new vertices and edge and marks the edge with a chamfer_attribute leading back to
 * the corner. solve_Cut works the cut out on the stored geometry alone, and both update_display
 * and place_Dimensions build on it. Edge A and edge B are chosen from the stored pair by the flip
 * at the moment of reading, so flipping moves no geometry.
 */
#include "features/chamfer_attributes.h"

#include "features/chamfer_corner_starts.h"
#include "features/chamfer_feature.h"
#include "features/corner_chamfer.h"
#include "features/corner_designer_defaults.h"
#include "features/corner_display_seam.h"
#include "features/corner_names.h"
#include "features/corner_rounding.h"
#include "features/corner_vertex_locate.h"
#include "features/corner_walk.h"
#include "features/feature_dimension_rows.h"
#include "model/design/feature.h"
#include "model/framework/find_attrib.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/regeneration_report.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KERNEL_ENTITY_DEF_RECORD(chamfer_attribute, "chamfer_attribute")
KERNEL_ENTITY_DEF_RECORD(ATTRIB_CHAMFERDATA, "ATTRIB_CHAMFERDATA")

bool is_chamfer_attribute(const ENTITY* e) { return is_type<chamfer_attribute>(e); }
bool is_ATTRIB_CHAMFERDATA(const ENTITY* e) { return is_type<ATTRIB_CHAMFERDATA>(e); }

chamfer_attribute* find_chamfer_attribute(const ENTITY* entity) { return find_first_attrib<chamfer_attribute>(entity); }

ATTRIB_CHAMFERDATA* find_ATTRIB_CHAMFERDATA(const ENTITY* entity)
{
    return find_first_attrib<ATTRIB_CHAMFERDATA>(entity);
}

// Steps on from a corner found earlier; starting with find_ATTRIB_CHAMFERDATA, this walks the
// several corners one feature can own.
ATTRIB_CHAMFERDATA* find_next_ATTRIB_CHAMFERDATA(const ATTRIB_CHAMFERDATA* after)
{
    return find_following_attrib(after);
}

// ---- chamfer_attribute ------------------------------------------------------

chamfer_attribute::chamfer_attribute(ENTITY* owner, ATTRIB_CHAMFERDATA* corner) : attrib_qvl(owner), corner_(corner) {}

// The new entity gets a mark of its own that points to the same corner, so several edges can lead
// to one ATTRIB_CHAMFERDATA. The search beforehand keeps an entity from being marked twice;
// copy_owner comes through here as well.
void chamfer_attribute::split_owner(ENTITY* new_entity)
{
    if (new_entity != nullptr && find_chamfer_attribute(new_entity) == nullptr)
        new chamfer_attribute(new_entity, corner_);
}

// The mark moves only when its own edge disappears in the merge and the surviving one has no mark.
// If the survivor is already marked, its mark wins and this one is not moved.
void chamfer_attribute::merge_owner(ENTITY* other, bool owner_deleted)
{
    if (owner_deleted && other != nullptr && find_chamfer_attribute(other) == nullptr)
        move(other);
}

// ---- ATTRIB_CHAMFERDATA -----------------------------------------------------

namespace {

// Serves two tests: a vector shorter than this has no usable direction, and a sine this small
// would make the division in derive_Distance blow up.
constexpr double chamfer_data_zero = 1e-8;
constexpr double degrees_per_radian = 57.29577951308232;
constexpr double radians_per_degree = 0.017453292519943295;

// Gives the angle in radians from 0 to pi, or -1 when either vector has almost no length, so
// callers must test for a negative result before using it. For (1,0,0) and (0,2,0) the dot product
// is 0 and the result is pi/2.
double angle_between(const SPAvector& a, const SPAvector& b)
{
    if (a.len() < chamfer_data_zero || b.len() < chamfer_data_zero)
        return -1.0;
    // Rounding can push the quotient of parallel vectors slightly past 1 or -1, where acos returns
    // NaN; the clamp keeps it in range.
    return std::acos(std::clamp((a % b) / (a.len() * b.len()), -1.0, 1.0));
}

}  // namespace

ATTRIB_CHAMFERDATA::ATTRIB_CHAMFERDATA() = default;

ATTRIB_CHAMFERDATA::ATTRIB_CHAMFERDATA(chamfer_feature* owner, const VERTEX_REFERENCE& corner)
    : corner_data_attrib(owner, corner)
{
    // A corner is drawn for its whole life; one read from a file gets its
    // object at its first show.
    corner_display_objects().create(this);
}

// Takes over the computed geometry, used values and preview as well, none of which are in the
// saved record, so the copy can be read before its own next update.
void ATTRIB_CHAMFERDATA::copy_fields(const ATTRIB_CHAMFERDATA& from)
{
    copy_CornerFields(from);
    first_start_ = from.first_start_;
    first_vector_ = from.first_vector_;
    second_start_ = from.second_start_;
    second_vector_ = from.second_vector_;
    used_distance1_ = from.used_distance1_;
    used_distance2_ = from.used_distance2_;
    used_angle_ = from.used_angle_;
    preview_flat_ = from.preview_flat_;
    preview_first_face_ = from.preview_first_face_;
    preview_second_face_ = from.preview_second_face_;
    has_preview_ = from.has_preview_;
}

// The owner is checked by type before the cast. Null means that the attribute hangs on no chamfer
// feature, and callers have to allow for it.
chamfer_feature* ATTRIB_CHAMFERDATA::owner_feature() const
{
    return is_chamfer_feature(entity()) ? static_cast<chamfer_feature*>(entity()) : nullptr;
}

const feature* ATTRIB_CHAMFERDATA::corner_Owner() const { return owner_feature(); }

// This can only clear a flag, never set one; apply_Corner sets them. With the flag on and an edge
// of length 10, a value of 10.0005 keeps it and 9.5 clears it. Any `which` other than 1 means edge
// B.
void ATTRIB_CHAMFERDATA::distance_Set(int which, double value)
{
    const bool edge_a = which == 1;
    bool& full = edge_a ? full_a_ : full_b_;
    const double length = (edge_a ? get_EdgeAVector() : get_EdgeBVector()).len();
    if (full && std::abs(length - value) >= full_edge_tolerance)
        set_field(full, false);
}

// Without an owning feature, a distance whose flag is off comes out as 0.
void ATTRIB_CHAMFERDATA::effective_Distances(double& distance1, double& distance2) const
{
    const chamfer_feature* owner = owner_feature();
    distance1 = full_a_ ? get_EdgeAVector().len() : (owner != nullptr ? owner->get_ChamferDistance1() : 0.0);
    distance2 = full_b_ ? get_EdgeBVector().len() : (owner != nullptr ? owner->get_ChamferDistance2() : 0.0);
}

// Solves the corner triangle by the law of sines: alpha is the corner angle, theta the angle at
// the driving point, and the third angle has the same sine as alpha + theta. With a square corner,
// distance 10 and angle 30 the result is 10 * 0.5 / 0.866, about 5.77. Both distances come in by
// value, so a caller may pass the same variable as input and as `derived`, which is written only
// on success.
bool ATTRIB_CHAMFERDATA::derive_Distance(int mode, double distance1, double distance2, double angle_degrees,
                                         double& derived) const
{
    // The triangle needs one shared corner point, so edges whose stored starts differ are refused.
    if (!is_equal(get_EdgeAStart(), get_EdgeBStart()) || (mode != 1 && mode != 2))
        return false;
    const double alpha = angle_between(get_EdgeAVector(), get_EdgeBVector());
    const double theta = angle_degrees * radians_per_degree;
    const double across = std::sin(alpha + theta);
    // An alpha of -1 from a null edge is caught here along with edges that fold back on each
    // other. When alpha + theta reaches 180 degrees the cut line no longer meets the other edge,
    // and the sine is zero or negative.
    if (alpha <= 0.0 || across <= chamfer_data_zero)
        return false;
    // The triangle corner, P on the driving edge, the point on the other:
    // its side on the other edge is driving * sin(theta) / sin(alpha + theta).
    const double driving = mode == 1 ? distance1 : distance2;
    const double other_length = (mode == 1 ? get_EdgeBVector() : get_EdgeAVector()).len();
    const double value = driving * std::sin(theta) / across;
    // Written as a negated comparison so that a NaN is refused too. A point beyond the far end of
    // the other edge is no valid cut either.
    if (!(value >= 0.0) || value > other_length)
        return false;
    derived = value;
    return true;
}

// Measures the angle between the cut and the edge back to the corner, at P2 for mode 2 and at P1
// otherwise. With a square corner and distances 10 and 5 this gives about 26.57 degrees at P1 and
// 63.43 at P2.
bool ATTRIB_CHAMFERDATA::derive_Angle(int mode, double distance1, double distance2, double& angle_degrees) const
{
    if (!is_equal(get_EdgeAStart(), get_EdgeBStart()))
        return false;
    const SPAposition corner = get_EdgeAStart();
    const SPAposition p1 = corner + distance1 * SPAvector(normalise(get_EdgeAVector()));
    const SPAposition p2 = corner + distance2 * SPAvector(normalise(get_EdgeBVector()));
    // If the distance to the measuring point is 0, that point lies on the corner, one leg has no
    // length and the result is false. If only the other distance is 0, both legs coincide and an
    // angle of 0 is accepted.
    const double angle = mode == 2 ? angle_between(corner - p2, p1 - p2) : angle_between(p2 - p1, corner - p1);
    if (angle < 0.0)
        return false;
    angle_degrees = angle * degrees_per_radian;
    return true;
}

// The caller's pointer is cleared first and filled only at the end, so it is null whenever false
// is returned.
bool ATTRIB_CHAMFERDATA::update_Corner(VERTEX*& corner)
{
    corner = nullptr;
    CornerWalk walk;
    VERTEX* vertex = locate_Corner(walk);
    if (vertex == nullptr)
        return false;
    // Both feature links are refreshed before the test for straight edges, so they are up to date
    // even for a corner that is then refused; the stored geometry keeps its former values in that
    // case.
    set_field(feature1_, feature_of_corner_edge(walk.first_edge));
    set_field(feature2_, feature_of_corner_edge(walk.second_edge));
    if (!is_STRAIGHT(walk.first_edge->geometry()) || !is_STRAIGHT(walk.second_edge->geometry()))
        return false;
    const SPAtransf to_model = get_owner_body_transf(walk.body);
    // Makes each vector point away from the corner whichever way the edge itself runs. An edge
    // from (0,0,0) to (10,0,0) with the corner at its end gives start (10,0,0) and vector
    // (-10,0,0). `start` must be set first, because the vector is measured from it.
    const auto oriented = [&](EDGE* edge, bool corner_is_start, SPAposition& start, SPAvector& vector) {
        start = (corner_is_start ? edge->start_pos() : edge->end_pos()) * to_model;
        vector = (corner_is_start ? edge->end_pos() : edge->start_pos()) * to_model - start;
    };
    // Stored in loop order, regardless of the flip; the getters for edge A and B do the exchange.
    oriented(walk.first_edge, walk.corner_is_first_start, first_start_, first_vector_);
    oriented(walk.second_edge, walk.corner_is_second_start, second_start_, second_vector_);
    corner = vertex;
    return true;
}

namespace {

// The user learns that a corner could not hold the distances and what it
// took: the outline is then no longer the plate cut by the feature's values.
void report_chamfer_shortened(double asked1, double asked2, double used1, double used2, const SPAposition& corner)
{
    // Eight decimals: what subtracting positions leaves beyond them is noise.
    const auto shown = [](double value) { return services::format_number(value, 8, true); };
    report_regeneration_problem("The chamfer distances " + shown(asked1) + " and " + shown(asked2) +
                                " do not fit the corner at (" + shown(corner.x()) + ", " + shown(corner.y()) +
                                "): it is cut with " + shown(used1) + " and " + shown(used2) + ".");
}

}  // namespace

// Relies on the edges stored by update_Corner for lengths and angles, while the walk is taken
// afresh from the vertex. The steps before the cut give up with the body untouched, so a derived
// value that does not fit costs nothing but this corner.
bool ATTRIB_CHAMFERDATA::apply_Corner(VERTEX* vertex, const std::vector<const VERTEX*>& kept_corners)
{
    chamfer_feature* owner = owner_feature();
    CornerWalk walk;
    if (owner == nullptr || !find_corner_walk(vertex, walk))
        return false;
    // The names are taken from the corner before it is cut, since the new vertices and edge are
    // named after it further down.
    CornerNames names;
    if (!take_corner_names(vertex, walk, names))
        return false;

    double d1 = 0.0;
    double d2 = 0.0;
    // The mode's derived value has to be worked out from the effective distances, so that a
    // full-edge flag on the driving edge counts, and before the tolerance test below, so that a
    // derived distance can also take its whole edge.
    effective_Distances(d1, d2);
    double angle = owner->get_ChamferAngle();
    switch (owner->get_ChamferMode()) {
    case chamfer_feature::two_distances:
        if (!derive_Angle(0, d1, d2, angle))
            return false;
        break;
    case chamfer_feature::distance1_and_angle:
        if (!derive_Distance(1, d1, d2, angle, d2))
            return false;
        break;
    case chamfer_feature::distance2_and_angle:
        if (!derive_Distance(2, d1, d2, angle, d1))
            return false;
        break;
    default:
        return false;
    }
    // A distance within 0.001 of its edge takes the whole edge, now and
    // after every later change of the edge's length.
    if (!full_a_ && std::abs(get_EdgeAVector().len() - d1) < full_edge_tolerance)
        set_field(full_a_, true);
    if (!full_b_ && std::abs(get_EdgeBVector().len() - d2) < full_edge_tolerance)
        set_field(full_b_, true);
    // Replaces a nearly full distance by the exact length, so no sliver of edge is left over. For
    // an edge of 20 and a distance of 19.9995 the gap of 0.0005 sets the flag, and the cut is
    // asked for 20.
    if (full_a_)
        d1 = get_EdgeAVector().len();
    if (full_b_)
        d2 = get_EdgeBVector().len();
    // The cut measures its first distance along the edge running into the
    // corner: edge B while flipped.
    double along_first = flip_ ? d2 : d1;
    // With distances 5 and 8 and the flip on, the cut is asked for 8 along its first edge and 5
    // along its second; the results are exchanged back in the same way below. Both exchanges must
    // stay in step, or the used distances would land on the wrong edge.
    double along_second = flip_ ? d1 : d2;
    VERTEX* first = nullptr;
    VERTEX* second = nullptr;
    EDGE* made = nullptr;
    // Read before the cut, because the message about a shortened chamfer names the place where the
    // corner was.
    const SPAposition at = vertex->position();
    if (!chamfer_corner(vertex, along_first, along_second, first, second, made, kept_corners) || first == nullptr ||
        second == nullptr)
        return false;
    // This corner's own values: the feature keeps its shared ones.
    used_distance1_ = flip_ ? along_second : along_first;
    // After the cut these variables hold what was really taken, which can be less than was asked
    // for.
    used_distance2_ = flip_ ? along_first : along_second;
    used_angle_ = angle;
    // Only a loss of more than 0.001 is worth a message: asked 10 and used 9.9995 stays silent,
    // used 9.5 is reported.
    if (used_distance1_ < d1 - full_edge_tolerance || used_distance2_ < d2 - full_edge_tolerance)
        report_chamfer_shortened(d1, d2, used_distance1_, used_distance2_, at);
    // A vertex that already has a vertexmap keeps it. Otherwise both new ends take the old
    // corner's name and are told apart by generation: a corner of generation 3 gives 4 and 5.
    if (find_vertexmap(first) == nullptr)
        new vertexmap(first, names.outline_vertex, names.vertex_generation + 1, names.side);
    if (find_vertexmap(second) == nullptr)
        new vertexmap(second, names.outline_vertex, names.vertex_generation + 2, names.side);
    new edgemap(made, names.outline_edge, names.edge_generation, 0);
    // Lets a pick of the new edge find this corner again through find_chamfer_attribute.
    new chamfer_attribute(made, this);
    return true;
}

std::vector<FeatureMenuItem> ATTRIB_CHAMFERDATA::get_MenuItems() const
{
    return {{cmd_flip_chamfer, services::load_string(cmd_flip_chamfer), flip_, {}}};
}

// Follows apply_Corner's choice of distances and derived value but changes neither body nor flags.
// `cut` may be partly filled when the result is false, so callers use it only on success.
bool ATTRIB_CHAMFERDATA::solve_Cut(CutSolution& cut) const
{
    const chamfer_feature* owner = owner_feature();
    if (owner == nullptr || owner->get_Suppressed() != 0 || owner->get_Invalid() != 0)
        return false;
    effective_Distances(cut.distance1, cut.distance2);
    cut.angle = owner->get_ChamferAngle();
    cut.mode = owner->get_ChamferMode();
    // References into `cut`: the derived distance is written straight into the solution, and
    // compute_chamfer_points below receives the same two variables.
    double& d1 = cut.distance1;
    double& d2 = cut.distance2;
    const bool derived = cut.mode == chamfer_feature::two_distances ? derive_Angle(0, d1, d2, cut.angle)
                         : cut.mode == chamfer_feature::distance1_and_angle
                             ? derive_Distance(1, d1, d2, cut.angle, d2)
                         : cut.mode == chamfer_feature::distance2_and_angle
                             ? derive_Distance(2, d1, d2, cut.angle, d1)
                             : false;
    // The regeneration stops each cut one precision unit short of a corner
    // of the feature still to come (corner_chamfer.h): so does the preview.
    SPAvector edge_a = get_EdgeAVector();
    // Local copies are shortened, so the stored edges stay whole. The derived value above has
    // already been worked out on the full edges.
    SPAvector edge_b = get_EdgeBVector();
    hold_back_from_later_corner(get_EdgeAStart(), edge_a);
    hold_back_from_later_corner(get_EdgeBStart(), edge_b);
    // `derived` is tested first, so no points are computed from a distance or angle that could not
    // be found.
    return derived && compute_chamfer_points(get_EdgeAStart(), edge_a, get_EdgeBStart(), edge_b, d1, d2, cut.p1, cut.p2);
}

// Scales the vector and so keeps its direction: with a unit of 0.01, an edge of 10 is multiplied
// by 0.999 and ends at 9.99.
void ATTRIB_CHAMFERDATA::hold_back_from_later_corner(const SPAposition& start, SPAvector& edge) const
{
    const double unit = corner_precision_unit();
    const double length = edge.len();
    // An edge no longer than the unit is left alone, as the factor would become zero or negative
    // and collapse or reverse it.
    if (length <= unit)
        return;
    if (later_chamfer_corner_starts_at(this, start + edge))
        edge *= (length - unit) / length;
}

// Quotes the feature's own values, and only the ones its mode is driven by; the derived value is
// left out, as it may be the very one that could not be found.
void ATTRIB_CHAMFERDATA::report_Uncut(const VERTEX* corner) const
{
    const chamfer_feature* owner = owner_feature();
    if (owner == nullptr || corner == nullptr)
        return;
    const auto shown = [](double value) { return services::format_number(value, 8, true); };
    const SPAposition at = corner->position();
    const std::string values =
        owner->get_ChamferMode() == chamfer_feature::two_distances
            ? "The chamfer distances " + shown(owner->get_ChamferDistance1()) + " and " +
                  shown(owner->get_ChamferDistance2())
        : owner->get_ChamferMode() == chamfer_feature::distance1_and_angle
            ? "The chamfer distance " + shown(owner->get_ChamferDistance1()) + " and angle " +
                  shown(owner->get_ChamferAngle())
            : "The chamfer distance " + shown(owner->get_ChamferDistance2()) + " and angle " +
                  shown(owner->get_ChamferAngle());
    report_regeneration_problem(values + " cannot cut the corner at (" + shown(at.x()) + ", " + shown(at.y()) +
                                "): it is left as it was.");
}

void ATTRIB_CHAMFERDATA::update_display()
{
    CutSolution cut;
    if (!solve_Cut(cut))
        return;
    // Not tested for null again: solve_Cut succeeds only when there is an owner.
    const chamfer_feature* owner = owner_feature();
    const SPAposition p1 = cut.p1;
    const SPAposition p2 = cut.p2;
    // Comes before the display test, so the values are remembered even when no preview is drawn.
    remember_chamfer_values(cut.distance1, cut.distance2, cut.angle, cut.mode);
    const flat_object* flat = get_FlatObject();
    if (flat == nullptr || !get_ShowDisplayObjects())
        return;
    const SPAtransf to_model = flat->get_ReferenceToModelTransf();
    // The plate is swept from its face by the thickness towards -z
    // (flat_object::sweep_Plate): there lies the sheet's other face.
    const SPAvector offset(0.0, 0.0, -owner->get_Thickness());
    preview_flat_ = {p1, p2};
    preview_first_face_ = {p1 * to_model, p2 * to_model};
    // The offset is added before the transform because the thickness runs along the flat's own z
    // axis. With thickness 2 the point (3,0,0) becomes (3,0,-2) and is then carried into the
    // model.
    preview_second_face_ = {(p1 + offset) * to_model, (p2 + offset) * to_model};
    has_preview_ = true;
    corner_display_objects().set_shown(this, true);
}

bool ATTRIB_CHAMFERDATA::on_context_menu_command(IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_SHOW_ALL) {
        (void)corner_display_objects().show_again(this);
        return true;
    }
    if (command != cmd_flip_chamfer)
        return attrib_qvl::on_context_menu_command(object, command);
    // Kept because the undo record needs both the old and the new value.
    const bool old_flip = flip_;
    // Opens the undoable step before the flip changes, so that the change falls inside it.
    record_delta_state_event();
    set_Flip(!old_flip);
    record_change_boolean_event(this, flip_id, old_flip, flip_);
    if (chamfer_feature* owner = owner_feature(); owner != nullptr && owner->get_SMPart() != nullptr)
        (void)regenerate_part(owner->get_SMPart());
    return true;
}

// Other ids change nothing, yet the value is still reported as taken and the result is true. The
// part is not regenerated here; the menu command does that itself.
bool ATTRIB_CHAMFERDATA::set_BooleanParameter(ParameterId id, bool value, bool& taken, int /*flag*/)
{
    if (id == flip_id) {
        set_Flip(value);
        // The flip (also its undo) shows the chamfer it changed.
        if (chamfer_feature* owner = owner_feature(); owner != nullptr)
            (void)panels_neighbour().show_feature_panel(chamfer_feature::panel_index, owner);
    }
    taken = value;
    return true;
}

bool ATTRIB_CHAMFERDATA::get_BooleanParameter(ParameterId id) const { return id == flip_id && flip_; }

namespace {

// Gives a null vector instead of dividing by a length near zero; short_turn_normal tests for that
// result.
SPAvector unit_or_null(const SPAvector& v)
{
    const double length = v.len();
    return length > 1e-12 ? v / length : SPAvector(0.0, 0.0, 0.0);
}

// The part of `away` at a right angle to `along`: the side of an edge a
// dimension line is set off to.
SPAvector across_edge(const SPAvector& along, const SPAvector& away)
{
    const SPAvector unit = unit_or_null(along);
    // Subtracts the share of `away` that runs along the edge. For an edge (4,0,0) and `away`
    // (-3,-3,0) this leaves (0,-3,0), so the result is (0,-1,0). When the two are in line nothing
    // but a null vector remains.
    return unit_or_null(away - (away % unit) * unit);
}

// The normal of an angle's plane that turns its first leg to its second
// the short way: the angle between them is read, not the rest of the turn,
// whichever way round the corner's edges run. `fallback` for legs in line.
SPAvector short_turn_normal(const SPAvector& first, const SPAvector& second, const SPAvector& fallback)
{
    // The cross product reverses when the legs change places: x then y gives (0,0,1), y then x
    // gives (0,0,-1). Legs in line give no normal, hence the fallback.
    const SPAvector turn = unit_or_null(first * second);
    return turn.len() > 0.0 ? turn : fallback;
}

}  // namespace

// Works in flat coordinates first and then places the same dimensions twice, unchanged for the
// flat pattern and transformed for the model. Without a flat object the transform is the identity,
// so both views get the same coordinates.
void ATTRIB_CHAMFERDATA::place_Dimensions(FeatureDimensionRows& rows, int copy) const
{
    CutSolution cut;
    if (!solve_Cut(cut))
        return;
    const flat_object* flat = get_FlatObject();
    const SPAtransf to_model = flat != nullptr ? flat->get_ReferenceToModelTransf() : SPAtransf();
    const SPAposition corner = get_EdgeAStart();
    const SPAvector along_a = get_EdgeAVector();
    const SPAvector along_b = get_EdgeBVector();
    // Each distance beside its edge, on the side away from the other edge
    // (outside the sheet).
    const SPAvector out_a = across_edge(along_a, -along_b);
    // For edge A along +x and edge B along +y, out_a is -y and out_b is -x, both pointing away
    // from the material between the edges.
    const SPAvector out_b = across_edge(along_b, -along_a);
    const SPAvector normal(0.0, 0.0, 1.0);
    const double offset = feature_dimension_offset();
    // The angle at the end of its driving distance: at P1 in modes 0 and 1,
    // at P2 in mode 2, between the cut and the edge back to the corner.
    const bool at_p2 = cut.mode == chamfer_feature::distance2_and_angle;
    const SPAposition vertex = at_p2 ? cut.p2 : cut.p1;
    const SPAposition other = at_p2 ? cut.p1 : cut.p2;
    // The sum of two unit vectors halves the angle between them, so this points from the apex into
    // the opening being measured. Without the inner unit vectors the longer leg would pull it to
    // its side.
    const SPAvector inside = unit_or_null(unit_or_null(other - vertex) + unit_or_null(corner - vertex));
    for (const int view : {FeatureDimensionRows::flat_pattern_view, FeatureDimensionRows::model_view}) {
        const SPAtransf placed = view == FeatureDimensionRows::model_view ? to_model : SPAtransf();
        rows.place(view, chamfer_feature::distance1_id, corner * placed, cut.p1 * placed, out_a * placed,
                   normal * placed, offset, copy);
        rows.place(view, chamfer_feature::distance2_id, corner * placed, cut.p2 * placed, out_b * placed,
                   normal * placed, offset, copy);
        const SPAposition apex = vertex * placed;
        const SPAposition cut_end = other * placed;
        const SPAposition corner_end = corner * placed;
        // The legs for the normal are taken from points already placed, so the turn is judged in
        // the coordinates of the view being filled.
        rows.place_angle(view, chamfer_feature::angle_id, {apex, cut_end}, {apex, corner_end}, apex, inside * placed,
                         short_turn_normal(cut_end - apex, corner_end - apex, normal * placed), offset, copy);
        // The value the mode derives, and a distance that takes its whole
        // edge, are shown but not dragged.
        rows.set_derived_copy(view, chamfer_feature::distance1_id, copy,
                              cut.mode == chamfer_feature::distance2_and_angle || full_a_);
        rows.set_derived_copy(view, chamfer_feature::distance2_id, copy,
                              cut.mode == chamfer_feature::distance1_and_angle || full_b_);
        // With two distances given, the angle is the result and cannot be a driving value; in the
        // other two modes it is one.
        rows.set_derived_copy(view, chamfer_feature::angle_id, copy, cut.mode == chamfer_feature::two_distances);
    }
}
