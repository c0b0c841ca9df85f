/*
 * Keeps a round punch's diameter, depth and direction flag and routes them by parameter id. A new
 * punch loads the saved defaults, and each value accepted here is stored and then saved, together
 * with the other two, as the start for the next punch. Ids not handled here go on to
 * punch_feature_round_formed, except in the flag getter, which answers false for them.
 */
#include "punch/punch_feature_ball_imprint.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_shape_geometry.h"

#include <cmath>

auto punch_feature_ball_imprint::own_fields()
{
    using P = punch_feature_ball_imprint;
    // The order of these entries is the order in the record, so moving one would misread existing
    // files.
    return model_record<P>(record_real(&P::diameter_, "Diameter"), record_real(&P::depth_, "Depth"),
                           record_flag(&P::pop_down_, "PopDown"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_ball_imprint, "punch_feature_ball_imprint")

punch_feature_ball_imprint::punch_feature_ball_imprint(smpart* part, std::string name)
    : punch_feature_round_formed(part, std::move(name))
{
    // A new punch starts with the values the last punch of its kind was given.
    load_Defaults();
}

void punch_feature_ball_imprint::load_Defaults()
{
    const punch::BallImprintDefaults values = punch::load_ball_imprint_defaults();
    keep_value(diameter_, values.diameter);
    keep_value(depth_, values.depth);
    keep_value(pop_down_, values.pop_down);
}

void punch_feature_ball_imprint::save_Defaults() const
{
    punch::save_ball_imprint_defaults({diameter_, depth_, pop_down_});
}

bool punch_feature_ball_imprint::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // The id only picks the member; both lengths then share the same clamp, store and save.
    double* member = nullptr;
    if (static_cast<int>(id) == diameter_id)
        member = &diameter_;
    else if (static_cast<int>(id) == punch::formed_depth_id)
        member = &depth_;
    else
        return punch_feature_round_formed::set_DoubleParameter(id, value, taken, flag);
    // NaN is caught before the clamp: the member's own value is taken, so the store below changes
    // nothing. With a depth of 2.0, NaN yields 2.0 and 0.0 yields 0.0001.
    taken = std::isnan(value) ? *member : punch::clamp_punch_length(value);
    keep_value(*member, taken);
    save_Defaults();
    return true;
}

bool punch_feature_ball_imprint::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (static_cast<int>(id) != punch::pop_down_id)
        return punch_feature_round_formed::set_BooleanParameter(id, value, taken, flag);
    keep_value(pop_down_, value);
    save_Defaults();
    taken = value;
    return true;
}

double punch_feature_ball_imprint::get_DoubleParameter(ParameterId id) const
{
    if (static_cast<int>(id) == diameter_id)
        return diameter_;
    if (static_cast<int>(id) == punch::formed_depth_id)
        return depth_;
    return punch_feature_round_formed::get_DoubleParameter(id);
}

bool punch_feature_ball_imprint::get_BooleanParameter(ParameterId id) const
{
    return static_cast<int>(id) == punch::pop_down_id && pop_down_;
}

std::string punch_feature_ball_imprint::get_ParameterText(int id) const
{
    if (id == diameter_id)
        return punch::parameter_text(id, diameter_);
    return punch_feature_round_formed::get_ParameterText(id);
}

// Writes no defaults, so a copy does not alter what the next new punch starts with.
void punch_feature_ball_imprint::copy_Parameters_from(const punch_feature_ball_imprint& other)
{
    keep_value(diameter_, other.diameter_);
    keep_value(depth_, other.depth_);
    keep_value(pop_down_, other.pop_down_);
    copy_Position_from(other);
}

bool is_punch_feature_ball_imprint(const ENTITY* e) { return is_type<punch_feature_ball_imprint>(e); }
