/*
 * Turns a louver's sizes, depth, insertion point and rotation into its sheet outline, its formed
 * body and its display points. get_Extent is the common source of positions: listed_corners picks
 * four of its points, build_Outline creates the outline through them, and regenerate_placement
 * moves the outline there and then bends its ends into quarter circles. regenerate_alignment
 * places the tool's body from the same values. build_Shape works out the curve separately for
 * display, so a change of shape has to be made there and in get_Extent alike.
 */
#include "punch/punch_feature_louver_1.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"
#include "punch/stretched_form_placement.h"

#include "model/objects/flat_object.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

auto punch_feature_louver_1::own_fields()
{
    using P = punch_feature_louver_1;
    return model_record<P>(record_real(&P::depth_, "Depth"), record_flag(&P::pop_down_, "PopDown"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_louver_1, "punch_feature_louver_1")

namespace {

// Half a turn in 23 steps of about 7.83 degrees, shared by both ends. Points 1 to 11 cover 0 to
// 78.3 degrees and points 13 to 23 cover 93.9 to 172.2. The 90 degree position falls between two
// steps, which is why build_Shape sets point 12 by itself.
constexpr double quarter_display_step_degrees = 180.0 / 23.0;

}  // namespace

punch_feature_louver_1::punch_feature_louver_1(smpart* part, std::string name)
    : punch_feature_stretched(part, std::move(name))
{
    // A new punch starts with the values the last punch of its kind was given.
    load_Defaults();
}

void punch_feature_louver_1::load_Defaults()
{
    const punch::StretchedFormedDefaults values = punch::load_louver_1_defaults();
    set_StretchedValues(values.size_x, values.size_y, values.rotation_degrees, values.insertion_point);
    keep_value(depth_, values.depth);
    keep_value(pop_down_, values.pop_down);
}

void punch_feature_louver_1::save_Defaults() const
{
    // The whole set is written even if one value changed, so the next new louver takes its start
    // values from a single punch.
    punch::save_louver_1_defaults({.size_x = get_SizeX(),
                                   .size_y = get_SizeY(),
                                   .rotation_degrees = get_RotationDegrees(),
                                   .insertion_point = get_InsertionPoint(),
                                   .depth = depth_,
                                   .pop_down = pop_down_});
}

int punch_feature_louver_1::get_Extent(SPAposition* positions) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const double hx = get_SizeX() / 2.0;
    const double hy = get_SizeY() / 2.0;
    const double w = get_SizeY();
    // For 20 × 5 the rectangle's corners lie at ±10 and ±2.5, the arc centres at (−5, −2.5) and
    // (5, −2.5) and their upper ends at (5, 2.5) and (−5, 2.5). Other methods pick points by
    // index, so the order must stay.
    const double local[8][2] = {{-hx, -hy},     {hx, -hy},     {hx, hy},     {-hx, hy},
                                {-hx + w, -hy}, {hx - w, -hy}, {hx - w, hy}, {-hx + w, hy}};
    // The offset is added to the local coordinates before place_turned, the same way as in
    // build_Shape, so outline and display points agree.
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), get_SizeX(), get_SizeY());
    for (int i = 0; i < 8; ++i)
        positions[i] = punch::place_turned(get_CenterPosition(), x, y, get_RotationDegrees(), local[i][0] + o.u,
                                           local[i][1] + o.v);
    return 8;
}

std::array<SPAposition, 4> punch_feature_louver_1::listed_corners() const
{
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    // In the order of the outline's vertices: along the −Y edge from −X to +X, then back along the
    // shorter +Y edge.
    return {extent[0], extent[1], extent[6], extent[7]};
}

bool punch_feature_louver_1::refit_End(const SPAposition& start, const SPAposition& centre)
{
    // The arc is found by its start point, not by its place in the list. That works only once the
    // corners have been moved, and it gives false when there is no outline body or no arc starts
    // there.
    ENTITY_LIST edges;
    if (get_OutlineFlat() == nullptr || get_OutlineFlat()->get_Body1D() == nullptr ||
        !api_get_edges(get_OutlineFlat()->get_Body1D(), edges).ok())
        return false;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        SPAposition c, s;
        // Edges that are not circular and arcs that start elsewhere are passed over.
        if (!api_qvl_get_circle_edge(edge, c, s).ok() || !is_equal(s, start))
            continue;
        // An end that is already right is left alone, so repeated regeneration does not modify the
        // edge.
        if (is_equal(c, centre))
            return true;
        return api_qvl_modify_ellipse_edge(edge, centre, start, SPAvector(0.0, 0.0, 1.0)).ok();
    }
    return false;
}

regen_status punch_feature_louver_1::regenerate_placement()
{
    // The corners depend on the measure origin, so without it nothing is moved.
    if (!update_MeasureOrigin())
        return {regen_status::MISSING_INPUT, this};
    const regen_status placed = place_Corners(listed_corners());
    // An unfinished or failed placement is handed back as it is; refitting would look for arcs at
    // corners that were not reached.
    if (!placed.is_done() || placed.is_error() || get_OutlineFlat() == nullptr)
        return placed;
    // Moving the corners leaves half circles over the ends' chords; each end
    // is the quarter circle about its centre, from the −Y edge's corner up
    // to the +Y edge at +X and from the +Y edge down to the corner at −X.
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    // For an unturned, centred 20 × 5 louver the +X arc starts at (10, −2.5) about (5, −2.5), and
    // the −X arc starts at (−5, 2.5) about (−5, −2.5); both have radius 5. If the first cannot be
    // refitted, the second is not tried.
    if (!refit_End(extent[1], extent[5]) || !refit_End(extent[7], extent[4]))
        return {regen_status::GEOMETRY_FAILED, this};
    return {regen_status::DONE, this};
}

punch::PunchToolValues punch_feature_louver_1::get_ToolValues() const { return {get_SizeX(), get_SizeY(), depth_, 0.0}; }

regen_status punch_feature_louver_1::regenerate_alignment()
{
    // The placement below uses the same insertion point, sizes and rotation as get_Extent, which
    // keeps the body over the outline.
    const punch::PunchToolValues values = get_ToolValues();
    return place_FormedBody(
        punch::PunchToolKind::louver_1, values, pop_down_,
        punch::stretched_form_placement(get_InsertionPoint(), get_SizeX(), get_SizeY(), get_RotationDegrees()));
}

bool punch_feature_louver_1::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                         const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                         int& count) const
{
    const auto* plane = get_SketchPlaneEntity();
    // The second face lies along −z when the sketch plane is on the front side or there is no
    // plane, otherwise along +z. With zero thickness both faces coincide, as
    // rebuild_DisplayObjects needs for the flat outline, where a and b are the same array.
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double hx = get_SizeX() / 2.0;
    const double w = get_SizeY();
    const double hy = w / 2.0;
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), get_SizeX(), w);
    // For 20 × 5, point 0 is (−10, −2.5), point 1 is (5 + 5, −2.5) = (10, −2.5), point 12 is (5,
    // 2.5) and point 13, at 93.9 degrees about (−5, −2.5), is roughly (−5.34, 2.49). Point 24
    // repeats point 0 to close the line.
    const auto local = [&](int i) -> std::pair<double, double> {
        if (i == 0 || i == 24)
            return {-hx, -hy};
        if (i == 12)
            return {hx - w, hy};
        const int k = i - 1;
        const double angle = k * quarter_display_step_degrees * std::numbers::pi / 180.0;
        const double cx = i < 12 ? hx - w : -hx + w;
        return {cx + w * std::cos(angle), -hy + w * std::sin(angle)};
    };
    for (int i = 0; i < display_capacity; ++i) {
        const auto [u, v] = local(i);
        const auto at = static_cast<std::size_t>(i);
        a[at] = punch::place_turned(centre, x, y, get_RotationDegrees(), u + o.u, v + o.v);
        b[at] = a[at] + lift;
    }
    count = display_capacity;
    return true;
}

outcome punch_feature_louver_1::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    flat_object* made = nullptr;
    // The outline is created as an obround through the louver's corners; it gets its quarter
    // circle ends from refit_End in regenerate_placement. Without a sketch plane both references
    // are passed empty.
    const outcome built = create_punch_outline_obround(
        this, plane, listed_corners(), plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), made);
    return adopt_Outline(built, made);
}

bool punch_feature_louver_1::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    const int which = static_cast<int>(id);
    if (which != size_x_id && which != size_y_id && which != punch::stretched_depth_id)
        return punch_feature_stretched::set_DoubleParameter(id, value, taken, flag);
    // NaN has to be caught before the limits, because std::max(value, 0.0001) returns its first
    // argument when the comparison is false and would let NaN through.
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
    // The limits keep the +Y edge, X − 2Y long, from vanishing. On a 20 × 5 louver a Size X of 8
    // becomes 10.0001 and a Size Y of 12 becomes 9.9999. Each limit depends on the other size as
    // it stands, so the order of setting both matters.
    taken = which == size_x_id ? std::max(value, 2.0 * get_SizeY() + 0.0001)
                               : std::min(std::max(value, 0.0001), get_SizeX() / 2.0 - 0.0001);
    // The base reports into a separate variable, so the caller gets the limited value in taken
    // whatever the base writes.
    double stored = taken;
    return punch_feature_stretched::set_DoubleParameter(id, taken, stored, flag);
}

bool punch_feature_louver_1::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (static_cast<int>(id) != punch::pop_down_id)
        return punch_feature_stretched::set_BooleanParameter(id, value, taken, flag);
    keep_value(pop_down_, value);
    save_Defaults();
    taken = value;
    return true;
}

double punch_feature_louver_1::get_DoubleParameter(ParameterId id) const
{
    if (static_cast<int>(id) == punch::stretched_depth_id)
        return depth_;
    return punch_feature_stretched::get_DoubleParameter(id);
}

bool punch_feature_louver_1::get_BooleanParameter(ParameterId id) const
{
    return static_cast<int>(id) == punch::pop_down_id && pop_down_;
}

void punch_feature_louver_1::copy_KindParameters_from(const punch_feature_louver_1& other)
{
    keep_value(depth_, other.depth_);
    copy_Parameters_from(other);
}

bool is_punch_feature_louver_1(const ENTITY* e) { return is_type<punch_feature_louver_1>(e); }

void punch_feature_louver_1::place_KindDimensions(double offset)
{
    // The numbers are extent points: Size X runs between 1 and 0 along the straight edge, Size Y
    // between 7 and 0. For 20 × 5 point 7 is also 5 further along X than point 0, but only the
    // distance across, 5, is Size Y.
    place_SizeDimensions(offset, 1, 0, 7, 0, false);
}
