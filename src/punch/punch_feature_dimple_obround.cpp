/*
 * Implements an elongated dimple whose outline is a rectangle or, with create_ends_ set, an
 * obround with two half-circle ends. Sizes, rotation and insertion point live in the stretched
 * base class, while depth, direction and the ends flag are kept here. get_Extent turns these into
 * eight points, and its first four are the corners from which the outline is built and later
 * placed. Regeneration first brings the outline into line with the flag and the corners, and the
 * alignment stage places the formed body from the same values. The size setter keeps X larger than
 * Y, so an obround retains a straight part.
 */
#include "punch/punch_feature_dimple_obround.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"
#include "punch/stretched_form_placement.h"

#include "model/objects/flat_object.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

auto punch_feature_dimple_obround::own_fields()
{
    using P = punch_feature_dimple_obround;
    return model_record<P>(record_real(&P::depth_, "Depth"), record_flag(&P::pop_down_, "PopDown"),
                           record_flag(&P::create_ends_, "CreateEnds"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_dimple_obround, "punch_feature_dimple_obround")

namespace {

// A full turn in 23 steps is about 15.65 degrees each. A half turn is 11.5 steps, so stepping
// alone misses the exact end of an arc.
constexpr double end_display_step_degrees = 360.0 / 23.0;

}  // namespace

punch_feature_dimple_obround::punch_feature_dimple_obround(smpart* part, std::string name)
    : punch_feature_stretched(part, std::move(name))
{
    // A new punch starts with the values the last punch of its kind was given.
    load_Defaults();
}

void punch_feature_dimple_obround::load_Defaults()
{
    const punch::StretchedFormedDefaults values = punch::load_dimple_obround_defaults();
    // The sizes go in together, because set_DoubleParameter would limit each against the old value
    // of the other and save the defaults halfway through loading.
    set_StretchedValues(values.size_x, values.size_y, values.rotation_degrees, values.insertion_point);
    keep_value(depth_, values.depth);
    keep_value(pop_down_, values.pop_down);
    keep_value(create_ends_, values.create_ends);
}

void punch_feature_dimple_obround::save_Defaults() const
{
    // Designated initialisers must follow the order in which the struct declares its fields.
    punch::save_dimple_obround_defaults({.size_x = get_SizeX(),
                                         .size_y = get_SizeY(),
                                         .rotation_degrees = get_RotationDegrees(),
                                         .insertion_point = get_InsertionPoint(),
                                         .depth = depth_,
                                         .pop_down = pop_down_,
                                         .create_ends = create_ends_});
}

int punch_feature_dimple_obround::get_Extent(SPAposition* positions) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const double hx = get_SizeX() / 2.0;
    const double hy = get_SizeY() / 2.0;
    // With ends, hl is half the straight part. For 10 by 4 it is 3 while hx is 5, so the corners
    // lie at 3, the arc centres at (3, 0) and (-3, 0), and the tips at 5 and -5. Without ends hl
    // equals hx, and points 4 and 5 coincide with the tips.
    const double hl = create_ends_ ? (get_SizeX() - get_SizeY()) / 2.0 : hx;
    const double local[8][2] = {{-hl, -hy}, {hl, -hy}, {hl, hy}, {-hl, hy}, {-hl, 0.0}, {hl, 0.0}, {hx, 0.0}, {-hx, 0.0}};
    // The offset is added to the local point before place_turned gets it, so it turns together
    // with the shape.
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), get_SizeX(), get_SizeY());
    for (int i = 0; i < 8; ++i)
        positions[i] = punch::place_turned(get_CenterPosition(), x, y, get_RotationDegrees(), local[i][0] + o.u,
                                           local[i][1] + o.v);
    return 8;
}

std::array<SPAposition, 4> punch_feature_dimple_obround::listed_corners() const
{
    // get_Extent writes eight points without checking the room, so display_capacity must not be
    // less than eight.
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    return {extent[0], extent[1], extent[2], extent[3]};
}

regen_status punch_feature_dimple_obround::regenerate_placement()
{
    // Without a measure origin the placement stops here and the outline keeps its old shape.
    if (!update_MeasureOrigin())
        return {regen_status::MISSING_INPUT, this};
    // Switching the ends changes the outline's kind: the outline is made
    // again over the same corners before they are placed.
    if (flat_object* outline = get_OutlineFlat(); outline != nullptr && has_Ends(outline) != create_ends_)
        if (!rebuild_punch_outline_stretched(outline, listed_corners(), create_ends_).ok())
            return {regen_status::GEOMETRY_FAILED, this};
    // The corners depend on create_ends_, so they already fit the new kind after a switch. Without
    // an outline the rebuild is skipped and place_Corners deals with that case.
    return place_Corners(listed_corners());
}

// Tells the outline's present kind from its geometry, since create_ends_ may have changed after
// the outline was made. One circular edge is enough. A missing body or a failed edge listing reads
// as no ends, which leads to a rebuild when ends are wanted.
bool punch_feature_dimple_obround::has_Ends(flat_object* outline)
{
    ENTITY_LIST edges;
    if (outline->get_Body1D() == nullptr || !api_get_edges(outline->get_Body1D(), edges).ok())
        return false;
    for (ENTITY* e : edges) {
        SPAposition centre, start;
        if (api_qvl_get_circle_edge(static_cast<EDGE*>(e), centre, start).ok())
            return true;
    }
    return false;
}

punch::PunchToolValues punch_feature_dimple_obround::get_ToolValues() const
{
    // Tool values are plain numbers, so the flag travels as 1 or 0 in the fourth place.
    return {get_SizeX(), get_SizeY(), depth_, create_ends_ ? 1.0 : 0.0};
}

regen_status punch_feature_dimple_obround::regenerate_alignment()
{
    const punch::PunchToolValues values = get_ToolValues();
    return place_FormedBody(
        punch::PunchToolKind::dimple_obround, values, pop_down_,
        punch::stretched_form_placement(get_InsertionPoint(), get_SizeX(), get_SizeY(), get_RotationDegrees()));
}

bool punch_feature_dimple_obround::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                               const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                               int& count) const
{
    const auto* plane = get_SketchPlaneEntity();
    // The second face lies along +z only when there is a plane that is not on its front side; with
    // no plane it lies along -z, as for a front side.
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double sx = get_SizeX();
    const double sy = get_SizeY();
    const double r = sy / 2.0;
    const double hl = (sx - sy) / 2.0;
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), sx, sy);
    const auto rounded = [&](int i) -> std::pair<double, double> {
        // Points 0 and 24 are the same corner, which closes the loop. For 10 by 4 the path starts
        // at (-3, -2), runs to (3, -2) at point 1, goes round the right end to (3, 2) at point 12,
        // and then round the left end back to the start.
        if (i == 0 || i == 24)
            return {-hl, -r};
        // This point is set exactly because the steps pass over 90 degrees: point 11 lies at about
        // 66.5 and point 13 at about 97.8.
        if (i == 12)
            return {hl, r};
        const int k = i - 1;
        const double angle = (-90.0 + k * end_display_step_degrees) * std::numbers::pi / 180.0;
        // Points 1 to 11 belong to the right arc and 13 to 23 to the left one; the angle simply
        // runs on, from -90 to about 254.
        const double end = i < 12 ? hl : -hl;
        return {end + r * std::cos(angle), r * std::sin(angle)};
    };
    // The first corner is repeated to close the rectangle, hence five points for four corners.
    const double square[5][2] = {{-sx / 2.0, -r}, {sx / 2.0, -r}, {sx / 2.0, r}, {-sx / 2.0, r}, {-sx / 2.0, -r}};
    count = create_ends_ ? 25 : 5;
    for (int i = 0; i < count; ++i) {
        const auto [u, v] = create_ends_ ? rounded(i) : std::pair{square[i][0], square[i][1]};
        const auto at = static_cast<std::size_t>(i);
        a[at] = punch::place_turned(centre, x, y, get_RotationDegrees(), u + o.u, v + o.v);
        b[at] = a[at] + lift;
    }
    return true;
}

outcome punch_feature_dimple_obround::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    // Without a plane the builders get default references instead of a null access here.
    const VERTEX_REFERENCE origin = plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE();
    const VERTEX_REFERENCE axis = plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE();
    flat_object* made = nullptr;
    // Both builders take the same four corners, which for an obround are the ends of the straight
    // sides and not the outer box.
    const outcome built = create_ends_
                              ? create_punch_outline_obround(this, plane, listed_corners(), origin, axis, made)
                              : create_punch_outline_rectangle(this, plane, listed_corners(), origin, axis, made);
    // The outcome is handed over together with the pointer, so adopt_Outline can tell a failed
    // build from a finished outline.
    return adopt_Outline(built, made);
}

bool punch_feature_dimple_obround::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    const int which = static_cast<int>(id);
    if (which != size_x_id && which != size_y_id && which != punch::stretched_depth_id)
        return punch_feature_stretched::set_DoubleParameter(id, value, taken, flag);
    // NaN returns early for all three ids, so in contrast to the round dimple nothing is saved.
    if (std::isnan(value)) {
        taken = get_DoubleParameter(id);
        return true;
    }
    if (which == punch::stretched_depth_id) {
        taken = std::max(value, 0.0001);
        keep_value(depth_, taken);
        save_Defaults();
        return true;
    }
    // The gap of 0.0001 keeps X above Y. At 10 by 4, asking for X = 3 gives 4.0001, and asking for
    // Y = 12 gives 9.9999. When both are to grow past the present X, set X first.
    taken = which == size_x_id ? std::max(value, get_SizeY() + 0.0001)
                               : std::min(std::max(value, 0.0001), get_SizeX() - 0.0001);
    // The base class writes its answer into stored, so the caller still sees the value limited
    // here.
    double stored = taken;
    return punch_feature_stretched::set_DoubleParameter(id, taken, stored, flag);
}

bool punch_feature_dimple_obround::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    const int which = static_cast<int>(id);
    // Only the flag changes at this point; the outline follows at the next regenerate_placement,
    // which compares the two.
    if (which == punch::pop_down_id)
        keep_value(pop_down_, value);
    else if (which == punch::create_ends_id)
        keep_value(create_ends_, value);
    else
        return punch_feature_stretched::set_BooleanParameter(id, value, taken, flag);
    save_Defaults();
    taken = value;
    return true;
}

double punch_feature_dimple_obround::get_DoubleParameter(ParameterId id) const
{
    if (static_cast<int>(id) == punch::stretched_depth_id)
        return depth_;
    return punch_feature_stretched::get_DoubleParameter(id);
}

bool punch_feature_dimple_obround::get_BooleanParameter(ParameterId id) const
{
    const int which = static_cast<int>(id);
    if (which == punch::pop_down_id)
        return pop_down_;
    if (which == punch::create_ends_id)
        return create_ends_;
    // Boolean ids not handled here read as false without asking the base class.
    return false;
}

void punch_feature_dimple_obround::copy_KindParameters_from(const punch_feature_dimple_obround& other)
{
    // The inherited copy_Parameters_from sees the other punch only as its base class, so the
    // fields added here have to be copied separately.
    keep_value(depth_, other.depth_);
    keep_value(pop_down_, other.pop_down_);
    keep_value(create_ends_, other.create_ends_);
    copy_Parameters_from(other);
}

bool is_punch_feature_dimple_obround(const ENTITY* e) { return is_type<punch_feature_dimple_obround>(e); }

void punch_feature_dimple_obround::place_KindDimensions(double offset)
{
    // The numbers are positions in get_Extent. With ends the length runs between the tips 7 and 6;
    // corners 1 and 0 would show only the straight part, 6 instead of 10 for a 10 by 4 punch. The
    // width uses corners 3 and 0 in both cases.
    if (create_ends_)
        place_SizeDimensions(offset, 7, 6, 3, 0, false);
    else
        place_SizeDimensions(offset, 1, 0, 3, 0, false);
}
