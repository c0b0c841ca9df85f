// What a vertex's dimensions show while the vertex is selected: two
// dimensions chosen by the measure mode, each in the flat-pattern view and
// the model view, a marker at the point the vertex is measured from, and
// the texts of the dimensions. A drag of a dimension edits the value
// through the Sketch Variables panel.

#include "sketch/sketch_vertex_dimensions.h"

#include "model/neighbours/shell_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/operations/parameter_names.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_feature.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double vd_radians_to_degrees = 57.29577951308232;
// Closer than this the vertex has no direction from its reference point.
constexpr double vd_coincident = 1e-8;
constexpr int vd_flat_pattern_view = 2;
constexpr int vd_model_view = 3;

// Offsets of the Designer options while no options sheet exists.
constexpr double vd_default_offset_from_contour = 12.0;
constexpr double vd_default_extend_beyond_dim_lines = 1.25;

double vd_line_distance()
{
    if (COptionsHolder::GetSheet() == nullptr)
        return vd_default_extend_beyond_dim_lines + vd_default_offset_from_contour;
    const auto& designer = COptionsHolder::GetDesigner();
    return designer.m_dblExtendBeyondDimLines + designer.m_dblOffsetFromContour;
}

// The sketch's coordinates into the model as its flat places its outline,
// as for the sketch's handles: the dimensions stand on the vertices they
// measure. The plane's own frame is not the same for a sketch drawn in a
// flange's unfolded coordinates.
SPAtransf vd_sketch_to_model_of(const flat_object* flat)
{
    return flat != nullptr ? flat->get_ReferenceToModelTransf() : SPAtransf();
}

SPAtransf vd_reference_to_sketch_of(const flat_object* flat)
{
    return flat != nullptr ? flat->get_ReferenceTransf() : SPAtransf();
}

// The same dimension taken into the model view.
sketch_vertex_dimension_placement vd_in_model(sketch_vertex_dimension_placement p, const SPAtransf& to_model)
{
    p.view_type = vd_model_view;
    p.from = p.from * to_model;
    p.to = p.to * to_model;
    p.measured_direction = p.measured_direction * to_model;
    p.set_off = p.set_off * to_model;
    p.start_direction = p.start_direction * to_model;
    p.end_direction = p.end_direction * to_model;
    p.normal = p.normal * to_model;
    return p;
}

// The value as the user sees it: rounded to the chosen precision.
double vd_shown_value(double value, bool angle)
{
    double read = value;
    return COptionsHolder::ParseDouble(COptionsHolder::FormatValue(value, angle, true), read) ? read : value;
}

}  // namespace

std::vector<sketch_vertex_dimension_placement> sketch_vertex_dimensions::get_DimensionPlacements() const
{
    std::vector<sketch_vertex_dimension_placement> placements;
    SPAposition r, v;
    if (sketch_ == nullptr || !get_ReferencePoint(r) || !get_VertexPoint(v))
        return placements;
    const flat_object* flat = sketch_->get_FlatObject();
    // The reference frame's axes as the sketch sees them.
    const SPAtransf to_sketch = vd_reference_to_sketch_of(flat);
    const SPAvector x_axis = SPAvector(1.0, 0.0, 0.0) * to_sketch;
    const SPAvector y_axis = SPAvector(0.0, 1.0, 0.0) * to_sketch;
    const SPAvector z_axis = SPAvector(0.0, 0.0, 1.0) * to_sketch;
    const SPAvector d = v - r;
    const double in_plane = std::hypot(d % x_axis, d % y_axis);
    SPAvector towards = x_axis;
    if (in_plane > vd_coincident)
        towards = ((d % x_axis) * x_axis + (d % y_axis) * y_axis) / in_plane;

    const auto linear = [&](int slot, int parameter, const SPAvector& along, const SPAvector& side) {
        sketch_vertex_dimension_placement p;
        p.slot = slot;
        p.view_type = vd_flat_pattern_view;
        p.parameter = parameter;
        p.from = r;
        p.to = v;
        p.measured_direction = along;
        p.set_off = side;
        p.normal = z_axis;
        return p;
    };
    const auto angular = [&](int slot) {
        sketch_vertex_dimension_placement p;
        p.slot = slot;
        p.view_type = vd_flat_pattern_view;
        p.angular = true;
        p.parameter = angle_parameter;
        p.from = r;
        p.to = v;
        p.start_direction = x_axis;
        p.end_direction = towards;
        p.measured_direction = towards;
        p.normal = z_axis;
        return p;
    };
    const auto along_x = [&](int slot) { return linear(slot, distance_x_parameter, x_axis, -y_axis); };
    const auto along_y = [&](int slot) { return linear(slot, distance_y_parameter, y_axis, -x_axis); };
    switch (mode_) {
    case mode_x_y:
        placements = {along_x(0), along_y(1)};
        break;
    case mode_x_angle:
        placements = {along_x(0), angular(1)};
        break;
    case mode_y_angle:
        placements = {along_y(0), angular(1)};
        break;
    case mode_length_angle: {
        // Drawn on the side the direction turns to by a quarter turn.
        const SPAvector side = (towards % x_axis) * y_axis - (towards % y_axis) * x_axis;
        placements = {linear(0, length_parameter, towards, side), angular(1)};
        break;
    }
    default:
        return placements;
    }
    const SPAtransf to_model = vd_sketch_to_model_of(flat);
    placements.push_back(vd_in_model(placements[0], to_model));
    placements.push_back(vd_in_model(placements[1], to_model));
    return placements;
}

void sketch_vertex_dimensions::update_display()
{
    if (!selected_ || sketch_ == nullptr)
        return;
    SketchDisplayObjects& views = sketch_display_objects();
    for (const sketch_vertex_dimension_placement& p : get_DimensionPlacements())
        (void)views.place_vertex_dimension(this, p);
    sketch_->update_display();
}

bool sketch_vertex_dimensions::set_ShowDisplayObjects(bool on)
{
    (void)entity_qvl::set_ShowDisplayObjects(on);
    if (sketch_ == nullptr)
        return true;
    SketchDisplayObjects& views = sketch_display_objects();
    if (!display_made_ && views.create_vertex_dimensions(this, vd_line_distance())) {
        display_made_ = true;
        SPAposition marker;
        if (get_ReferencePoint(marker))
            (void)views.place_vertex_marker(this, marker);
        // The new objects learn what they show (nothing while unselected).
        update_display();
    }
    // Only the selected vertex shows its dimensions.
    (void)views.set_vertex_dimensions_shown(this, on && selected_);
    return true;
}

bool sketch_vertex_dimensions::get_ParameterText(int parameter, std::string& text) const
{
    double value = 0.0;
    bool angle = false;
    switch (parameter) {
    case distance_x_parameter:
        if (!get_DistanceX(value))
            return false;
        break;
    case distance_y_parameter:
        if (!get_DistanceY(value))
            return false;
        break;
    case length_parameter:
        if (!get_Length(value))
            return false;
        break;
    case angle_parameter:
        if (!get_Angle(value))
            return false;
        value *= vd_radians_to_degrees;
        angle = true;
        break;
    default:
        text = get_parameter_name(parameter);
        return true;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s (%g)", get_parameter_name(parameter).c_str(),
                  vd_shown_value(std::fabs(value), angle));
    text = line;
    return true;
}

bool sketch_vertex_dimensions::get_DisplayText(IVMDisplayObject* object, std::string& text, int /*flag*/)
{
    int parameter = 0;
    if (sketch_display_objects().vertex_dimension_parameter(this, object, parameter))
        (void)get_ParameterText(parameter, text);
    return true;
}

bool sketch_vertex_dimensions::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    if (sketch_ != nullptr) {
        // A dragged dimension moves its corner: one step of the outline.
        sketch_->begin_OutlineDrag();
        sketch_editors().take_vertex_dimensions(*sketch_, this);
    }
    return false;
}

bool sketch_vertex_dimensions::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    if (sketch_ != nullptr)
        sketch_editors().take_vertex_dimensions(*sketch_, this);
    return false;
}

bool sketch_vertex_dimensions::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    if (sketch_ == nullptr)
        return false;
    sketch_editors().take_vertex_dimensions(*sketch_, this);
    // The outline judged whole and recorded whole, or put back as it was
    // at the press (sketch_outline_gate.h).
    const OutlineChangeResult dragged =
        sketch_->finish_OutlineDrag("Moving " + corner_words(vertex_) + " by its dimension");
    if (!dragged.taken && !dragged.refusal.empty()) {
        services::set_status_text(dragged.refusal);
        services::beep();
    }
    sketch_editors().fill_grid(*sketch_);
    (void)shell_neighbour().redraw_active_view();
    return true;
}
