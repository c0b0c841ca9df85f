/*
 * Implements a round dimple with a floor diameter, a depth, a wall angle, an optional hole and a
 * direction flag. Edits are limited, stored and then saved together as the start values for the
 * next dimple of this kind. The floor circle serves as the first outline, and outer_Diameter
 * derives the wider circle where the formed wall meets the sheet. Ids this class does not know go
 * to the round formed base, except in get_BooleanParameter.
 */
#include "punch/punch_feature_dimple_circular.h"

#include "punch/forms/revolved_forms.h"
#include "punch/punch_designer_options.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

auto punch_feature_dimple_circular::own_fields()
{
    using P = punch_feature_dimple_circular;
    // The last two fields are marked with the model version that introduced them, so they must
    // stay marked for older files to be read correctly.
    return model_record<P>(record_real(&P::diameter_, "Diameter"), record_real(&P::depth_, "Depth"),
                           record_flag(&P::pop_down_, "PopDown"), record_real(&P::angle_, "AngleDegrees").since(127),
                           record_real(&P::hole_diameter_, "HoleDiameter").since(127));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_dimple_circular, "punch_feature_dimple_circular")

punch_feature_dimple_circular::punch_feature_dimple_circular(smpart* part, std::string name)
    : punch_feature_round_formed(part, std::move(name))
{
    // A new punch starts with the values the last punch of its kind was given.
    load_Defaults();
}

void punch_feature_dimple_circular::load_Defaults()
{
    const punch::DimpleCircularDefaults values = punch::load_dimple_circular_defaults();
    keep_value(diameter_, values.diameter);
    keep_value(depth_, values.depth);
    keep_value(pop_down_, values.pop_down);
    keep_value(angle_, values.angle_degrees);
    keep_value(hole_diameter_, values.hole_diameter);
}

void punch_feature_dimple_circular::save_Defaults() const
{
    // The order is positional, with the flag in the middle, and follows the saved record rather
    // than the countersink's order.
    punch::save_dimple_circular_defaults({diameter_, depth_, pop_down_, angle_, hole_diameter_});
}

bool punch_feature_dimple_circular::outer_Diameter(double thickness, double& out) const
{
    // The form wants the cone's included angle, while angle_ is measured from the sheet. A wall at
    // 45 gives 180 - 90 = 90, and a vertical wall at 90 gives 0. A refusal by the form is passed
    // on to the caller as false.
    return punch::forms::compute_dimple_circular_outer_diameter(diameter_, 180.0 - 2.0 * angle_, depth_, thickness,
                                                               out);
}

bool punch_feature_dimple_circular::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    double* member = nullptr;
    double lowest = 0.0001;
    double highest = std::numeric_limits<double>::infinity();
    switch (static_cast<int>(id)) {
    case diameter_id: member = &diameter_; break;
    case punch::formed_depth_id: member = &depth_; break;
    case punch::dimple_angle_id:
        member = &angle_;
        lowest = 0.005;
        highest = 90.0;
        break;
    case punch::dimple_hole_diameter_id:
        member = &hole_diameter_;
        lowest = 0.0;
        // The limit is the diameter stored at this moment. To go from a diameter of 5 to 10 with a
        // hole of 6, set the diameter first, or the hole is cut to 5.
        highest = diameter_;
        break;
    default: return punch_feature_round_formed::set_DoubleParameter(id, value, taken, flag);
    }
    // NaN is replaced by the present value before limiting, so it never reaches the field; the
    // store and save below then run with that unchanged value.
    taken = std::isnan(value) ? *member : std::min(std::max(value, lowest), highest);
    keep_value(*member, taken);
    save_Defaults();
    return true;
}

bool punch_feature_dimple_circular::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (static_cast<int>(id) != punch::pop_down_id)
        return punch_feature_round_formed::set_BooleanParameter(id, value, taken, flag);
    keep_value(pop_down_, value);
    save_Defaults();
    taken = value;
    return true;
}

double punch_feature_dimple_circular::get_DoubleParameter(ParameterId id) const
{
    switch (static_cast<int>(id)) {
    case diameter_id: return diameter_;
    case punch::formed_depth_id: return depth_;
    case punch::dimple_angle_id: return angle_;
    case punch::dimple_hole_diameter_id: return hole_diameter_;
    default: return punch_feature_round_formed::get_DoubleParameter(id);
    }
}

bool punch_feature_dimple_circular::get_BooleanParameter(ParameterId id) const
{
    // An id other than pop_down_id gives false, the same answer as a cleared flag.
    return static_cast<int>(id) == punch::pop_down_id && pop_down_;
}

std::string punch_feature_dimple_circular::get_ParameterText(int id) const
{
    if (id == diameter_id)
        return punch::parameter_text(id, diameter_);
    // Depth, angle and hole have no text of their own here and are left to the base class.
    return punch_feature_round_formed::get_ParameterText(id);
}

void punch_feature_dimple_circular::copy_Parameters_from(const punch_feature_dimple_circular& other)
{
    // Direct copying leaves the saved defaults alone and makes the result independent of the order
    // in which diameter and hole are copied.
    keep_value(diameter_, other.diameter_);
    keep_value(depth_, other.depth_);
    keep_value(pop_down_, other.pop_down_);
    keep_value(angle_, other.angle_);
    keep_value(hole_diameter_, other.hole_diameter_);
    copy_Position_from(other);
}

bool is_punch_feature_dimple_circular(const ENTITY* e) { return is_type<punch_feature_dimple_circular>(e); }
