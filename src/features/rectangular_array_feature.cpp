/*
 * Lays copies of a pattern's sources on a grid of columns and rows, with the odd columns staggered
 * if hex_symmetry is on, from the settings in grid_. get_InstanceTransforms turns these into
 * translations: regenerate_flat feeds it the flat axes, regenerate_alignment the model axes, and
 * compute_Preview both, pairing the results. The copies are only shifted, so two directions are
 * enough and no turning centre is needed. The parameter methods go through the setters, which
 * raise, clamp or refuse values, and report what was kept.
 */
#include "features/rectangular_array_feature.h"

#include "features/instance_copies.h"
#include "features/pattern_source_frames.h"
#include "model/objects/flat_object.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <string>

KERNEL_ENTITY_DEF_RECORD(rectangular_array_feature, "rectangular_array_feature")

bool is_rectangular_array_feature(const ENTITY* e) { return is_type<rectangular_array_feature>(e); }

namespace {

// Takes 64-bit counts because the product of two ints can pass the range of int, as 100000 by
// 100000 does.
bool grid_within_bound(long long number_x, long long number_y)
{
    return number_x * number_y <= instance_copies::largest_instance_count;
}

// Halves go away from zero, so that a snapped value does not depend on the
// direction the user dragged.
double snapped(double value, int flag)
{
    if (flag == 0 || !COptionsHolder::HasGeneral())
        return value;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    const double step = designer.m_dblSketchSnap;
    // Written as "not greater than 0" so that a NaN step is turned away too and the division below
    // never meets 0.
    if (!designer.m_blnSnap || !(step > 0.0))
        return value;
    // With a step of 5, 12.5 becomes 15 and -12.5 becomes -15.
    return std::round(value / step) * step;
}

void refuse_unless_grid_number(double value, const char* field)
{
    if (!std::isfinite(value))
        sys_error(SAT_BAD_DATA, std::string("rectangular_array_feature: ") + field + " is not a number");
}

constexpr int rectangular_pattern_panel = 11;

const std::vector<ParameterId>& rectangular_dimensions()
{
    static const std::vector<ParameterId> ids{
        rectangular_array_feature::distance_x_id, rectangular_array_feature::distance_y_id,
        rectangular_array_feature::start_angle_id, rectangular_array_feature::fill_angle_id};
    return ids;
}

}  // namespace

rectangular_array_feature::rectangular_array_feature()
    : pattern_feature(rectangular_pattern_panel, rectangular_dimensions())
{}

rectangular_array_feature::rectangular_array_feature(smpart* part, std::string name, const ENTITY_LIST& sources,
                                                     const Grid& grid)
    : pattern_feature(rectangular_pattern_panel, rectangular_dimensions(), part, std::move(name), sources)
{
    set_NumberX(grid.number_x);
    set_NumberY(grid.number_y);
    set_DistanceX(grid.distance_x);
    set_DistanceY(grid.distance_y);
    set_StartAngle(grid.start_angle);
    set_FillAngle(grid.fill_angle);
    // Both flags are assigned directly. set_FitDistance would rescale the distances, which the
    // caller already gives in the sense of the flag.
    grid_.hex_symmetry = grid.hex_symmetry;
    grid_.fit_distance = grid.fit_distance;
}

void rectangular_array_feature::set_NumberX(int value)
{
    // A count below 1 becomes 1, and one that takes the grid over the bound is ignored. The
    // distance is not touched: with fit_distance on, more columns stand closer together; with it
    // off, the grid grows.
    value = std::max(value, 1);
    if (grid_within_bound(value, grid_.number_y))
        set_field(grid_.number_x, value);
}

void rectangular_array_feature::set_NumberY(int value)
{
    value = std::max(value, 1);
    if (grid_within_bound(grid_.number_x, value))
        set_field(grid_.number_y, value);
}

void rectangular_array_feature::set_DistanceX(double value)
{
    // Negative distances are accepted and run the columns the other way.
    if (std::isfinite(value))
        set_field(grid_.distance_x, value);
}

void rectangular_array_feature::set_DistanceY(double value)
{
    if (std::isfinite(value))
        set_field(grid_.distance_y, value);
}

void rectangular_array_feature::set_StartAngle(double degrees)
{
    if (std::isfinite(degrees))
        set_field(grid_.start_angle, std::clamp(degrees, -largest_angle, largest_angle));
}

void rectangular_array_feature::set_FillAngle(double degrees)
{
    if (std::isfinite(degrees))
        set_field(grid_.fill_angle, std::clamp(degrees, -largest_angle, largest_angle));
}

void rectangular_array_feature::set_FitDistance(bool on)
{
    // Without this return a repeated call would scale the distances a second time.
    if (on == grid_.fit_distance)
        return;
    // The number of gaps, held at 1 for a single column so that the division below is defined.
    // Five columns 10 apart become a span of 40, and 40 over 4 gaps goes back to 10, so the copies
    // stay where they were.
    const double kx = std::max(grid_.number_x - 1, 1);
    const double ky = std::max(grid_.number_y - 1, 1);
    // Has to come before the first write, as it keeps the old state for a roll-back; the fields
    // below are then changed directly.
    backup();
    if (on) {
        grid_.distance_x *= kx;
        grid_.distance_y *= ky;
    } else {
        grid_.distance_x /= kx;
        grid_.distance_y /= ky;
    }
    grid_.fit_distance = on;
}

std::vector<SPAtransf> rectangular_array_feature::get_InstanceTransforms(const SPAvector& x_axis,
                                                                         const SPAvector& normal) const
{
    std::vector<int> slots;
    return get_InstanceTransforms(x_axis, normal, slots);
}

std::vector<SPAtransf> rectangular_array_feature::get_InstanceTransforms(const SPAvector& x_axis,
                                                                         const SPAvector& normal,
                                                                         std::vector<int>& slots) const
{
    slots.clear();
    double dx = grid_.distance_x;
    double dy = grid_.distance_y;
    // Here the distance is the whole span: 40 over 5 columns gives steps of 10. A single column
    // has no gap to divide by, and its index 0 makes the step irrelevant.
    if (grid_.fit_distance) {
        if (grid_.number_x > 1)
            dx /= grid_.number_x - 1;
        if (grid_.number_y > 1)
            dy /= grid_.number_y - 1;
    }
    const SPAvector u = x_axis * rotate_transf(grid_.start_angle * instance_copies::degrees_to_radians, normal);
    // V is turned by the sum of both angles, so the start angle turns the whole grid while the
    // fill angle only opens V from U: 30 and 90 put U at 30 and V at 120 degrees.
    const SPAvector v =
        x_axis * rotate_transf((grid_.start_angle + grid_.fill_angle) * instance_copies::degrees_to_radians, normal);
    std::vector<SPAtransf> instances;
    for (int i = 0; i < grid_.number_x; ++i) {
        const bool shifted = grid_.hex_symmetry && i % 2 == 1;
        for (int j = 0; j < grid_.number_y; ++j) {
            if (i == 0 && j == 0)
                continue;
            // A staggered column sits half a step further along V, so its last row would stick out
            // and is dropped. With 3 rows 10 apart the even columns stand at 0, 10 and 20, the odd
            // ones at 5 and 15.
            if (shifted && j == grid_.number_y - 1)
                continue;
            SPAvector shift = u * (dx * i) + v * (dy * j);
            if (shifted)
                shift = shift + v * (0.5 * dy);
            instances.push_back(translate_transf(shift));
            // Numbers the place in the full grid less the source, counting dropped rows as well.
            // In a staggered 3 by 3 grid column 1 takes slots 2 and 3, slot 4 stays empty and
            // column 2 starts at 5.
            slots.push_back(i * grid_.number_y + j - 1);
        }
    }
    return instances;
}

regen_status rectangular_array_feature::regenerate_flat()
{
    reference_feature::regenerate_flat();
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (first == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // Unit length matters because the distances multiply this axis.
    const SPAvector x_axis =
        instance_copies::unit_or(SPAvector(1, 0, 0) * first->get_ReferenceTransf(), SPAvector(1, 0, 0));
    return instance_copies::copy_flat(*this, get_InstanceTransforms(x_axis, SPAvector(0, 0, 1)));
}

namespace {

SPAvector model_x_axis(const flat_object& first)
{
    return instance_copies::unit_or(SPAvector(1, 0, 0) * first.get_ModelTransf(), SPAvector(1, 0, 0));
}

SPAvector model_normal(const flat_object& first)
{
    return instance_copies::unit_or(SPAvector(0, 0, 1) * first.get_ModelTransf(), SPAvector(0, 0, 1));
}

}  // namespace

regen_status rectangular_array_feature::regenerate_alignment()
{
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (first == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // The copies follow the source where the alignment put it.
    (void)first->regenerate_end();
    return instance_copies::copy_solid(*this, get_InstanceTransforms(model_x_axis(*first), model_normal(*first)));
}

bool rectangular_array_feature::compute_Preview()
{
    // Cleared ahead of the checks, so that a refusal below leaves no old preview.
    preview_.clear();
    const ENTITY_LIST sources = get_SourceFeatures();
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (sources.iteration_count() != 1 || !is_feature(sources.first()) || first == nullptr)
        return false;
    PatternSourceOutline outline;
    if (!pattern_source_frames().outline_of(static_cast<feature*>(sources.first()), outline))
        return false;
    const SPAvector flat_x =
        instance_copies::unit_or(SPAvector(1, 0, 0) * first->get_ReferenceTransf(), SPAvector(1, 0, 0));
    std::vector<int> slots;
    const std::vector<SPAtransf> flat = get_InstanceTransforms(flat_x, SPAvector(0, 0, 1), slots);
    // Slots are asked for only once: both lists come from the same grid in the same order, so
    // slots[k] fits entry k of each.
    const std::vector<SPAtransf> model = get_InstanceTransforms(model_x_axis(*first), model_normal(*first));
    std::vector<InstancePreview::Placed> placed;
    placed.reserve(flat.size());
    for (std::size_t k = 0; k < flat.size() && k < model.size(); ++k)
        placed.push_back({slots[k], flat[k], model[k]});
    // The slot count is the full grid less the source, 8 for 3 by 3; slots of dropped rows get
    // nothing placed.
    preview_.fill(outline, grid_.number_x * grid_.number_y - 1, placed);
    return true;
}

namespace {

// The lengths of the centre lines of a box X wide and Y high along the
// directions turned by a radians and a + 90 degrees. Taken as lengths (a
// direction past a right angle would give a negative one, which would
// protect nothing).
void centre_lines(double x, double y, double a, double& along_x, double& along_y)
{
    along_x = 0.0;
    along_y = 0.0;
    if (x < 1e-8 && y < 1e-8)
        return;
    // A line flatter than the box's diagonal leaves through the sides and is x / cos a long; a
    // steeper one leaves through top and bottom and is y / sin a long. For 20 by 10 the diagonal
    // stands at about 26.6 degrees, so at 30 degrees along_x is 10 / 0.5 = 20. along_y has its
    // limit at about 63.4 degrees and is 10 / 0.866, about 11.5.
    along_x = a < std::atan2(y, x) ? x / std::cos(a) : y / std::sin(a);
    along_y = a < std::atan2(x, y) ? y / std::cos(a) : x / std::sin(a);
    // A NaN or infinite quotient is taken as 0 and so never gets into a distance.
    along_x = std::isfinite(along_x) ? std::fabs(along_x) : 0.0;
    along_y = std::isfinite(along_y) ? std::fabs(along_y) : 0.0;
}

}  // namespace

void rectangular_array_feature::adjust_minimum_spacing()
{
    const ENTITY_LIST objects = get_SourceObjects();
    flat_object* first = instance_copies::first_flat_object(objects);
    if (first == nullptr)
        return;
    double along_x = 0.0;
    double along_y = 0.0;
    feature* own = first->get_OwningFeature();
    // The source's feature is asked about first, with the angle in degrees. Without an answer the
    // lengths come from the box of the flat body, and centre_lines takes the angle in radians.
    if (own == nullptr || !pattern_source_frames().extent_of(own, grid_.start_angle, along_x, along_y)) {
        BODY* body = first->get_Body2D();
        if (body == nullptr)
            return;
        ENTITY_LIST listed;
        listed.add(body);
        SPAposition low;
        SPAposition high;
        if (!api_get_entity_box(listed, low, high).ok())
            return;
        // The start angle counts from the source's own x axis, so the box corners are brought back
        // into its frame. That can swap low and high, hence the absolute differences below.
        const SPAtransf to_reference = first->get_InverseReferenceTransf();
        const SPAposition a = low * to_reference;
        const SPAposition b = high * to_reference;
        centre_lines(std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y()),
                     grid_.start_angle * instance_copies::degrees_to_radians, along_x, along_y);
    }
    // Distances are only ever raised here: a length of 20 asks for 30, so 25 becomes 30 and 40
    // stays.
    if (1.5 * along_x > grid_.distance_x)
        set_field(grid_.distance_x, 1.5 * along_x);
    if (1.5 * along_y > grid_.distance_y)
        set_field(grid_.distance_y, 1.5 * along_y);
}

bool rectangular_array_feature::set_Suppressed(bool on)
{
    if (on) {
        reference_feature::regenerate_solid();
        // The result is not looked at, so a pattern without a preview is suppressed all the same.
        compute_Preview();
    } else {
        preview_.clear();
    }
    // Named with its class because a plain call would enter this override again.
    return reference_feature::set_Suppressed(on);
}

// ---- parameters -------------------------------------------------------------------------------------

bool rectangular_array_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // Only the distances are snapped, and only for a non-zero flag; angles go in as given. taken
    // returns the value kept, so 12.5 with a snap step of 5 comes back as 15. An unknown id leaves
    // taken alone and still returns true.
    switch (id) {
    case distance_x_id:
        set_DistanceX(snapped(value, flag));
        taken = grid_.distance_x;
        return true;
    case distance_y_id:
        set_DistanceY(snapped(value, flag));
        taken = grid_.distance_y;
        return true;
    case start_angle_id:
        set_StartAngle(value);
        taken = grid_.start_angle;
        return true;
    case fill_angle_id:
        set_FillAngle(value);
        taken = grid_.fill_angle;
        return true;
    default:
        return true;
    }
}

bool rectangular_array_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    if (id == number_x_id) {
        set_NumberX(value);
        taken = grid_.number_x;
    } else if (id == number_y_id) {
        set_NumberY(value);
        taken = grid_.number_y;
    }
    return true;
}

bool rectangular_array_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int /*flag*/)
{
    switch (id) {
    case suppressed_id:
        set_Suppressed(value);
        taken = value;
        return true;
    case hex_symmetry_id:
        set_HexSymmetry(value);
        taken = grid_.hex_symmetry;
        return true;
    case fit_distance_id:
        // This rescales both distances too, so they have to be read afresh afterwards although the
        // copies stay in place.
        set_FitDistance(value);
        taken = grid_.fit_distance;
        return true;
    default:
        return true;
    }
}

double rectangular_array_feature::get_DoubleParameter(ParameterId id) const
{
    switch (id) {
    case distance_x_id:
        return grid_.distance_x;
    case distance_y_id:
        return grid_.distance_y;
    case start_angle_id:
        return grid_.start_angle;
    case fill_angle_id:
        return grid_.fill_angle;
    default:
        return 0.0;
    }
}

int rectangular_array_feature::get_IntegerParameter(ParameterId id) const
{
    if (id == number_x_id)
        return grid_.number_x;
    if (id == number_y_id)
        return grid_.number_y;
    return 0;
}

bool rectangular_array_feature::get_BooleanParameter(ParameterId id) const
{
    if (id == hex_symmetry_id)
        return grid_.hex_symmetry;
    if (id == fit_distance_id)
        return grid_.fit_distance;
    return false;
}

// ---- record ---------------------------------------------------------------------------------------

void rectangular_array_feature::save_grid(ENTITY_LIST& /*list*/) const
{
    // The order is the record's format: restore_grid reads by position and has to change along
    // with it.
    write_int(grid_.hex_symmetry ? 1 : 0);
    write_int(grid_.fit_distance ? 1 : 0);
    write_int(grid_.number_x);
    write_int(grid_.number_y);
    write_real(grid_.distance_x);
    write_real(grid_.distance_y);
    write_real(grid_.start_angle);
    write_real(grid_.fill_angle);
}

void rectangular_array_feature::restore_grid(int /*version*/)
{
    grid_.hex_symmetry = read_int() != 0;
    // Set directly, since the distances were saved in the sense of this flag and must not be
    // rescaled.
    grid_.fit_distance = read_int() != 0;
    const long long number_x = std::max(read_int(), 1);
    const long long number_y = std::max(read_int(), 1);
    // The two counts are checked together, before either is stored in grid_.
    if (!grid_within_bound(number_x, number_y))
        sys_error(SAT_BAD_DATA, "rectangular_array_feature: a grid of " + std::to_string(number_x) + " x " +
                                    std::to_string(number_y) + " is more than " +
                                    std::to_string(instance_copies::largest_instance_count) + " instances");
    grid_.number_x = static_cast<int>(number_x);
    grid_.number_y = static_cast<int>(number_y);
    // Used only in the error text; the order has to match the reals written by save_grid.
    const char* names[] = {"Distance X", "Distance Y", "Start Angle", "Fill Angle"};
    double values[4];
    for (int k = 0; k < 4; ++k) {
        values[k] = read_real();
        refuse_unless_grid_number(values[k], names[k]);
    }
    grid_.distance_x = values[0];
    grid_.distance_y = values[1];
    // Clamped after the number checks, as std::clamp would hide an infinite value and let NaN
    // through.
    grid_.start_angle = std::clamp(values[2], -largest_angle, largest_angle);
    grid_.fill_angle = std::clamp(values[3], -largest_angle, largest_angle);
}
