// What a sketch feature shows in the views and how it answers them: its
// handles (a pair per vertex, mid point and centre) and the radius
// dimension pair of each side, placed from the profile; presses, clicks,
// drags and releases of the handles (a click on the sketch shows it in the
// Sketch Variables panel, and one on a vertex handle takes that vertex into
// the panel as a press does); the hover texts and vertex labels.

#include "sketch/sketch_feature.h"

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/flat_object.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"

#include <cmath>
#include <cstdio>

namespace {

// The main frame's Sketch Variables panel.
constexpr int sketch_variables_panel = 6;
constexpr int widget_drag_tip = 41691;
// Ids below this are vertex handles; the centres start at 1000.
constexpr int vertex_handle_limit = 999;

// Offsets of the Designer options while no options sheet exists.
constexpr double default_offset_from_contour = 12.0;
constexpr double default_extend_beyond_dim_lines = 1.25;

double offset_from_contour()
{
    return COptionsHolder::GetSheet() != nullptr ? COptionsHolder::GetDesigner().m_dblOffsetFromContour
                                                 : default_offset_from_contour;
}

double extend_beyond_dim_lines()
{
    return COptionsHolder::GetSheet() != nullptr ? COptionsHolder::GetDesigner().m_dblExtendBeyondDimLines
                                                 : default_extend_beyond_dim_lines;
}

std::string text_of(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

// The value as the user sees it: rounded to the chosen precision, so that
// the text never shows digits the options hide.
double shown_value(double value, bool angle)
{
    double read = value;
    return COptionsHolder::ParseDouble(COptionsHolder::FormatValue(value, angle, true), read) ? read : value;
}

std::string two_values(const std::string& first, double a, const std::string& second, double b)
{
    char line[200];
    std::snprintf(line, sizeof line, "%s (%g), %s (%g)", first.c_str(), a, second.c_str(), b);
    return line;
}

std::string one_value(const std::string& name, double a)
{
    char line[120];
    std::snprintf(line, sizeof line, "%s (%g)", name.c_str(), a);
    return line;
}

// The measured values a vertex's texts show, by measure mode: the first is
// a length (absolute), the second a length for mode 0 and the angle in
// degrees otherwise. False for a mode that shows nothing.
bool measured_pair(const sketch_vertex_dimensions& d, double& first, double& second)
{
    double x = 0.0, y = 0.0, length = 0.0, radians = 0.0;
    const bool has_angle = d.get_Angle(radians);
    const double degrees = shown_value(radians * 180.0 / M_PI, true);
    switch (d.get_MeasureMode()) {
    case sketch_vertex_dimensions::mode_x_y:
        (void)d.get_DistanceX(x);
        (void)d.get_DistanceY(y);
        first = shown_value(std::fabs(x), false);
        second = shown_value(std::fabs(y), false);
        return true;
    case sketch_vertex_dimensions::mode_x_angle:
        (void)d.get_DistanceX(x);
        first = shown_value(std::fabs(x), false);
        second = has_angle ? degrees : 0.0;
        return true;
    case sketch_vertex_dimensions::mode_y_angle:
        (void)d.get_DistanceY(y);
        first = shown_value(std::fabs(y), false);
        second = has_angle ? degrees : 0.0;
        return true;
    case sketch_vertex_dimensions::mode_length_angle:
        (void)d.get_Length(length);
        first = shown_value(std::fabs(length), false);
        second = has_angle ? degrees : 0.0;
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- the groups of display objects ------------------------------------------------------------------------

void sketch_feature::create_Handles(int n)
{
    free_Handles();
    handles_exist_ = sketch_display_objects().create_sketch_handles(this, n);
    handle_count_ = handles_exist_ ? n : 0;
}

void sketch_feature::create_SegmentDimensions(int n)
{
    free_SegmentDimensions();
    segment_dimensions_exist_ = sketch_display_objects().create_segment_dimensions(this, n);
    segment_dimension_count_ = segment_dimensions_exist_ ? n : 0;
}

void sketch_feature::refresh_Handles()
{
    if (!arrays_exist_)
        return;
    if (handles_exist_)
        create_Handles(count_);
    if (segment_dimensions_exist_)
        create_SegmentDimensions(count_);
    if (handles_exist_ && get_ShowDisplayObjects())
        (void)sketch_display_objects().set_sketch_handles_shown(this, true);
}

void sketch_feature::free_Handles()
{
    if (!handles_exist_)
        return;
    (void)sketch_display_objects().free_sketch_handles(this);
    handles_exist_ = false;
}

void sketch_feature::free_SegmentDimensions()
{
    if (!segment_dimensions_exist_)
        return;
    (void)sketch_display_objects().free_segment_dimensions(this);
    segment_dimensions_exist_ = false;
}

void sketch_feature::free_DisplayPolyline()
{
    if (display_sketch_.empty() && display_model_.empty())
        return;
    backup();
    display_sketch_.clear();
    display_model_.clear();
}

// ---- placement ------------------------------------------------------------------------------------------

namespace {

// The sketch's coordinates into the model as its flat places its outline:
// the handles, labels and radius lines stand where the vertices stand in
// the model, and a handle dragged in a model view goes back through the
// same flat (set_PositionParameterTransformed). The plane's own frame is
// not the same for a sketch drawn in a flange's unfolded coordinates.
SPAtransf sketch_to_model_of(const flat_object* flat)
{
    return flat != nullptr ? flat->get_ReferenceToModelTransf() : SPAtransf();
}

}  // namespace

std::vector<sketch_handle_placement> sketch_feature::get_HandlePlacements() const
{
    std::vector<sketch_handle_placement> placements;
    if (!arrays_exist_)
        return placements;
    const SPAtransf to_model = sketch_to_model_of(flat_);
    const SPAvector x_axis = SPAvector(1.0, 0.0, 0.0) * to_model;
    const SPAvector normal = SPAvector(0.0, 0.0, 1.0) * to_model;
    const auto placed = [&](sketch_handle_kind kind, int index, int id, const SPAposition& p, bool flag) {
        sketch_handle_placement h;
        h.kind = kind;
        h.index = index;
        h.id = id;
        h.sketch_position = p;
        h.model_position = p * to_model;
        h.model_x_axis = x_axis;
        h.model_normal = normal;
        h.flag = flag;
        placements.push_back(h);
    };
    for (int i = 0; i < count_; ++i)
        placed(sketch_handle_kind::vertex, i, i, get_VertexPosition(i), false);
    for (int i = 0; i < count_; ++i) {
        const bool arc = get_Radius(i) != 0.0;
        placed(sketch_handle_kind::centre, i, centre_handle_base + i, arc ? get_ArcCenter(i) : get_VertexPosition(i),
               !arc);
    }
    for (int i = 0; i < count_; ++i)
        placed(sketch_handle_kind::mid_point, i, ~i, get_MidPoint(i), false);
    return placements;
}

sketch_radius_dimension sketch_feature::get_RadiusDimension(int segment) const
{
    sketch_radius_dimension d;
    d.segment = segment;
    d.offset = offset_from_contour() + extend_beyond_dim_lines();
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
    if (!valid_vertex(segment) || get_Radius(segment) == 0.0 || !compute_SegmentCircle(segment, centre, normal, radius))
        return d;
    const SPAvector towards_mid = get_MidPoint(segment) - centre;
    const double length = towards_mid.len();
    if (!(length > 0.0))
        return d;
    const SPAtransf to_model = sketch_to_model_of(flat_);
    d.on = true;
    d.radius = radius;
    d.sketch_centre = centre;
    d.sketch_direction = towards_mid / length;
    d.model_centre = centre * to_model;
    d.model_direction = d.sketch_direction * to_model;
    d.model_normal = SPAvector(0.0, 0.0, 1.0) * to_model;
    return d;
}

void sketch_feature::update_display()
{
    if (!get_ShowDisplayObjects() || !arrays_exist_)
        return;
    SketchDisplayObjects& views = sketch_display_objects();
    fill_DisplayPoints();
    if (handles_exist_)
        for (const sketch_handle_placement& h : get_HandlePlacements())
            (void)views.place_sketch_handle(this, h);
    if (segment_dimensions_exist_)
        for (int i = 0; i < count_; ++i)
            (void)views.place_radius_dimension(this, get_RadiusDimension(i));
    if (flat_ != nullptr)
        flat_->update_display();
    (void)views.refresh(this);
    if (ENTITY* plane = get_SketchPlane())
        static_cast<entity_qvl*>(plane)->update_display();
}

bool sketch_feature::set_ShowDisplayObjects(bool on)
{
    (void)feature::set_ShowDisplayObjects(on);
    SketchDisplayObjects& views = sketch_display_objects();
    (void)views.set_shown(this, on);
    if (flat_ != nullptr)
        (void)flat_->set_ShowDisplayObjects(on);
    if (handles_exist_ || segment_dimensions_exist_)
        (void)views.set_sketch_handles_shown(this, on);
    if (on)
        update_display();
    else if (dimensions_owned_)
        deselect_VertexDimensions();
    return true;
}

qvl_cursor sketch_feature::get_Cursor() { return qvl_cursor::sketch_feature; }

// ---- the views' notifications -----------------------------------------------------------------------------

namespace {

sketch_plane* sketch_plane_of(sketch_feature& sketch) { return dynamic_cast<sketch_plane*>(sketch.get_SketchPlane()); }

// The vertex's dimensions selected and handed to the Sketch Variables panel
// to be edited, as a press on the vertex's handle does; the value a drag
// had locked is let go.
void hand_vertex_to_panel(sketch_feature& sketch, int vertex)
{
    sketch.select_VertexDimension(vertex);
    if (sketch_vertex_dimensions* d = sketch.get_VertexDimensions(vertex)) {
        d->set_LockedParameter(sketch_vertex_dimensions::locked_none);
        sketch_editors().take_vertex_dimensions(sketch, d);
    }
}

// What dragging the handle does, for a refusal.
std::string drag_words(int id)
{
    if (id < 0)
        return "Moving the middle of " + side_words(~id);
    if (id >= sketch_feature::centre_handle_base)
        return "Moving the centre of " + side_words(id - sketch_feature::centre_handle_base);
    return "Moving " + corner_words(id);
}

}  // namespace

bool sketch_feature::edit(int /*flag*/)
{
    if (!get_Suppressed())
        (void)set_ShowDisplayObjects(true);
    (void)panels_neighbour().show_feature_panel(sketch_variables_panel, this);
    return true;
}

bool sketch_feature::on_display_object_select(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    (void)edit(1);
    // A click on a vertex handle is a press let go where it began (the
    // views report a press to a handle only once it starts a drag): the
    // vertex is selected in the panel as the press selects it.
    int id = 0;
    if (object != nullptr && sketch_display_objects().sketch_handle_id(this, object, id) && valid_vertex(id))
        hand_vertex_to_panel(*this, id);
    return true;
}

bool sketch_feature::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    // The outline is taken before the press selects the corner: a drag that
    // is refused or moves nothing gives the saved text back whole.
    begin_OutlineDrag();
    deselect_VertexDimensions();
    if (sketch_plane* plane = sketch_plane_of(*this))
        plane->update_SnapPoints(0xffff, this);
    (void)panels_neighbour().show_feature_panel(sketch_variables_panel, this);
    int id = 0;
    if (sketch_display_objects().sketch_handle_id(this, object, id) && valid_vertex(id))
        hand_vertex_to_panel(*this, id);
    return true;
}

bool sketch_feature::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    if (sketch_plane* plane = sketch_plane_of(*this))
        plane->clear_SnapPoints();
    int id = 0;
    const bool handle = sketch_display_objects().sketch_handle_id(this, object, id);
    // The arc was shaped by hand: its end vertices must not pull it back to
    // a value typed before, in this regeneration or later.
    if (handle && id < 0 && valid_vertex(~id) && get_Radius(~id) != 0.0)
        for (int v : {~id, (~id + 1) % count_})
            if (sketch_vertex_dimensions* d = get_VertexDimensions(v))
                d->set_LockedParameter(sketch_vertex_dimensions::locked_none);
    // The drag's step: the outline judged whole, recorded whole, or put
    // back as it was at the press (sketch_outline_drag.cpp); a refusal is
    // told on the status line, with a beep.
    int segment = 0;
    const std::string what = handle ? drag_words(id)
                             : sketch_display_objects().sketch_radius_dimension_segment(this, object, segment)
                                 ? "Changing the radius of " + side_words(segment)
                                 : std::string("Changing the outline");
    const OutlineChangeResult dragged = finish_OutlineDrag(what);
    if (!dragged.taken && !dragged.refusal.empty()) {
        services::set_status_text(dragged.refusal);
        services::beep();
    }
    if (dragged.taken) {
        sketch_editors().fill_grid(*this);
        if (handle && valid_vertex(id))
            sketch_editors().take_vertex_dimensions(*this, get_VertexDimensions(id));
    }
    update_display();
    (void)shell_neighbour().redraw_active_view();
    (void)services::show_tip_once("Widget drag",
                                  text_of(widget_drag_tip, "Tip: Press <CTRL> to lock dragging horizontally and\n"
                                                           " vertically."));
    return true;
}

bool sketch_feature::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    (void)solve_VertexDimensions(0, false);
    update_display();
    sketch_editors().fill_grid(*this);
    int id = 0;
    if (sketch_display_objects().sketch_handle_id(this, object, id) && valid_vertex(id))
        sketch_editors().take_vertex_dimensions(*this, get_VertexDimensions(id));
    return true;
}

bool sketch_feature::on_display_object_activate(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    SketchDisplayObjects& views = sketch_display_objects();
    int segment = 0;
    if (views.sketch_radius_dimension_segment(this, object, segment)) {
        (void)open_EditRadius(segment);
        return true;
    }
    int id = 0;
    if (!views.sketch_handle_id(this, object, id))
        return false;
    if (id < 0) {
        if (!valid_vertex(~id) || !(get_Radius(~id) > 0.0))
            return false;
        (void)open_EditRadius(~id);
        return true;
    }
    if (id < vertex_handle_limit && valid_vertex(id)) {
        select_VertexDimension(id);
        (void)views.set_sketch_handle_highlighted(this, id, true);
        if (ENTITY* plane = get_SketchPlane())
            (void)static_cast<entity_qvl*>(plane)->set_ShowDisplayObjects(true);
        return true;
    }
    return false;
}

// ---- texts ----------------------------------------------------------------------------------------------

bool sketch_feature::get_HandleText(int id, std::string& text) const
{
    text.clear();
    if (valid_vertex(id)) {
        const sketch_vertex_dimensions* d = get_VertexDimensions(id);
        double first = 0.0, second = 0.0;
        if (d == nullptr || !measured_pair(*d, first, second))
            return true;
        const std::string x = text_of(61595, "Distance X");
        const std::string y = text_of(61596, "Distance Y");
        const std::string angle = text_of(41585, "Angle");
        switch (d->get_MeasureMode()) {
        case sketch_vertex_dimensions::mode_x_y:
            text = two_values(x, first, y, second);
            break;
        case sketch_vertex_dimensions::mode_x_angle:
            text = two_values(x, first, angle, second);
            break;
        case sketch_vertex_dimensions::mode_y_angle:
            text = two_values(y, first, angle, second);
            break;
        default:
            text = two_values(text_of(61588, "Length"), first, angle, second);
            break;
        }
        return true;
    }
    if (id >= centre_handle_base && valid_vertex(id - centre_handle_base))
        text = one_value(text_of(41564, "Radius"), get_Radius(id - centre_handle_base));
    return false;
}

bool sketch_feature::get_DisplayText(IVMDisplayObject* object, std::string& text, int /*flag*/)
{
    if (object == nullptr)
        return false;
    SketchDisplayObjects& views = sketch_display_objects();
    int segment = 0;
    if (views.sketch_radius_dimension_segment(this, object, segment)) {
        if (valid_vertex(segment))
            text = one_value(text_of(41564, "Radius"), get_Radius(segment));
        return false;
    }
    int id = 0;
    return views.sketch_handle_id(this, object, id) && get_HandleText(id, text);
}

bool sketch_feature::get_VertexLabel(int vertex, SPAposition& position, std::string& text) const
{
    if (!valid_vertex(vertex))
        return false;
    SPAvector up(0.0, 0.0, 0.0);
    if (!sketch_display_objects().active_view_up(up))
        up = SPAvector(0.0, 0.0, 0.0);
    position = get_VertexPosition(vertex) * sketch_to_model_of(flat_) + up * (offset_from_contour() / 3.0);
    text.clear();
    const sketch_vertex_dimensions* d = get_VertexDimensions(vertex);
    double first = 0.0, second = 0.0;
    if (d == nullptr || !measured_pair(*d, first, second))
        return true;
    char line[120];
    std::snprintf(line, sizeof line, d->get_MeasureMode() == sketch_vertex_dimensions::mode_x_y ? "%g , %g" : "%g <%g",
                  first, second);
    text = line;
    return true;
}
