/*
 * Implements a countersink as a top diameter, a bottom diameter, an included angle and a direction
 * flag on top of the round formed punch. The setters limit the two diameters against each other,
 * store the result and save the whole set as the start values for the next countersink. The base
 * class asks for the outer diameter when it needs the widened outline, and rebuild_KindArrays
 * computes the bottom circle's display points from the stored values and the current axes.
 */
#include "punch/punch_feature_countersink.h"

#include "punch/forms/revolved_forms.h"
#include "punch/punch_designer_options.h"
#include "punch/punch_formed_parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

auto punch_feature_countersink::own_fields()
{
    using P = punch_feature_countersink;
    return model_record<P>(record_real(&P::top_, "DiameterTop"), record_real(&P::bottom_, "DiameterBottom"),
                           record_real(&P::angle_, "AngleDegrees"), record_flag(&P::pop_down_, "PopDown"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_countersink, "punch_feature_countersink")

punch_feature_countersink::punch_feature_countersink(smpart* part, std::string name)
    : punch_feature_round_formed(part, std::move(name))
{
    // A new punch starts with the values the last punch of its kind was given.
    load_Defaults();
}

void punch_feature_countersink::load_Defaults()
{
    const punch::CountersinkDefaults values = punch::load_countersink_defaults();
    keep_value(top_, values.diameter_top);
    keep_value(bottom_, values.diameter_bottom);
    keep_value(angle_, values.angle_degrees);
    keep_value(pop_down_, values.pop_down);
}

void punch_feature_countersink::save_Defaults() const
{
    // The values are matched by position, so swapping two of the diameters or the angle here would
    // still compile and save them under the wrong names.
    punch::save_countersink_defaults({top_, bottom_, angle_, pop_down_});
}

bool punch_feature_countersink::outer_Diameter(double thickness, double& out) const
{
    punch::forms::compute_countersink_outer_diameter(bottom_, top_, angle_, thickness, out);
    return true;
}

bool punch_feature_countersink::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // The switch only picks the field and its limits; the shared code after it does the limiting,
    // storing and saving.
    double* member = nullptr;
    double lowest = 0.0001;
    double highest = std::numeric_limits<double>::infinity();
    switch (static_cast<int>(id)) {
    case punch::countersink_top_id:
        member = &top_;
        // With a bottom of 2.5, asking for a top of 2 gives 2.5. To shrink both diameters below
        // the present bottom, set the bottom first.
        lowest = bottom_;
        break;
    case punch::countersink_bottom_id:
        member = &bottom_;
        // With a top of 5, asking for a bottom of 8 gives 5. To enlarge both, set the top first.
        highest = top_;
        break;
    case punch::countersink_angle_id:
        member = &angle_;
        highest = 179.9999;
        break;
    default: return punch_feature_round_formed::set_DoubleParameter(id, value, taken, flag);
    }
    // NaN has to be caught before the limits, because its comparisons are false and std::max and
    // std::min would hand it through to the field.
    taken = std::isnan(value) ? *member : std::min(std::max(value, lowest), highest);
    keep_value(*member, taken);
    save_Defaults();
    return true;
}

bool punch_feature_countersink::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (static_cast<int>(id) != punch::pop_down_id)
        return punch_feature_round_formed::set_BooleanParameter(id, value, taken, flag);
    keep_value(pop_down_, value);
    save_Defaults();
    taken = value;
    return true;
}

double punch_feature_countersink::get_DoubleParameter(ParameterId id) const
{
    switch (static_cast<int>(id)) {
    case punch::countersink_top_id: return top_;
    case punch::countersink_bottom_id: return bottom_;
    case punch::countersink_angle_id: return angle_;
    default: return punch_feature_round_formed::get_DoubleParameter(id);
    }
}

bool punch_feature_countersink::get_BooleanParameter(ParameterId id) const
{
    // Ids other than pop_down_id read as false here; the base class is not asked.
    return static_cast<int>(id) == punch::pop_down_id && pop_down_;
}

std::string punch_feature_countersink::get_ParameterText(int id) const
{
    if (id == punch::countersink_top_id)
        return punch::parameter_text(id, top_);
    if (id == punch::countersink_bottom_id)
        return punch::parameter_text(id, bottom_);
    return punch_feature_round_formed::get_ParameterText(id);
}

void punch_feature_countersink::copy_Parameters_from(const punch_feature_countersink& other)
{
    // The fields are copied directly because the setters would limit each diameter against the old
    // value of the other, and would also overwrite the saved defaults.
    keep_value(top_, other.top_);
    keep_value(bottom_, other.bottom_);
    keep_value(angle_, other.angle_);
    keep_value(pop_down_, other.pop_down_);
    copy_Position_from(other);
}

bool is_punch_feature_countersink(const ENTITY* e) { return is_type<punch_feature_countersink>(e); }

void punch_feature_countersink::rebuild_KindArrays()
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    // The flat-pattern circle has no thickness, so one array can serve as both outputs. This call
    // must come before get_PlacedAxes, which overwrites x, y and z with the axes for the model
    // views.
    build_Circle(bottom_, get_CenterPosition(), x, y, -z, 0.0, bottom_circle_[bottom_flat], bottom_circle_[bottom_flat]);
    get_PlacedAxes(x, y, z);
    build_Circle(bottom_, get_PlacedCenterPosition(), x, y, z, get_Thickness(), bottom_circle_[bottom_model_first],
                 bottom_circle_[bottom_model_second]);
}
