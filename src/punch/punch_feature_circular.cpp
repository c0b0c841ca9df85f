/*
 * Implements a round punch whose shape depends on one stored diameter; position, axes and outline
 * handling come from punch_feature_ver2. An edit enters through set_DoubleParameter, which limits
 * the value, stores it and saves it as the start value for later punches. The outline, the display
 * circle, the extent and the reported sizes are then computed from that same diameter_ when asked
 * for. Parameter ids other than diameter_id go on to the base class.
 */
#include "punch/punch_feature_circular.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_shape_geometry.h"

#include <cmath>

auto punch_feature_circular::own_fields()
{
    return model_record<punch_feature_circular>(record_real(&punch_feature_circular::diameter_, "Diameter"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_circular, "punch_feature_circular")

punch_feature_circular::punch_feature_circular(smpart* part, std::string name)
    : punch_feature_ver2(part, std::move(name))
{
    // A virtual call made in a constructor runs this class's version, so a class derived from this
    // one would have to load its own defaults.
    load_Defaults();
}

void punch_feature_circular::load_Defaults() { keep_value(diameter_, punch::load_round_punch_defaults().diameter); }

void punch_feature_circular::save_Defaults() const { punch::save_round_punch_defaults({diameter_}); }

regen_status punch_feature_circular::regenerate_placement() { return place_OutlineCircle(); }

bool punch_feature_circular::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    if (static_cast<int>(id) != diameter_id)
        return punch_feature_ver2::set_DoubleParameter(id, value, taken, flag);
    // NaN counts as handled: the caller gets the current diameter back, and nothing is stored or
    // saved.
    if (std::isnan(value)) {
        taken = diameter_;
        return true;
    }
    // The caller reads from taken what was really stored, which can differ from the value it asked
    // for.
    taken = punch::clamp_punch_length(value);
    keep_value(diameter_, taken);
    save_Defaults();
    return true;
}

double punch_feature_circular::get_DoubleParameter(ParameterId id) const
{
    if (static_cast<int>(id) == diameter_id)
        return diameter_;
    return punch_feature_ver2::get_DoubleParameter(id);
}

int punch_feature_circular::get_Extent(SPAposition* positions) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const SPAposition c = get_CenterPosition();
    // The caller must provide room for two points. With a diameter of 5 the second lies 2.5 from
    // the centre.
    positions[0] = c;
    positions[1] = c + (diameter_ / 2.0) * x;
    return 2;
}

bool punch_feature_circular::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                         const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                         int& count) const
{
    build_Circle(diameter_, centre, x, y, z, thickness, a, b);
    count = circle_display_points;
    return true;
}

outcome punch_feature_circular::build_Outline() { return build_OutlineCircle(diameter_); }

void punch_feature_circular::get_Size(double& x, double& y) const
{
    x = diameter_;
    y = diameter_;
}

void punch_feature_circular::get_SizeAtAngle(double /*degrees*/, double& x, double& y) const { get_Size(x, y); }

double punch_feature_circular::get_WidgetLength() const
{
    const double option = punch::designer_widget_length();
    // With a diameter of 5 the limit is 2, so an option of 3 gives 2 and an option of 1.5 stays
    // 1.5.
    return option > 0.4 * diameter_ ? 0.4 * diameter_ : option;
}

std::string punch_feature_circular::get_ParameterText(int id) const
{
    if (id == diameter_id)
        return punch::parameter_text(id, diameter_);
    return punch_feature_ver2::get_ParameterText(id);
}

void punch_feature_circular::copy_Parameters_from(const punch_feature_circular& other)
{
    // Storing directly, and not through set_DoubleParameter, keeps a copy from changing the saved
    // defaults.
    keep_value(diameter_, other.diameter_);
    copy_Position_from(other);
}

bool is_punch_feature_circular(const ENTITY* e) { return is_type<punch_feature_circular>(e); }
