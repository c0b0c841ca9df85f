/*
 * Turns the ring layout held in rings_ into one transform per copy and hands the list to the
 * shared copying code. get_InstanceTransforms works in the flat stage, from the first source's x
 * axis and the frames of get_Frames; regenerate_flat uses its list as it is, while
 * regenerate_alignment and compute_Preview carry it into model space through in_model. Setters
 * that change the number of copies try the new value with count_Instances first. The parameter
 * methods go through the setters and report what was kept.
 */
#include "features/polar_array_feature.h"

#include "features/instance_copies.h"
#include "features/pattern_source_frames.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <string>

KERNEL_ENTITY_DEF_RECORD(polar_array_feature, "polar_array_feature")

bool is_polar_array_feature(const ENTITY* e) { return is_type<polar_array_feature>(e); }

namespace {

constexpr double full_turn = 360.0;

int count_rings(const polar_array_feature::Rings& rings) { return rings.rings + (rings.grid ? 1 : 0); }

// The elements of ring r, given the running count of the square grid rule
// (4, 12, 16, 24, 28 ...), which the caller carries from ring to ring.
int elements_of_ring(const polar_array_feature::Rings& rings, int r, long long& square_run)
{
    if (!rings.grid)
        return rings.elements;
    if (rings.hex_symmetry)
        return 6 * r;
    // Ring 1 adds 4, ring 2 adds 8 to make 12, ring 3 adds 4 to make 16. The count builds on the
    // rings before, so a caller starts square_run at 0 and asks for the rings in rising order
    // without skipping one.
    if (r >= 1)
        square_run += (r % 2 == 1) ? 4 : 8;
    return static_cast<int>(square_run);
}

SPAtransf turn_about_normal(double degrees)
{
    // The axis runs through the origin, so callers move the wanted centre there first and back
    // afterwards.
    return rotate_transf(degrees * instance_copies::degrees_to_radians, SPAvector(0, 0, 1));
}

void refuse_unless_rings_number(double value, const char* field)
{
    if (!std::isfinite(value))
        sys_error(SAT_BAD_DATA, std::string("polar_array_feature: ") + field + " is not a number");
}

constexpr int circular_pattern_panel = 10;

const std::vector<ParameterId>& circular_dimensions()
{
    static const std::vector<ParameterId> ids{polar_array_feature::ring_distance_id,
                                              polar_array_feature::start_angle_id, polar_array_feature::fill_angle_id};
    return ids;
}

}  // namespace

polar_array_feature::polar_array_feature() : pattern_feature(circular_pattern_panel, circular_dimensions()) {}

polar_array_feature::polar_array_feature(smpart* part, std::string name, const ENTITY_LIST& sources, const Rings& rings)
    : pattern_feature(circular_pattern_panel, circular_dimensions(), part, std::move(name), sources)
{
    // The switches go in first because the two count setters below measure the layout with them. A
    // count over the bound is dropped by its setter, which leaves the default of 1 ring or 0
    // elements.
    rings_.grid = rings.grid;
    rings_.hex_symmetry = rings.hex_symmetry;
    rings_.rotate = rings.rotate;
    rings_.full_circle = rings.full_circle;
    set_NumberOfRings(rings.rings);
    set_ElementsPerRing(rings.elements);
    set_RingDistance(rings.ring_distance);
    set_StartAngle(rings.start_angle);
    set_FillAngle(rings.fill_angle);
}

// Sums in 64 bits, since rings times elements can pass the range of int. Three plain rings of 8
// elements make 24. A result over the bound only shows that the layout is too large: the early
// return can leave out rings not yet walked.
long long polar_array_feature::count_Instances(const Rings& rings)
{
    long long total = 0;
    long long square_run = 0;
    for (int r = 0; r < count_rings(rings); ++r) {
        total += elements_of_ring(rings, r, square_run);
        // Past the bound the sum only grows: no need to walk every ring.
        if (total > instance_copies::largest_instance_count)
            return total;
    }
    return total;
}

namespace {

bool within_bound(const polar_array_feature::Rings& rings)
{
    return polar_array_feature::count_Instances(rings) <= instance_copies::largest_instance_count;
}

}  // namespace

void polar_array_feature::set_NumberOfRings(int value)
{
    // The new count is tried on a copy, so a refused one leaves rings_ untouched. Without Grid and
    // with 0 elements the total stays 0 and the ring count passes; the bound then bites in
    // set_ElementsPerRing.
    Rings wanted = rings_;
    wanted.rings = std::max(value, 1);
    if (within_bound(wanted))
        set_field(rings_.rings, wanted.rings);
}

void polar_array_feature::set_ElementsPerRing(int value)
{
    Rings wanted = rings_;
    wanted.elements = std::max(value, 0);
    if (within_bound(wanted))
        set_field(rings_.elements, wanted.elements);
}

void polar_array_feature::set_Grid(bool on)
{
    // Switching either way swaps the counting rule and so can be refused: with Grid the elements
    // per ring no longer count and the number of rings alone decides.
    Rings wanted = rings_;
    wanted.grid = on;
    if (within_bound(wanted))
        set_field(rings_.grid, on);
}

void polar_array_feature::set_HexSymmetry(bool on)
{
    Rings wanted = rings_;
    wanted.hex_symmetry = on;
    if (within_bound(wanted))
        set_field(rings_.hex_symmetry, on);
}

void polar_array_feature::set_RingDistance(double value)
{
    if (std::isfinite(value))
        set_field(rings_.ring_distance, value);
}

void polar_array_feature::set_StartAngle(double degrees)
{
    // Infinity is ignored, not clamped to 360.
    if (std::isfinite(degrees))
        set_field(rings_.start_angle, std::clamp(degrees, 0.0, full_turn));
}

void polar_array_feature::set_FillAngle(double degrees)
{
    if (std::isfinite(degrees))
        set_field(rings_.fill_angle, std::clamp(degrees, 0.0, full_turn));
}

// A ring of one element that neither fills the circle nor is part of a grid
// has no spacing to divide the fill angle by: its element stays on the
// ring's start direction (angle 0).
std::vector<SPAtransf> polar_array_feature::get_InstanceTransforms(const SPAvector& x_axis, const Frames& frames) const
{
    const SPAvector direction = x_axis * turn_about_normal(rings_.start_angle);
    std::vector<SPAtransf> instances;
    long long square_run = 0;
    for (int r = 0; r < count_rings(rings_); ++r) {
        const int n = elements_of_ring(rings_, r, square_run);
        const SPAtransf ring_step = translate_transf(direction * (rings_.ring_distance * r));
        for (int e = 0; e < n; ++e) {
            if (r == 0 && e == 0)
                continue;
            double g = 0.0;
            // A closed ring divides by n so that the last element does not land on the first: 4
            // elements stand at 0, 90, 180 and 270. An open fill divides by n - 1 to occupy both
            // ends: 4 elements over 90 degrees stand at 0, 30, 60 and 90.
            if (rings_.full_circle || rings_.grid)
                g = full_turn / n * e;
            else if (n > 1)
                g = rings_.fill_angle / (n - 1) * e;
            SPAtransf h;
            // Turning the source backwards about its own place first cancels the ring turn that
            // follows, so the copy travels round but keeps its orientation. With Rotate, h is
            // still the identity here.
            if (!rings_.rotate)
                h = frames.own * turn_about_normal(-g) * frames.own_inverse;
            const SPAtransf& turn_in = rings_.grid ? frames.own : frames.origin;
            const SPAtransf& turn_out = rings_.grid ? frames.own_inverse : frames.origin_inverse;
            // Read from left to right: step out to ring r, bring the ring centre to the origin,
            // turn by g, move back. The step has to come before the turn, or the elements of a
            // ring would all be shifted the same way instead of outwards.
            h = h * (ring_step * turn_in * turn_about_normal(g) * turn_out);
            instances.push_back(h);
        }
    }
    return instances;
}

namespace {

// The flat stage's instances carried into model space by the first source's
// own placement, so that both stages agree by construction.
std::vector<SPAtransf> in_model(const std::vector<SPAtransf>& flat, const flat_object& first)
{
    const SPAtransf to_model = first.get_ReferenceToModelTransf();
    const SPAtransf to_flat = first.get_ModelToReferenceTransf();
    std::vector<SPAtransf> model;
    model.reserve(flat.size());
    // Each model point is brought to the flat stage, copied there by h and carried back.
    for (const SPAtransf& h : flat)
        model.push_back(to_flat * h * to_model);
    return model;
}

SPAvector flat_x_axis(const flat_object& first)
{
    // The length has to be 1 because ring_distance multiplies this axis; a scaled one would
    // stretch the rings.
    return instance_copies::unit_or(SPAvector(1, 0, 0) * first.get_ReferenceTransf(), SPAvector(1, 0, 0));
}

}  // namespace

polar_array_feature::Frames polar_array_feature::get_Frames() const
{
    Frames frames;
    const ENTITY_LIST sources = get_SourceFeatures();
    ENTITY* first = sources.iteration_count() > 0 ? sources.first() : nullptr;
    PatternSourceFrame source;
    if (!is_feature(first) || !pattern_source_frames().frame_of(static_cast<feature*>(first), source))
        return frames;
    frames.origin = source.to_measure_origin;
    frames.origin_inverse = frames.origin.inverse();
    // origin brings the measure origin to zero, and the further shift by -offset brings the
    // source's own place there. With an offset of (5, 0, 0) the point 5 along x in the measure
    // frame becomes the turning centre.
    frames.own = frames.origin * translate_transf(-source.offset);
    frames.own_inverse = frames.own.inverse();
    return frames;
}

regen_status polar_array_feature::regenerate_flat()
{
    reference_feature::regenerate_flat();
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (first == nullptr)
        return {regen_status::MISSING_INPUT, this};
    return instance_copies::copy_flat(*this, get_InstanceTransforms(flat_x_axis(*first), get_Frames()));
}

regen_status polar_array_feature::regenerate_alignment()
{
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (first == nullptr)
        return {regen_status::MISSING_INPUT, this};
    (void)first->regenerate_end();
    // The first source's end step has to run before this, as in_model reads the placement that
    // source has now.
    return instance_copies::copy_solid(*this,
                                       in_model(get_InstanceTransforms(flat_x_axis(*first), get_Frames()), *first));
}

bool polar_array_feature::compute_Preview()
{
    // Cleared ahead of the checks, so that a refusal below leaves no stale preview.
    preview_.clear();
    const ENTITY_LIST sources = get_SourceFeatures();
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (sources.iteration_count() != 1 || !is_feature(sources.first()) || first == nullptr)
        return false;
    PatternSourceOutline outline;
    if (!pattern_source_frames().outline_of(static_cast<feature*>(sources.first()), outline))
        return false;
    const std::vector<SPAtransf> flat = get_InstanceTransforms(flat_x_axis(*first), get_Frames());
    // in_model keeps order and length, so entry k of both lists is the same copy.
    const std::vector<SPAtransf> model = in_model(flat, *first);
    std::vector<InstancePreview::Placed> placed;
    placed.reserve(flat.size());
    // The punch's own slot, the first, stays empty.
    for (std::size_t k = 0; k < flat.size(); ++k)
        placed.push_back({static_cast<int>(k) + 1, flat[k], model[k]});
    preview_.fill(outline, static_cast<int>(count_Instances(rings_)), placed);
    return true;
}

void polar_array_feature::fit_RingDistance()
{
    flat_object* first = instance_copies::first_flat_object(get_SourceObjects());
    if (first == nullptr || first->get_Body2D() == nullptr)
        return;
    ENTITY_LIST listed;
    listed.add(first->get_Body2D());
    SPAposition low;
    SPAposition high;
    if (!api_get_entity_box(listed, low, high).ok())
        return;
    // A box of 20 by 8 gives 30; its extent in z is not looked at.
    set_RingDistance(1.5 * std::max(std::fabs(high.x() - low.x()), std::fabs(high.y() - low.y())));
}

bool polar_array_feature::set_Suppressed(bool on)
{
    if (on) {
        reference_feature::regenerate_solid();
        // The result is not looked at: a source that allows no preview is suppressed all the same.
        compute_Preview();
    } else {
        preview_.clear();
    }
    // Named with its class because a plain call would enter this override again.
    return reference_feature::set_Suppressed(on);
}

// ---- parameters -------------------------------------------------------------------------------------

bool polar_array_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    // taken reports what the field holds after the setter, not what was asked: a start angle of
    // 400 comes back as 360, NaN as the old angle. An unknown id leaves taken alone and still
    // returns true.
    switch (id) {
    case ring_distance_id:
        set_RingDistance(value);
        taken = rings_.ring_distance;
        break;
    case start_angle_id:
        set_StartAngle(value);
        taken = rings_.start_angle;
        break;
    case fill_angle_id:
        set_FillAngle(value);
        taken = rings_.fill_angle;
        break;
    default:
        break;
    }
    return true;
}

bool polar_array_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    if (id == rings_id) {
        set_NumberOfRings(value);
        taken = rings_.rings;
    } else if (id == elements_id) {
        set_ElementsPerRing(value);
        taken = rings_.elements;
    }
    return true;
}

bool polar_array_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int /*flag*/)
{
    switch (id) {
    case suppressed_id:
        set_Suppressed(value);
        taken = value;
        break;
    case grid_id:
        set_Grid(value);
        taken = rings_.grid;
        break;
    case rotate_id:
        set_Rotate(value);
        taken = rings_.rotate;
        break;
    case hex_symmetry_id:
        set_HexSymmetry(value);
        taken = rings_.hex_symmetry;
        break;
    case full_circle_id:
        set_FullCircle(value);
        taken = rings_.full_circle;
        break;
    default:
        break;
    }
    return true;
}

double polar_array_feature::get_DoubleParameter(ParameterId id) const
{
    switch (id) {
    case ring_distance_id:
        return rings_.ring_distance;
    case start_angle_id:
        return rings_.start_angle;
    case fill_angle_id:
        return rings_.fill_angle;
    default:
        return 0.0;
    }
}

int polar_array_feature::get_IntegerParameter(ParameterId id) const
{
    if (id == rings_id)
        return rings_.rings;
    if (id == elements_id)
        return rings_.elements;
    return 0;
}

bool polar_array_feature::get_BooleanParameter(ParameterId id) const
{
    switch (id) {
    case grid_id:
        return rings_.grid;
    case rotate_id:
        return rings_.rotate;
    case hex_symmetry_id:
        return rings_.hex_symmetry;
    case full_circle_id:
        return rings_.full_circle;
    default:
        return true;
    }
}

// ---- record ---------------------------------------------------------------------------------------

void polar_array_feature::save_rings(ENTITY_LIST& /*list*/) const
{
    // restore_rings reads by position, so a field moved, added or dropped here has to change there
    // too, or the values after it are misread.
    write_int(rings_.grid ? 1 : 0);
    write_int(rings_.hex_symmetry ? 1 : 0);
    write_int(rings_.rotate ? 1 : 0);
    write_int(rings_.full_circle ? 1 : 0);
    write_int(rings_.rings);
    write_int(rings_.elements);
    write_real(rings_.ring_distance);
    write_real(rings_.start_angle);
    write_real(rings_.fill_angle);
}

void polar_array_feature::restore_rings(int /*version*/)
{
    // Filled as a local and assigned at the end, so that an error on the way leaves rings_ as it
    // was.
    Rings read;
    read.grid = read_int() != 0;
    read.hex_symmetry = read_int() != 0;
    read.rotate = read_int() != 0;
    read.full_circle = read_int() != 0;
    read.rings = std::max(read_int(), 1);
    read.elements = std::max(read_int(), 0);
    // Checked once the switches and both counts are known, since Grid and Hex symmetry decide how
    // the rings add up.
    const long long instances = count_Instances(read);
    if (instances > instance_copies::largest_instance_count)
        sys_error(SAT_BAD_DATA, "polar_array_feature: " + std::to_string(instances) + " instances are more than " +
                                    std::to_string(instance_copies::largest_instance_count));
    read.ring_distance = read_real();
    refuse_unless_rings_number(read.ring_distance, "Distance Between Rings");
    read.start_angle = read_real();
    refuse_unless_rings_number(read.start_angle, "Start Angle");
    read.fill_angle = read_real();
    refuse_unless_rings_number(read.fill_angle, "Fill Angle");
    // Clamping follows the number checks because std::clamp would quietly turn infinity into 360
    // and let NaN through.
    read.start_angle = std::clamp(read.start_angle, 0.0, full_turn);
    read.fill_angle = std::clamp(read.fill_angle, 0.0, full_turn);
    rings_ = read;
}
