// How a circular pattern shows itself: its three dimensions in both view
// types, its panel (10, Circular Pattern) and the drags of its
// dimensions.

#include "features/polar_array_feature.h"

#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"

#include <cmath>

namespace {

constexpr int circular_pattern_panel = 10;

}  // namespace

std::string polar_array_feature::get_DimensionText(int parameter) const
{
    switch (parameter) {
    case ring_distance_id:
    case start_angle_id:
    case fill_angle_id:
        return pattern_dimension_text(parameter, get_DoubleParameter(parameter));
    default:
        return pattern_dimension_text(parameter, 0.0);
    }
}

bool polar_array_feature::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    int parameter = 0;
    if (object == nullptr || !dimensions_neighbour().feature_dimension_parameter(this, object, parameter))
        return reference_feature::get_DisplayText(object, text, flag);
    text = get_DimensionText(parameter);
    return true;
}

// The ring distance runs from the source's centre one step along the first
// ring direction D (the source's x axis turned by the start angle), set off
// to its right; the start angle opens from the x axis to D, the fill angle
// from D on. With a single ring there is no step to drag and no angle to
// spread over: those only show their value, as does the fill angle of a
// grid or of a full circle.
void polar_array_feature::update_display()
{
    if (!get_ShowDisplayObjects() || get_Suppressed() || get_Invalid())
        return;
    dimension_rows_.unplace_all();
    std::array<PatternViewFrame, 2> frames;
    if (pattern_view_frames(get_SourceFeatures(), get_SourceObjects(), frames)) {
        const double offset = feature_dimension_offset();
        const int ring_count = rings_.grid ? rings_.rings + 1 : rings_.rings;
        const bool single_ring = ring_count < 2;
        for (const PatternViewFrame& f : frames) {
            const SPAvector d = turned_about(f.x, f.normal, rings_.start_angle);
            const SPAvector filled = turned_about(d, f.normal, rings_.fill_angle);
            // Rings turn about the measure origin; a grid's about the punch.
            const SPAposition c = rings_.grid ? f.centre : f.measure_origin;
            const double leg = rings_.ring_distance != 0.0 ? std::abs(rings_.ring_distance) : 1.0;
            dimension_rows_.place(f.view_type, ring_distance_id, c, c + rings_.ring_distance * d, -(f.normal * d),
                                  f.normal, offset);
            dimension_rows_.place_angle(f.view_type, start_angle_id, {c, c + leg * f.x}, {c, c + leg * d}, c,
                                        -(f.normal * d), f.normal, offset);
            dimension_rows_.place_angle(f.view_type, fill_angle_id, {c, c + leg * d}, {c, c + leg * filled}, c,
                                        f.normal * d, f.normal, offset);
            dimension_rows_.set_derived(f.view_type, ring_distance_id, single_ring);
            dimension_rows_.set_derived(f.view_type, start_angle_id, single_ring);
            dimension_rows_.set_derived(f.view_type, fill_angle_id,
                                        single_ring || rings_.grid || rings_.full_circle);
        }
    }
    publish_Dimensions();
}

void polar_array_feature::publish_Dimensions()
{
    dimension_rows_.set_shown(get_ShowDisplayObjects() && !get_Invalid() && !get_Suppressed());
    (void)dimension_rows_.publish(this);
}

// Nothing changes while the pattern is suppressed or invalid; hiding
// always goes through (erasing and invalidating hide first).
bool polar_array_feature::set_ShowDisplayObjects(bool on)
{
    if (on && (get_Suppressed() || get_Invalid()))
        return get_ShowDisplayObjects();
    const bool stored = reference_feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    if (on)
        update_display();
    return stored;
}

void polar_array_feature::show_AllDimensions()
{
    dimension_rows_.show_all();
    publish_Dimensions();
}

bool polar_array_feature::edit(int flag)
{
    if (!reference_feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(circular_pattern_panel, this);
    return true;
}

bool polar_array_feature::on_display_object_select(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    (void)edit(1);
    return true;
}

bool polar_array_feature::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object != nullptr)
        (void)panels_neighbour().show_feature_panel(circular_pattern_panel, this);
    return false;
}

bool polar_array_feature::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    panels_neighbour().set_panel_feature(circular_pattern_panel, this);
    update_display();
    return false;
}

// A dimension has changed its parameter: the copies follow.
bool polar_array_feature::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part);
    return true;
}

void polar_array_feature::erase()
{
    panels_neighbour().set_panel_feature(circular_pattern_panel, nullptr);
    reference_feature::erase();
}

void polar_array_feature::detach()
{
    panels_neighbour().set_panel_feature(circular_pattern_panel, nullptr);
    reference_feature::detach();
}

void polar_array_feature::attach(ENTITY* follow, int flag)
{
    panels_neighbour().set_panel_feature(circular_pattern_panel, this);
    reference_feature::attach(follow, flag);
}
