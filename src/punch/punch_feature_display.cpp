// How a punch feature shows itself and what the user does with it directly:
// its display point arrays, its Origin widgets and Distance dimensions, the
// drag of an Origin widget and its context menu.

#include "punch/punch_feature_base.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_display_seam.h"
#include "punch/punch_pattern_command.h"

#include "model/framework/context_menu.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "options/visual_objects.h"
#include "platform/services/string_table.h"

#include <cmath>

namespace {

// A ring has 25 points, 0 to 24, and 24 steps of 15 degrees make 360, so the last point falls on
// the first and the ring closes. The step and display_capacity have to change together.
constexpr double punch_marker_ring_step = 0.2617993877991494;  // 15 degrees
constexpr int flat_pattern_view = FeatureDimensionRows::flat_pattern_view;
constexpr int model_view = FeatureDimensionRows::model_view;

// A menu text from the string table, up to its first line break (the rest
// is the command's prompt).
std::string punch_menu_text(int id)
{
    // A text without a line break is returned whole.
    std::string text = services::load_string(id);
    if (const std::size_t end = text.find('\n'); end != std::string::npos)
        text.erase(end);
    return text;
}

}  // namespace

// ---- display arrays -----------------------------------------------------------------------------------

void punch_feature_ver2::compute_MarkerRings(const SPAposition& p, const SPAvector& x, const SPAvector& y,
                                             const SPAvector& n, double view_extent, int text_size, PointArray& outer,
                                             PointArray& inner)
{
    // With a view extent of 100 and a text size of 8, r is 100 × 8 × 0.125 × 0.004 = 0.4, the
    // inner ring's radius is 0.1 and both rings are lifted 0.02 along n. Because r grows with the
    // view extent, the rings keep their proportion to the view when it is zoomed.
    const double r = view_extent * static_cast<double>(text_size) * 0.125 * 0.004;
    const double h = 0.05 * r;
    for (int i = 0; i < display_capacity; ++i) {
        const double a = i * punch_marker_ring_step;
        outer[static_cast<std::size_t>(i)] = p + (r * std::cos(a)) * x + (r * std::sin(a)) * y + h * n;
        inner[static_cast<std::size_t>(i)] = p + (r / 4.0 * std::cos(a)) * x + (r / 4.0 * std::sin(a)) * y + h * n;
    }
}

bool punch_feature_ver2::rebuild_DisplayObjects()
{
    (void)update_MeasureOrigin();
    // The flat outline is built first, about the unplaced centre with z reversed. Its thickness is
    // zero, so both faces coincide and one array can serve as both outputs.
    SPAvector x, y, z;
    get_Axes(x, y, z);
    int count = 0;
    build_Shape(get_CenterPosition(), x, y, -z, 0.0, arrays_[flat_outline], arrays_[flat_outline], count);
    // From here x, y and z are the placed axes, and the same build_Shape fills the lower and upper
    // outlines one sheet thickness apart.
    get_PlacedAxes(x, y, z);
    build_Shape(get_PlacedCenterPosition(), x, y, z, get_Thickness(), arrays_[lower_outline], arrays_[upper_outline],
                count);
    // The second build_Shape call has overwritten count, so the number kept is that of the placed
    // outlines; the flat outline is taken to have as many points.
    point_count_ = count;
    rebuild_KindArrays();
    shape_built_ = true;
    punch_display_objects().set_shown(this, true);
    return true;
}

void punch_feature_ver2::update_MarkerRings(double view_extent, int text_size)
{
    // The flat pattern gets one pair of rings, lifted along a fixed +Z. The model gets two pairs,
    // along z and along −z, so that there is one on either side of the plane through the measure
    // origin. Nothing is rebuilt here but the rings, so a change of camera or text size needs no
    // new outline.
    SPAvector x, y, z;
    get_Axes(x, y, z);
    compute_MarkerRings(measure_origin_position_, x, y, SPAvector(0.0, 0.0, 1.0), view_extent, text_size,
                        arrays_[flat_outer_ring], arrays_[flat_inner_ring]);
    get_PlacedAxes(x, y, z);
    const SPAposition m = get_MeasureOriginModelPosition();
    compute_MarkerRings(m, x, y, z, view_extent, text_size, arrays_[model_outer_ring], arrays_[model_inner_ring]);
    compute_MarkerRings(m, x, y, -z, view_extent, text_size, arrays_[model_outer_ring_below],
                        arrays_[model_inner_ring_below]);
}

// ---- widgets and dimensions -------------------------------------------------------------------------

// Each Distance is measured along one plane axis from the measure origin:
// its dimension runs from the measure origin to the point that distance
// along the axis, set off to the other side of the other axis.
void punch_feature_ver2::update_display()
{
    // A hidden punch keeps its rows as they were; set_ShowDisplayObjects calls this method again
    // when it is switched on.
    if (!get_ShowDisplayObjects())
        return;
    // Old placements go first, so a punch that has lost its measure origin does not keep
    // dimensions drawn at the former place.
    dimension_rows_.unplace_all();
    if (has_MeasureOriginPosition()) {
        const double offset = feature_dimension_offset();
        SPAvector x, y, z;
        get_Axes(x, y, z);
        const SPAposition m = measure_origin_position_;
        punch_display_objects().place_origin_widget(this, flat_pattern_view, get_CenterPosition(), z);
        // With distance1_ at 30 the dimension runs from m to the point 30 along x and is set off
        // towards −y. A negative distance simply ends on the other side of m.
        dimension_rows_.place(flat_pattern_view, distance1_id, m, m + distance1_ * x, -y, z, offset);
        dimension_rows_.place(flat_pattern_view, distance2_id, m, m + distance2_ * y, -x, z, offset);
        get_PlacedAxes(x, y, z);
        const SPAposition placed_m = get_MeasureOriginModelPosition();
        punch_display_objects().place_origin_widget(this, model_view, get_PlacedCenterPosition(), z);
        dimension_rows_.place(model_view, distance1_id, placed_m, placed_m + distance1_ * x, -y, z, offset);
        dimension_rows_.place(model_view, distance2_id, placed_m, placed_m + distance2_ * y, -x, z, offset);
        // The kind adds its own rows before the publishing below, so one publish covers the
        // distances and the kind's dimensions.
        place_KindDimensions(offset);
    }
    publish_Dimensions();
    double eye_distance = 0.0;
    // The camera call also fills eye_distance, which is not used here; only the extent it returns
    // scales the rings.
    update_MarkerRings(get_active_camera_extent(eye_distance), punch::designer_text_size());
    if (outline_flat_ != nullptr)
        outline_flat_->update_display();
}

void punch_feature_ver2::place_KindDimension(int view_type, ParameterId parameter, const SPAposition& from,
                                             const SPAposition& to, const SPAvector& offset_direction,
                                             const SPAvector& plane_normal, double offset)
{
    // The row for the parameter is added before it is placed. Nothing is published here, since
    // update_display does that once after place_KindDimensions.
    dimension_rows_.add(parameter);
    dimension_rows_.place(view_type, parameter, from, to, offset_direction, plane_normal, offset);
}

void punch_feature_ver2::place_KindAngle(int view_type, ParameterId parameter, const DimensionLeg& first,
                                         const DimensionLeg& second, const SPAposition& reference_position,
                                         const SPAvector& in_plane_direction, const SPAvector& plane_normal,
                                         double offset)
{
    dimension_rows_.add(parameter);
    dimension_rows_.place_angle(view_type, parameter, first, second, reference_position, in_plane_direction,
                                plane_normal, offset);
}

void punch_feature_ver2::publish_Dimensions()
{
    // Any one of the four conditions hides the dimensions. The rows are published in either case,
    // so that hiding reaches the screen as well as showing.
    dimension_rows_.set_shown(get_ShowDisplayObjects() && dimension_display_ && !get_Invalid() && !get_Suppressed());
    (void)dimension_rows_.publish(this);
}

void punch_feature_ver2::set_DimensionDisplay(bool on)
{
    // Only the switch changes; the rows keep their placements, so turning the dimensions on again
    // needs no update_display.
    keep_value(dimension_display_, on);
    publish_Dimensions();
}

void punch_feature_ver2::hide_Dimension(int view_type, ParameterId parameter)
{
    dimension_rows_.set_hidden(view_type, parameter, true);
    publish_Dimensions();
}

bool punch_feature_ver2::set_ShowDisplayObjects(bool on)
{
    // An invalid punch reports success but stores nothing and shows nothing.
    if (get_Invalid())
        return true;
    // A suppressed punch keeps its outlines shown even when on is false, while the Origin widgets
    // follow on alone.
    punch_display_objects().set_shown(this, on || get_Suppressed());
    punch_display_objects().set_origin_widgets_shown(this, on);
    // The base call has to come before the next two: publish_Dimensions and update_display both
    // read get_ShowDisplayObjects, and update_display returns at once while that is false.
    const bool stored = feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    if (on)
        update_display();
    return stored;
}

void punch_feature_ver2::hide_DisplayObjects()
{
    // This hides without changing the stored show setting, so a later publish_Dimensions or
    // update_display works from that setting again and can bring the dimensions back.
    punch_display_objects().set_shown(this, false);
    punch_display_objects().set_origin_widgets_shown(this, false);
    dimension_rows_.set_shown(false);
    (void)dimension_rows_.publish(this);
}

bool punch_feature_ver2::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    // Only the Origin widget has a text of its own, that of the origin parameter; other objects,
    // null included, go to the base.
    if (object != nullptr && punch_display_objects().is_origin_widget(this, object)) {
        text = get_ParameterText(origin_id);
        return true;
    }
    return feature::get_DisplayText(object, text, flag);
}

bool punch_feature_ver2::edit(int flag)
{
    // When the base refuses the edit, the panel stays closed. Whether the panel could be shown
    // does not affect the result.
    if (!feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(punch_panel, this);
    return true;
}

bool punch_feature_ver2::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    // A press on any display object brings up the punch panel, but only the Origin widget starts a
    // drag. The answer is false on every path.
    if (object == nullptr)
        return false;
    (void)panels_neighbour().show_feature_panel(punch_panel, this);
    if (punch_display_objects().is_origin_widget(this, object)) {
        origin_dragging_ = true;
        // For a valid punch this ends in update_display, so widgets, dimensions and rings are
        // placed anew as the drag begins.
        set_ShowDisplayObjects(true);
    }
    return false;
}

bool punch_feature_ver2::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    // The panel is only pointed at this punch here; on_widget_press is what shows it.
    panels_neighbour().set_panel_feature(punch_panel, this);
    update_display();
    return false;
}

bool punch_feature_ver2::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object != nullptr && punch_display_objects().is_origin_widget(this, object)) {
        origin_dragging_ = false;
        set_ShowDisplayObjects(true);
    }
    // The part is regenerated whichever object was dragged, even for null, and the outcome is
    // dropped. A punch without a part skips this step and still answers true.
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part);
    return true;
}

// ---- context menu -----------------------------------------------------------------------------------

feature* punch_feature_ver2::find_PatternFeature() const { return find_punch_pattern(*this); }

std::vector<FeatureMenuItem> punch_feature_ver2::get_MenuItems() const
{
    // A punch already in a pattern offers only the editing of that pattern; the commands that make
    // one appear only while there is none. The command number is also the number of its menu text.
    if (find_PatternFeature() != nullptr)
        return {{cmd_edit_pattern, punch_menu_text(cmd_edit_pattern), false, {}}};
    return {{cmd_circular_pattern, punch_menu_text(cmd_circular_pattern), false, {}},
            {cmd_rectangular_pattern, punch_menu_text(cmd_rectangular_pattern), false, {}}};
}

bool punch_feature_ver2::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    // Both checks come before anything is appended, so a false answer leaves the menu untouched.
    if (menu == nullptr || outline_flat_ == nullptr)
        return false;
    append_menu_items(get_MenuItems(), *menu);
    (void)feature::append_context_menu(object, menu, flag);
    (void)outline_flat_->append_context_menu(object, menu, flag);
    return true;
}

bool punch_feature_ver2::on_context_menu_command(IVMDisplayObject* object, int command)
{
    // An empty optional means the command was not taken and may go on to the outline flat. A
    // contained false is a final answer: a pattern that could not be made is not offered to the
    // flat.
    if (const std::optional<bool> own = run_OwnCommand(object, command))
        return *own;
    return outline_flat_ != nullptr && outline_flat_->on_context_menu_command(object, command);
}

// The sketch plane's commands that place something need the pick.
bool punch_feature_ver2::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    // The punch's own commands do not use the pick; it is passed on only to the outline flat.
    if (const std::optional<bool> own = run_OwnCommand(object, command))
        return *own;
    return outline_flat_ != nullptr && outline_flat_->on_context_menu_command_at(pick, object, command);
}

// The punch's and the "Feature" popup's commands come before the outline
// flat's: the flat hands its commands to its sketch plane, which is a
// feature too and would take "Suppress Feature" or "Show All" for itself.
std::optional<bool> punch_feature_ver2::run_OwnCommand(IVMDisplayObject* object, int command)
{
    switch (command) {
    case cmd_circular_pattern:
    case cmd_rectangular_pattern:
        return make_Pattern(command);
    case cmd_edit_pattern:
        // Without a pattern, or when the neighbour does not edit it, the base decides, and its
        // answer is final even when false.
        if (feature* pattern = find_PatternFeature(); pattern != nullptr && patterns_neighbour().edit_pattern(pattern))
            return true;
        return feature::on_context_menu_command(object, command);
    case cmd_show_all:
        show_All();
        return true;
    default:
        // Unlike in the case above, a false from the base becomes an empty optional here, which
        // gives the outline flat its turn.
        if (feature::on_context_menu_command(object, command))
            return true;
        return std::nullopt;
    }
}

void punch_feature_ver2::show_All()
{
    dimension_rows_.show_all();
    (void)punch_display_objects().clear_hidden_by_user(this);
    set_ShowDisplayObjects(false);
}

bool punch_feature_ver2::make_Pattern(int command)
{
    // run_OwnCommand sends only the two pattern commands here, so anything but circular means
    // rectangular. A third kind of pattern would need more than this flag.
    return make_punch_pattern(*this, command == cmd_circular_pattern);
}
