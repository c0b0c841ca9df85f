// How a rectangular pattern shows itself: its four dimensions in both view
// types, its panel (11, Rectangular Pattern) and the drags of its
// dimensions.

#include "features/rectangular_array_feature.h"

#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"

#include <cmath>

namespace {

constexpr int rectangular_pattern_panel = 11;

}  // namespace

std::string rectangular_array_feature::get_DimensionText(int parameter) const
{
    switch (parameter) {
    case distance_x_id:
    case distance_y_id:
    case start_angle_id:
    case fill_angle_id:
        return pattern_dimension_text(parameter, get_DoubleParameter(parameter));
    default:
        return pattern_dimension_text(parameter, 0.0);
    }
}

bool rectangular_array_feature::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    int parameter = 0;
    if (object == nullptr || !dimensions_neighbour().feature_dimension_parameter(this, object, parameter))
        return reference_feature::get_DisplayText(object, text, flag);
    text = get_DimensionText(parameter);
    return true;
}

// Distance X runs from the source's centre along the grid's X direction U,
// set off to the side away from the rows; Distance Y along the Y direction
// V, set off away from the columns. The start angle opens from the
// source's x axis to U, the fill angle from U to V. A distance of a single
// column or row, and the fill angle of a single row, only show their value.
void rectangular_array_feature::update_display()
{
    if (!get_ShowDisplayObjects() || get_Suppressed() || get_Invalid())
        return;
    dimension_rows_.unplace_all();
    std::array<PatternViewFrame, 2> frames;
    if (pattern_view_frames(get_SourceFeatures(), get_SourceObjects(), frames)) {
        const double offset = feature_dimension_offset();
        for (const PatternViewFrame& f : frames) {
            const SPAvector u = turned_about(f.x, f.normal, grid_.start_angle);
            const SPAvector v = turned_about(f.x, f.normal, grid_.start_angle + grid_.fill_angle);
            const SPAposition c = f.centre;
            dimension_rows_.place(f.view_type, distance_x_id, c, c + grid_.distance_x * u, -(f.normal * u), f.normal,
                                  offset);
            dimension_rows_.place(f.view_type, distance_y_id, c, c + grid_.distance_y * v, f.normal * v, f.normal,
                                  offset);
            const double leg_x = grid_.distance_x != 0.0 ? std::abs(grid_.distance_x) : 1.0;
            const double leg_y = grid_.distance_y != 0.0 ? std::abs(grid_.distance_y) : 1.0;
            dimension_rows_.place_angle(f.view_type, start_angle_id, {c, c + leg_x * f.x}, {c, c + leg_x * u}, c,
                                        -(f.normal * u), f.normal, offset);
            dimension_rows_.place_angle(f.view_type, fill_angle_id, {c, c + leg_y * u}, {c, c + leg_y * v}, c,
                                        f.normal * u, f.normal, offset);
            dimension_rows_.set_derived(f.view_type, distance_x_id, grid_.number_x < 2);
            dimension_rows_.set_derived(f.view_type, distance_y_id, grid_.number_y < 2);
            dimension_rows_.set_derived(f.view_type, fill_angle_id, grid_.number_y < 2);
        }
    }
    publish_Dimensions();
}

void rectangular_array_feature::publish_Dimensions()
{
    dimension_rows_.set_shown(get_ShowDisplayObjects() && !get_Invalid() && !get_Suppressed());
    (void)dimension_rows_.publish(this);
}

// Nothing changes while the pattern is suppressed or invalid; hiding
// always goes through (erasing and invalidating hide first).
bool rectangular_array_feature::set_ShowDisplayObjects(bool on)
{
    if (on && (get_Suppressed() || get_Invalid()))
        return get_ShowDisplayObjects();
    const bool stored = reference_feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    if (on)
        update_display();
    return stored;
}

void rectangular_array_feature::show_AllDimensions()
{
    dimension_rows_.show_all();
    publish_Dimensions();
}

bool rectangular_array_feature::edit(int flag)
{
    if (!reference_feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(rectangular_pattern_panel, this);
    return true;
}

bool rectangular_array_feature::on_display_object_select(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    (void)edit(1);
    return true;
}

bool rectangular_array_feature::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object != nullptr)
        (void)panels_neighbour().show_feature_panel(rectangular_pattern_panel, this);
    return false;
}

bool rectangular_array_feature::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    panels_neighbour().set_panel_feature(rectangular_pattern_panel, this);
    update_display();
    return false;
}

// A dimension has changed its parameter: the copies follow.
bool rectangular_array_feature::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part);
    return true;
}

void rectangular_array_feature::erase()
{
    panels_neighbour().set_panel_feature(rectangular_pattern_panel, nullptr);
    reference_feature::erase();
}

void rectangular_array_feature::detach()
{
    panels_neighbour().set_panel_feature(rectangular_pattern_panel, nullptr);
    reference_feature::detach();
}

void rectangular_array_feature::attach(ENTITY* follow, int flag)
{
    panels_neighbour().set_panel_feature(rectangular_pattern_panel, this);
    reference_feature::attach(follow, flag);
}
